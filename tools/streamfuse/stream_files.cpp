/*
 * Turns a built stream into its four files. ManifestBytes lays the header, the entries and the
 * pools end to end in memory; WriteStreamFiles then creates the temporary files, starts the other
 * three with the manifest's stamp and walks the records once, in manifest order. Each record's
 * instance data, imports and relocations go to small gatherers that join neighbouring blocks into
 * one write or copy. A gatherer holds back its last run, so each must be flushed before its file
 * is finished.
 */
#include "stream_files.h"

#include "base/byte_order.h"
#include "base/byte_writer.h"
#include "formats/manifest/manifest_layout.h"

#include <iterator>
#include <memory>

namespace orvkit::tools {

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    base::ByteWriter(out).u32le(value);
}

void PutBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Two single bytes and a 16-bit version fill the first four bytes; the words follow in the order
// of the member pointer table, which alone decides their layout.
void PutHeader(std::vector<std::uint8_t>& out, const ManifestHeader& header)
{
    out.push_back(header.byte0);
    out.push_back(header.byte1);
    base::ByteWriter(out).u16le(header.version);
    for (std::uint32_t ManifestHeader::*word : formats::ManifestHeaderWords)
        PutWord(out, header.*word);
}

// Every entry is written with its extra word.
// Laid out in place and added whole: a hundred thousand entries are a million words.
void PutEntry(std::vector<std::uint8_t>& out, const OutputAssetRecord& record)
{
    // The word table gives both the size of the entry and the offset of each field: word i lands
    // at byte 4 * i, so the third one starts at byte 8.
    constexpr auto& words = formats::ManifestEntryWords<OutputAssetRecord>;
    std::uint8_t entry[4 * words.size()];
    for (std::size_t i = 0; i < words.size(); ++i)
        base::StoreU32le(entry + 4 * i, record.*words[i]);
    out.insert(out.end(), std::begin(entry), std::end(entry));
}

// Bytes for one file, gathered while each block starts where the previous one ended.
class PendingWrite {
public:
    // Only a pointer and a length are kept, so the blocks added must stay alive and unchanged
    // until the flush that writes them.
    explicit PendingWrite(OutputFile& file) : file_(file) {}

    bool Add(const std::uint8_t* bytes, std::uint32_t count)
    {
        // An empty block leaves before the pointer is compared, so a null or unrelated pointer
        // with no bytes does not break the run.
        if (count == 0)
            return true;
        // A block of 16 bytes at p and one of 8 at p + 16 become one write of 24; a block at p +
        // 32 would first write those 24 and then start a run of its own.
        if (bytes != start_ + length_ && !Flush())
            return false;
        if (length_ == 0)
            start_ = bytes;
        length_ += count;
        return true;
    }

    bool Flush()
    {
        // The run is forgotten even when its write fails, so a later flush does not try it again;
        // the caller has to keep the false result.
        const bool ok = length_ == 0 || file_.Write(start_, length_);
        start_ = nullptr;
        length_ = 0;
        return ok;
    }

private:
    OutputFile& file_;
    const std::uint8_t* start_ = nullptr;
    std::size_t length_ = 0;
};

// Runs of a file to be copied into another, gathered the same way: a stream's own assets lie end
// to end in its .bin, so their data is mostly one copy.
class PendingCopy {
public:
    // The source path is held by reference and must outlive this object.
    PendingCopy(NewOutputFile& file, const std::string& source) : file_(file), source_(source) {}

    bool Add(std::uint64_t position, std::uint32_t count)
    {
        if (count == 0)
            return true;
        // Positions 4 with 100 bytes and 104 with 20 give one copy of 120 bytes from position 4.
        // With nothing gathered the start is 0, and the next block sets it whether or not it lies
        // there.
        if (position != start_ + length_ && !Flush())
            return false;
        if (length_ == 0)
            start_ = position;
        length_ += count;
        return true;
    }

    bool Flush()
    {
        const bool ok = length_ == 0 || file_.CopyFrom(source_, start_, length_);
        start_ = 0;
        length_ = 0;
        return ok;
    }

private:
    NewOutputFile& file_;
    const std::string& source_;
    std::uint64_t start_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace

std::string StreamFileName(const std::string& base, std::string_view suffix,
                           std::string_view extension)
{
    std::string name = base;
    name += suffix;
    name += extension;
    return name;
}

std::vector<std::uint8_t> ManifestBytes(const FuseOutput& output)
{
    std::vector<std::uint8_t> bytes;
    // The sum covers the header, the entries with their extra word and the four pools, so the
    // appends below need not move the bytes already laid out.
    bytes.reserve(ManifestHeaderSize +
                  formats::ManifestEntrySize(true) * output.manifest.assets.size() +
                  output.referencePool.size() + output.referencedManifestPool.size() +
                  output.namePool.size() + output.sourcePool.size());
    PutHeader(bytes, output.manifest.header);
    for (const OutputAssetRecord* record : output.manifest.assets)
        PutEntry(bytes, *record);
    PutBytes(bytes, output.referencePool);
    PutBytes(bytes, output.referencedManifestPool);
    PutBytes(bytes, output.namePool);
    PutBytes(bytes, output.sourcePool);
    return bytes;
}

bool WriteStreamFiles(const FuseOutput& output, const StreamData& streamData,
                      const std::string& base, FileSystem& fs, std::string& error)
{
    // Created in the order manifest, imp, bin, relo.
    const std::string manifestName = StreamFileName(base, "_temp", ".manifest");
    const std::string importName = StreamFileName(base, "_temp", ".imp");
    const std::string binName = StreamFileName(base, "_temp", ".bin");
    const std::string relocName = StreamFileName(base, "_temp", ".relo");
    const std::string* names[] = {&manifestName, &importName, &binName, &relocName};

    // Both sums begin at 4 for the stamp at the head of each file, and are 64 bits wide so that
    // adding 32-bit sizes cannot wrap before the limit is checked.
    std::uint64_t importBytes = 4, relocBytes = 4;
    for (const OutputAssetRecord* record : output.manifest.assets) {
        importBytes += record->importsSize;
        relocBytes += record->relocSize;
    }
    const std::vector<std::uint8_t> manifest = ManifestBytes(output);
    // Checked before any file exists, so this failure can return directly with nothing to remove.
    if (importBytes > 0xFFFFFFFF || relocBytes > 0xFFFFFFFF || manifest.size() > 0xFFFFFFFF) {
        error = "the merged stream is too large";
        return false;
    }

    std::unique_ptr<NewOutputFile> files[4];
    int made = 0;
    auto fail = [&](const std::string& reason) {
        error = reason;
        // Closed first: Windows deletes no file that is still open.
        for (std::unique_ptr<NewOutputFile>& file : files)
            file.reset();
        for (int i = 0; i < made; ++i)
            fs.Remove(*names[i]);
        return false;
    };
    // The count goes up only after a file was created. When the third creation fails it is 2: the
    // first two files are removed, and whatever stands at the third name is left alone.
    for (int i = 0; i < 4; ++i, ++made) {
        files[i] = fs.CreateNew(*names[i]);
        if (!files[i])
            return fail("cannot create " + *names[i]);
    }
    NewOutputFile& manifestFile = *files[0];
    NewOutputFile& importFile = *files[1];
    NewOutputFile& binFile = *files[2];
    NewOutputFile& relocFile = *files[3];

    std::vector<std::uint8_t> stamp;
    PutWord(stamp, output.manifest.header.stamp);
    bool ok = binFile.Write(stamp.data(), 4) && importFile.Write(stamp.data(), 4) &&
              relocFile.Write(stamp.data(), 4) &&
              manifestFile.Write(manifest.data(), manifest.size());
    // The loose records' data comes from memory, then the stream's own from its .bin file.
    const std::vector<OutputAssetRecord*>& records = output.manifest.assets;
    // With 10 records and 7 positions this is 3: records 0 to 2 come from memory, 3 to 9 from
    // positions 0 to 6. There must be no more positions than records, or the subtraction wraps.
    const std::size_t firstOfStream = records.size() - streamData.positions.size();
    PendingWrite loose(binFile), imports(importFile), relocations(relocFile);
    PendingCopy own(binFile, streamData.bin);
    // Two gatherers write to the same .bin file, so the loose one is flushed at the first record
    // of the stream's own, before any copy can be made; otherwise its last run would land behind
    // them.
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const OutputAssetRecord& record = *records[i];
        ok = (i < firstOfStream
                  ? loose.Add(record.data, record.instanceSize)
                  : (i != firstOfStream || loose.Flush()) &&
                        own.Add(streamData.positions[i - firstOfStream], record.instanceSize)) &&
             imports.Add(record.imports, record.importsSize) &&
             relocations.Add(record.relo, record.relocSize);
    }
    // The loose flush here matters when the stream has no records of its own, as the loop then
    // never reached the one at the changeover.
    ok = ok && loose.Flush() && own.Flush() && imports.Flush() && relocations.Flush();
    // Closed in the order manifest, bin, relo, imp; every close is checked.
    for (NewOutputFile* file : {&manifestFile, &binFile, &relocFile, &importFile})
        ok = file->Finish() && ok;
    // Finish stands before the && above, so every file is closed even after an earlier failure.
    // All four were created by now, and fail removes them all.
    if (!ok)
        return fail("cannot write the new stream files beside " + base);
    return true;
}

}  // namespace orvkit::tools

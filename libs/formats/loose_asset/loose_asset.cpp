/*
 * Turns one asset into the bytes of a loose file and back. The encoder appends the fields in file
 * order, and the decoder takes them in the same order through LooseReader, so a change to one side
 * needs the same change on the other. The sizes of the three blocks stand in the header, far from
 * their bytes, while each text has its length directly before it. A decoded asset copies the
 * references but only views the texts and blocks, so the file's bytes must outlive it.
 */
#include "formats/loose_asset/loose_asset.h"

namespace orvkit::formats {

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Shifting gives the same bytes on every host: 0x11223344 is stored as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::span<const std::uint8_t> TextBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A bounds-checked cursor over the file's bytes: every read fails rather than leave them.
class LooseReader {
public:
    explicit LooseReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Word(std::uint32_t& value)
    {
        // position_ never passes the end, so this subtraction cannot wrap below zero.
        if (bytes_.size() - position_ < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes_[position_ + i]) << (8 * i);
        position_ += 4;
        return true;
    }

    bool Bytes(std::uint64_t count, std::span<const std::uint8_t>& out)
    {
        // Comparing count with what is left, instead of adding it to position_, cannot overflow,
        // and it also ensures that the casts below lose nothing.
        if (bytes_.size() - position_ < count)
            return false;
        out = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    bool Text(std::string_view& out)
    {
        std::uint32_t length;
        std::span<const std::uint8_t> bytes;
        // If the length is read but its bytes are missing, the cursor stays behind the length
        // word; the decoder gives up at the first failure, so it never reads on from there.
        if (!Word(length) || !Bytes(length, bytes))
            return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

    std::size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeLooseAsset(const LooseAssetView& asset)
{
    std::vector<std::uint8_t> out;
    // The fixed part is 40 bytes, eight header words and two text lengths of 4 bytes each; a
    // reference adds 8.
    out.reserve(40 + 8 * asset.references.size() + asset.name.size() + asset.sourceName.size() +
                asset.instanceData.size() + asset.relocationBlock.size() +
                asset.importBlock.size());
    PutWord(out, asset.typeId);
    PutWord(out, asset.instanceId);
    PutWord(out, asset.typeHash);
    PutWord(out, asset.instanceHash);
    PutWord(out, static_cast<std::uint32_t>(asset.references.size()));
    PutWord(out, static_cast<std::uint32_t>(asset.instanceData.size()));
    PutWord(out, static_cast<std::uint32_t>(asset.relocationBlock.size()));
    PutWord(out, static_cast<std::uint32_t>(asset.importBlock.size()));
    for (const LooseReference& reference : asset.references) {
        PutWord(out, reference.typeId);
        PutWord(out, reference.instanceId);
    }
    PutWord(out, static_cast<std::uint32_t>(asset.name.size()));
    PutBytes(out, TextBytes(asset.name));
    PutWord(out, static_cast<std::uint32_t>(asset.sourceName.size()));
    PutBytes(out, TextBytes(asset.sourceName));
    PutBytes(out, asset.instanceData);
    PutBytes(out, asset.relocationBlock);
    PutBytes(out, asset.importBlock);
    return out;
}

std::optional<LooseAssetView> DecodeLooseAsset(std::span<const std::uint8_t> file)
{
    LooseReader reader(file);
    LooseAssetView asset;
    std::uint32_t refCount, instanceSize, relocSize, importsSize;
    if (!reader.Word(asset.typeId) || !reader.Word(asset.instanceId) ||
        !reader.Word(asset.typeHash) || !reader.Word(asset.instanceHash) ||
        !reader.Word(refCount) || !reader.Word(instanceSize) || !reader.Word(relocSize) ||
        !reader.Word(importsSize))
        return std::nullopt;
    // Checked before anything is allocated for the references.
    if (reader.Remaining() / 8 < refCount)
        return std::nullopt;
    // The check above ties this allocation to the file's real length: with 20 bytes left, at most
    // two references are accepted.
    asset.references.resize(refCount);
    for (LooseReference& reference : asset.references)
        if (!reader.Word(reference.typeId) || !reader.Word(reference.instanceId))
            return std::nullopt;
    // The terms run from left to right and stop at the first failure, so their order is the file's
    // order. The last one refuses a file with bytes left after the import block.
    if (!reader.Text(asset.name) || !reader.Text(asset.sourceName) ||
        !reader.Bytes(instanceSize, asset.instanceData) ||
        !reader.Bytes(relocSize, asset.relocationBlock) ||
        !reader.Bytes(importsSize, asset.importBlock) || reader.Remaining() != 0)
        return std::nullopt;
    return asset;
}

}  // namespace orvkit::formats

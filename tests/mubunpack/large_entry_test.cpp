// Entries copied in pieces: the sizes read from an entry, and a stored entry beyond the disk
// threshold in a sparse archive, whole and cut short after loading.
#include "base/file_replace.h"
#include "entry_copy.h"
#include "extraction.h"
#include "support/archive_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using orvtest::ArchiveBuilder;

// A file object that records the calls made on it and reads as zeros.
class RecordingFile : public FileClass {
public:
    explicit RecordingFile(uint32_t size) : size_(size) {}
    uint32_t Size() override { return size_; }
    void Seek(uint32_t position) override { calls.push_back("seek " + std::to_string(position)); }
    void Read(void*, uint32_t count) override { calls.push_back("read " + std::to_string(count)); }
    uint8_t* ReadAll() override { return nullptr; }
    bool IsOpen() override { return true; }
    std::vector<std::string> calls;

private:
    uint32_t size_;
};

TEST(CopyEntryToFile, ReadsFromTheFirstByteInPiecesOfAtMost100000000Bytes)
{
    orvtest::TempFolder folder;
    const std::pair<uint32_t, std::vector<std::string>> cases[] = {
        {250000000, {"seek 0", "read 100000000", "read 100000000", "read 50000000"}},
        {100000000, {"seek 0", "read 100000000"}},
        {100000001, {"seek 0", "read 100000000", "read 1"}},
        {0, {"seek 0"}},
    };
    for (const auto& [size, calls] : cases) {
        SCOPED_TRACE(size);
        MubFileEntry entry;
        entry.size = size;
        auto* data = new RecordingFile(size);
        entry.data.reset(data);
        base::ReplacingFile file(folder / "out");
        EXPECT_TRUE(CopyEntryToFile(entry, file));
        EXPECT_EQ(data->calls, calls);
        if (size == 0) {
            ASSERT_TRUE(file.Commit());
            EXPECT_EQ(fs::file_size(folder.path() / "out"), 0u);
        }
    }
}

constexpr uint32_t DataAt = 4096;
constexpr uint32_t LargeSize = 150000000;
// Marks at the entry's first byte, on both sides of the seam between its first two pieces, and
// at its end.
const std::pair<uint32_t, std::string> Marks[] = {
    {0, "FIRST"}, {CopyPieceSize - 3, "SEAM"}, {LargeSize - 4, "LAST"}};

// An archive whose one stored entry of LargeSize bytes lies in a sparse file.
std::string SparseArchive(const orvtest::TempFolder& folder)
{
    const std::string path = folder / "large.mub";
    ArchiveBuilder().AddRaw("big\\large.bin", DataAt, LargeSize).Write(path);
    fs::resize_file(path, uint64_t(DataAt) + LargeSize);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [at, mark] : Marks) {
        file.seekp(DataAt + at);
        file.write(mark.data(), static_cast<std::streamsize>(mark.size()));
    }
    return path;
}

TEST(ExtractAll, AStoredEntryBeyondTheDiskThresholdComesOutWhole)
{
    orvtest::TempFolder folder;
    MubFile* archive = MubOpen(SparseArchive(folder).c_str());
    ASSERT_NE(archive, nullptr);
    fs::create_directory(folder.path() / "out");
    const ExtractionCount count = ExtractAll(archive, folder / "out");
    MubClose(archive);
    EXPECT_EQ(count.written, 1u);

    const fs::path out = folder.path() / "out" / "big" / "large.bin";
    ASSERT_EQ(fs::file_size(out), LargeSize);
    std::vector<char> expected(1 << 20), read(1 << 20);
    std::ifstream file(out, std::ios::binary);
    for (uint32_t at = 0; at < LargeSize; at += static_cast<uint32_t>(read.size())) {
        const size_t length = std::min<size_t>(read.size(), LargeSize - at);
        std::fill(expected.begin(), expected.end(), 0);
        for (const auto& [markAt, mark] : Marks)
            for (size_t i = 0; i < mark.size(); ++i)
                if (markAt + i >= at && markAt + i < at + length)
                    expected[markAt + i - at] = mark[i];
        file.read(read.data(), static_cast<std::streamsize>(length));
        ASSERT_TRUE(std::equal(read.begin(), read.begin() + length, expected.begin())) << at;
    }
}

#if !defined(_WIN32)
// Windows refuses to cut a file that the archive holds open.
TEST(Extract, AnArchiveCutAfterLoadingWritesNoFile)
{
    orvtest::TempFolder folder;
    const std::string path = SparseArchive(folder);
    MubFile* archive = MubOpen(path.c_str());
    ASSERT_NE(archive, nullptr);
    ASSERT_NE(MubLoadEntry(archive, 0), nullptr);
    fs::resize_file(path, DataAt + CopyPieceSize / 2);
    EXPECT_FALSE(ExtractEntry(archive, 0, folder / "out.bin"));
    MubClose(archive);
    EXPECT_FALSE(fs::exists(folder.path() / "out.bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace orvkit::tools

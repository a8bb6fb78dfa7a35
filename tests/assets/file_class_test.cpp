/*
 * Exercises the two FileClass implementations, one reading from disk and one from a block of
 * memory, through the same calls: Seek, Read, ReadAll and Size. Most disk reads are compared with
 * slices of a known pattern written to a temporary folder, so a wrong position shows as a wrong
 * byte. Buffers for short or failing reads are filled beforehand, which makes untouched bytes
 * visible afterwards.
 */
#include "orvkit/orvkit.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

using orvtest::Bytes;

namespace {

// i * 7 alone would repeat after 256 bytes; i / 256 shifts each further block by one, so offset 0
// holds 0 and offset 256 holds 1793 mod 256 = 1.
Bytes Counting(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Made with new[] because MemFileClass takes the block over and frees it.
uint8_t* CopyBlock(const Bytes& bytes)
{
    auto* block = new uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    return block;
}

}  // namespace

TEST(DiskFileClass, MissingFileIsNotOpenAndReadsNothing)
{
    orvtest::TempFolder folder;
    DiskFileClass file((folder / "absent.bin").c_str(), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
    uint8_t buffer[4] = {1, 2, 3, 4};
    file.Seek(0);
    file.Read(buffer, 4);
    EXPECT_EQ(buffer[0], 1);
    std::unique_ptr<uint8_t[]> all(file.ReadAll());
    // Even with a size of 0 the caller gets an array it can delete, not null.
    ASSERT_NE(all, nullptr);
}

TEST(DiskFileClass, DirectoryIsNotAnOpenableFile)
{
    orvtest::TempFolder folder;
    DiskFileClass file(folder.path().string().c_str(), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
}

#if !defined(_WIN32)
TEST(DiskFileClass, FifoIsNotAnOpenableFile)
{
    orvtest::TempFolder folder;
    std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DiskFileClass file(fifo.c_str(), 0);  // must neither block nor open
    EXPECT_FALSE(file.IsOpen());
}
#endif

TEST(DiskFileClass, StartOffsetShiftsPositionsButNotSize)
{
    orvtest::TempFolder folder;
    Bytes contents = Counting(1200);
    orvtest::WriteFile(folder / "archive", contents);

    DiskFileClass file((folder / "archive").c_str(), 1000);
    ASSERT_TRUE(file.IsOpen());
    // The size counts the 1000 bytes before the start offset too, although Seek(0) below lands on
    // byte 1000.
    EXPECT_EQ(file.Size(), 1200u);
    uint8_t word[4];
    file.Read(word, 4);
    EXPECT_EQ(Bytes(word, word + 4), Bytes(contents.begin() + 1000, contents.begin() + 1004));
    file.Read(word, 4);
    EXPECT_EQ(Bytes(word, word + 4), Bytes(contents.begin() + 1004, contents.begin() + 1008));
    file.Seek(0);
    file.Read(word, 4);
    EXPECT_EQ(word[0], contents[1000]);
}

TEST(DiskFileClass, ShortReadLeavesRestOfBufferAndReadAllZeroesItsTail)
{
    orvtest::TempFolder folder;
    Bytes contents = Counting(10);
    orvtest::WriteFile(folder / "f", contents);
    DiskFileClass file((folder / "f").c_str(), 0);

    Bytes buffer(8, 0xEE);
    file.Seek(6);
    // Eight bytes are asked for at position 6 of 10, so four arrive and the last four keep their
    // 0xEE.
    file.Read(buffer.data(), 8);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4),
              Bytes(contents.begin() + 6, contents.end()));
    EXPECT_EQ(Bytes(buffer.begin() + 4, buffer.end()), Bytes(4, 0xEE));

    // ReadAll reads Size() bytes from the current position: what lies past the end is zero.
    file.Seek(4);
    std::unique_ptr<uint8_t[]> all(file.ReadAll());
    // Ten bytes from position 4: six come from the file and four are the zeroed tail.
    EXPECT_EQ(Bytes(all.get(), all.get() + 6), Bytes(contents.begin() + 4, contents.end()));
    EXPECT_EQ(Bytes(all.get() + 6, all.get() + 10), Bytes(4, 0));
    EXPECT_TRUE(file.IsOpen());
}

TEST(MemFileClass, CursorMovesButReadAllTakesTheWholeBlock)
{
    Bytes contents = Counting(16);
    MemFileClass file(CopyBlock(contents), 16);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 16u);

    uint8_t word[4];
    file.Seek(8);
    file.Read(word, 4);
    EXPECT_EQ(Bytes(word, word + 4), Bytes(contents.begin() + 8, contents.begin() + 12));
    std::unique_ptr<uint8_t[]> all(file.ReadAll());
    EXPECT_EQ(Bytes(all.get(), all.get() + 16), contents);
    file.Read(word, 4);  // the cursor stood at 12, untouched by ReadAll
    EXPECT_EQ(word[0], contents[12]);
}

TEST(MemFileClass, ReadsPastTheEndCopyOnlyWhatIsThere)
{
    Bytes contents = Counting(6);
    MemFileClass file(CopyBlock(contents), 6);
    Bytes buffer(4, 0xEE);
    file.Seek(4);
    file.Read(buffer.data(), 4);
    EXPECT_EQ(buffer, (Bytes{contents[4], contents[5], 0xEE, 0xEE}));

    buffer.assign(4, 0xEE);
    // As a signed 32-bit number this position would be -16; it has to count as far past the end
    // and copy nothing.
    file.Seek(0xFFFFFFF0u);
    file.Read(buffer.data(), 4);
    EXPECT_EQ(buffer, Bytes(4, 0xEE));
}

TEST(FileClass, DeletingThroughTheBaseRunsTheRightDestructor)
{
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder / "f", Counting(4));
    // Both are held as FileClass pointers, so reset reaches the derived destructors through a
    // virtual one in the base.
    std::unique_ptr<FileClass> disk = std::make_unique<DiskFileClass>((folder / "f").c_str(), 0);
    std::unique_ptr<FileClass> memory = std::make_unique<MemFileClass>(new uint8_t[3], 3);
    EXPECT_TRUE(disk->IsOpen());
    EXPECT_TRUE(memory->IsOpen());
    disk.reset();    // closes the handle: the folder can be removed, also on Windows
    memory.reset();  // releases the block: ASan reports a leak otherwise
    std::filesystem::remove(folder.path() / "f");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "f"));
}

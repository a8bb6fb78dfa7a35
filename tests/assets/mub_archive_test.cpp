// Archives: the directory, loading entries once, the memory/disk threshold, name lookup, and
// damaged files.
#include "mub_fixture.h"
#include "support/mub_packer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using orvtest::ArchiveBuilder;
using orvtest::Bytes;
using orvtest::FromText;

TEST(MubArchive, DirectoryByHandIsReadInOrder)
{
    // "MUB4", a word, count 2, a word; then offset, stored size and name of each entry.
    Bytes bytes =
        orvtest::FromHex("4D554234 00000000 00000002 00000000"
                         "0000002E 00000003 612E747874 00"      // a.txt at 0x2E, 3 bytes
                         "00000031 00000002 645C622E62696E 00"  // d\b.bin at 0x31, 2 bytes
                         "787978 6869");
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder / "hand.mub", bytes);
    orvtest::MubHandle archive = orvtest::OpenArchive(folder / "hand.mub");
    ASSERT_TRUE(archive);
    EXPECT_EQ(MubGetNumElements(archive.get()), 2u);
    EXPECT_STREQ(MubGetFilename(archive.get(), 0), "a.txt");
    EXPECT_STREQ(MubGetFilename(archive.get(), 1), "d\\b.bin");
    EXPECT_EQ(MubGetFilename(archive.get(), 2), nullptr);
    EXPECT_EQ(MubGetFilename(archive.get(), -1), nullptr);
    EXPECT_EQ(archive->entries[1].offset, 0x31u);
    EXPECT_EQ(archive->entries[1].storedSize, 2u);
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 0), FromText("xyx"));
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 1), FromText("hi"));
    EXPECT_EQ(MubLoadEntry(archive.get(), 2), nullptr);
}

TEST(MubArchive, NamesAreFoundIgnoringLetterCaseFirstMatchWins)
{
    orvtest::TempFolder folder;
    ArchiveBuilder()
        .Add("Data\\Stream.Manifest", FromText("first"))
        .Add("DATA\\STREAM.MANIFEST", FromText("second"))
        .Add("other", FromText("third"))
        .Write(folder / "names.mub");
    orvtest::MubHandle archive = orvtest::OpenArchive(folder / "names.mub");
    ASSERT_TRUE(archive);

    const std::pair<const char*, const char*> cases[] = {
        {"data\\stream.manifest", "first"},
        {"DATA\\STREAM.MANIFEST", "first"},
        {"OTHER", "third"},
        {"other ", nullptr},
        {"othe", nullptr},
        {"data/stream.manifest", nullptr},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        MubFileEntry* entry = MubLoadEntryByName(archive.get(), name);
        if (!expected) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        Bytes bytes(entry->size);
        entry->data->Seek(0);
        entry->data->Read(bytes.data(), entry->size);
        EXPECT_EQ(bytes, FromText(expected));
    }
}

TEST(MubArchive, EmptyDirectory)
{
    orvtest::TempFolder folder;
    ArchiveBuilder().Write(folder / "empty.mub");
    orvtest::MubHandle archive = orvtest::OpenArchive(folder / "empty.mub");
    ASSERT_TRUE(archive);
    EXPECT_EQ(MubGetNumElements(archive.get()), 0u);
    EXPECT_EQ(MubLoadEntryByName(archive.get(), "x"), nullptr);
}

// Directories longer than the first read of an open takes: the rest is read once what was parsed
// shows how long the names are, and the names already parsed must stay right.
TEST(MubArchive, DirectoriesLongerThanTheFirstReadOpenWhole)
{
    struct Case {
        const char* what;
        size_t entries;
        size_t (*nameLength)(size_t index);
    };
    const Case shapes[] = {
        {"long names throughout", 2000, [](size_t) -> size_t { return 300; }},
        {"names that grow along the directory", 4000, [](size_t i) { return 10 + i / 4; }},
        {"one name longer than the first read", 50,
         [](size_t i) -> size_t { return i == 0 ? 200000 : 20; }},
    };
    orvtest::TempFolder folder;
    const std::string path = folder / "long.mub";
    for (const Case& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<std::string> names;
        ArchiveBuilder builder;
        for (size_t i = 0; i < shape.entries; ++i) {
            std::string name = std::to_string(i) + "\\";
            name.resize(shape.nameLength(i), static_cast<char>('a' + i % 26));
            names.push_back(name);
            builder.Add(name, FromText(std::to_string(i)));
        }
        const Bytes bytes = builder.Build();
        orvtest::WriteFile(path, bytes);
        {
            orvtest::MubHandle archive = orvtest::OpenArchive(path);
            ASSERT_TRUE(archive);
            ASSERT_EQ(MubGetNumElements(archive.get()), shape.entries);
            for (size_t i = 0; i < shape.entries; ++i)
                ASSERT_EQ(MubGetFilename(archive.get(), static_cast<int>(i)), names[i]) << i;
            const int last = static_cast<int>(shape.entries - 1);
            EXPECT_EQ(orvtest::EntryBytes(archive.get(), 0), FromText("0"));
            EXPECT_EQ(orvtest::EntryBytes(archive.get(), last), FromText(std::to_string(last)));
        }
        // Cut just before the zero byte of the last name: the directory never ends.
        size_t directoryEnd = 16;
        for (const std::string& name : names)
            directoryEnd += 8 + name.size() + 1;
        orvtest::WriteFile(path, Bytes(bytes.begin(), bytes.begin() + directoryEnd - 1));
        EXPECT_FALSE(orvtest::OpenArchive(path));
    }
}

TEST(MubArchive, AnEntryLoadsOnceAndPackedBytesStayUnpacked)
{
    orvtest::TempFolder folder;
    std::string path = folder / "once.mub";
    Bytes plain = FromText("packed packed packed packed packed!");
    ArchiveBuilder().AddPacked("p", plain).Add("s", FromText("stored")).Write(path);
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    ASSERT_TRUE(archive);

    MubFileEntry* packed = MubLoadEntry(archive.get(), 0);
    MubFileEntry* stored = MubLoadEntry(archive.get(), 1);
    ASSERT_TRUE(packed && stored);
    EXPECT_EQ(packed->size, plain.size());
    EXPECT_LT(packed->storedSize, packed->size);
    FileClass* packedData = packed->data.get();

    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 1), FromText("stored"));
#if !defined(_WIN32)
    // Overwrite the archive's bytes: a second load must not unpack them again, while a stored
    // entry, which holds no copy, reads what the archive holds now. (Windows refuses writes to a
    // file that the archive holds open with read sharing.)
    Bytes bytes = orvtest::ReadFile(path);
    std::fill(bytes.begin() + 16, bytes.end(), uint8_t{0});
    orvtest::WriteFile(path, bytes);
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 1), Bytes(6, 0));
#endif
    EXPECT_EQ(MubLoadEntry(archive.get(), 0), packed);
    EXPECT_EQ(packed->data.get(), packedData);
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 0), plain);
}

TEST(MubArchive, AStoredEntryCutAwayAfterLoadingReadsZerosAndIsNoLongerOpen)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows refuses to cut a file that the archive holds open";
#endif
    orvtest::TempFolder folder;
    std::string path = folder / "cut.mub";
    Bytes bytes = ArchiveBuilder().Add("s", FromText("stored bytes")).Build();
    orvtest::WriteFile(path, bytes);
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    ASSERT_TRUE(archive);
    MubFileEntry* entry = MubLoadEntry(archive.get(), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->data->IsOpen());

    std::filesystem::resize_file(path, bytes.size() - 5);  // "stored " stays
    Bytes read(entry->size, 0xAA);
    entry->data->Seek(0);
    entry->data->Read(read.data(), entry->size);
    Bytes expected = FromText("stored ");
    expected.resize(entry->size, 0);
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(entry->data->IsOpen());

    // Released, the entry loads anew, and an entry that no longer fits is refused.
    entry->data.reset();
    EXPECT_EQ(MubLoadEntry(archive.get(), 0), nullptr);
}

TEST(MubArchive, AnEmptyEntryBeforeAPackedOneIsNotTakenForPacked)
{
    orvtest::TempFolder folder;
    std::string path = folder / "shared.mub";
    Bytes packed = orvtest::PackEntry(FromText("abcabcabcabc"));
    // Empty and 1-byte entries that share their offset with the packed entry's data.
    Bytes bytes =
        ArchiveBuilder().Add("packed", packed).AddRaw("empty", 0, 0).AddRaw("one", 0, 1).Build();
    uint32_t shifted = static_cast<uint32_t>(bytes.size() - packed.size());
    orvtest::PutU32be(bytes, 16 + 8 + 7, shifted);
    orvtest::PutU32be(bytes, 16 + 8 + 7 + 8 + 6, shifted);
    orvtest::WriteFile(path, bytes);
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries[0].offset, shifted);
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 0), FromText("abcabcabcabc"));
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 1), Bytes{});
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 2), Bytes{packed[0]});
}

TEST(MubArchive, EntriesReachingPastTheFileDoNotLoad)
{
    orvtest::TempFolder folder;
    std::string path = folder / "short.mub";
    Bytes bytes = ArchiveBuilder()
                      .Add("whole", FromText("abc"))
                      .AddRaw("past the end", 0, 10)
                      .AddRaw("far", 0x7FFFFFF0, 5)
                      .AddRaw("large", 0, 100000000)
                      .Build();
    uint32_t dataAt = static_cast<uint32_t>(bytes.size() - 3);
    orvtest::PutU32be(bytes, 16 + 8 + 6, dataAt);  // 10 bytes from "abc" on
    orvtest::WriteFile(path, bytes);
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    ASSERT_TRUE(archive);
    EXPECT_EQ(orvtest::EntryBytes(archive.get(), 0), FromText("abc"));
    for (int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(MubLoadEntry(archive.get(), index), nullptr);
        EXPECT_EQ(archive->entries[index].data, nullptr);
    }
}

TEST(MubArchive, EntriesFrom100000000BytesStayOnDisk)
{
    orvtest::TempFolder folder;
    std::string path = folder / "large.mub";
    const uint32_t dataAt = 4096;
    ArchiveBuilder()
        .AddRaw("memory", dataAt, 99999999)
        .AddRaw("disk", dataAt, 100000000)
        .Write(path);
    // A sparse file: only the marker at the entries' start is written.
    std::filesystem::resize_file(path, dataAt + uint64_t(100000000));
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(dataAt);
        file.write("MARK", 4);
    }
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    ASSERT_TRUE(archive);

    // Below the threshold an entry reads from the archive's own file: no handle of its own, and
    // its Size is the entry's.
    MubFileEntry* memory = MubLoadEntry(archive.get(), 0);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(dynamic_cast<DiskFileClass*>(memory->data.get()), nullptr);
    EXPECT_EQ(memory->size, 99999999u);
    EXPECT_EQ(memory->data->Size(), 99999999u);
    char head[4];
    memory->data->Read(head, 4);
    EXPECT_EQ(std::string(head, 4), "MARK");

    MubFileEntry* disk = MubLoadEntry(archive.get(), 1);
    ASSERT_NE(disk, nullptr);
    auto* diskData = dynamic_cast<DiskFileClass*>(disk->data.get());
    ASSERT_NE(diskData, nullptr);
    EXPECT_EQ(disk->size, 100000000u);
    EXPECT_EQ(diskData->Size(), dataAt + 100000000u);  // the whole archive
    char mark[4];
    diskData->Read(mark, 4);
    EXPECT_EQ(std::string(mark, 4), "MARK");
}

TEST(MubArchive, FilesThatAreNoArchiveGiveNull)
{
    orvtest::TempFolder folder;
    Bytes wrongMagic = ArchiveBuilder().Add("a", FromText("x")).Build();
    wrongMagic[3] = '3';
    orvtest::WriteFile(folder / "magic.mub", wrongMagic);
    Bytes hugeCount = orvtest::FromHex("4D554234 00000000 FFFFFFFF 00000000 00000000");
    orvtest::WriteFile(folder / "count.mub", hugeCount);
    Bytes justMagic = FromText("MUB4");
    orvtest::WriteFile(folder / "magiconly.mub", justMagic);

    for (const char* name : {"magic.mub", "count.mub", "magiconly.mub", "absent.mub", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(orvtest::OpenArchive(folder / name));
    }
    EXPECT_EQ(MubOpen(nullptr), nullptr);
}

namespace {

Bytes SampleArchive()
{
    return ArchiveBuilder()
        .Add("plain.txt", FromText("plain bytes"))
        .AddPacked("dir\\packed.bin", FromText("repeat repeat repeat repeat repeat repeat"))
        .Add("empty", {})
        .AddPacked("runs", Bytes(300, 'r'))
        .Build();
}

// Opens whatever the bytes hold and reads every entry that loads, whole.
// Whether the archive opened; when it did, every entry has a name and is read.
bool OpenAndReadEverything(const std::string& path)
{
    orvtest::MubHandle archive = orvtest::OpenArchive(path);
    if (!archive)
        return false;
    for (unsigned i = 0; i < MubGetNumElements(archive.get()); ++i) {
        EXPECT_NE(MubGetFilename(archive.get(), static_cast<int>(i)), nullptr);
        orvtest::EntryBytes(archive.get(), static_cast<int>(i));
    }
    MubLoadEntryByName(archive.get(), "RUNS");
    return true;
}

}  // namespace

TEST(MubArchive, TruncatedAtEveryLengthFailsCleanly)
{
    orvtest::TempFolder folder;
    Bytes archive = SampleArchive();
    std::string path = folder / "cut.mub";
    for (size_t length = 0; length <= archive.size(); ++length) {
        SCOPED_TRACE(length);
        orvtest::WriteFile(path, Bytes(archive.begin(), archive.begin() + length));
        OpenAndReadEverything(path);
        // A cut directory is refused; once it is whole, the archive opens.
        size_t directoryEnd = 16 + 4 * 8 + 10 + 15 + 6 + 5;
        EXPECT_EQ(static_cast<bool>(orvtest::OpenArchive(path)), length >= directoryEnd);
    }
}

TEST(MubArchive, SeededCorruptionsFailCleanly)
{
    orvtest::TempFolder folder;
    Bytes original = SampleArchive();
    std::string path = folder / "bad.mub";
    std::mt19937 random(7);
    // Some flips land in names and data, which open; others in counts and offsets, refused.
    int opened = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes bytes = original;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            // Mostly the header and directory, where counts and offsets live.
            size_t at = random() % (round % 2 ? bytes.size() : 90);
            bytes[at] = static_cast<uint8_t>(random());
        }
        orvtest::WriteFile(path, bytes);
        ++(OpenAndReadEverything(path) ? opened : refused);
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// Extract and Extract All against archives built by the test builder: the bytes of every kind of
// entry, hostile names, damaged archives, failed writes, and what is held once done.
#include "base/file_replace.h"
#include "entry_copy.h"
#include "extraction.h"
#include "support/archive_builder.h"
#include "support/mub_packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using orvtest::ArchiveBuilder;
using orvtest::Bytes;
using orvtest::FromHex;
using orvtest::FromText;

// Lets a unique_ptr close the archive, also when an ASSERT leaves the test early. The closer is
// not called for a null pointer, so a failed open needs no special case.
struct MubCloser {
    void operator()(MubFile* archive) const { MubClose(archive); }
};
using MubHandle = std::unique_ptr<MubFile, MubCloser>;

MubHandle Open(const std::string& path)
{
    return MubHandle(MubOpen(path.c_str()));
}

// Every regular file below root, by its path relative to root with '/', with its bytes.
std::map<std::string, Bytes> Tree(const fs::path& root)
{
    // The map sorts by path, so the order in which the file system lists things has no effect on a
    // comparison. Folders without files leave no trace in it.
    std::map<std::string, Bytes> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file())
            files[fs::relative(item.path(), root).generic_string()] =
                orvtest::ReadFile(item.path());
    return files;
}

Bytes RandomBytes(size_t size, unsigned seed)
{
    // The seed fixes the sequence, so a failure can be repeated with the same bytes.
    std::mt19937 random(seed);
    Bytes bytes(size);
    // About one byte in seven can take any value and the rest are letters from a to d. The small
    // alphabet gives the packer repeats to copy, while the odd bytes break up the runs and force
    // literals in between.
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random() % 7 == 0 ? random() : 'a' + random() % 4);
    return bytes;
}

TEST(ExtractAll, EveryEntryByteForByteInItsFolders)
{
    orvtest::TempFolder folder;
    // Unpacked, more than two of the pieces in which an entry held in memory is copied.
    const Bytes deep = RandomBytes(2 * MemoryPieceSize + 300000, 1);
    // In a.tga the literals 61 62 63 64 are "abcd" and the copy repeats them, which makes the
    // eight bytes "abcdabcd". In run.bin the single "a" is followed by five copies of it, each
    // reading the byte just written, which makes six. "..name" only begins like a parent folder
    // and is an ordinary name that must be kept.
    ArchiveBuilder()
        .Add("readme.txt", FromText("hello world"))
        // The packed examples worked by hand: four literals and a copy of them; one literal and
        // five copies at distance 1.
        .Add("art\\textures\\a.tga", FromHex("10 FB 00 00 08 E0 61 62 63 64 04 03 FC"))
        .Add("run.bin", FromHex("10 FB 00 00 06 09 00 61 FC"))
        .Add("empty.bin", {})
        .AddPacked("art\\deep\\er\\packed.bin", deep)
        .Add("art\\textures\\stored.bin", deep)
        .Add("..name\\ok.txt", FromText("look-alike"))
        .Write(folder / "a.mub");
    // Declared after folder and so destroyed before it: the archive is closed before the folder's
    // destructor runs.
    MubHandle archive = Open(folder / "a.mub");
    ASSERT_TRUE(archive);
    // A folder apart from the archive, so that Tree finds extracted files and nothing else.
    fs::create_directory(folder.path() / "out");

    const ExtractionCount count = ExtractAll(archive.get(), folder / "out");
    EXPECT_EQ(count.written, 7u);
    EXPECT_EQ(count.refused + count.failed, 0u);
    EXPECT_EQ(CompletionText(count), "Extraction Complete");
    const std::map<std::string, Bytes> expected = {
        {"readme.txt", FromText("hello world")},   {"art/textures/a.tga", FromText("abcdabcd")},
        {"run.bin", FromText("aaaaaa")},           {"empty.bin", {}},
        {"art/deep/er/packed.bin", deep},          {"art/textures/stored.bin", deep},
        {"..name/ok.txt", FromText("look-alike")},
    };
    // Comparing whole trees also catches a file too many, not just a wrong or absent one.
    EXPECT_EQ(Tree(folder.path() / "out"), expected);
    // Nothing stays held: the archive's whole contents would otherwise be in memory.
    for (const MubFileEntry& entry : archive->entries)
        EXPECT_EQ(entry.data, nullptr) << entry.name;
}

TEST(ExtractAll, HostileNamesWriteNothingOutsideTheFolderAndAreCounted)
{
    orvtest::TempFolder folder;
    // The target lies two levels down, so that "..\..\x" would land in folder itself, where the
    // comparison of the trees can still see it.
    const fs::path parent = folder.path() / "parent";
    fs::create_directories(parent / "out");
    orvtest::WriteFile(parent / "keep.txt", FromText("untouched"));
    // Longer than the 255 that common file systems allow for one name. It is harmless as a name
    // and so passes the name check; the failure comes from creating the file.
    const std::string longName(300, 'n');
    ArchiveBuilder()
        .Add("..\\..\\x", FromText("1"))
        .Add("../x", FromText("2"))
        .Add("/abs", FromText("3"))
        .Add("\\root", FromText("4"))
        .Add("C:\\x", FromText("5"))
        .Add("C:rel", FromText("6"))
        .Add("a/../../b", FromText("7"))
        .Add("a\\..\\..\\b", FromText("8"))
        .Add("\\\\srv\\share\\x", FromText("9"))
        .Add("CON", FromText("10"))
        .Add("dir\\nul.txt", FromText("11"))
        .Add(". .\\x", FromText("12"))
        .Add(longName, FromText("13"))         // too long a name for the file system
        .Add("x:stream", FromText("14"))       // drive-relative
        .Add("ab:stream", FromText("stream"))  // ':' becomes '_'
        .Add("dup.txt", FromText("first"))     // the later of two equal names wins
        .Add("dup.txt", FromText("second"))
        .Add("mix/sub\\file.txt", FromText("mixed"))
        .Write(folder / "hostile.mub");
    // Taken after the archive is written and before anything is extracted, so it already includes
    // hostile.mub and keep.txt.
    const std::map<std::string, Bytes> parentBefore = Tree(folder.path());
    MubHandle archive = Open(folder / "hostile.mub");
    ASSERT_TRUE(archive);

    const ExtractionCount count = ExtractAll(archive.get(), (parent / "out").string());
    // All 18 entries are accounted for: 13 names refused, the long name failed and 4 written. A
    // single letter before ':' counts as a drive, so "x:stream" is refused, while "ab:stream" is
    // written as "ab_stream".
    EXPECT_EQ(count.refused, 13u);
    EXPECT_EQ(count.failed, 1u);
    // Both entries named dup.txt count as written although one file remains, so the tree below has
    // three files for these four.
    EXPECT_EQ(count.written, 4u);
    EXPECT_EQ(CompletionText(count), "Extraction Complete\n14 files could not be written.");

    const std::map<std::string, Bytes> written = {
        {"ab_stream", FromText("stream")},
        {"dup.txt", FromText("second")},
        {"mix/sub/file.txt", FromText("mixed")},
    };
    EXPECT_EQ(Tree(parent / "out"), written);
    std::map<std::string, Bytes> parentAfter = Tree(folder.path());
    // With the expected files taken away, whatever is left must equal the earlier snapshot. Any
    // stray file or change to keep.txt would show here.
    for (const auto& [name, bytes] : written)
        parentAfter.erase("parent/out/" + name);
    EXPECT_EQ(parentAfter, parentBefore);
}

TEST(ExtractAll, AFileInTheWayOfAFolderFailsOnlyItsEntries)
{
    orvtest::TempFolder folder;
    // The order makes the clash: "art" is written as a file first, so the folder that "art\x.tga"
    // needs can't be created. The entry after it must still come out.
    ArchiveBuilder()
        .Add("art", FromText("a file"))
        .Add("art\\x.tga", FromText("x"))
        .Add("other.txt", FromText("o"))
        .Write(folder / "a.mub");
    MubHandle archive = Open(folder / "a.mub");
    const ExtractionCount count = ExtractAll(archive.get(), folder.path().string());
    EXPECT_EQ(count.written, 2u);
    EXPECT_EQ(count.failed, 1u);
    // One file takes the singular wording; the test of hostile names covers the plural.
    EXPECT_EQ(CompletionText(count), "Extraction Complete\n1 file could not be written.");
    EXPECT_EQ(orvtest::ReadFile(folder.path() / "art"), FromText("a file"));
    EXPECT_EQ(orvtest::ReadFile(folder.path() / "other.txt"), FromText("o"));
}

TEST(ExtractAll, NoArchiveWritesNothingAndCompletes)
{
    orvtest::TempFolder folder;
    const ExtractionCount count = ExtractAll(nullptr, folder.path().string());
    EXPECT_EQ(count.written + count.refused + count.failed, 0u);
    EXPECT_EQ(CompletionText(count), "Extraction Complete");
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_FALSE(ExtractEntry(nullptr, 0, folder / "x"));
}

TEST(ExtractAll, DamagedEntriesWriteNothingAndAreCounted)
{
    orvtest::TempFolder folder;
    // cut.bin is the a.tga example without its last byte. far.bin starts with a copy from four
    // bytes back when nothing has been output yet. past.bin claims 5000 bytes from offset 0, far
    // more than this small archive holds.
    Bytes bytes = ArchiveBuilder()
                      .Add("good.txt", FromText("good"))
                      // Packed data that ends before its stop command.
                      .Add("cut.bin", FromHex("10 FB 00 00 08 E0 61 62 63 64 04 03"))
                      // A distance reaching before the start of the output.
                      .Add("far.bin", FromHex("10 FB 00 00 04 04 03 FC"))
                      .AddRaw("past.bin", 0, 5000)
                      .Build();
    orvtest::WriteFile(folder / "a.mub", bytes);
    MubHandle archive = Open(folder / "a.mub");
    fs::create_directory(folder.path() / "out");
    const ExtractionCount count = ExtractAll(archive.get(), folder / "out");
    EXPECT_EQ(count.written, 1u);
    EXPECT_EQ(count.failed, 3u);
    // No empty or partly written file may remain for the three failures. The extra parentheses
    // keep the comma in the map type from splitting the macro's arguments.
    EXPECT_EQ(Tree(folder.path() / "out"),
              (std::map<std::string, Bytes>{{"good.txt", FromText("good")}}));
}

TEST(Extract, DefaultNameIsTheLastPartOfTheEntryName)
{
    // Either separator ends a folder part, whichever comes last. A name that ends in a separator
    // has no last part, so the result is empty.
    const std::pair<const char*, const char*> cases[] = {{"art\\textures\\a.tga", "a.tga"},
                                                         {"plain.bin", "plain.bin"},
                                                         {"mix/sub\\x", "x"},
                                                         {"dir\\", ""}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(DefaultFileName(name), expected) << name;
}

TEST(Extract, TheSameEntryTwiceAndThroughExtractAllGivesIdenticalFiles)
{
    orvtest::TempFolder folder;
    const Bytes plain = RandomBytes(50000, 2);
    ArchiveBuilder()
        .AddPacked("p\\packed.bin", plain)
        .Add("stored.bin", plain)
        .Write(folder / "a.mub");
    MubHandle archive = Open(folder / "a.mub");
    ASSERT_TRUE(archive);
    // Index 0 is the packed entry and 1 the stored one, in the order they were added.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(ExtractEntry(archive.get(), index, folder / "first"));
        ASSERT_TRUE(ExtractEntry(archive.get(), index, folder / "second"));
        EXPECT_EQ(orvtest::ReadFile(folder / "first"), plain);
        EXPECT_EQ(orvtest::ReadFile(folder / "second"), plain);
    }
    // One loaded entry copied twice reads from its first byte both times.
    MubFileEntry* entry = MubLoadEntry(archive.get(), 0);
    ASSERT_NE(entry, nullptr);
    for (const char* name : {"again1", "again2"}) {
        base::ReplacingFile file(folder / name);
        // The copy has to succeed before Commit is tried; only Commit puts the new file in place
        // under its name.
        ASSERT_TRUE(CopyEntryToFile(*entry, file) && file.Commit());
        EXPECT_EQ(orvtest::ReadFile(folder / name), plain);
    }
    fs::create_directory(folder.path() / "all");
    ExtractAll(archive.get(), folder / "all");
    EXPECT_EQ(orvtest::ReadFile(folder.path() / "all" / "p" / "packed.bin"), plain);
}

TEST(Extract, AFailedWriteLeavesThePreviousFile)
{
    orvtest::TempFolder folder;
    // One stored and one packed entry, so that each failing step is tried on both kinds.
    ArchiveBuilder()
        .Add("a.bin", FromText("new bytes"))
        .AddPacked("b.bin", FromText("nnnnnnnnnnnn"))
        .Write(folder / "a.mub");
    MubHandle archive = Open(folder / "a.mub");
    for (base::ReplaceStep step : {base::ReplaceStep::Create, base::ReplaceStep::Write,
                                   base::ReplaceStep::Flush, base::ReplaceStep::Rename}) {
        for (int index : {0, 1}) {
            // Written anew in every round, so each failure has an old file to spare and no round
            // depends on the one before.
            orvtest::WriteFile(folder / "target", FromText("old"));
            // Set up last, right before the extraction it is meant to hit.
            base::FailNextReplaceAt(step);
            EXPECT_FALSE(ExtractEntry(archive.get(), index, folder / "target"));
            EXPECT_EQ(orvtest::ReadFile(folder / "target"), FromText("old"));
        }
    }
    // The setting outlives this test, so it is cleared to keep it from failing a later one.
    base::FailNextReplaceAt(base::ReplaceStep::None);
    // Just a.mub and target: eight failed attempts have left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace orvkit::tools

// The one file replacement of the suite: what stays on disk when each step fails, when the writer
// is killed, and when something is planted at the temporary name.
#include "base/file_replace.h"
#include "base/input_file.h"
#include "base/whole_file.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvkit::base {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public testing::Test {
protected:
    void SetUp() override { folder_ = temp_.path(); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string Contents(const std::string& path)
    {
        const auto bytes = ReadWholeFile(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder, to see that no temporary file stays behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    orvtest::TempFolder temp_;  // a folder of this test's own, removed after it
    fs::path folder_;
};

TEST_F(FileReplaceTest, ReplacesAndLeavesNothingElse)
{
    const std::string target = Path("movie.xml");
    Put(target, "old");
    ASSERT_TRUE(ReplaceFileContents(target, std::string_view("new contents")));
    EXPECT_EQ(Contents(target), "new contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"movie.xml"});
}

// A field in front filled in last: wherever the bytes it overwrites are by then (given to the
// system, still buffered, or both), the file holds them, and writing goes on at its end.
TEST_F(FileReplaceTest, OverwritesWhatWasWrittenWhereverItIs)
{
    std::string expected(3u << 20, '.');
    ReplacingFile file(Path("movie.swf"));
    ASSERT_TRUE(file.Write(expected.data(), expected.size()));
    const std::size_t buffered = expected.size() - 10;  // inside the last megabyte
    const std::size_t straddling = (2u << 20) - 2;
    for (const std::size_t at : {std::size_t{4}, buffered, straddling}) {
        ASSERT_TRUE(file.Overwrite(at, std::span(reinterpret_cast<const std::uint8_t*>("ABCD"), 4)))
            << at;
        expected.replace(at, 4, "ABCD");
    }
    ASSERT_TRUE(file.Write("tail", 4));
    expected += "tail";
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Contents(Path("movie.swf")), expected);
}

TEST_F(FileReplaceTest, OverwritePastWhatWasWrittenFailsTheReplace)
{
    const std::string target = Path("movie.swf");
    Put(target, "old");
    ReplacingFile file(target);
    ASSERT_TRUE(file.Write("12345", 5));
    EXPECT_FALSE(file.Overwrite(3, std::span(reinterpret_cast<const std::uint8_t*>("abc"), 3)));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"movie.swf"});
}

TEST_F(FileReplaceTest, LargeWritesArriveWhole)
{
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += std::to_string(i) + ",";
    ReplacingFile file(Path("big.txt"));
    ASSERT_TRUE(file.IsOpen());
    for (std::size_t at = 0; at < text.size(); at += 7777)
        ASSERT_TRUE(file.Write(text.data() + at, std::min<std::size_t>(7777, text.size() - at)));
    ASSERT_TRUE(file.Write(text.data(), text.size()));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Contents(Path("big.txt")), text + text);
}

// Ranges of another file copied in among buffered writes: the kernel's copy where source and
// target share a file system, and the copy through a buffer where they do not (a memory file
// system beside the disk).
TEST_F(FileReplaceTest, ACopiedRangeArrivesBetweenTheWritesAroundIt)
{
    std::string source((3u << 20) + 5, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 % 251);
    std::vector<std::string> sources{Path("source.bin")};
#if !defined(_WIN32)
    if (fs::is_directory("/dev/shm"))
        sources.push_back("/dev/shm/orvkit-copy-" + std::to_string(getpid()) + ".bin");
#endif
    const std::pair<std::uint64_t, std::uint64_t> ranges[] = {
        {0, 0}, {5, 10}, {17, (1u << 20) + 3}, {1000, source.size() - 1000}};
    for (const std::string& from : sources) {
        Put(from, source);
        {
            const InputFile input(from);  // closed before the removal, which Windows needs
            for (const auto& [offset, count] : ranges) {
                SCOPED_TRACE(from + " " + std::to_string(offset) + "+" + std::to_string(count));
                ReplacingFile file(Path("copy.bin"));
                ASSERT_TRUE(file.Write("head", 4));
                ASSERT_TRUE(file.CopyFrom(input, offset, count));
                ASSERT_TRUE(file.Write("tail", 4));
                ASSERT_TRUE(file.Commit());
                EXPECT_EQ(Contents(Path("copy.bin")),
                          "head" + source.substr(offset, count) + "tail");
            }
        }
        fs::remove(from);
    }
}

TEST_F(FileReplaceTest, ACopyPastTheSourcesEndFailsTheReplace)
{
    const std::string target = Path("kept.bin");
    Put(target, "old");
    Put(Path("short.bin"), "0123456789");
    const InputFile source(Path("short.bin"));
    const InputFile missing(Path("missing.bin"));
    EXPECT_FALSE(missing.IsOpen());
    const std::pair<const InputFile*, std::uint64_t> cases[] = {
        {&source, 4}, {&source, 10}, {&missing, 0}};
    for (const auto& [from, offset] : cases) {
        SCOPED_TRACE(offset);
        ReplacingFile file(target);
        EXPECT_FALSE(file.CopyFrom(*from, offset, 7));
        EXPECT_FALSE(file.Write("more", 4));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(Contents(target), "old");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.bin", "short.bin"}));
}

TEST_F(FileReplaceTest, AFailedStepKeepsTheOldFile)
{
    for (const ReplaceStep step :
         {ReplaceStep::Create, ReplaceStep::Write, ReplaceStep::Flush, ReplaceStep::Rename}) {
        const std::string target = Path("kept.bin");
        Put(target, "old");
        FailNextReplaceAt(step);
        EXPECT_FALSE(ReplaceFileContents(target, std::string_view("new")));
        EXPECT_EQ(Contents(target), "old");
        EXPECT_EQ(Names(), std::vector<std::string>{"kept.bin"});
    }
}

TEST_F(FileReplaceTest, AnAbandonedWriteKeepsTheOldFile)
{
    const std::string target = Path("kept.bin");
    Put(target, "old");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.Write(std::string_view("half").data(), 4));
    }
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.bin"});
}

TEST_F(FileReplaceTest, TwoWritersOfOneTargetNeverShareATemporaryFile)
{
    const std::string target = Path("shared.txt");
    ReplacingFile first(target), second(target);
    ASSERT_TRUE(first.IsOpen());
    ASSERT_TRUE(second.IsOpen());
    EXPECT_NE(first.temporary(), second.temporary());
    ASSERT_TRUE(first.Write("first", 5));
    ASSERT_TRUE(second.Write("second", 6));
    EXPECT_TRUE(first.Commit());
    EXPECT_TRUE(second.Commit());
    EXPECT_EQ(Contents(target), "second");
}

TEST_F(FileReplaceTest, ALongTargetNameNeverFailsForItsTemporaryName)
{
    // Near the longest name a folder entry can have.
    const std::string target = Path(std::string(250, 'n') + ".txt");
    ASSERT_TRUE(ReplaceFileContents(target, std::string_view("listing")));
    EXPECT_EQ(Contents(target), "listing");
}

// A set of three files: two that exist and one that is new, one of them in a subfolder.
class FileSetReplaceTest : public FileReplaceTest {
protected:
    void SetUp() override
    {
        FileReplaceTest::SetUp();
        fs::create_directories(folder_ / "sub");
        Put(Path("a.txt"), "old a");
        Put(Path("sub/b.txt"), "old b");
    }
    bool AddAll(ReplacingFileSet& set)
    {
        return set.Add(Path("a.txt"), std::string_view("new a")) &&
               set.Add(Path("sub/b.txt"), std::string_view("new b")) &&
               set.Add(Path("c.txt"), std::string_view("new c"));
    }
    // The whole tree, name by name, with each file's contents.
    std::string Tree() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            entries.push_back(fs::relative(entry.path(), folder_).generic_string() + "=" +
                              (entry.is_regular_file() ? Contents(entry.path().string()) : "/"));
        std::sort(entries.begin(), entries.end());
        std::string tree;
        for (const std::string& entry : entries)
            tree += entry + ";";
        return tree;
    }
    const std::string oldTree_ = "a.txt=old a;sub/b.txt=old b;sub=/;";
};

TEST_F(FileSetReplaceTest, ACommittedSetHoldsEveryNewFile)
{
    ReplacingFileSet set;
    ASSERT_TRUE(AddAll(set));
    ASSERT_TRUE(set.Commit());
    EXPECT_EQ(Tree(), "a.txt=new a;c.txt=new c;sub/b.txt=new b;sub=/;");
}

TEST_F(FileSetReplaceTest, AFailureAtAnyStepLeavesEveryFileAsItWas)
{
    struct Case {
        ReplaceStep step;
        int skip;  // members that pass the step before the one that fails
    };
    for (const Case& c :
         {Case{ReplaceStep::Create, 0}, Case{ReplaceStep::Create, 2}, Case{ReplaceStep::Write, 1},
          Case{ReplaceStep::Flush, 0}, Case{ReplaceStep::Rename, 0}, Case{ReplaceStep::Rename, 1},
          Case{ReplaceStep::Rename, 2}}) {
        SCOPED_TRACE(testing::Message() << int(c.step) << " after " << c.skip);
        {
            ReplacingFileSet set;
            FailNextReplaceAt(c.step, c.skip);
            const bool added = AddAll(set);
            EXPECT_FALSE(added && set.Commit());
            FailNextReplaceAt(ReplaceStep::None);
        }
        EXPECT_EQ(Tree(), oldTree_);
    }
}

TEST_F(FileSetReplaceTest, ATargetTakenByAFolderLeavesTheOthersAsTheyWere)
{
    fs::create_directory(folder_ / "c.txt");
    ReplacingFileSet set;
    ASSERT_TRUE(AddAll(set));
    EXPECT_FALSE(set.Commit());
    EXPECT_EQ(Tree(), "a.txt=old a;c.txt=/;sub/b.txt=old b;sub=/;");
}

TEST_F(FileSetReplaceTest, AnUncommittedSetLeavesEveryFileAsItWas)
{
    {
        ReplacingFileSet set;
        ASSERT_TRUE(AddAll(set));
    }
    EXPECT_EQ(Tree(), oldTree_);
}

TEST_F(FileSetReplaceTest, AStagedFileJoinsTheSetOnlyWhenItsWriterWroteIt)
{
    {
        ReplacingFileSet set;
        ASSERT_TRUE(AddAll(set));
        set.Stage(Path("d.bin"));  // its writer failed and wrote nothing
        EXPECT_FALSE(set.Commit());
    }
    EXPECT_EQ(Tree(), oldTree_);

    ReplacingFileSet set;
    ASSERT_TRUE(AddAll(set));
    ASSERT_TRUE(ReplaceFileContents(set.Stage(Path("d.bin")), std::string_view("new d")));
    ASSERT_TRUE(set.Commit());
    EXPECT_EQ(Tree(), "a.txt=new a;c.txt=new c;d.bin=new d;sub/b.txt=new b;sub=/;");
}

#if !defined(_WIN32)
// A queue of files replaced one by one: up to its depth wait, and the next one commits them in
// the order they came; one that fails leaves its target and fails alone; what waits when the
// queue goes without Finish stays unreplaced.
TEST_F(FileSetReplaceTest, AQueueReplacesInOrderAndAFailureFailsOnlyItsFile)
{
    const auto File = [&](const std::string& name, const std::string& text) {
        auto file = std::make_unique<ReplacingFile>(Path(name));
        EXPECT_TRUE(file->Write(text.data(), text.size()));
        return file;
    };
    const std::string newTree = "a.txt=first a;c.txt=new c;sub/b.txt=new b;sub=/;";
    {
        ReplacingFileQueue queue(2);
        queue.Add(File("a.txt", "first a"));
        queue.Add(File("sub/b.txt", "new b"));
        EXPECT_EQ(Contents(Path("a.txt")), "old a");  // both wait
        EXPECT_EQ(Contents(Path("sub/b.txt")), "old b");
        queue.Add(File("a.txt", "lost a"));
        EXPECT_EQ(Contents(Path("a.txt")), "first a");
        EXPECT_EQ(Contents(Path("sub/b.txt")), "new b");
        // The flush of the next file to commit fails: it alone is not replaced.
        FailNextReplaceAt(ReplaceStep::Flush);
        queue.Add(File("c.txt", "new c"));
        queue.Finish();
        EXPECT_EQ(queue.replaced(), 3u);
        EXPECT_EQ(queue.failed(), 1u);
    }
    EXPECT_EQ(Tree(), newTree);
    {
        ReplacingFileQueue queue(4);
        queue.Add(File("a.txt", "never"));
        queue.Add(File("d.txt", "never"));
    }
    EXPECT_EQ(Tree(), newTree);
}

TEST_F(FileReplaceTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed)
{
    const std::string target = Path("m.xml");
    const std::string victim = Path("victim");
    Put(victim, "precious");
    std::string temporary;
    {
        ReplacingFile probe(target);
        temporary = probe.temporary();
    }
    fs::create_symlink(victim, temporary);
    ASSERT_TRUE(ReplaceFileContents(target, std::string_view("new")));
    EXPECT_EQ(Contents(victim), "precious");
    EXPECT_EQ(Contents(target), "new");
}

TEST_F(FileReplaceTest, AKilledWriterLeavesTheOldTargetAndItsLeftoverIsTakenBack)
{
    const std::string target = Path("killed.bin");
    Put(target, "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        ReplacingFile file(target);
        file.Write("partial", 7);
        char signal = 1;
        (void)!write(ready[1], &signal, 1);
        pause();
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names().size(), 2u);  // the killed writer's temporary file

    ASSERT_TRUE(ReplaceFileContents(target, std::string_view("new")));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"killed.bin"});
}
#endif

}  // namespace
}  // namespace orvkit::base

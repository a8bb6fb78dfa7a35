/*
 * Runs the command-line entry inside the test process on files in a temporary folder and checks
 * what a user would see: exit code, folder contents and error text. The usual order is to write
 * the input, run, then compare the output's bytes and the list of file names, which also exposes a
 * leftover working file. One test forks real processes instead, because it has to kill them in the
 * middle of a write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/console_main.h"
#include "movie_cases.h"
#include "movie_container.h"
#include "program.h"
#include "support/byte_writer.h"
#include "swf_builder.h"

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so folder and captured text do not carry over from one test to
// the next.
class ProgramTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Replaces an existing file. The stream is a temporary that closes at the end of the
    // statement, so the bytes are on file before a run starts. Folders in the name must already
    // exist.
    void Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // A missing file reads as empty bytes, so a comparison with the expected output also fails
    // when nothing was written.
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the program's entry as main runs it, with what it writes to standard error kept.
    int Run(const std::vector<std::string>& arguments)
    {
        // The first word takes the place of the program name, as in a real argv.
        std::vector<std::string> words{"flashmend"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // These pointers lead into the strings of words, which must not be changed or extended
        // from here on.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        // The standard promises main a null pointer after the last argument; it is not counted in
        // the size passed on.
        argv.push_back(nullptr);
        // Capturing must be ended by the matching call below before another capture can start.
        testing::internal::CaptureStderr();
        int code = base::RunConsoleMain("flashmend", static_cast<int>(words.size()), argv.data(),
                                        RunFlashmend);
        errors_ = testing::internal::GetCapturedStderr();
        return code;
    }

    // Sorted because directory order is unspecified. Folders are listed by name too, but their
    // contents are not.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Nothing on the error stream but one line.
    bool OneErrorLine() const
    {
        // The first newline must also be the last character: "a\n" passes, while "a\nb\n" and a
        // line without its newline fail.
        const std::string& text = errors_;
        return !text.empty() && text.find('\n') == text.size() - 1;
    }

    // A folder of each run's own: test programs of several builds may run at once.
    orvtest::TempFolder temporary_;
    // Members are initialised in the order of declaration, so this must stay below temporary_.
    const fs::path& folder_ = temporary_.path();
    std::string errors_;
};

TEST_F(ProgramTest, WritesTheConversionBesideTheInput)
{
    // The table's first row, a small compressed movie of version 6.
    const MovieCase& movie = MovieCases().front();
    Write("menu.dat", movie.input);
    EXPECT_EQ(Run({PathOf("menu.dat")}), 0);
    EXPECT_EQ(Read("menu.swf"), movie.output);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat", "menu.swf"}));
    EXPECT_EQ(errors_, "");
}

// Input and output are the same path here, so the input must have been read before it is replaced.
TEST_F(ProgramTest, InputEndingInSwfIsReplacedByItsConversion)
{
    const MovieCase& movie = MovieCases().front();
    Write("menu.swf", movie.input);
    EXPECT_EQ(Run({PathOf("menu.swf")}), 0);
    EXPECT_EQ(Read("menu.swf"), movie.output);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.swf"}));
}

TEST_F(ProgramTest, RefusedMovieLeavesTheOldOutputAlone)
{
    // Version 8 is refused, so the run fails on a file that is otherwise well formed.
    Write("menu.dat", Movie(8, Tag(12, Hex("00"))));
    Write("menu.swf", Hex("01 02 03"));
    EXPECT_EQ(Run({PathOf("menu.dat")}), 1);
    EXPECT_EQ(Read("menu.swf"), Hex("01 02 03"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat", "menu.swf"}));
    EXPECT_TRUE(OneErrorLine()) << errors_;
}

TEST_F(ProgramTest, CorruptMovieWritesNothing)
{
    Bytes file = Compress(EveryRebuiltTagMovie());
    file.resize(file.size() / 2);
    Write("menu.dat", file);
    EXPECT_EQ(Run({PathOf("menu.dat")}), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat"}));
    EXPECT_TRUE(OneErrorLine()) << errors_;
}

// Any changed byte of a compressed body fails its check sum or its inflate.
TEST_F(ProgramTest, SeededCorruptionsOfACompressedMovieWriteNothing)
{
    const Bytes file = Compress(EveryRebuiltTagMovie());
    std::mt19937 random(6102);
    for (int round = 0; round < 40; ++round) {
        Bytes corrupt = file;
        // Starts at 8 to leave out the plain header, whose bytes the check sum does not cover.
        size_t at = 8 + random() % (file.size() - 8);
        // The mask lies between 1 and 255, never 0, so the byte really changes.
        corrupt[at] = static_cast<uint8_t>(corrupt[at] ^ (1 + random() % 255));
        Write("menu.dat", corrupt);
        EXPECT_EQ(Run({PathOf("menu.dat")}), 1) << "byte " << at;
        EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat"}));
    }
}

TEST_F(ProgramTest, OutputThatCannotBeCreatedFailsAndCleansUp)
{
    Write("menu.dat", MovieCases().front().input);
    // A folder that already has the output's name keeps the file from being put there. The listing
    // further down shows that no working file stays behind.
    fs::create_directory(folder_ / "menu.swf");
    EXPECT_EQ(Run({PathOf("menu.dat")}), 1);
    EXPECT_TRUE(fs::is_directory(folder_ / "menu.swf"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat", "menu.swf"}));
    EXPECT_TRUE(OneErrorLine()) << errors_;
}

// A body of 3 MiB may announce 3 GiB, which a build whose buffers cannot be that large must
// refuse like any other failure, not end abnormally.
TEST_F(ProgramTest, MovieLargerThanABufferCanBeFailsCleanly)
{
    constexpr uint32_t kAnnounced = 0xC0000000;
    // The case exists only where a vector is limited to less than 3 GiB, as is usual in 32-bit
    // builds.
    if (Bytes().max_size() >= kAnnounced)
        GTEST_SKIP() << "this build can hold a buffer of 3 GiB";
    // Deflate can expand data about 1030 times, so a body of a thousandth of the announced size
    // leaves that size possible, and the limit of the buffer is what the run meets.
    Write("menu.dat",
          Cat({Hex("43 57 53 06"), U32(kAnnounced), Hex("78 9C"), Bytes(kAnnounced / 1000, 0)}));
    EXPECT_EQ(Run({PathOf("menu.dat")}), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat"}));
    EXPECT_TRUE(OneErrorLine()) << errors_;
}

#if !defined(_WIN32)
// Runs killed at random moments, most of them while their output is being written: the output
// is then still the old file or the whole new one, and the next run leaves nothing of theirs.
TEST_F(ProgramTest, KilledRunsLeaveTheOldOutputAndNothingOnceTheNextRunIsDone)
{
    // 48 MiB make the write last long enough for a kill to fall inside it.
    const Bytes movie = Movie(7, Cat({LongTag(87, Bytes(48u << 20, 0x5A)), Tag(12, Hex("5A 73 00")),
                                      Hex("40 00 00 00")}));
    // Worked out in this process beforehand, so that the output can be compared after each round.
    const Bytes converted = ConvertMovie(movie);
    const Bytes old = Hex("01 02 03");
    Write("menu.dat", Compress(movie));
    Write("menu.swf", old);
    const std::vector<std::string> own{"menu.dat", "menu.swf"};

    std::mt19937 random(14);
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit on both paths: returning would run the rest of the
        // test and the fixture's cleanup in the child and remove the folder the parent still uses.
        if (child == 0) {
            try {
                RunFlashmend({PathOf("menu.dat")});
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        // Once the run's own file is there it is writing; the kill follows a little later.
        int status = 0;
        pid_t ended = 0;
        // Waits until the folder listing changes or the child ends. A file left by an earlier
        // killed run ends the wait at once, so that round's kill can fall earlier in the run.
        while (Files() == own && (ended = waitpid(child, &status, WNOHANG)) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Zero means the child has not been collected yet. One already collected must not be
        // signalled, as its process number may belong to another process by then.
        if (ended == 0) {
            // Between 0 and 29 milliseconds, to spread the kills over the write.
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
            kill(child, SIGKILL);
            // Waits for the killed child to be gone, so that it cannot touch the folder while the
            // output is read.
            waitpid(child, &status, 0);
        }
        // Once a round has finished its replacement, later rounds find the new file, which is why
        // both contents are accepted each time.
        const Bytes now = Read("menu.swf");
        EXPECT_TRUE(now == old || now == converted) << "round " << round;
    }
    // An undisturbed run must succeed in spite of what the killed ones left, and clear it away.
    EXPECT_EQ(Run({PathOf("menu.dat")}), 0) << errors_;
    EXPECT_EQ(Read("menu.swf"), converted);
    EXPECT_EQ(Files(), own);
}
#endif

TEST_F(ProgramTest, InputsThatCannotBeUsedFail)
{
    Write("ab", MovieCases().front().input);
    fs::create_directory(folder_ / "movie.dat");
    // The folder has to exist before the next line, as opening a stream does not create it.
    fs::create_directory(folder_ / "sub");
    Write("sub/x", MovieCases().front().input);
    // In turn: no argument, a missing file, a folder in place of a file, and two names too short
    // to carry an ending of three letters.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {PathOf("missing.dat")},
                                                      {PathOf("movie.dat")},
                                                      {"ab"},
                                                      {PathOf("sub/x")}}) {
        EXPECT_EQ(Run(arguments), 1) << (arguments.empty() ? "no argument" : arguments[0]);
        EXPECT_TRUE(OneErrorLine()) << errors_;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"ab", "movie.dat", "sub"}));
    // Cutting "/x" off the path and adding "swf" would give this name, a file outside the folder
    // of the input.
    EXPECT_FALSE(fs::exists(folder_ / "subswf"));
}

}  // namespace
}  // namespace orvkit::tools

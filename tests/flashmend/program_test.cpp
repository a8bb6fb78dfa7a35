#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/console_main.h"
#include "movie_cases.h"
#include "program.h"
#include "swf_builder.h"

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("flashmend_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    void Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    Bytes Read(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the program's entry as main runs it, with what it writes to standard error kept.
    int Run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words{"flashmend"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        int code = base::RunConsoleMain("flashmend", static_cast<int>(words.size()), argv.data(),
                                        RunFlashmend);
        errors_ = testing::internal::GetCapturedStderr();
        return code;
    }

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
        const std::string& text = errors_;
        return !text.empty() && text.find('\n') == text.size() - 1;
    }

    fs::path folder_;
    std::string errors_;
};

TEST_F(ProgramTest, WritesTheConversionBesideTheInput)
{
    const MovieCase& movie = MovieCases().front();
    Write("menu.dat", movie.input);
    EXPECT_EQ(Run({PathOf("menu.dat")}), 0);
    EXPECT_EQ(Read("menu.swf"), movie.output);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat", "menu.swf"}));
    EXPECT_EQ(errors_, "");
}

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
        size_t at = 8 + random() % (file.size() - 8);
        corrupt[at] = static_cast<uint8_t>(corrupt[at] ^ (1 + random() % 255));
        Write("menu.dat", corrupt);
        EXPECT_EQ(Run({PathOf("menu.dat")}), 1) << "byte " << at;
        EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat"}));
    }
}

TEST_F(ProgramTest, OutputThatCannotBeCreatedFailsAndCleansUp)
{
    Write("menu.dat", MovieCases().front().input);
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
    if (Bytes().max_size() >= kAnnounced)
        GTEST_SKIP() << "this build can hold a buffer of 3 GiB";
    Write("menu.dat",
          Cat({Hex("43 57 53 06"), U32(kAnnounced), Hex("78 9C"), Bytes(kAnnounced / 1000, 0)}));
    EXPECT_EQ(Run({PathOf("menu.dat")}), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"menu.dat"}));
    EXPECT_TRUE(OneErrorLine()) << errors_;
}

TEST_F(ProgramTest, InputsThatCannotBeUsedFail)
{
    Write("ab", MovieCases().front().input);
    fs::create_directory(folder_ / "movie.dat");
    fs::create_directory(folder_ / "sub");
    Write("sub/x", MovieCases().front().input);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {PathOf("missing.dat")},
                                                      {PathOf("movie.dat")},
                                                      {"ab"},
                                                      {PathOf("sub/x")}}) {
        EXPECT_EQ(Run(arguments), 1) << (arguments.empty() ? "no argument" : arguments[0]);
        EXPECT_TRUE(OneErrorLine()) << errors_;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"ab", "movie.dat", "sub"}));
    EXPECT_FALSE(fs::exists(folder_ / "subswf"));
}

}  // namespace
}  // namespace orvkit::tools

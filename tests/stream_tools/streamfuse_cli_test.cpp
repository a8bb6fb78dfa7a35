// streamfuse as a program: its usage text, its one message and its exit codes.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

// Runs the built program through the shell and checks its exit code, standard output and standard
// error. A test fills a temporary folder, hands over its arguments as one ready-quoted string, and
// gets back both texts with the code. The status is -1 when the program did not exit by itself.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome Streamfuse(const orvtest::TempFolder& temp, const std::string& arguments)
{
    const std::string command = std::string("'") + STREAMFUSE_PROGRAM + "' " + arguments + " > '" +
                                (temp / "stdout.txt") + "' 2> '" + (temp / "stderr.txt") + "'";
    Outcome run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = orvtest::ReadText(temp.path() / "stdout.txt");
    run.err = orvtest::ReadText(temp.path() / "stderr.txt");
    // The captures lie beside the test's stream, so they go once read, and the next call starts
    // from the folder as the program left it.
    std::filesystem::remove(temp.path() / "stdout.txt");
    std::filesystem::remove(temp.path() / "stderr.txt");
    return run;
}

TEST(StreamFuseProgram, PrintsItsUsageWithFewerThanTwoArguments)
{
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "s");
    for (const std::string& arguments : std::vector<std::string>{"", "'" + (temp / "s") + "'"}) {
        const Outcome run = Streamfuse(temp, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "usage: streamfuse [manifest] [path]");
        EXPECT_EQ(run.err, "");
    }
}

TEST(StreamFuseProgram, ReportsAFolderWithoutLooseAssetsAndAFailure)
{
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "empty");
    // The third argument shows that more than two still run the merge instead of printing the
    // usage.
    const Outcome none =
        Streamfuse(temp, "'" + (temp / "s") + "' '" + (temp / "empty") + "' extra");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "No assets found\n");

    const Outcome missing =
        Streamfuse(temp, "'" + (temp / "nothing") + "' '" + (temp / "empty") + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("cannot open the stream"), std::string::npos) << missing.err;
}

}  // namespace

// The lock file: one holder at a time, across processes, and the record a holder that ended
// leaves for the next one.
#include "base/lock_file.h"

#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvkit::base {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    // The braces pick the range constructor, since string iterators do not convert to bytes; an
    // empty text gives an empty vector.
    return {text.begin(), text.end()};
}

TEST(LockFile, OneHolderAtATimeAndTheRecordOfOneThatEnded)
{
    orvtest::TempFolder temp;
    const std::string path = temp / "s_merge.lock";
    {
        LockFile first(path);
        ASSERT_EQ(first.state(), LockFile::State::Taken);
        EXPECT_FALSE(first.leftover());
        // A second try is refused even inside one process. The temporary ends with this statement,
        // and the appends after it show that first still holds the file.
        EXPECT_EQ(LockFile(path).state(), LockFile::State::Busy);
        EXPECT_TRUE(first.Append(Bytes("begun "), false));
        EXPECT_TRUE(first.Append(Bytes("swapping"), true));
    }  // ends without Release, as a killed holder does
    LockFile next(path);
    ASSERT_EQ(next.state(), LockFile::State::Taken);
    EXPECT_TRUE(next.leftover());
    EXPECT_EQ(next.Record(), Bytes("begun swapping"));
    EXPECT_TRUE(next.Clear());
    EXPECT_EQ(next.Record(), Bytes(""));
    EXPECT_TRUE(next.Release());
    EXPECT_FALSE(std::filesystem::exists(path));

    LockFile fresh(path);
    EXPECT_EQ(fresh.state(), LockFile::State::Taken);
    EXPECT_FALSE(fresh.leftover());
    EXPECT_EQ(fresh.Record(), Bytes(""));

    // A missing parent folder gives Failed, not Busy: here nobody else holds the lock.
    EXPECT_EQ(LockFile((temp.path() / "missing" / "x.lock").string()).state(),
              LockFile::State::Failed);
}

#if !defined(_WIN32)
TEST(LockFile, AHolderInAnotherProcessKeepsItUntilItIsKilled)
{
    orvtest::TempFolder temp;
    const std::string path = temp / "s_merge.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        LockFile held(path);
        held.Append(Bytes("child"), true);
        const char taken = held.state() == LockFile::State::Taken ? 'y' : 'n';
        // The byte goes out after the try and the append, so the parent, blocked in read, does not
        // try the lock too early.
        if (write(ready[1], &taken, 1) != 1)
            std::_Exit(2);
        pause();
        // _Exit runs no destructors, so the child tears down neither held nor its copy of temp and
        // never goes on into the test runner.
        std::_Exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_EQ(LockFile(path).state(), LockFile::State::Busy);
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. The child is certain to have ended, and its lock with it, once
    // waitpid returns.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    LockFile after(path);
    ASSERT_EQ(after.state(), LockFile::State::Taken);
    EXPECT_TRUE(after.leftover());
    EXPECT_EQ(after.Record(), Bytes("child"));
    close(ready[0]);
    close(ready[1]);
}
#endif

}  // namespace
}  // namespace orvkit::base

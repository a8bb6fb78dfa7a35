// streamfuse when a file operation fails or the process is killed: the stream and its side files
// are the original ones byte for byte or the complete merged ones, never a mix, and the next run
// finishes or rolls back what a killed one left and then merges as asked.
#include "fixtures.h"
#include "fuse.h"
#include "stream_commit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvkit::tools {
namespace {

using orvtest::Bytes;

// The real file system, except that operation number failAt (counting from 1) fails, or ends
// the process on the spot when crash is set: no destructor runs and no buffer is flushed.
class FaultyFileSystem final : public FileSystem {
public:
    int operations = 0;
    int failAt = 0;
    bool crash = false;
    std::vector<std::string> kinds;  // of each operation, in order
    // What another program does to the files just before the merge makes a new one.
    std::function<void(const std::string&)> beforeCreate = [](const std::string&) {};

    std::unique_ptr<OutputFile> Create(const std::string& path) override
    {
        if (Fault("create"))
            return nullptr;
        std::unique_ptr<OutputFile> file = RealFileSystem().Create(path);
        if (!file)
            return nullptr;
        return std::make_unique<FaultyFile>(*this, std::move(file));
    }
    std::unique_ptr<NewOutputFile> CreateNew(const std::string& path) override
    {
        beforeCreate(path);
        if (Fault("create"))
            return nullptr;
        std::unique_ptr<NewOutputFile> file = RealFileSystem().CreateNew(path);
        if (!file)
            return nullptr;
        return std::make_unique<FaultyNewFile>(*this, std::move(file));
    }
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override
    {
        return Fault("read") ? std::nullopt : RealFileSystem().ReadAll(path);
    }
    bool Rename(const std::string& from, const std::string& to, bool replace) override
    {
        return !Fault("rename") && RealFileSystem().Rename(from, to, replace);
    }
    bool Remove(const std::string& path) override
    {
        return !Fault("remove") && RealFileSystem().Remove(path);
    }
    bool Copy(const std::string& from, const std::string& to) override
    {
        return !Fault("copy") && RealFileSystem().Copy(from, to);
    }
    bool MakeDirectory(const std::string& path) override
    {
        return !Fault("mkdir") && RealFileSystem().MakeDirectory(path);
    }
    bool Exists(const std::string& path) override { return RealFileSystem().Exists(path); }
    bool IsDirectory(const std::string& path) override
    {
        return RealFileSystem().IsDirectory(path);
    }
    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string_view suffix) override
    {
        return Fault("list") ? std::nullopt : RealFileSystem().List(folder, suffix);
    }

private:
    class FaultyFile final : public OutputFile {
    public:
        FaultyFile(FaultyFileSystem& owner, std::unique_ptr<OutputFile> file)
            : owner_(owner), file_(std::move(file))
        {
        }
        bool Write(const void* bytes, std::size_t count) override
        {
            return !owner_.Fault("write") && file_->Write(bytes, count);
        }
        bool Finish() override { return !owner_.Fault("finish") && file_->Finish(); }

    private:
        FaultyFileSystem& owner_;
        std::unique_ptr<OutputFile> file_;
    };
    class FaultyNewFile final : public NewOutputFile {
    public:
        FaultyNewFile(FaultyFileSystem& owner, std::unique_ptr<NewOutputFile> file)
            : owner_(owner), file_(std::move(file))
        {
        }
        bool Write(const void* bytes, std::size_t count) override
        {
            return !owner_.Fault("write") && file_->Write(bytes, count);
        }
        bool CopyFrom(const std::string& source, std::uint64_t offset, std::uint64_t count) override
        {
            return !owner_.Fault("copy") && file_->CopyFrom(source, offset, count);
        }
        bool Finish() override { return !owner_.Fault("finish") && file_->Finish(); }

    private:
        FaultyFileSystem& owner_;
        std::unique_ptr<NewOutputFile> file_;
    };

    bool Fault(const char* kind)
    {
        kinds.push_back(kind);
        if (++operations != failAt)
            return false;
        if (crash)
            std::_Exit(137);
        return true;
    }
};

// What a merge can change: the stream's four files, its side files, and any other file beside
// the stream (a leftover).
struct StreamState {
    Bytes manifest, bin, imp, relo;
    std::map<std::string, Bytes> sideFiles;
    std::vector<std::string> beside;
    bool operator==(const StreamState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StreamState& state)
{
    out << "{beside:";
    for (const std::string& name : state.beside)
        out << " " << name;
    out << "; cdata:";
    for (const auto& [name, bytes] : state.sideFiles)
        out << " " << name << "(" << bytes.size() << ")";
    return out << "; manifest " << state.manifest.size() << ", bin " << state.bin.size() << "}";
}

StreamState ReadState(const orvtest::TempFolder& temp)
{
    auto read = [](const std::filesystem::path& path) {
        return std::filesystem::exists(path) ? orvtest::ReadFile(path) : Bytes{0xDE, 0xAD};
    };
    StreamState state{read(temp.path() / "s.manifest"), read(temp.path() / "s.bin"),
                      read(temp.path() / "s.imp"), read(temp.path() / "s.relo")};
    const auto cdata = temp.path() / "s" / "cdata";
    if (std::filesystem::is_directory(cdata))
        for (const std::string& name : orvtest::FileNames(cdata))
            state.sideFiles[name] = orvtest::ReadFile(cdata / name);
    state.beside = orvtest::FileNames(temp.path());
    return state;
}

const std::string SideLeaf = orvtest::SideFileLeaf(0x166B084D, 0xA372B6C3, 1, 0);

// The audio stream and a folder with a loose asset, a side file that replaces the stream's and
// one that is new.
void Prepare(const orvtest::TempFolder& temp)
{
    orvtest::AudioStream().Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "loose");
    orvtest::WriteFile(temp.path() / "loose" / "a.asset",
                       orvtest::ExpectedLooseFile({.typeId = 0x21E727DA,
                                                   .instanceId = 9,
                                                   .name = "Texture:new",
                                                   .data = orvtest::FromText("new")}));
    orvtest::WriteFile(temp.path() / "loose" / SideLeaf, orvtest::FromText("new samples"));
    orvtest::WriteFile(temp.path() / "loose" / "0new.cdata", orvtest::FromText("a new one"));
}

int Fuse(const orvtest::TempFolder& temp, FileSystem& fs)
{
    std::ostringstream out, err;
    return RunStreamFuse(temp / "s", temp / "loose", fs, out, err);
}

struct Outcomes {
    StreamState original;
    StreamState merged;  // once
    StreamState twice;   // merged again with the same folder
    std::vector<std::string> kinds;
    int lastRename = 0;  // operation number; every later one only deletes originals
};

Outcomes CleanRun()
{
    orvtest::TempFolder temp;
    Prepare(temp);
    Outcomes outcomes;
    outcomes.original = ReadState(temp);
    FaultyFileSystem counting;
    EXPECT_EQ(Fuse(temp, counting), 0);
    outcomes.merged = ReadState(temp);
    outcomes.kinds = counting.kinds;
    for (std::size_t i = 0; i < outcomes.kinds.size(); ++i)
        if (outcomes.kinds[i] == "rename")
            outcomes.lastRename = static_cast<int>(i) + 1;
    EXPECT_EQ(Fuse(temp, RealFileSystem()), 0);
    outcomes.twice = ReadState(temp);
    EXPECT_NE(outcomes.original, outcomes.merged);
    EXPECT_EQ(outcomes.merged.sideFiles.size(), 2u);
    EXPECT_EQ(outcomes.merged.beside,
              (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}));
    return outcomes;
}

// What the next run does after a merge that stopped at operation k: it finds the original stream
// up to the last rename, the merged one after it; and then it merges as asked.
void ExpectRecovered(const orvtest::TempFolder& temp, const Outcomes& outcomes, int k,
                     const std::string& how)
{
    std::ostringstream err;
    EXPECT_TRUE(RecoverMerge(temp / "s", RealFileSystem(), err)) << how << k << ": " << err.str();
    const StreamState recovered = ReadState(temp);
    const bool done = k > outcomes.lastRename;
    EXPECT_EQ(recovered, done ? outcomes.merged : outcomes.original)
        << how << k << " (" << outcomes.kinds[k - 1] << ")";
    EXPECT_EQ(Fuse(temp, RealFileSystem()), 0) << how << k;
    EXPECT_EQ(ReadState(temp), done ? outcomes.twice : outcomes.merged) << how << k;
}

TEST(StreamFuseFaults, AFailureAtAnyFileOperationLeavesTheOriginalOrTheMergedStream)
{
    const Outcomes outcomes = CleanRun();
    ASSERT_GT(outcomes.lastRename, 10);
    ASSERT_LT(outcomes.lastRename, static_cast<int>(outcomes.kinds.size()));
    for (int k = 1; k <= static_cast<int>(outcomes.kinds.size()); ++k) {
        orvtest::TempFolder temp;
        Prepare(temp);
        FaultyFileSystem faulty;
        faulty.failAt = k;
        EXPECT_EQ(Fuse(temp, faulty), 1) << "operation " << k;
        // Up to the last rename the failed run has undone everything itself.
        if (k <= outcomes.lastRename)
            EXPECT_EQ(ReadState(temp), outcomes.original) << "operation " << k;
        ExpectRecovered(temp, outcomes, k, "failure at operation ");
    }
}

#if !defined(_WIN32)
// Runs the merge (or, with recovering set, only the recovery) in a child process that ends on
// the spot at operation k (0: never).
void KilledAt(const orvtest::TempFolder& temp, int k, bool recovering)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        FaultyFileSystem dying;
        dying.failAt = k;
        dying.crash = true;
        std::ostringstream err;
        std::_Exit(recovering ? (RecoverMerge(temp / "s", dying, err) ? 0 : 1) : Fuse(temp, dying));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
}

TEST(StreamFuseFaults, AProcessKilledAtAnyStepIsFinishedOrRolledBackByTheNextRun)
{
    const Outcomes outcomes = CleanRun();
    for (int k = 1; k <= static_cast<int>(outcomes.kinds.size()); ++k) {
        orvtest::TempFolder temp;
        Prepare(temp);
        KilledAt(temp, k, false);
        ExpectRecovered(temp, outcomes, k, "killed at operation ");
    }
}

TEST(StreamFuseFaults, ARecoveryKilledAtAnyStepIsTakenUpByTheNextOne)
{
    const Outcomes outcomes = CleanRun();
    // Kills while the files are moved, so that there is something to finish or roll back; the
    // recovery of each is killed at each of its own steps in turn.
    for (int k = outcomes.lastRename - 8; k <= static_cast<int>(outcomes.kinds.size()); ++k) {
        int steps = 0;
        {
            orvtest::TempFolder temp;
            Prepare(temp);
            KilledAt(temp, k, false);
            FaultyFileSystem counting;
            std::ostringstream err;
            EXPECT_TRUE(RecoverMerge(temp / "s", counting, err)) << k << ": " << err.str();
            steps = counting.operations;
        }
        for (int j = 1; j <= steps; ++j) {
            orvtest::TempFolder temp;
            Prepare(temp);
            KilledAt(temp, k, false);
            KilledAt(temp, j, true);
            ExpectRecovered(temp, outcomes, k,
                            "recovery killed at " + std::to_string(j) + ", merge at ");
        }
    }
}

TEST(StreamFuseFaults, AProcessKilledAtRandomMomentsIsFinishedOrRolledBackByTheNextRun)
{
    const Outcomes outcomes = CleanRun();
    // How long a whole run takes here, so that the kills fall throughout it.
    const auto start = std::chrono::steady_clock::now();
    {
        orvtest::TempFolder temp;
        Prepare(temp);
        KilledAt(temp, 0, false);
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, span.count());
    for (int run = 0; run < 200; ++run) {
        orvtest::TempFolder temp;
        Prepare(temp);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            std::_Exit(Fuse(temp, RealFileSystem()));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::ostringstream out, err;
        EXPECT_EQ(RunStreamFuse(temp / "s", temp / "loose", RealFileSystem(), out, err), 0)
            << "run " << run << ": " << err.str();
        const StreamState after = ReadState(temp);
        EXPECT_TRUE(after == outcomes.merged || after == outcomes.twice)
            << "run " << run << ": " << after;
    }
}
#endif

// The stream's data is copied from its .bin while the new one is written: a .bin cut meanwhile
// fails the copy rather than give the new stream bytes that were never there.
TEST(StreamFuseFaults, ABinCutWhileTheMergeRunsStopsIt)
{
    orvtest::TempFolder temp;
    Prepare(temp);
    StreamState before = ReadState(temp);
    FaultyFileSystem cutting;
    std::error_code cut;
    cutting.beforeCreate = [&](const std::string& path) {
        if (path == temp / "s_temp.bin")
            std::filesystem::resize_file(temp.path() / "s.bin", 6, cut);
    };
    const int status = Fuse(temp, cutting);
    // Windows keeps a file that is open (the stream holds its .bin) from being cut.
    if (cut)
        GTEST_SKIP() << "the open .bin cannot be cut here";
    EXPECT_EQ(status, 1);
    before.bin.resize(6);
    EXPECT_EQ(ReadState(temp), before);
}

TEST(StreamFuseFaults, AMergeThatIsRunningIsRefused)
{
    orvtest::TempFolder temp;
    Prepare(temp);
    const StreamState before = ReadState(temp);
    base::LockFile running(temp / "s_merge.lock");
    ASSERT_EQ(running.state(), base::LockFile::State::Taken);
    std::ostringstream out, err;
    EXPECT_EQ(RunStreamFuse(temp / "s", temp / "loose", RealFileSystem(), out, err), 1);
    EXPECT_NE(err.str().find("another merge of"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("is running"), std::string::npos) << err.str();
    StreamState now = ReadState(temp);
    EXPECT_EQ(now.beside,
              (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo", "s_merge.lock"}));
    now.beside = before.beside;
    EXPECT_EQ(now, before);
    EXPECT_TRUE(running.Release());
    EXPECT_EQ(Fuse(temp, RealFileSystem()), 0);
}

#if defined(_WIN32)
TEST(StreamFuseFaults, ABinHeldOpenByAnotherProgramStopsTheMerge)
{
    orvtest::TempFolder temp;
    Prepare(temp);
    const StreamState before = ReadState(temp);
    // The way the library and the game open a stream's data: reading, sharing reads only.
    HANDLE held = CreateFileA((temp / "s.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::ostringstream out, err;
    EXPECT_EQ(RunStreamFuse(temp / "s", temp / "loose", RealFileSystem(), out, err), 1);
    CloseHandle(held);
    EXPECT_NE(err.str().find("s.bin"), std::string::npos) << err.str();
    EXPECT_EQ(ReadState(temp), before);
}
#endif

}  // namespace
}  // namespace orvkit::tools

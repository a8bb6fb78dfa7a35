// streamfuse when a file operation fails or the process is killed: the stream is the original
// one byte for byte or the complete merged one, never a mix.
#include "fixtures.h"
#include "fuse.h"
#include "stream_commit.h"

#include <gtest/gtest.h>

#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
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

    std::unique_ptr<OutputFile> Create(const std::string& path) override
    {
        if (Fault())
            return nullptr;
        std::unique_ptr<OutputFile> file = RealFileSystem().Create(path);
        if (!file)
            return nullptr;
        return std::make_unique<FaultyFile>(*this, std::move(file));
    }
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override
    {
        return Fault() ? std::nullopt : RealFileSystem().ReadAll(path);
    }
    bool Rename(const std::string& from, const std::string& to, bool replace) override
    {
        return !Fault() && RealFileSystem().Rename(from, to, replace);
    }
    bool Remove(const std::string& path) override
    {
        return !Fault() && RealFileSystem().Remove(path);
    }
    bool Copy(const std::string& from, const std::string& to) override
    {
        return !Fault() && RealFileSystem().Copy(from, to);
    }
    bool MakeDirectory(const std::string& path) override
    {
        return !Fault() && RealFileSystem().MakeDirectory(path);
    }
    bool Exists(const std::string& path) override { return RealFileSystem().Exists(path); }
    bool IsDirectory(const std::string& path) override
    {
        return RealFileSystem().IsDirectory(path);
    }
    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string_view suffix) override
    {
        return Fault() ? std::nullopt : RealFileSystem().List(folder, suffix);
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
            return !owner_.Fault() && file_->Write(bytes, count);
        }
        bool Finish() override { return !owner_.Fault() && file_->Finish(); }

    private:
        FaultyFileSystem& owner_;
        std::unique_ptr<OutputFile> file_;
    };

    bool Fault()
    {
        if (++operations != failAt)
            return false;
        if (crash)
            std::_Exit(137);
        return true;
    }
};

struct StreamState {
    Bytes manifest, bin, imp, relo, side;
    bool operator==(const StreamState&) const = default;
};

const std::string SideLeaf = orvtest::SideFileLeaf(0x166B084D, 0xA372B6C3, 1, 0);

StreamState ReadState(const orvtest::TempFolder& temp)
{
    auto read = [](const std::filesystem::path& path) {
        return std::filesystem::exists(path) ? orvtest::ReadFile(path) : Bytes{0xDE, 0xAD};
    };
    return {read(temp.path() / "s.manifest"), read(temp.path() / "s.bin"),
            read(temp.path() / "s.imp"), read(temp.path() / "s.relo"),
            read(temp.path() / "s" / "cdata" / SideLeaf)};
}

// The audio stream and a folder with a loose asset and a side file that replaces the stream's.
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
}

int Fuse(const orvtest::TempFolder& temp, FileSystem& fs)
{
    std::ostringstream out, err;
    return RunStreamFuse(temp / "s", temp / "loose", fs, out, err);
}

struct Outcomes {
    StreamState original;
    StreamState merged;
    int operations = 0;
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
    outcomes.operations = counting.operations;
    EXPECT_NE(outcomes.original, outcomes.merged);
    return outcomes;
}

TEST(StreamFuseFaults, AFailureAtAnyFileOperationLeavesTheOriginalOrTheMergedStream)
{
    const Outcomes outcomes = CleanRun();
    ASSERT_GT(outcomes.operations, 10);
    int keptOriginal = 0;
    for (int k = 1; k <= outcomes.operations; ++k) {
        orvtest::TempFolder temp;
        Prepare(temp);
        FaultyFileSystem faulty;
        faulty.failAt = k;
        EXPECT_EQ(Fuse(temp, faulty), 1) << "operation " << k;
        std::ostringstream err;
        RecoverStream(temp / "s", RealFileSystem(), err);
        const StreamState state = ReadState(temp);
        EXPECT_TRUE(state == outcomes.original || state.manifest == outcomes.merged.manifest)
            << "operation " << k;
        if (state == outcomes.original) {
            ++keptOriginal;
            EXPECT_EQ(orvtest::FileNames(temp.path()),
                      (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}))
                << "operation " << k;
        } else {
            EXPECT_EQ(state.bin, outcomes.merged.bin) << "operation " << k;
            EXPECT_EQ(state.imp, outcomes.merged.imp) << "operation " << k;
            EXPECT_EQ(state.relo, outcomes.merged.relo) << "operation " << k;
        }
    }
    // Only the last steps (side files moved in, originals deleted) come after the new stream.
    EXPECT_GE(keptOriginal, outcomes.operations - 6);
}

#if !defined(_WIN32)
TEST(StreamFuseFaults, AProcessKilledAtAnyStepLeavesTheOriginalOrTheMergedStream)
{
    const Outcomes outcomes = CleanRun();
    for (int k = 1; k <= outcomes.operations; ++k) {
        orvtest::TempFolder temp;
        Prepare(temp);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            FaultyFileSystem dying;
            dying.failAt = k;
            dying.crash = true;
            std::_Exit(Fuse(temp, dying));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 137) << "operation " << k;
        // The next run puts back a stream whose merge stopped halfway.
        std::ostringstream err;
        RecoverStream(temp / "s", RealFileSystem(), err);
        const StreamState state = ReadState(temp);
        const bool original =
            state.manifest == outcomes.original.manifest && state.bin == outcomes.original.bin &&
            state.imp == outcomes.original.imp && state.relo == outcomes.original.relo;
        const bool merged = state.manifest == outcomes.merged.manifest &&
                            state.bin == outcomes.merged.bin && state.imp == outcomes.merged.imp &&
                            state.relo == outcomes.merged.relo;
        EXPECT_TRUE(original || merged) << "operation " << k;
    }
}
#endif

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
    EXPECT_EQ(orvtest::FileNames(temp.path()),
              (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}));
}
#endif

}  // namespace
}  // namespace orvkit::tools

// No exception leaves the library: an exception thrown inside an exported function comes back as
// that function's failure value, and what it would have changed stays as it was.
#include "formats/qel/movie_builder.h"
#include "library_boundary.h"
#include "orvkit/orvkit.h"
#include "support/byte_writer.h"
#include "support/stream_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace orvkit {
namespace {

// Each case calls one exported function on input where it succeeds, and tells whether it did.
struct Case {
    const char* function;
    std::function<bool()> succeeds;
};

TEST(LibraryBoundary, AThrowInsideAnExportedFunctionIsItsFailureValue)
{
    orvtest::TempFolder folder;
    orvtest::StreamBuilder builder;
    builder.Add({.typeId = 0x21E727DA,
                 .instanceId = 1,
                 .name = "Texture:rock",
                 .data = orvtest::FromText("ROCK")});
    builder.Write(folder.path() / "rock");
    const std::string base = folder / "rock";
    Manifest* stream = StreamOpen(base.c_str(), nullptr, nullptr);
    ASSERT_NE(stream, nullptr);
    Asset* rock = StreamFindAsset(stream, 0x21E727DA, 1);
    ASSERT_NE(rock, nullptr);

    const Case cases[] = {
        {"StreamOpen",
         [&] {
             Manifest* opened = StreamOpen(base.c_str(), nullptr, nullptr);
             StreamClose(opened);
             return opened != nullptr;
         }},
        {"StreamFindAsset", [&] { return StreamFindAsset(stream, 0x21E727DA, 1) != nullptr; }},
        {"StreamLoad", [&] { return StreamLoad(rock); }},
        {"ComputeOrvHash", [] { return ComputeOrvHash("Texture", 7) != 0; }},
        {"AddIntAction",
         [] {
             ActionBytes block;
             AddIntAction(action_type::ActionAdd, &block, 5);
             return block.byteCount != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_TRUE(c.succeeds());
        ThrowInNextGuardedCall();
        EXPECT_FALSE(c.succeeds());
        EXPECT_FALSE(TakeThrowInGuardedCall()) << "the hook was not reached";
    }
    StreamClose(stream);
}

TEST(LibraryBoundary, AMovieWriterThatThrowsKeepsTheOldFile)
{
    orvtest::TempFolder folder;
    const std::string path = folder / "m.qel";
    orvtest::WriteFile(path, orvtest::FromText("old"));
    const auto movie = formats::NewMovie();
    ThrowInNextGuardedCall();
    GenerateQelQelFile(movie.get(), path.c_str());
    EXPECT_EQ(orvtest::ReadFile(path), orvtest::FromText("old"));
    GenerateQelQelFile(movie.get(), path.c_str());
    EXPECT_NE(orvtest::ReadFile(path), orvtest::FromText("old"));
}

}  // namespace
}  // namespace orvkit

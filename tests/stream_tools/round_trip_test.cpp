// Assets saved by modelgrab and soundgrab, merged by streamfuse into a copy of their stream and
// found again in the merged stream with the loose files' bytes.
#include "art_save.h"
#include "assets/stream_fixture.h"
#include "fixtures.h"
#include "fuse.h"
#include "formats/loose_asset/loose_asset.h"
#include "formats/loose_asset/loose_asset_writer.h"
#include "sound_save.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvkit::tools {
namespace {

using orvtest::Bytes;

using orvtest::IndexOf;

// Merges the folder into the stream, reopens it and checks that every loose file of the folder
// is found there with its own bytes.
void ExpectMergedAndFound(const std::filesystem::path& base, const std::filesystem::path& folder,
                          std::size_t looseCount)
{
    const std::uint32_t countBefore = [&] {
        Manifest* stream = StreamOpen(base.string().c_str(), nullptr, nullptr);
        const std::uint32_t count = stream->streams.back()->header.assetCount;
        StreamClose(stream);
        return count;
    }();
    std::ostringstream out, err;
    ASSERT_EQ(RunStreamFuse(base.string(), folder.string(), RealFileSystem(), out, err), 0)
        << err.str();

    Manifest* merged = StreamOpen(base.string().c_str(), nullptr, nullptr);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->streams.back()->header.assetCount, countBefore + looseCount);
    std::size_t checked = 0;
    for (const std::string& name : orvtest::FileNames(folder)) {
        if (!name.ends_with(".asset"))
            continue;
        const Bytes loose = orvtest::ReadFile(folder / name);
        const std::optional<formats::LooseAssetView> view = formats::DecodeLooseAsset(loose);
        ASSERT_TRUE(view) << name;
        Asset* found = StreamFindAsset(merged, view->typeId, view->instanceId);
        ASSERT_TRUE(found) << name;
        ASSERT_TRUE(found->instanceSize == 0 || StreamLoad(found)) << name;
        EXPECT_EQ(formats::LooseAssetFile(*found), loose) << name;
        ++checked;
    }
    EXPECT_EQ(checked, looseCount);
    StreamClose(merged);
}

TEST(RoundTrip, ArtSavedByModelGrabMergesBackUnchanged)
{
    orvtest::TempFolder temp;
    orvtest::ArtStream().Write(temp.path() / "art");
    std::filesystem::create_directories(temp.path() / "saved");
    {
        Manifest* stream = StreamOpen((temp / "art").c_str(), nullptr, nullptr);
        ASSERT_TRUE(stream);
        const ArtSaveReport report =
            SaveArt(*stream, IndexOf(*stream, "Object:tank"), temp / "saved", RealFileSystem());
        ASSERT_EQ(report.looseFiles.size(), 9u);
        StreamClose(stream);
    }
    ExpectMergedAndFound(temp.path() / "art", temp.path() / "saved", 9);

    // Saving the same object from the merged stream gives the same files again.
    std::filesystem::create_directories(temp.path() / "again");
    Manifest* merged = StreamOpen((temp / "art").c_str(), nullptr, nullptr);
    ASSERT_TRUE(merged);
    SaveArt(*merged, IndexOf(*merged, "Object:tank"), temp / "again", RealFileSystem());
    StreamClose(merged);
    for (const std::string& name : orvtest::FileNames(temp.path() / "saved"))
        EXPECT_EQ(orvtest::ReadFile(temp.path() / "again" / name),
                  orvtest::ReadFile(temp.path() / "saved" / name))
            << name;
}

TEST(RoundTrip, AudioSavedBySoundGrabMergesBackWithItsSideFile)
{
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "sounds");
    std::filesystem::create_directories(temp.path() / "saved");
    {
        Manifest* stream = StreamOpen((temp / "sounds").c_str(), nullptr, nullptr);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(SaveAudio(*stream, 1, temp / "saved", RealFileSystem()).sideFileCopied);
        ASSERT_TRUE(SaveAudio(*stream, 2, temp / "saved", RealFileSystem()).looseFileWritten);
        StreamClose(stream);
    }
    // The stream loses its side folder; the merge brings the side file back.
    std::filesystem::remove_all(temp.path() / "sounds");
    ExpectMergedAndFound(temp.path() / "sounds", temp.path() / "saved", 2);

    Manifest* merged = StreamOpen((temp / "sounds").c_str(), nullptr, nullptr);
    ASSERT_TRUE(merged);
    std::uint32_t size = 0;
    std::uint8_t* side =
        StreamGetCdataWithSize(StreamFindAsset(merged, 0x166B084D, 1), merged, &size);
    ASSERT_TRUE(side);
    EXPECT_EQ(Bytes(side, side + size), orvtest::BoomSideFile);
    delete[] side;
    StreamClose(merged);
}

}  // namespace
}  // namespace orvkit::tools

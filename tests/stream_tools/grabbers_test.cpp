// soundgrab's and modelgrab's commands, called directly on streams built for the test.
#include "art_save.h"
#include "assets/stream_fixture.h"
#include "art_walk.h"
#include "formats/loose_asset/asset_types.h"
#include "fixtures.h"
#include "sound_save.h"
#include "stream_tool.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvkit::tools {
namespace {

using orvtest::ArtAsset;
using orvtest::Bytes;
using orvtest::ExpectedLooseFile;
using orvtest::FileNames;
using orvtest::ReadFile;
using orvtest::ReadText;

// Closes the stream when its OpenStream goes out of scope, also when a failed ASSERT leaves the
// test early. A unique_ptr doesn't call its deleter for a null pointer, so a failed open closes
// nothing.
struct Closer {
    void operator()(Manifest* stream) const { StreamClose(stream); }
};
using OpenStream = std::unique_ptr<Manifest, Closer>;

// Declare the TempFolder before the returned stream: locals are destroyed in reverse order, so the
// stream is then closed before the folder object goes. The base name is always "s", so a second
// call with the same folder writes to the same stream files.
OpenStream Open(const orvtest::StreamBuilder& builder, const orvtest::TempFolder& temp)
{
    builder.Write(temp.path() / "s");
    OpenStream stream(StreamOpen((temp / "s").c_str(), nullptr, nullptr));
    EXPECT_TRUE(stream);
    return stream;
}

using orvtest::IndexOf;

// Returns the path as a string, the form in which the save calls below take their folder. The
// folder has to exist before a save, since saving doesn't create it.
std::string MakeFolder(const orvtest::TempFolder& temp, const std::string& name)
{
    std::filesystem::create_directories(temp.path() / name);
    return temp / name;
}

// An item's assetIndex is its place in the stream, not in the list: boom comes first in the list
// but has index 1, because the texture holds index 0. "Sound:silent" has the right type but no
// data, so two sounds remain out of three.
TEST(StreamList, ListsTheToolsTypesWithDataInEntryOrder)
{
    orvtest::TempFolder temp;
    OpenStream audio = Open(orvtest::AudioStream(), temp);
    const std::uint32_t audioTypes[] = {formats::AudioFileAssetType};
    const auto sounds = ListStreamAssets(*audio, audioTypes, ItemTextForm::AfterFirstColon);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].text, "boom");
    EXPECT_EQ(sounds[0].assetIndex, 1u);
    EXPECT_EQ(sounds[1].text, "bang");
    EXPECT_EQ(sounds[1].assetIndex, 2u);
    // With two types asked for, the items still follow the stream, and WholeName keeps the part
    // before the colon.
    const std::uint32_t lensTypes[] = {formats::TextureAssetType, formats::AudioFileAssetType};
    const auto whole = ListStreamAssets(*audio, lensTypes, ItemTextForm::WholeName);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0].text, "Texture:rock");
}

// Nothing follows the colon in "Sound:", so the text falls back to type id and instance id in
// lower-case hex; 0x2A appears as 2a, without padding.
TEST(StreamList, AnAssetWithoutATextShowsItsLooseFileName)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder builder;
    builder.Add({.typeId = formats::AudioFileAssetType,
                 .instanceId = 0x2A,
                 .name = "Sound:",
                 .data = orvtest::FromText("x")});
    OpenStream audio = Open(builder, temp);
    const std::uint32_t audioTypes[] = {formats::AudioFileAssetType};
    const auto sounds = ListStreamAssets(*audio, audioTypes, ItemTextForm::AfterFirstColon);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].text, "166b084d.2a.asset");
}

// Walks from the tank and checks every list by name. The lists hold what was met, with or without
// data, so they can be longer than what SaveArt writes.
TEST(ArtWalk, FillsEachListInFirstMetOrderWithoutDuplicates)
{
    orvtest::TempFolder temp;
    OpenStream art = Open(orvtest::ArtStream(), temp);
    Asset* tank = StreamAssetAt(*art, IndexOf(*art, "Object:tank"));
    const ArtLists lists = CollectObjectArt(*art, *tank);
    // Turns the asset pointers into names in list order, so a failure prints readable text and a
    // wrong order fails as well.
    auto names = [](const std::vector<Asset*>& list) {
        std::vector<std::string> out;
        for (const Asset* asset : list)
            out.push_back(asset->name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(lists.artGroups), Names{"ArtGroup:tank"});  // not the nested group
    // Subgroup s2 is referenced by s1 alone and is not followed, which also keeps l9 out of the
    // leaf list below.
    EXPECT_EQ(names(lists.artSubgroups), Names{"ArtSubgroup:s1"});
    // t0 comes from the object itself and t1 from its group. t1 is referenced again by c1 but
    // listed once. The parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(names(lists.textures), (Names{"Texture:t0", "Texture:t1"}));
    // c3 is met through the composite only, after the container pass: listed, not walked.
    EXPECT_EQ(names(lists.containers), (Names{"Container:c1", "Container:c2", "Container:c3"}));
    // l0 has no data, yet the walk lists it; it is the save that leaves it out.
    EXPECT_EQ(names(lists.leafArt1), (Names{"Leaf:l0", "Leaf:l1"}));
    EXPECT_EQ(names(lists.leafArt2), Names{"Leaf2:l2"});
    EXPECT_EQ(names(lists.composites), Names{"Composite:p1"});
    EXPECT_EQ(names(lists.unlinkedArt), Names{"Unlinked:u1"});
}

// Each saved asset gives its name and its loose file name, and a container adds a line for each
// subobject. c2 has a count of 0, and c3's table offset 0x1000 lies beyond its 16 bytes, so
// neither adds any. Groups, subgroups and the empty leaf l0 don't appear.
const char* const TankListing = "Texture:t0\r\n21e727da.0.asset\r\n"
                                "Texture:t1\r\n21e727da.1.asset\r\n"
                                "Container:c1\r\nf0f08712.1.asset\r\n"
                                "subobject turret bone 3\r\nsubobject hull bone -1\r\n"
                                "Container:c2\r\nf0f08712.2.asset\r\n"
                                "Container:c3\r\nf0f08712.3.asset\r\n"
                                "Leaf:l1\r\n2448ae30.1.asset\r\n"
                                "Leaf2:l2\r\n61d7ea40.2.asset\r\n"
                                "Composite:p1\r\nc2b1a262.1.asset\r\n"
                                "Unlinked:u1\r\ne3181c04.1.asset\r\n";

// Pairs each expected file with the fixture asset whose bytes it must hold. Keep it in step with
// TankListing and with the count of 9 in the tests.
const std::pair<const char*, const char*> TankFiles[] = {
    {"21e727da.0.asset", "Texture:t0"},   {"21e727da.1.asset", "Texture:t1"},
    {"f0f08712.1.asset", "Container:c1"}, {"f0f08712.2.asset", "Container:c2"},
    {"f0f08712.3.asset", "Container:c3"}, {"2448ae30.1.asset", "Leaf:l1"},
    {"61d7ea40.2.asset", "Leaf2:l2"},     {"c2b1a262.1.asset", "Composite:p1"},
    {"e3181c04.1.asset", "Unlinked:u1"},
};

// Checks the listing text, the bytes of each loose file and then the exact set of names, so a
// surplus file fails as surely as a missing one.
void ExpectTankSave(const std::filesystem::path& folder)
{
    EXPECT_EQ(ReadText(folder / "tank.txt"), TankListing);
    std::vector<std::string> expectedNames = {"tank.txt"};
    for (const auto& [file, asset] : TankFiles) {
        EXPECT_EQ(ReadFile(folder / file), ExpectedLooseFile(ArtAsset(asset))) << file;
        expectedNames.push_back(file);
    }
    // FileNames returns sorted names, while "tank.txt" was put in first here.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(FileNames(folder), expectedNames);
}

TEST(SaveArt, WritesTheReachedArtInTypeOrderWithItsListing)
{
    orvtest::TempFolder temp;
    OpenStream art = Open(orvtest::ArtStream(), temp);
    const std::string folder = MakeFolder(temp, "out");
    const ArtSaveReport report =
        SaveArt(*art, IndexOf(*art, "Object:tank"), folder, RealFileSystem());
    EXPECT_TRUE(report.listingWritten);
    // Nine loose files, with the listing not counted. Leaf l0, which has no data, counts neither
    // as written nor as failed.
    EXPECT_EQ(report.looseFiles.size(), 9u);
    EXPECT_EQ(report.failed, 0u);
    ExpectTankSave(folder);
}

// All saves share one open stream, so later ones meet assets that are already loaded. The expected
// bytes hold the stored offsets, such as 16, 48 and 54 in c1; a save that wrote addresses in those
// relocated words would fail the comparison.
TEST(SaveArt, ALaterSaveOfRelocatedArtWritesTheSameBytes)
{
    orvtest::TempFolder temp;
    OpenStream art = Open(orvtest::ArtStream(), temp);
    const std::string first = MakeFolder(temp, "first");
    const std::string again = MakeFolder(temp, "again");
    const std::string jeep = MakeFolder(temp, "jeep");
    SaveArt(*art, IndexOf(*art, "Object:tank"), first, RealFileSystem());
    SaveArt(*art, IndexOf(*art, "Object:tank"), again, RealFileSystem());
    SaveArt(*art, IndexOf(*art, "Object:jeep"), jeep, RealFileSystem());
    // Into the same folder once more: the files are replaced by equal ones.
    SaveArt(*art, IndexOf(*art, "Object:tank"), first, RealFileSystem());
    ExpectTankSave(first);
    ExpectTankSave(again);
    // jeep reaches t1 and c1 directly, and from c1 the rest of c1's walk.
    EXPECT_EQ(ReadFile(std::filesystem::path(jeep) / "f0f08712.1.asset"),
              ReadFile(std::filesystem::path(first) / "f0f08712.1.asset"));
    // The first 34 characters are 12 for the name line, 18 for the file line and "Cont" from the
    // container that follows.
    EXPECT_EQ(ReadText(std::filesystem::path(jeep) / "jeep.txt").substr(0, 34),
              "Texture:t1\r\n21e727da.1.asset\r\nCont");
}

// "Object:empty" has data but no references. The listing is still created, with zero bytes, and
// the object itself is not saved as a loose file.
TEST(SaveArt, AnObjectThatReachesNoArtGivesAnEmptyListing)
{
    orvtest::TempFolder temp;
    OpenStream art = Open(orvtest::ArtStream(), temp);
    const std::string folder = MakeFolder(temp, "out");
    SaveArt(*art, IndexOf(*art, "Object:empty"), folder, RealFileSystem());
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"empty.txt"});
    EXPECT_EQ(ReadText(std::filesystem::path(folder) / "empty.txt"), "");
}

TEST(SaveArt, AFolderThatIsNoFolderGetsNothingAndNothingGoesElsewhere)
{
    orvtest::TempFolder temp;
    OpenStream art = Open(orvtest::ArtStream(), temp);
    const ArtSaveReport report =
        SaveArt(*art, IndexOf(*art, "Object:tank"), temp / "missing", RealFileSystem());
    EXPECT_TRUE(report.looseFiles.empty());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing"));
    // Here the folder exists and the index is wrong: 999 is past the end of the stream, and the
    // result is an empty report.
    EXPECT_EQ(SaveArt(*art, 999, temp.path().string(), RealFileSystem()).looseFiles.size(), 0u);
}

// One block of container data and its expected reading. An empty optional means the data must be
// refused; an empty vector means a valid container with no subobjects.
struct ContainerCase {
    const char* what;
    Bytes data;
    std::optional<std::vector<std::pair<std::string, int>>> lines;
};

TEST(ContainerSubobjects, ReadsTheTableThroughStoredOffsetsWithinTheData)
{
    auto words = [](std::initializer_list<std::uint32_t> list) {
        Bytes bytes;
        for (std::uint32_t word : list)
            orvtest::AppendU32le(bytes, word);
        return bytes;
    };
    // Eight words take 32 bytes, so the name offset 32 plus length 2 ends exactly at the data's
    // end, 34, which must still be accepted.
    Bytes nameAtEnd = words({0, 0, 1, 16, 5, 2, 32, 0});
    nameAtEnd.push_back('o');
    nameAtEnd.push_back('k');
    // The refused cases each break one bound. A table of 2 entries at 16 needs 48 bytes but has
    // 32, and a name at 30 with length 4 ends at 34. Others would pass if sums were kept in 32
    // bits: 0x10000000 entries of 16 bytes come to 0, and 0xFFFFFFF8 plus 16 comes to 8.
    const ContainerCase cases[] = {
        {"no subobjects", words({0, 0, 0, 16}), std::vector<std::pair<std::string, int>>{}},
        {"name at the very end", nameAtEnd, std::vector<std::pair<std::string, int>>{{"ok", 5}}},
        {"too short for the count", words({0, 0}), std::nullopt},
        {"table past the end", words({0, 0, 1, 0x1000}), std::nullopt},
        {"table cut short", words({0, 0, 2, 16, 1, 0, 0, 0}), std::nullopt},
        {"huge count", words({0, 0, 0x10000000, 16}), std::nullopt},
        {"name past the end", words({0, 0, 1, 16, 1, 4, 30, 0}), std::nullopt},
        {"offset wraps", words({0, 0, 1, 0xFFFFFFF8}), std::nullopt},
        {"name offset wraps", words({0, 0, 1, 16, 1, 0x10, 0xFFFFFFF8, 0}), std::nullopt},
    };
    for (const ContainerCase& c : cases) {
        // The asset is made by hand without a stream, so it is marked as loaded and borrows the
        // bytes of its case, which must outlive it.
        Asset container;
        container.typeId = formats::ContainerAssetType;
        container.loaded = true;
        container.data = c.data.data();
        container.instanceSize = static_cast<std::uint32_t>(c.data.size());
        const auto subobjects = ContainerSubobjects(container);
        // Comparing has_value first means that, past the check below, both optionals hold a list.
        ASSERT_EQ(subobjects.has_value(), c.lines.has_value()) << c.what;
        if (!subobjects)
            continue;
        ASSERT_EQ(subobjects->size(), c.lines->size()) << c.what;
        for (std::size_t i = 0; i < subobjects->size(); ++i) {
            EXPECT_EQ((*subobjects)[i].name, (*c.lines)[i].first) << c.what;
            EXPECT_EQ((*subobjects)[i].bone, (*c.lines)[i].second) << c.what;
        }
    }
}

TEST(SaveAudio, WritesTheLooseFileListingAndSideFile)
{
    orvtest::TempFolder temp;
    OpenStream audio = Open(orvtest::AudioStream(), temp);
    const std::string folder = MakeFolder(temp, "out");
    const std::filesystem::path out(folder);
    for (int round = 0; round < 2; ++round) {  // a second save replaces the same three files
        const SoundSaveReport report = SaveAudio(*audio, 1, folder, RealFileSystem());
        EXPECT_TRUE(report.looseFileWritten && report.listingWritten && report.sideFileCopied);
        EXPECT_EQ(FileNames(out), (std::vector<std::string>{
                                      "166b084d.1.asset",
                                      "166b084d.a372b6c3.00000001.00000000.cdata", "boom.txt"}));
        EXPECT_EQ(ReadText(out / "boom.txt"), "Sound:boom\r\n166b084d.1.asset\r\n");
        // The words are little-endian, so type id 0x166B084D reads 4D086B16. The second row holds
        // no references, 0x0B bytes of data and no blocks; then come the 10-byte name, an empty
        // source and "boom-header".
        EXPECT_EQ(ReadFile(out / "166b084d.1.asset"),
                  orvtest::FromHex("4D086B16 01000000 C3B672A3 00000000"
                                   "00000000 0B000000 00000000 00000000"
                                   "0A000000 536F756E643A626F6F6D 00000000"
                                   "626F6F6D2D686561646572"));
        // The side file's name holds type id, type hash, instance id and instance hash, the last
        // two padded to eight digits, unlike the loose file's name.
        EXPECT_EQ(ReadFile(out / "166b084d.a372b6c3.00000001.00000000.cdata"),
                  orvtest::BoomSideFile);
    }
}

// A missing side file is reported but does not stop the save: the other two files must still be
// there.
TEST(SaveAudio, AnAssetWithoutSideFileStillGivesLooseFileAndListing)
{
    orvtest::TempFolder temp;
    OpenStream audio = Open(orvtest::AudioStream(), temp);
    const std::string folder = MakeFolder(temp, "out");
    const SoundSaveReport report = SaveAudio(*audio, 2, folder, RealFileSystem());
    EXPECT_FALSE(report.sideFileCopied);
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"166b084d.2.asset", "bang.txt"}));
}

// The part after the colon is "..\..\evil". Each backslash becomes an underscore while the dots
// stay, so the listing is a plain file name in the folder.
TEST(SaveAudio, AListingNameWithSeparatorsIsWrittenInsideTheFolder)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder builder;
    builder.Add({.typeId = formats::AudioFileAssetType,
                 .instanceId = 7,
                 .name = "Sound:..\\..\\evil",
                 .data = orvtest::FromText("x")});
    OpenStream audio = Open(builder, temp);
    const std::string folder = MakeFolder(temp, "out");
    const SoundSaveReport report = SaveAudio(*audio, 0, folder, RealFileSystem());
    EXPECT_TRUE(report.looseFileWritten);
    EXPECT_TRUE(report.listingWritten);
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{".._.._evil.txt", "166b084d.7.asset"}));
    // One level up there are just the four stream files; "out" is a folder, so FileNames skips it.
    EXPECT_EQ(FileNames(temp.path()),
              (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}));
}

}  // namespace
}  // namespace orvkit::tools

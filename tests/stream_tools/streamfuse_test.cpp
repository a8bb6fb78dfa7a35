// streamfuse: the merged stream's bytes, its order, pools and header, and its refusals.
#include "formats/loose_asset/asset_types.h"
#include "file_system.h"
#include "fixtures.h"
#include "fuse.h"
#include "fuse_build.h"
#include "formats/loose_asset/loose_asset.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvkit::tools {
namespace {

using orvtest::Bytes;
using orvtest::FileNames;
using orvtest::FromHex;
using orvtest::ReadFile;

// Merges loose assets into small streams built on disk and compares the result byte by byte, or
// checks that a refused merge leaves the old files alone. The whole-merge tests build a stream in
// a temporary folder, fill a second folder with loose files, run the merge in this process on the
// real file system, and read the files back. Other tests call the steps beneath it directly:
// retyping placeholder references, sharing source texts, and locating each asset's bytes in the
// .bin.
struct Merge {
    int status = -1;
    std::string out;
    std::string err;
};

Merge Fuse(const std::filesystem::path& base, const std::filesystem::path& folder)
{
    std::ostringstream out, err;
    Merge merge;
    merge.status = RunStreamFuse(base.string(), folder.string(), RealFileSystem(), out, err);
    merge.out = out.str();
    merge.err = err.str();
    return merge;
}

void WriteLoose(const std::filesystem::path& path, const orvtest::AssetSpec& asset)
{
    orvtest::WriteFile(path, orvtest::ExpectedLooseFile(asset));
}

// Holds only the four files of the stream itself. Side files under s/cdata are not part of the
// comparison, so tests that care about them look into that folder separately.
struct StreamBytes {
    Bytes manifest, bin, imp, relo;
    bool operator==(const StreamBytes&) const = default;
};

StreamBytes ReadStream(const std::filesystem::path& base)
{
    const std::string path = base.string();
    return {ReadFile(path + ".manifest"), ReadFile(path + ".bin"), ReadFile(path + ".imp"),
            ReadFile(path + ".relo")};
}

// The loose asset has the instance id 0x77 that the stream's placeholder names, so this merge also
// goes through retyping. The input is version 5 with a referenced manifest of kind 0; the expected
// output has version 6 and kind 2.
TEST(StreamFuse, WritesTheMergedStreamFieldByField)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder stream;
    stream.Version(5).AddReferencedManifest(0, "m");
    stream.Add({.typeId = 0x21E727DA,
                .instanceId = 1,
                .typeHash = 2,
                .instanceHash = 3,
                .name = "T:s",
                .source = "b.xml",
                .data = orvtest::FromText("DATA"),
                .refs = {{formats::PlaceholderReferenceType, 0x77}},
                .imports = {0}});
    stream.Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "loose");
    WriteLoose(temp.path() / "loose" / "e3181c04.77.asset",
               {.typeId = formats::UnlinkedArtAssetType,
                .instanceId = 0x77,
                .typeHash = 4,
                .instanceHash = 5,
                .name = "U:l",
                .source = "ab.xml",
                .data = orvtest::FromText("LL"),
                .relocations = orvtest::RelocationBlock({0})});

    const Merge merge = Fuse(temp.path() / "s", temp.path() / "loose");
    EXPECT_EQ(merge.status, 0) << merge.err;
    EXPECT_EQ(merge.out, "");
    // The header's numbers follow from the two assets. Data is LL plus DATA, 2 + 4 = 6 in total
    // and 4 at most; the loose relocation block is one offset and its end mark, 8 bytes; the
    // single import takes 4. The names with their zero bytes take 8, so the second starts at 4.
    // The source pool is ab.xml and its zero, 7 bytes, and b.xml points at offset 1 inside it.
    const StreamBytes written = ReadStream(temp.path() / "s");
    EXPECT_EQ(
        written.manifest,
        FromHex("01 00 0600 4D525453 9396970A"  // bytes 0 and 1, version 6, stamp, schema
                "02000000 06000000 04000000 08000000 04000000"  // count, total, largest
                                                                // data/reloc/imports
                "08000000 03000000 08000000 07000000"  // reference, manifest, name, source pools
                // the loose asset first, then the stream's, 48 bytes each with extra 0
                "041C18E3 77000000 04000000 05000000 00000000 00000000 00000000 00000000"
                "02000000 08000000 00000000 00000000"
                "DA27E721 01000000 02000000 03000000 00000000 01000000 04000000 01000000"
                "04000000 00000000 04000000 00000000"
                "041C18E3 77000000"  // the placeholder, retyped
                "02 6D 00"           // kind 0 written as 2
                "553A6C00 543A7300"  // names
                "61622E786D6C00"));  // b.xml shares the tail of ab.xml
    // These three files open with the manifest's stamp and follow its asset order, so LL comes
    // before DATA. Only the stream's asset has an import and only the loose one has relocations.
    EXPECT_EQ(written.bin, FromHex("4D525453 4C4C 44415441"));
    EXPECT_EQ(written.imp, FromHex("4D525453 00000000"));
    EXPECT_EQ(written.relo, FromHex("4D525453 00000000 FFFFFFFF"));
    EXPECT_EQ(FileNames(temp.path()),
              (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}));
}

// Calls the retyping step on records alone, with no files. Matching goes by instance id, and a
// loose asset decides only if its type is one that placeholders can take: here a container or
// either art type, but not a texture.
TEST(StreamFuse, PlaceholdersTakeTheTypeOfTheLastMatchingLooseAsset)
{
    auto record = [](std::uint32_t typeId, std::uint32_t instanceId) {
        auto r = std::make_unique<OutputAssetRecord>();
        r->typeId = typeId;
        r->instanceId = instanceId;
        return r;
    };
    std::vector<std::unique_ptr<OutputAssetRecord>> stream;
    stream.push_back(record(formats::ObjectAssetType, 1));
    // Instance 1 has a container and, later, a texture; the texture is passed over and the
    // container type wins. Instance 3 has just a texture and instance 4 nothing, so both stay
    // placeholders. The last reference already has a real type and keeps it, although a container
    // shares its instance id.
    stream[0]->refs = {{formats::PlaceholderReferenceType, 1},
                       {formats::PlaceholderReferenceType, 2},
                       {formats::PlaceholderReferenceType, 3},
                       {formats::PlaceholderReferenceType, 4},
                       {formats::TextureAssetType, 1}};
    std::vector<std::unique_ptr<OutputAssetRecord>> loose;
    loose.push_back(record(formats::ContainerAssetType, 1));
    loose.push_back(record(formats::UnlinkedArtAssetType, 2));
    loose.push_back(record(formats::CompositeArtAssetType, 2));  // later: decides for instance 2
    loose.push_back(record(formats::TextureAssetType, 3));       // no retype target
    loose.push_back(record(formats::UnlinkedArtAssetType, 5));
    loose.push_back(record(formats::TextureAssetType, 1));
    loose[0]->refs = {{formats::PlaceholderReferenceType, 2}};  // a loose asset's own refs stay
    RetypePlaceholders(stream, loose);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {formats::ContainerAssetType, 1},
        {formats::CompositeArtAssetType, 2},
        {formats::PlaceholderReferenceType, 3},
        {formats::PlaceholderReferenceType, 4},
        {formats::TextureAssetType, 1}};
    ASSERT_EQ(stream[0]->refs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stream[0]->refs[i].typeId, expected[i].first) << i;
        EXPECT_EQ(stream[0]->refs[i].instanceId, expected[i].second) << i;
    }
    EXPECT_EQ(loose[0]->refs[0].typeId, formats::PlaceholderReferenceType);
}

// The byte search that the source pool stands in for: the first position at which the needle
// stands in the haystack.
std::optional<std::size_t> FindBytes(const Bytes& haystack, const Bytes& needle)
{
    if (needle.empty() || needle.size() > haystack.size())
        return std::nullopt;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + i))
            return i;
    return std::nullopt;
}

// The pool gets all texts when it is built; Place then takes their indexes in order and returns
// where each one starts. A text can share an earlier one's bytes only if it matches up to and
// including the closing zero, so a common beginning is not enough.
TEST(SourcePool, SharesTextsAndTailsLikeAByteSearch)
{
    // In the second case ab.xml and its zero fill bytes 0 to 6, so b.xml is found at 1. In the
    // third, ab needs a zero right after the b and is therefore added at 7. An empty text is a
    // lone zero, found at 1 behind x. In the last case the long text starts at 6 and its final
    // word lies 12 characters in, at 18.
    const struct {
        std::vector<const char*> texts;
        std::vector<std::uint32_t> offsets;
    } cases[] = {
        {{"a.xml", "a.xml"}, {0, 0}}, {{"ab.xml", "b.xml"}, {0, 1}},
        {{"ab.xml", "ab"}, {0, 7}},   {{"", "x", ""}, {0, 1, 0}},
        {{"x", ""}, {0, 1}},          {{"short", "much longer text", "text"}, {0, 6, 18}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> pool;
        SourcePool sources(pool, {c.texts.begin(), c.texts.end()});
        std::vector<std::uint32_t> offsets;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            offsets.push_back(sources.Place(i));
        EXPECT_EQ(offsets, c.offsets) << c.texts.back();
    }
    // Against the byte search, on texts drawn from a small alphabet so that tails repeat.
    std::uint32_t seed = 12345;
    // A fixed generator, so that each run draws the same texts. The unsigned 32-bit state wraps
    // around, the comma puts the update before the value, and the result is bits 16 to 30, from 0
    // to 32767.
    auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    std::vector<std::string> texts;
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        // Lengths run from 0 to 5 over the letters a, b and c, which allows 1 + 3 + 9 + 27 + 81 +
        // 243 = 364 different texts. With 2000 drawn, whole repeats are certain.
        for (std::uint32_t length = next() % 6; length > 0; --length)
            text += static_cast<char>('a' + next() % 3);
        texts.push_back(text);
    }
    std::vector<std::uint8_t> pool;
    SourcePool sources(pool, {texts.begin(), texts.end()});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Bytes needle(texts[i].begin(), texts[i].end());
        needle.push_back(0);
        // The search and the size are both taken before Place, which may append to the pool. A
        // text already there must be given its first position; one that is not must start at the
        // old end, hence the fallback to the former size.
        const std::optional<std::size_t> expected = FindBytes(pool, needle);
        const std::size_t before = pool.size();
        const std::uint32_t offset = sources.Place(i);
        EXPECT_EQ(offset, expected.value_or(before)) << texts[i];
    }
}

// The loose texture and the first stream texture have the same type and instance id. Neither is
// dropped: the loose one goes in front, and a lookup by id then returns it, while the old entry
// stays in the manifest behind it.
TEST(StreamFuse, KeepsBothCopiesOfAnAssetTheLooseOneFirst)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder stream;
    stream.Add({.typeId = formats::TextureAssetType,
                .instanceId = 1,
                .name = "Texture:old",
                .data = orvtest::FromText("old"),
                .extra = 0x1234});
    stream.Add({.typeId = formats::TextureAssetType, .instanceId = 2, .name = "Texture:empty"});
    stream.Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "loose");
    WriteLoose(temp.path() / "loose" / "21e727da.1.asset",
               {.typeId = formats::TextureAssetType,
                .instanceId = 1,
                .name = "Texture:new",
                .data = orvtest::FromText("0123456789"),
                .relocations = std::vector<std::uint32_t>(16, 0xFFFFFFFF)});
    ASSERT_EQ(Fuse(temp.path() / "s", temp.path() / "loose").status, 0);

    Manifest* merged = StreamOpen((temp / "s").c_str(), nullptr, nullptr);
    ASSERT_TRUE(merged);
    const ManifestStream& newest = *merged->streams.back();
    EXPECT_EQ(newest.header.version, 6);
    EXPECT_EQ(newest.header.assetCount, 3u);
    // The total is 10 + 3 + 0 = 13 bytes, and the largest asset is the loose one with 10. Its 16
    // relocation words of 4 bytes make the largest block, 64 bytes.
    EXPECT_EQ(newest.header.totalInstanceBytes, 13u);
    EXPECT_EQ(newest.header.largestInstanceSize, 10u);
    EXPECT_EQ(newest.header.largestRelocSize, 64u);
    ASSERT_EQ(newest.assets.size(), 3u);
    EXPECT_STREQ(newest.assets[0].name, "Texture:new");
    EXPECT_EQ(newest.assets[0].extra, 0u);
    EXPECT_STREQ(newest.assets[1].name, "Texture:old");
    EXPECT_EQ(newest.assets[1].extra, 0x1234u);
    EXPECT_STREQ(newest.assets[2].name, "Texture:empty");
    EXPECT_EQ(newest.assets[2].instanceSize, 0u);
    EXPECT_STREQ(StreamFindAsset(merged, formats::TextureAssetType, 1)->name, "Texture:new");
    // newest refers into the opened manifest, so the close has to wait until the last check on it.
    StreamClose(merged);
    // Stamp, 10 loose bytes, 3 of the stream's asset and none for the one without data.
    EXPECT_EQ(ReadFile(temp / "s.bin").size(), 4u + 10 + 3);
}

TEST(StreamFuse, AVersion5OrPrefixedStreamComesOutAsAPlainVersion6One)
{
    for (const bool prefixed : {false, true}) {
        orvtest::TempFolder temp;
        orvtest::StreamBuilder stream;
        stream.Version(5).Prefixed(prefixed);
        stream.Add({.typeId = formats::TextureAssetType,
                    .instanceId = 1,
                    .name = "Texture:a",
                    .data = orvtest::FromText("abc"),
                    .relocations = orvtest::RelocationBlock({})});
        stream.Write(temp.path() / "s");
        std::filesystem::create_directories(temp.path() / "loose");
        WriteLoose(temp.path() / "loose" / "x.asset", {.typeId = formats::TextureAssetType,
                                                       .instanceId = 2,
                                                       .name = "Texture:b",
                                                       .data = orvtest::FromText("de")});
        ASSERT_EQ(Fuse(temp.path() / "s", temp.path() / "loose").status, 0);
        const Bytes manifest = ReadFile(temp / "s.manifest");
        // A header of 48 bytes and two entries of 48 make at least 144; this is checked first
        // because the version is read by position. It is a little-endian 16-bit value at bytes 2
        // and 3, so 6 is stored as 06 00.
        ASSERT_GE(manifest.size(), 48u + 2 * 48);
        EXPECT_EQ(manifest[2], 6);
        EXPECT_EQ(manifest[3], 0);
        EXPECT_EQ(ReadFile(temp / "s.bin"), FromHex("4D525453 6465 616263"));
        EXPECT_EQ(ReadFile(temp / "s.relo"), FromHex("4D525453 FFFFFFFF"));
    }
}

TEST(StreamFuse, SideFilesReplaceTheirNamesakesAndTheCdataFolderIsMade)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder stream;
    stream.Add({.typeId = formats::AudioFileAssetType,
                .instanceId = 1,
                .name = "Sound:a",
                .data = orvtest::FromText("a"),
                .cdata = orvtest::FromText("old samples")});
    stream.Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "loose");
    const std::string side = orvtest::SideFileLeaf(formats::AudioFileAssetType, 0, 1, 0);
    orvtest::WriteFile(temp.path() / "loose" / side, orvtest::FromText("new samples"));
    // The suffix is matched without regard to case, and the file keeps its name as written.
    orvtest::WriteFile(temp.path() / "loose" / "other.CDATA", orvtest::FromText("other"));
    WriteLoose(temp.path() / "loose" / "a.asset", {.typeId = formats::AudioFileAssetType,
                                                   .instanceId = 9,
                                                   .name = "Sound:n",
                                                   .data = orvtest::FromText("n")});
    ASSERT_EQ(Fuse(temp.path() / "s", temp.path() / "loose").status, 0);
    EXPECT_EQ(FileNames(temp.path() / "s" / "cdata"),
              (std::vector<std::string>{side, "other.CDATA"}));
    EXPECT_EQ(orvtest::ReadText(temp.path() / "s" / "cdata" / side), "new samples");

    // A stream that had no side files gets its folders made.
    orvtest::TempFolder bare;
    orvtest::StreamBuilder plain;
    plain.Add({.typeId = formats::AudioFileAssetType,
               .instanceId = 1,
               .name = "Sound:a",
               .data = orvtest::FromText("a")});
    plain.Write(bare.path() / "s");
    ASSERT_FALSE(std::filesystem::exists(bare.path() / "s"));
    // The first merge only copied from the loose folder, so the same files serve again for a
    // second stream.
    ASSERT_EQ(Fuse(bare.path() / "s", temp.path() / "loose").status, 0);
    EXPECT_EQ(orvtest::ReadText(bare.path() / "s" / "cdata" / side), "new samples");
}

TEST(StreamFuse, AFolderWithoutLooseAssetsChangesNothing)
{
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "s");
    std::filesystem::create_directories(temp.path() / "loose");
    orvtest::WriteFile(temp.path() / "loose" / "x.assetx", orvtest::FromText("not one"));
    // A side file alone does not start a merge, and x.assetx does not count as a loose asset,
    // since the suffix has to end the name.
    orvtest::WriteFile(temp.path() / "loose" / "new.cdata", orvtest::FromText("side"));
    const StreamBytes before = ReadStream(temp.path() / "s");
    // A rewrite with identical bytes would pass the content check, so the time of the last write
    // is compared as well.
    const auto stamp = std::filesystem::last_write_time(temp.path() / "s.manifest");
    const auto cdataBefore = FileNames(temp.path() / "s" / "cdata");
    const Merge merge = Fuse(temp.path() / "s", temp.path() / "loose");
    EXPECT_EQ(merge.status, 0);
    EXPECT_EQ(merge.out, "No assets found\n");
    EXPECT_EQ(ReadStream(temp.path() / "s"), before);
    EXPECT_EQ(std::filesystem::last_write_time(temp.path() / "s.manifest"), stamp);
    EXPECT_EQ(FileNames(temp.path() / "s" / "cdata"), cdataBefore);
}

TEST(StreamFuse, RefusesWhatItCannotMergeAndLeavesTheStreamAsItWas)
{
    // A complete loose file from which the bad ones are made: one byte short, one byte over. The
    // last case uses it untouched beside a cut .bin, so there the stream alone is the reason to
    // refuse.
    const Bytes good = orvtest::ExpectedLooseFile({.typeId = formats::TextureAssetType,
                                                   .instanceId = 7,
                                                   .name = "Texture:x",
                                                   .data = orvtest::FromText("xyz")});
    const struct {
        const char* what;
        Bytes loose;
        bool breakStream;
    } cases[] = {
        {"truncated loose file", Bytes(good.begin(), good.end() - 1), false},
        {"loose file with trailing bytes",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         false},
        {"empty loose file", Bytes{}, false},
        {"stream whose .bin ends early", good, true},
    };
    for (const auto& c : cases) {
        orvtest::TempFolder temp;
        orvtest::AudioStream().Write(temp.path() / "s");
        // The cut comes before the snapshot, so the refused merge has to leave the stream in its
        // cut state.
        if (c.breakStream)
            std::filesystem::resize_file(temp.path() / "s.bin", 8);
        std::filesystem::create_directories(temp.path() / "loose");
        orvtest::WriteFile(temp.path() / "loose" / "a.asset", c.loose);
        orvtest::WriteFile(temp.path() / "loose" / "new.cdata", orvtest::FromText("side"));
        const StreamBytes before = ReadStream(temp.path() / "s");
        const Merge merge = Fuse(temp.path() / "s", temp.path() / "loose");
        EXPECT_EQ(merge.status, 1) << c.what;
        EXPECT_EQ(merge.out, "") << c.what;
        EXPECT_NE(merge.err, "") << c.what;
        EXPECT_EQ(ReadStream(temp.path() / "s"), before) << c.what;
        EXPECT_EQ(FileNames(temp.path()),
                  (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}))
            << c.what;
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "s" / "cdata" / "new.cdata")) << c.what;
    }
    orvtest::TempFolder temp;
    EXPECT_EQ(Fuse(temp.path() / "missing", temp.path()).status, 1);
    EXPECT_EQ(FileNames(temp.path()), std::vector<std::string>{});
}

#if !defined(_WIN32)
// On POSIX '\\' is an ordinary character of a file name, so a loose folder can hold names that
// read as paths the Windows way. Each comes beside a good loose asset.
TEST(StreamFuse, RefusesLooseNamesThatWouldLeadOutOfTheirFolder)
{
    // Read the Windows way, the first name leads from drop/in/loose to
    // drop/other/cdata/victim.cdata as a source, and from streams/s/cdata to
    // streams/other/cdata/victim.cdata as a target. The second leads to drop/in/outside.asset.
    const char* const hostile[] = {
        "..\\..\\other\\cdata\\victim.cdata",  // copied over another stream's side file
        "..\\outside.asset",                   // read from beside the loose folder
        "C:outside.asset",
        "..asset",
    };
    auto prepare = [](const orvtest::TempFolder& temp, const std::vector<std::string>& names) {
        // streams/s and streams/other side by side; the loose folder two levels down elsewhere,
        // so that each escaping name reaches a planted file that differs from its target.
        for (const char* folder : {"streams/other/cdata", "drop/other/cdata", "drop/in/loose"})
            std::filesystem::create_directories(temp.path() / folder);
        orvtest::AudioStream().Write(temp.path() / "streams" / "s");
        orvtest::WriteFile(temp.path() / "streams" / "other" / "cdata" / "victim.cdata",
                           orvtest::FromText("victim"));
        const auto loose = temp.path() / "drop" / "in" / "loose";
        // With a good asset present the run cannot end early with the note that no assets were
        // found, so the outcome depends on the odd name beside it.
        WriteLoose(loose / "a.asset",
                   {.typeId = formats::TextureAssetType, .instanceId = 7, .name = "Texture:a"});
        const Bytes outside = orvtest::ExpectedLooseFile(
            {.typeId = formats::TextureAssetType, .instanceId = 8, .name = "Texture:outside"});
        orvtest::WriteFile(temp.path() / "drop" / "in" / "outside.asset", outside);
        orvtest::WriteFile(temp.path() / "drop" / "other" / "cdata" / "victim.cdata",
                           orvtest::FromText("planted"));
        // Backslashes do not split a path here, so each name becomes a single file inside the
        // loose folder. Names with .asset in them get a complete asset, so their contents give no
        // reason to refuse them.
        for (const std::string& name : names)
            orvtest::WriteFile(loose / name, name.find(".asset") != std::string::npos
                                                 ? outside
                                                 : orvtest::FromText("planted"));
    };
    // A refusal must leave the stream, its neighbour and both file lists as they were. Had the
    // planted file been copied over the neighbour's, victim.cdata would read "planted".
    auto check = [](const orvtest::TempFolder& temp, const Merge& merge, const StreamBytes& before,
                    const std::string& what) {
        EXPECT_EQ(merge.status, 1) << what;
        EXPECT_EQ(merge.out, "") << what;
        EXPECT_EQ(ReadStream(temp.path() / "streams" / "s"), before) << what;
        EXPECT_EQ(orvtest::ReadText(temp.path() / "streams" / "other" / "cdata" / "victim.cdata"),
                  "victim")
            << what;
        EXPECT_EQ(FileNames(temp.path() / "streams"),
                  (std::vector<std::string>{"s.bin", "s.imp", "s.manifest", "s.relo"}))
            << what;
        EXPECT_EQ(FileNames(temp.path() / "streams" / "s" / "cdata"),
                  std::vector<std::string>{orvtest::SideFileLeaf(0x166B084D, 0xA372B6C3, 1, 0)})
            << what;
    };
    for (const std::string name : hostile) {
        orvtest::TempFolder temp;
        prepare(temp, {name});
        const StreamBytes before = ReadStream(temp.path() / "streams" / "s");
        const Merge merge =
            Fuse(temp.path() / "streams" / "s", temp.path() / "drop" / "in" / "loose");
        check(temp, merge, before, name);
        EXPECT_NE(merge.err.find("\"" + name + "\""), std::string::npos) << merge.err;
        EXPECT_NE(merge.err.find("1 loose file refused"), std::string::npos) << merge.err;
    }
    // All at once: each is named, and they are counted.
    orvtest::TempFolder temp;
    // Four such names in one folder must yield one refusal that lists them all, instead of a stop
    // at the first.
    prepare(temp, {std::begin(hostile), std::end(hostile)});
    const StreamBytes before = ReadStream(temp.path() / "streams" / "s");
    const Merge merge = Fuse(temp.path() / "streams" / "s", temp.path() / "drop" / "in" / "loose");
    check(temp, merge, before, "all");
    for (const std::string name : hostile)
        EXPECT_NE(merge.err.find("\"" + name + "\""), std::string::npos) << merge.err;
    EXPECT_NE(merge.err.find("4 loose files refused"), std::string::npos) << merge.err;
}
#endif

// A file at one of the merge's working names may belong to someone else: a stream called s_temp
// would own s_temp.bin. So the merge stops, names the file and leaves its content alone. The loose
// asset is good, which makes the leftover the only reason to fail.
TEST(StreamFuse, LeftoversOfAnEarlierMergeStopTheMerge)
{
    for (const char* leftover : {"s_temp.bin", "s_old.relo"}) {
        orvtest::TempFolder temp;
        orvtest::AudioStream().Write(temp.path() / "s");
        orvtest::WriteFile(temp.path() / leftover, orvtest::FromText("another stream's file"));
        std::filesystem::create_directories(temp.path() / "loose");
        WriteLoose(temp.path() / "loose" / "a.asset",
                   {.typeId = formats::TextureAssetType, .instanceId = 7, .name = "Texture:x"});
        const StreamBytes before = ReadStream(temp.path() / "s");
        const Merge merge = Fuse(temp.path() / "s", temp.path() / "loose");
        EXPECT_EQ(merge.status, 1) << leftover;
        EXPECT_NE(merge.err.find(leftover), std::string::npos) << merge.err;
        EXPECT_EQ(ReadStream(temp.path() / "s"), before);
        EXPECT_EQ(orvtest::ReadText(temp.path() / leftover), "another stream's file");
    }
}

}  // namespace
}  // namespace orvkit::tools

namespace orvkit::tools {
namespace {

// Goes one level below the merge: TakeStreamAssets turns an opened stream into output records and
// the place of each asset's bytes in the .bin. Both layouts must give back the same texts, so the
// positions have to allow for the prefix.
TEST(StreamFuse, FindsEachAssetsOwnBytesInThePlainAndThePrefixedBin)
{
    for (const bool prefixed : {false, true}) {
        orvtest::TempFolder temp;
        orvtest::StreamBuilder stream;
        stream.Prefixed(prefixed);
        stream.Add({.typeId = formats::TextureAssetType,
                    .instanceId = 1,
                    .data = orvtest::FromText("first")});
        stream.Add({.typeId = formats::TextureAssetType, .instanceId = 2});
        stream.Add({.typeId = formats::TextureAssetType,
                    .instanceId = 3,
                    .data = orvtest::FromText("third!")});
        stream.Write(temp.path() / "s");
        Manifest* opened = StreamOpen((temp / "s").c_str(), nullptr, nullptr);
        ASSERT_TRUE(opened);
        std::vector<std::unique_ptr<OutputAssetRecord>> records;
        StreamData data;
        ManifestHeader header;
        EXPECT_TRUE(TakeStreamAssets(*opened, temp / "s.bin", records, data, header));
        // The manifest is closed before the results are checked, so sizes and positions must hold
        // without it.
        StreamClose(opened);
        ASSERT_EQ(records.size(), 3u);
        ASSERT_EQ(data.positions.size(), 3u);
        EXPECT_EQ(data.bin, temp / "s.bin");
        const Bytes bin = ReadFile(temp / "s.bin");
        // positions runs parallel to records: entry i is an offset from the start of the file, and
        // the length comes from the record.
        auto at = [&](std::size_t i) {
            const std::size_t start = data.positions[i];
            return Bytes(bin.begin() + start, bin.begin() + start + records[i]->instanceSize);
        };
        EXPECT_EQ(at(0), orvtest::FromText("first")) << prefixed;
        EXPECT_EQ(records[1]->instanceSize, 0u);
        EXPECT_EQ(at(2), orvtest::FromText("third!")) << prefixed;
        // The records carry no data pointer at this stage; the bytes stay in the .bin and are
        // copied from there when the new stream is written.
        for (const auto& record : records)
            EXPECT_EQ(record->data, nullptr);
    }
}

// Opening succeeds while the file is whole, so its length has to be looked at again when the
// assets are taken. Cut to 8 bytes, the .bin cannot hold the asset's 10, whatever comes before
// them.
TEST(StreamFuse, RefusesABinCutShortAfterTheStreamWasOpened)
{
    orvtest::TempFolder temp;
    orvtest::StreamBuilder stream;
    stream.Add({.typeId = formats::TextureAssetType,
                .instanceId = 1,
                .data = orvtest::FromText("0123456789")});
    stream.Write(temp.path() / "s");
    Manifest* opened = StreamOpen((temp / "s").c_str(), nullptr, nullptr);
    ASSERT_TRUE(opened);
    // Windows keeps an open file from being cut; elsewhere another program can cut it.
    std::error_code error;
    std::filesystem::resize_file(temp.path() / "s.bin", 8, error);
    // The skip returns from the test at once, so the manifest has to be closed before it.
    if (error) {
        StreamClose(opened);
        GTEST_SKIP() << "the open .bin cannot be cut here";
    }
    std::vector<std::unique_ptr<OutputAssetRecord>> records;
    StreamData data;
    ManifestHeader header;
    EXPECT_FALSE(TakeStreamAssets(*opened, temp / "s.bin", records, data, header));
    StreamClose(opened);
}

}  // namespace
}  // namespace orvkit::tools

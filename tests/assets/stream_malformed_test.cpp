// Damaged streams: cut files, announced sizes and offsets that leave the bytes at hand. The
// reader refuses them or reads them inside bounds; never outside (checked under ASan).
#include "stream_fixture.h"
#include "support/archive_builder.h"
#include "support/mub_packer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using orvtest::Bytes;
using orvtest::FromText;
using orvtest::StreamBuilder;
using orvtest::StreamFiles;

namespace {

// Valid sample streams are damaged in memory, written out and opened, to show that sizes and
// offsets are checked before they are used. Some tests cut files or an archive at each possible
// length, one plants chosen values in the manifest, and one overwrites random bytes from a fixed
// seed. Where damage may still leave a stream that opens, its assets are walked, loaded and linked
// so that a read outside the buffers shows up under ASan. Undamaged input is opened too, which
// ties the refusals to the damage.
constexpr uint32_t Art = 0x61D7EA40;

// Gives every file some content: assets 1 and 2 refer to each other, asset 1 has a relocation, and
// asset 3 has no data. The unprefixed form is version 6 with 48-byte entries, on which the fixed
// offsets used further down depend.
StreamFiles SampleStream(bool prefixed)
{
    StreamBuilder builder;
    builder.Prefixed(prefixed).Version(prefixed ? 5 : 6);
    builder.AddReferencedManifest(1, "base").AddReferencedManifest(2, "flagged");
    builder.Add({.typeId = Art,
                 .instanceId = 1,
                 .name = "Art:one",
                 .source = "one.src",
                 .data = orvtest::Words({8, 0, 0}),
                 .refs = {{Art, 2}, {Art, 3}},
                 .imports = {4, 8},
                 .relocations = orvtest::RelocationBlock({0})});
    builder.Add({.typeId = Art,
                 .instanceId = 2,
                 .name = "Art:two",
                 .data = orvtest::Words({0}),
                 .refs = {{Art, 1}},
                 .imports = {0}});
    builder.Add({.typeId = Art, .instanceId = 3, .name = "Art:three", .source = "one.src"});
    return builder.Build();
}

// Opens whatever the files hold and, when they open, walks every asset as the tools do. Whether
// they opened; an open stream holds as many assets as its header counts.
bool OpenAndUseEverything(const std::string& base)
{
    orvtest::ManifestHandle stream = orvtest::OpenStream(base);
    if (!stream)
        return false;
    EXPECT_EQ(stream->streams.back()->assets.size(), stream->streams.back()->header.assetCount);
    for (Asset& asset : stream->streams.back()->assets) {
        // strlen reads up to the zero byte, so a name that is not ended inside its memory is
        // noticed. The volatile result keeps the calls from being optimised away.
        volatile size_t nameLength = std::strlen(asset.name) + std::strlen(asset.source);
        (void)nameLength;
        for (uint32_t i = 0; i < asset.refCount; ++i)
            StreamFindAsset(stream.get(), asset.refs[i].typeId, asset.refs[i].instanceId);
        if (StreamLoad(&asset))
            StreamParseImports(&asset, stream.get());
        for (uint32_t offset = 0; offset < asset.instanceSize; offset += 4)
            StreamResolveWord(&asset, offset, 4);
        // The caller owns the returned array; delete[] accepts the null that comes back when there
        // is no side file.
        delete[] StreamGetCdata(&asset, stream.get());
    }
    return true;
}

}  // namespace

TEST(StreamMalformed, EachFileCutAtEveryLength)
{
    for (bool prefixed : {false, true}) {
        SCOPED_TRACE(prefixed ? "prefixed" : "plain");
        const StreamFiles whole = SampleStream(prefixed);
        orvtest::TempFolder folder;
        std::string base = folder / "s";
        // Pointers to members let one loop shorten each of the four files in turn while the other
        // three stay whole.
        Bytes StreamFiles::*parts[] = {&StreamFiles::manifest, &StreamFiles::bin, &StreamFiles::imp,
                                       &StreamFiles::relo};
        for (Bytes StreamFiles::*part : parts) {
            const Bytes& full = whole.*part;
            for (size_t length = 0; length < full.size(); ++length) {
                SCOPED_TRACE(length);
                StreamFiles cut = whole;
                (cut.*part).resize(length);
                // Starting from a copy of the whole set also restores the file that the previous
                // pass had cut.
                StreamBuilder::Write(cut, base);
                // Runs first so that a stream which opens by mistake is also walked under ASan
                // before the next check reports it.
                OpenAndUseEverything(base);
                // Every cut leaves some announced byte outside the file.
                EXPECT_FALSE(orvtest::OpenStream(base));
            }
        }
        // Shows that the uncut files open, so the refusals above come from the cuts.
        StreamBuilder::Write(whole, base);
        EXPECT_TRUE(orvtest::OpenStream(base));
    }
}

TEST(StreamMalformed, ArchiveHoldingAStreamCutAtEveryLength)
{
    StreamFiles files = SampleStream(false);
    // The four words are type, type hash, instance and instance hash, so this side file belongs to
    // asset 1.
    files.sideFiles.emplace_back(orvtest::SideFileLeaf(Art, 0, 1, 0), FromText("side"));
    orvtest::ArchiveBuilder builder;
    builder.AddPacked("s.manifest", files.manifest);
    builder.Add("s.bin", files.bin).Add("s.imp", files.imp).Add("s.relo", files.relo);
    builder.AddPacked("s\\cdata\\" + files.sideFiles[0].first, files.sideFiles[0].second);
    const Bytes archive = builder.Build();
    // The side file is added last, so its packed bytes end the archive and begin at the total size
    // less their own size. From this length on, the stream itself is complete.
    const size_t sideFileAt = archive.size() - orvtest::PackEntry(FromText("side")).size();
    orvtest::TempFolder folder;
    std::string path = folder / "stream.mub";
    // Runs up to and including the full size, the one length at which the side file can be read.
    for (size_t length = 0; length <= archive.size(); ++length) {
        SCOPED_TRACE(length);
        orvtest::WriteFile(path, Bytes(archive.begin(), archive.begin() + length));
        orvtest::ManifestHandle stream(StreamOpen("s", path.c_str(), nullptr));
        // The stream needs every entry but the last, the side file.
        EXPECT_EQ(static_cast<bool>(stream), length >= sideFileAt);
        if (!stream)
            continue;
        for (Asset& asset : stream->streams.back()->assets) {
            if (StreamLoad(&asset))
                StreamParseImports(&asset, stream.get());
            uint32_t size = 0;
            std::unique_ptr<uint8_t[]> side(StreamGetCdataWithSize(&asset, stream.get(), &size));
            // Assets 2 and 3 have no side file even in the whole archive. For asset 1 the expected
            // size is the 4 bytes of "side".
            bool whole = length == archive.size() && asset.instanceId == 1;
            EXPECT_EQ(static_cast<bool>(side), whole);
            EXPECT_EQ(StreamGetCdataSize(&asset, stream.get()), whole ? 4u : 0u);
        }
    }
}

TEST(StreamMalformed, AnnouncedSizesAndOffsetsBeyondTheBytesAreRefused)
{
    struct Corruption {
        const char* what;
        size_t offset;  // in the manifest (unprefixed, version 6)
        uint32_t value;
    };
    // The header takes 48 bytes and each version 6 entry another 48. Within an entry, +16 is the
    // reference offset, +20 the reference count, +32 the data size, +36 the relocation size and
    // +40 the import size.
    const size_t entry0 = 48, entry1 = 96;
    // Some values are just too large: the data sizes 12 and 4 fill 16 bytes, so 13 makes the total
    // 17. Others would slip through 32-bit arithmetic: 0x05555556 entries of 48 bytes come to 2^32
    // + 32, which wraps to 32.
    const Corruption cases[] = {
        {"asset count whose entries wrap 32 bits", 12, 0x05555556},
        {"asset count of 2^32 - 1", 12, 0xFFFFFFFF},
        {"reference pool near 2^32", 32, 0xFFFFFFF8},
        {"referenced-manifest pool near 2^32", 36, 0xFFFFFFFF},
        {"name pool near 2^32", 40, 0xFFFFFFFF},
        {"source pool near 2^32", 44, 0xFFFFFFFF},
        {"references past the pool", entry0 + 20, 4},
        {"reference offset past the pool", entry1 + 16, 0xFFFFFFF8},
        {"reference count near 2^32", entry1 + 20, 0xFFFFFFFF},
        {"data past the .bin", entry0 + 32, 13},
        {"data size near 2^32", entry1 + 32, 0xFFFFFFFF},
        {"relocation block past the .relo", entry0 + 36, 12},
        {"import block past the .imp", entry1 + 40, 0xFFFFFFFC},
    };
    orvtest::TempFolder folder;
    std::string base = folder / "s";
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case leaves exactly one wrong value in the manifest.
        StreamFiles files = SampleStream(false);
        orvtest::PutU32le(files.manifest, c.offset, c.value);
        StreamBuilder::Write(files, base);
        EXPECT_FALSE(orvtest::OpenStream(base));
    }
}

TEST(StreamMalformed, SeededCorruptionsOfEveryFile)
{
    orvtest::TempFolder folder;
    std::string base = folder / "s";
    // The standard fixes the output of mt19937 for a given seed, so a failing round can be
    // repeated.
    std::mt19937 random(2026);
    // Flips in names, data and unread bytes leave a stream that opens; flips in counts and
    // offsets are refused: a stream that opened after every flip, or after none, would say that
    // the checks are missing or refuse too much.
    int opened = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        StreamFiles files = SampleStream(round % 3 == 0);
        // The manifest is listed twice, which gives it two chances in five, as it holds the counts
        // and offsets.
        Bytes* parts[] = {&files.manifest, &files.manifest, &files.bin, &files.imp, &files.relo};
        Bytes& part = *parts[random() % 5];
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
            part[random() % part.size()] = static_cast<uint8_t>(random());
        StreamBuilder::Write(files, base);
        ++(OpenAndUseEverything(base) ? opened : refused);
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

TEST(StreamMalformed, CutNamesAndReferencedManifestsEndAtTheirPool)
{
    StreamBuilder builder;
    builder.AddReferencedManifest(3, "abc");
    builder.Add({.typeId = Art, .instanceId = 1, .name = "xyz", .source = "src"});
    StreamFiles files = builder.Build();
    // Drop the zero bytes that end the referenced-manifest record and the source text.
    const size_t pools = 48 + 48;
    files.manifest.erase(files.manifest.begin() + static_cast<std::ptrdiff_t>(pools + 4));
    orvtest::PutU32le(files.manifest, 36, 4);
    files.manifest.pop_back();
    orvtest::PutU32le(files.manifest, 44, 3);
    orvtest::TempFolder folder;
    StreamBuilder::Write(files, folder.path() / "s");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "s");
    ASSERT_TRUE(stream);
    const ManifestStream& s = *stream->streams.back();
    ASSERT_EQ(s.referencedManifests.size(), 1u);
    EXPECT_EQ(s.referencedManifests[0].name, "abc");
    EXPECT_TRUE(s.referencedManifests[0].isFlagged);
    // The name pool lies between the two shortened ones, so it is found only if its start follows
    // from the lowered size.
    EXPECT_STREQ(s.assets[0].name, "xyz");
    EXPECT_STREQ(s.assets[0].source, "src");
}

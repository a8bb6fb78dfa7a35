// Opening streams: the file layout, stacking, loading, side files, and archive streams.
#include "stream_fixture.h"
#include "support/archive_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using orvtest::AssetSpec;
using orvtest::Bytes;
using orvtest::FromHex;
using orvtest::FromText;
using orvtest::StreamBuilder;

namespace {

// Streams are written to a temporary folder or packed into an archive, opened, and compared field
// by field with what was stored. One test spells out the bytes by hand, which fixes the layout
// independently of StreamBuilder; the others build their files and sometimes patch single fields
// by offset. Further tests stack streams on one manifest, where lookups go to the newest stream
// and an asset without data takes it from the stream below. Loading and side files are checked on
// disk and in archives, including what a failure leaves behind.
ManifestStream& Newest(const Manifest& manifest)
{
    return *manifest.streams.back();
}

}  // namespace

// Numbers are little-endian: the stamp bytes 44 33 22 11 read as 0x11223344. The pools follow the
// entries in the order references, referenced manifests, names, sources, and each starts where the
// sizes before it end.
TEST(StreamOpen, ReadsAManifestLaidOutByHand)
{
    // Version 6, one asset with one reference, every pool present.
    Bytes manifest =
        FromHex("0A0B 0600 44332211 9396970A"          // bytes 0-1, version 6, stamp, schema
                "01000000 05000000 05000000 04000000"  // 1 asset; sizes the reader does not read
                "04000000 08000000 06000000 07000000"  // reference pool 8, referenced manifests 6,
                "02000000"                             // name pool 7, source pool 2
                // the entry: type, instance, type hash, instance hash, ref offset 0, 1 ref,
                // name offset 4, source offset 0, 5 data bytes, relocation 4, imports 4, extra 0x77
                "DA27E721 AB000000 01000000 02000000 00000000 01000000"
                "04000000 00000000 05000000 04000000 04000000 77000000"
                "041C18E3 CD000000"  // reference: unlinked art, instance 0xCD
                "01 6C6962 00 00"    // kind 1 "lib", then a last record: kind 0
                "782E79 00 7A7A 00"  // names "x.y" and "zz"
                "73 00");            // source "s"
    orvtest::TempFolder folder;
    std::string base = folder / "hand";
    orvtest::WriteFile(base + ".manifest", manifest);
    // The .bin, .imp and .relo files each open with the same four stamp bytes as the manifest. The
    // asset's data therefore begins at byte 4, the binPosition expected below.
    orvtest::WriteFile(base + ".bin", FromHex("44332211 0102030405"));
    orvtest::WriteFile(base + ".imp", FromHex("44332211 00000000"));
    orvtest::WriteFile(base + ".relo", FromHex("44332211 FFFFFFFF"));

    orvtest::ManifestHandle stream = orvtest::OpenStream(base);
    ASSERT_TRUE(stream);
    const ManifestStream& s = Newest(*stream);
    EXPECT_EQ(s.header.byte0, 0x0A);
    EXPECT_EQ(s.header.byte1, 0x0B);
    EXPECT_EQ(s.header.version, 6);
    EXPECT_EQ(s.header.stamp, 0x11223344u);
    EXPECT_EQ(s.header.schema, ManifestSchemaValue);
    ASSERT_EQ(s.header.assetCount, 1u);
    const Asset& a = s.assets[0];
    EXPECT_EQ(a.typeId, 0x21E727DAu);
    EXPECT_EQ(a.instanceId, 0xABu);
    EXPECT_EQ(a.typeHash, 1u);
    EXPECT_EQ(a.instanceHash, 2u);
    EXPECT_EQ(a.refCount, 1u);
    EXPECT_EQ(a.refs[0].typeId, UnlinkedArtAssetType);
    EXPECT_EQ(a.refs[0].instanceId, 0xCDu);
    // Name offset 4 skips "x.y" and its zero byte. The entry does not have to use the first name
    // in the pool.
    EXPECT_STREQ(a.name, "zz");
    EXPECT_STREQ(a.source, "s");
    EXPECT_EQ(a.instanceSize, 5u);
    EXPECT_EQ(a.extra, 0x77u);
    EXPECT_EQ(a.binPosition, 4u);
    // Opening reads the description of an asset; its data waits for StreamLoad.
    EXPECT_FALSE(a.loaded);
    EXPECT_EQ(Bytes(a.relo, a.relo + 4), FromHex("FFFFFFFF"));
    ASSERT_EQ(s.referencedManifests.size(), 2u);
    EXPECT_FALSE(s.referencedManifests[0].isFlagged);
    EXPECT_EQ(s.referencedManifests[0].name, "lib");
    // The last record is a lone kind byte at the end of the 6-byte pool, with neither text nor
    // zero byte. It still counts as a record, with an empty name.
    EXPECT_TRUE(s.referencedManifests[1].isFlagged);
    EXPECT_EQ(s.referencedManifests[1].name, "");
    EXPECT_STREQ(a.streamBase, base.c_str());

    Asset* found = StreamFindAsset(stream.get(), 0x21E727DA, 0xAB);
    ASSERT_EQ(found, &s.assets[0]);
    ASSERT_TRUE(StreamLoad(found));
    EXPECT_EQ(orvtest::LoadedBytes(found), FromHex("0102030405"));
}

TEST(StreamLoad, RefusesDataCutAwayAfterTheStreamWasOpened)
{
    orvtest::TempFolder temp;
    StreamBuilder builder;
    // The .bin is 4 + 10 + 4 = 18 bytes long. Cut to 8, it keeps four of the first asset's ten
    // bytes, and the second asset, which starts at 14, lies wholly past the end.
    builder.Add(AssetSpec{.typeId = 1, .instanceId = 1, .data = FromText("0123456789")});
    builder.Add(AssetSpec{.typeId = 1, .instanceId = 2, .data = FromText("abcd")});
    builder.Write(temp.path() / "s");
    std::unique_ptr<Manifest, decltype(&StreamClose)> stream(
        StreamOpen((temp / "s").c_str(), nullptr, nullptr), &StreamClose);
    ASSERT_TRUE(stream);
    // Windows keeps an open file from being cut; elsewhere another program can cut it.
    std::error_code error;
    // The overload with an error code does not throw, so a system that refuses the cut leads to a
    // skipped test and not to a failed one.
    std::filesystem::resize_file(temp.path() / "s.bin", 8, error);
    if (error)
        GTEST_SKIP() << "the open .bin cannot be cut here";
    Asset* first = StreamFindAsset(stream.get(), 1, 1);
    Asset* second = StreamFindAsset(stream.get(), 1, 2);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(StreamLoad(first));
    // A partial read counts as a failure and must leave the asset as it was before: not loaded and
    // without a data pointer.
    EXPECT_FALSE(first->loaded);
    EXPECT_FALSE(StreamLoad(second));
    EXPECT_EQ(first->data, nullptr);
}

TEST(StreamOpen, LayoutOfVersionsPrefixesAndEmptyBlocks)
{
    // What varies with the version and the prefix: the value of extra after reading, and the
    // position of the first data byte in the .bin.
    struct LayoutCase {
        const char* what;
        uint16_t version;
        bool prefixed;
        uint32_t expectedExtra;
        uint32_t firstData;
    };
    const LayoutCase cases[] = {
        {"version 6: 48-byte entries with extra", 6, false, 0x99, 4},
        {"version 256: 48-byte entries with extra", 256, false, 0x99, 4},
        {"version 5: 44-byte entries, extra 0", 5, false, 0, 4},
        {"prefixed version 5: data from byte 8", 5, true, 0, 8},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBuilder builder;
        builder.Version(c.version).Prefixed(c.prefixed);
        // Extra is set to 0x99 in each case, including version 5, whose shorter entries have no
        // room for it and therefore read back 0.
        builder.Add({.typeId = 1,
                     .instanceId = 1,
                     .name = "one",
                     .data = FromText("AAAA"),
                     .relocations = orvtest::RelocationBlock({0}),
                     .extra = 0x99});
        // An asset with neither data nor relocations in the middle shows whether the running
        // positions stay right for the one after it. With data from byte 4, both it and the third
        // asset are placed at 8; with the prefix, at 12.
        builder.Add({.typeId = 1, .instanceId = 2, .name = "empty", .extra = 0x99});
        builder.Add({.typeId = 1,
                     .instanceId = 3,
                     .name = "three",
                     .data = FromText("BBBBBB"),
                     .relocations = orvtest::RelocationBlock({}),
                     .extra = 0x99});
        orvtest::TempFolder folder;
        builder.Write(folder.path() / "s");
        orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "s");
        ASSERT_TRUE(stream);
        const std::vector<Asset>& assets = Newest(*stream).assets;
        ASSERT_EQ(assets.size(), 3u);
        EXPECT_EQ(assets[0].extra, c.expectedExtra);
        EXPECT_EQ(assets[0].binPosition, c.firstData);
        EXPECT_EQ(assets[1].binPosition, c.firstData + 4);  // no bytes for the empty asset
        EXPECT_EQ(assets[2].binPosition, c.firstData + 4);
        // No relocation block gives a null pointer, which differs from a block that lists nothing:
        // that one still has its 4-byte terminator.
        EXPECT_EQ(assets[1].relo, nullptr);
        EXPECT_EQ(assets[2].relocSize, 4u);  // the terminator alone
        EXPECT_EQ(Bytes(assets[2].relo, assets[2].relo + 4), FromHex("FFFFFFFF"));
        EXPECT_STREQ(assets[2].name, "three");
        // The list is fetched anew because assets is a const reference and StreamLoad changes the
        // asset.
        ASSERT_TRUE(StreamLoad(&Newest(*stream).assets[2]));
        EXPECT_EQ(orvtest::LoadedBytes(&assets[2]), FromText("BBBBBB"));
    }
}

TEST(StreamOpen, EmptyPoolsAndOffsetsPastThemGiveEmptyNames)
{
    orvtest::TempFolder folder;
    StreamBuilder builder;
    builder.Add({.typeId = 5, .instanceId = 6});
    orvtest::StreamFiles files = builder.Build();
    // Drop the name and source pools (two zero bytes each was all they held).
    orvtest::PutU32le(files.manifest, 40, 0);
    // Both announced sizes go to 0 and the file loses the matching two bytes, so sizes and content
    // agree and only the header and one entry remain.
    orvtest::PutU32le(files.manifest, 44, 0);
    files.manifest.resize(files.manifest.size() - 2);
    StreamBuilder::Write(files, folder.path() / "bare");
    {
        orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "bare");
        ASSERT_TRUE(stream);
        EXPECT_EQ(files.manifest.size(), 48u + 48u);
        // The entry's offsets now point into pools of no bytes. The names must still be readable
        // strings, not null.
        EXPECT_STREQ(Newest(*stream).assets[0].name, "");
        EXPECT_STREQ(Newest(*stream).assets[0].source, "");
    }
    // A name offset past its pool, and a last name without its zero byte.
    StreamBuilder named;
    named.Add({.typeId = 5, .instanceId = 6, .name = "ab", .source = "cd"});
    files = named.Build();
    // Byte 48 + 24 is the name offset of the first entry. A value of 1000 lies past the pool and
    // gives an empty name, where a bad reference offset would refuse the whole stream.
    orvtest::PutU32le(files.manifest, 48 + 24, 1000);
    files.manifest.back() = 'e';  // the source pool's zero byte
    StreamBuilder::Write(files, folder.path() / "odd");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "odd");
    ASSERT_TRUE(stream);
    EXPECT_STREQ(Newest(*stream).assets[0].name, "");
    // The overwritten byte was the one that ended the text, so the name runs to the end of the
    // pool and the reader has to end it there.
    EXPECT_STREQ(Newest(*stream).assets[0].source, "cde");
}

// Reference records are 8 bytes long, so offset 12 falls into the middle of the second one and is
// taken as 8, which is the record {8, 80}.
TEST(StreamOpen, ReferenceOffsetIsRoundedDownToARecord)
{
    StreamBuilder builder;
    builder.Add({.typeId = 1, .instanceId = 1, .refs = {{7, 70}, {8, 80}}});
    orvtest::StreamFiles files = builder.Build();
    orvtest::PutU32le(files.manifest, 48 + 16, 12);  // refOffset 12: the record at 8
    // The count drops to 1 because two records from offset 8 would end at 24, past the 16-byte
    // pool, and the stream would be refused.
    orvtest::PutU32le(files.manifest, 48 + 20, 1);
    orvtest::TempFolder folder;
    StreamBuilder::Write(files, folder.path() / "r");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "r");
    ASSERT_TRUE(stream);
    EXPECT_EQ(Newest(*stream).assets[0].refs[0].typeId, 8u);
    EXPECT_EQ(Newest(*stream).assets[0].refs[0].instanceId, 80u);
}

// Kind 1 is the one of these that leaves isFlagged false; 0 and 2 both set it.
TEST(StreamOpen, ReferencedManifestKinds)
{
    StreamBuilder builder;
    builder.AddReferencedManifest(0, "zero").AddReferencedManifest(1, "one").AddReferencedManifest(
        2, "two");
    orvtest::TempFolder folder;
    builder.Write(folder.path() / "k");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "k");
    ASSERT_TRUE(stream);
    const auto& records = Newest(*stream).referencedManifests;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].isFlagged);
    EXPECT_FALSE(records[1].isFlagged);
    EXPECT_TRUE(records[2].isFlagged);
    EXPECT_EQ(records[2].name, "two");
    // A stream that holds no assets is valid: it opens, and a lookup in it finds nothing.
    EXPECT_TRUE(Newest(*stream).assets.empty());
    EXPECT_EQ(StreamFindAsset(stream.get(), 0, 0), nullptr);
}

TEST(StreamOpen, MissingFileGivesNullAndLeavesAGivenManifestAlone)
{
    orvtest::TempFolder folder;
    StreamBuilder a;
    a.Add({.typeId = 1, .instanceId = 1, .name = "x", .data = FromText("data")});
    a.Write(folder.path() / "a");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "a");
    ASSERT_TRUE(stream);
    // Kept to compare with later lookups. The streams that fail to open hold the same two ids, so
    // one left half added would become the newest and change the result.
    Asset* x = StreamFindAsset(stream.get(), 1, 1);

    for (const char* missing : {".imp", ".relo", ".bin", ".manifest"}) {
        SCOPED_TRACE(missing);
        StreamBuilder b;
        b.Add({.typeId = 1, .instanceId = 1, .name = "x"});
        // Written afresh on each pass, so that exactly one of the four files is absent.
        b.Write(folder.path() / "b");
        std::filesystem::remove(folder / (std::string("b") + missing));
        // Failure is reported by null even though a manifest was passed in. That manifest still
        // belongs to the caller and must stay usable as it was.
        EXPECT_EQ(StreamOpen((folder / "b").c_str(), nullptr, stream.get()), nullptr);
        EXPECT_EQ(StreamOpen((folder / "b").c_str(), nullptr, nullptr), nullptr);
        ASSERT_EQ(stream->streams.size(), 1u);
        EXPECT_TRUE(stream->archives.empty());
        EXPECT_EQ(StreamFindAsset(stream.get(), 1, 1), x);
    }
}

// Three streams are opened in the order A, B, C on one manifest. B and C repeat asset 10 without
// data, so its data has to come from the stream opened before.
TEST(StreamOpen, StackedStreamsTakeDataFromTheStreamBelow)
{
    orvtest::TempFolder folder;
    Bytes hundred(100);
    for (size_t i = 0; i < hundred.size(); ++i)
        hundred[i] = static_cast<uint8_t>(i);
    StreamBuilder a;
    a.Add({.typeId = 1,
           .instanceId = 10,
           .typeHash = 3,
           .name = "A:x",
           .data = hundred,
           .cdata = FromText("side of A")});
    a.Add({.typeId = 1, .instanceId = 11, .name = "A:y", .data = FromText("only in A")});
    a.Write(folder.path() / "a");
    StreamBuilder b;
    // Only type and instance tie this entry to the one in A; the type hash and the name differ on
    // purpose.
    b.Add({.typeId = 1, .instanceId = 10, .typeHash = 4, .name = "B:x"});
    b.Add({.typeId = 1, .instanceId = 12, .name = "B:z", .data = FromText("zz")});
    b.Write(folder.path() / "b");
    StreamBuilder c;
    c.Add({.typeId = 1, .instanceId = 10, .name = "C:x"});
    c.Write(folder.path() / "c");

    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "a");
    ASSERT_TRUE(stream);
    // The list holds pointers to streams, so this reference stays valid when later opens make the
    // list grow.
    const ManifestStream& streamA = *stream->streams[0];
    // On success the result is the manifest that was passed in, not a new one, so it must not get
    // a second owner.
    ASSERT_EQ(StreamOpen((folder / "b").c_str(), nullptr, stream.get()), stream.get());

    Asset* x = StreamFindAsset(stream.get(), 1, 10);
    ASSERT_NE(x, nullptr);
    // The asset found is B's own entry, but its file, position, base path, name and size are those
    // of A.
    EXPECT_EQ(x, &stream->streams[1]->assets[0]);
    EXPECT_EQ(x->file, streamA.bin);
    EXPECT_EQ(x->binPosition, streamA.assets[0].binPosition);
    EXPECT_STREQ(x->streamBase, (folder / "a").c_str());
    EXPECT_STREQ(x->name, "A:x");
    EXPECT_EQ(x->instanceSize, 100u);
    // Asset 11 exists only in A and is therefore out of reach once B is the newest.
    EXPECT_EQ(StreamFindAsset(stream.get(), 1, 11), nullptr);  // older streams are not searched
    EXPECT_NE(StreamFindAsset(stream.get(), 1, 12), nullptr);

    ASSERT_TRUE(StreamLoad(x));
    EXPECT_EQ(orvtest::LoadedBytes(x), hundred);
    EXPECT_FALSE(streamA.assets[0].loaded);  // the copy loads its own buffer
    uint32_t size = 0;
    // The side file lies under A's base path. It is found because B's entry took over streamBase
    // along with the data.
    std::unique_ptr<uint8_t[]> side(StreamGetCdataWithSize(x, stream.get(), &size));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Bytes(side.get(), side.get() + size), FromText("side of A"));
    EXPECT_EQ(StreamGetCdataSize(x, stream.get()), 0u);  // archives only

    // A third stream reaches A's data through B's copy, which is loaded: it shares the buffer.
    ASSERT_EQ(StreamOpen((folder / "c").c_str(), nullptr, stream.get()), stream.get());
    Asset* x3 = StreamFindAsset(stream.get(), 1, 10);
    ASSERT_NE(x3, nullptr);
    EXPECT_TRUE(x3->loaded);
    EXPECT_EQ(x3->data, x->data);
    EXPECT_EQ(x3->loadedData, x->loadedData);
    // B's asset 12 disappears from lookups in the same way that asset 11 did before.
    EXPECT_EQ(StreamFindAsset(stream.get(), 1, 12), nullptr);
}

TEST(StreamLoad, LoadsOnceAndRefusesAssetsWithoutData)
{
    orvtest::TempFolder folder;
    StreamBuilder builder;
    builder.Add({.typeId = 1, .instanceId = 1, .data = FromText("first")});
    builder.Add({.typeId = 1, .instanceId = 2});
    builder.Write(folder.path() / "s");
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "s");
    ASSERT_TRUE(stream);
    Asset* data = StreamFindAsset(stream.get(), 1, 1);
    Asset* none = StreamFindAsset(stream.get(), 1, 2);
    ASSERT_TRUE(StreamLoad(data));
    // The address is kept as well as the content, since a second load that replaced the buffer
    // would leave older pointers dangling.
    const uint8_t* bytes = data->data;
#if !defined(_WIN32)
    // Not read again. (Windows refuses writes to the .bin, which the stream holds open.)
    orvtest::WriteFile(folder / "s.bin", Bytes(9, 'z'));
#endif
    // The rewritten .bin is 9 bytes of 'z', as long as the stamp and "first" together. A second
    // read would therefore succeed and show up as changed bytes.
    EXPECT_TRUE(StreamLoad(data));
    EXPECT_EQ(data->data, bytes);
    EXPECT_EQ(orvtest::LoadedBytes(data), FromText("first"));
    // An asset without data cannot be loaded and stays marked that way. Null is accepted and gives
    // false as well.
    EXPECT_FALSE(StreamLoad(none));
    EXPECT_FALSE(none->loaded);
    EXPECT_FALSE(StreamLoad(nullptr));
}

// The leaf name joins type, type hash, instance and instance hash in that order, each as eight
// lower-case hex digits. 0xABC becomes 00000abc, and a zero hash is still written out.
TEST(StreamSideFiles, NameIsBuiltFromBasePathAndTheFourWords)
{
    // The side file of type 0x21E727DA, type hash 1, instance 0xABC, instance hash 0.
    orvtest::TempFolder folder;
    StreamBuilder builder;
    builder.Add({.typeId = 0x21E727DA,
                 .instanceId = 0xABC,
                 .typeHash = 1,
                 .instanceHash = 0,
                 .data = FromText("d")});
    builder.Write(folder.path() / "s");
    // No side file was given to the builder, so folder and file are made here, with the name
    // written out instead of computed by SideFileLeaf.
    std::filesystem::create_directories(folder.path() / "s" / "cdata");
    orvtest::WriteFile(folder.path() / "s" / "cdata" / "21e727da.00000001.00000abc.00000000.cdata",
                       FromText("side"));
    orvtest::ManifestHandle stream = orvtest::OpenStream(folder / "s");
    ASSERT_TRUE(stream);
    Asset* asset = StreamFindAsset(stream.get(), 0x21E727DA, 0xABC);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> side(StreamGetCdataWithSize(asset, stream.get(), &size));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Bytes(side.get(), side.get() + size), FromText("side"));

    std::filesystem::remove_all(folder.path() / "s" / "cdata");
    // Starting from 7 shows that a failed call writes 0 to the size and does not leave the old
    // value for the caller to use.
    size = 7;
    EXPECT_EQ(StreamGetCdataWithSize(asset, stream.get(), &size), nullptr);
    EXPECT_EQ(size, 0u);
}

// Entry names are matched without regard to letter case, and packed and stored entries can be
// mixed in one archive. A side file that the archive does not hold is looked for on disk.
TEST(StreamArchive, OpensFromAnArchiveAndFindsSideFilesThere)
{
    orvtest::TempFolder folder;
    StreamBuilder builder;
    builder.Add({.typeId = 2,
                 .instanceId = 1,
                 .name = "in archive",
                 .data = FromText("payload"),
                 .cdata = FromText("archived side file")});
    builder.Add({.typeId = 2, .instanceId = 2, .name = "side on disk", .data = FromText("p2")});
    orvtest::StreamFiles files = builder.Build();
    orvtest::ArchiveBuilder archive;
    // The manifest packed, the other files stored; names in another letter case.
    archive.AddPacked("S.MANIFEST", files.manifest);
    archive.Add("s.bin", files.bin).Add("s.Imp", files.imp).Add("s.relo", files.relo);
    archive.AddPacked("S\\CDATA\\" + files.sideFiles[0].first, files.sideFiles[0].second);
    archive.Write(folder / "pack.mub");
    // The disk side file of the second asset, under the base path "s" of the current folder.
    std::filesystem::current_path(folder.path());
    std::filesystem::create_directories("s/cdata");
    orvtest::WriteFile(std::filesystem::path("s") / "cdata" / orvtest::SideFileLeaf(2, 0, 2, 0),
                       FromText("disk side"));

    // The second argument names the archive; the first is then the prefix of the entry names, such
    // as "s.bin".
    orvtest::ManifestHandle stream(StreamOpen("s", (folder / "pack.mub").c_str(), nullptr));
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->archives.size(), 1u);
    Asset* first = StreamFindAsset(stream.get(), 2, 1);
    Asset* second = StreamFindAsset(stream.get(), 2, 2);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(StreamLoad(first));
    ASSERT_TRUE(StreamLoad(second));
    EXPECT_EQ(orvtest::LoadedBytes(first), FromText("payload"));
    EXPECT_EQ(orvtest::LoadedBytes(second), FromText("p2"));

    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> side(StreamGetCdataWithSize(first, stream.get(), &size));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Bytes(side.get(), side.get() + size), FromText("archived side file"));
    // The text has 18 characters. The entry is stored packed, so its size in the archive would be
    // the wrong answer.
    EXPECT_EQ(StreamGetCdataSize(first, stream.get()), 18u);  // unpacked size
    side.reset(StreamGetCdataWithSize(second, stream.get(), &size));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Bytes(side.get(), side.get() + size), FromText("disk side"));
    // The second asset's side file was just read from disk, yet the size is 0, because this call
    // answers for archive entries alone.
    EXPECT_EQ(StreamGetCdataSize(second, stream.get()), 0u);
    // Leaves the temporary folder before it is destroyed, since the process would otherwise stay
    // in a folder that may no longer exist.
    std::filesystem::current_path(std::filesystem::temp_directory_path());

    // An archive that opens but has no entries for the base name fails just like an archive that
    // does not exist.
    EXPECT_EQ(StreamOpen("t", (folder / "pack.mub").c_str(), nullptr), nullptr);
    EXPECT_EQ(StreamOpen("s", (folder / "absent.mub").c_str(), nullptr), nullptr);
}

TEST(StreamArchive, LargeEntriesKeptOnDiskAreReadByTheirOwnSize)
{
    // A .bin entry and a side file of 100,000,000 bytes each stay on disk; both are read from
    // their own start and by their own size, however often.
    orvtest::TempFolder folder;
    StreamBuilder builder;
    builder.Add({.typeId = 3, .instanceId = 1, .data = FromText("head")});
    orvtest::StreamFiles files = builder.Build();
    const uint32_t large = 100000000;
    std::string side = "s\\cdata\\" + orvtest::SideFileLeaf(3, 0, 1, 0);
    orvtest::ArchiveBuilder archive;
    archive.Add("s.manifest", files.manifest)
        .Add("s.imp", files.imp)
        .Add("s.relo", files.relo)
        .AddRaw("s.bin", 0, large)
        .AddRaw(side, 0, large);
    Bytes bytes = archive.Build();
    // The two large entries are placed after everything already built, one directly behind the
    // other.
    uint32_t binAt = static_cast<uint32_t>(bytes.size());
    uint32_t sideAt = binAt + large;
    // Raw entries are the fourth and fifth: patch their offsets in the directory.
    size_t directory = 16;
    for (const char* name : {"s.manifest", "s.imp", "s.relo"})
        directory += 8 + std::strlen(name) + 1;
    // The offset is the first number of an entry and is big-endian, unlike the numbers in the
    // manifest. The next entry follows 8 bytes and the 6 of "s.bin" with its zero byte later, at
    // 78.
    orvtest::PutU32be(bytes, directory, binAt);
    orvtest::PutU32be(bytes, directory + 8 + 6, sideAt);
    std::string path = folder / "large.mub";
    orvtest::WriteFile(path, bytes);
    // Growing the file fills the new part with zeros, so 200,000,000 bytes need not be built in
    // memory.
    std::filesystem::resize_file(path, uint64_t(sideAt) + large);
    {
        // Opening with both in and out keeps the content, whereas out alone would empty the file.
        // The block ends before StreamOpen so that the writes are flushed.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(binAt);
        // Four bytes in the place of the stamp, then the asset's data, which is read from position
        // 4 of the entry and not of the archive.
        file.write("STMPhead", 8);
        file.seekp(sideAt);
        file.write("SIDE", 4);
    }

    orvtest::ManifestHandle stream(StreamOpen("s", path.c_str(), nullptr));
    ASSERT_TRUE(stream);
    Asset* asset = StreamFindAsset(stream.get(), 3, 1);
    ASSERT_TRUE(StreamLoad(asset));
    EXPECT_EQ(orvtest::LoadedBytes(asset), FromText("head"));
    // The second round shows that reading does not depend on where the first one left the file
    // position.
    for (int round = 0; round < 2; ++round) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data(StreamGetCdataWithSize(asset, stream.get(), &size));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(size, large);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), 4), "SIDE");
        // The last byte comes from the zero-filled part, so the whole entry was read and not just
        // its start.
        EXPECT_EQ(data[large - 1], 0);
    }
}

// The two records hold the ids 1 and 2 in opposite order. The pair 1, 1 is made of ids that both
// occur, but not together in one record, and 9 is merely a type hash, so neither may match.
TEST(OutputAssetExists, MatchesBothIdsAndIgnoresHashes)
{
    OutputAssetRecord first;
    first.typeId = 1;
    first.instanceId = 2;
    first.typeHash = 9;
    OutputAssetRecord second;
    second.typeId = 2;
    second.instanceId = 1;
    OutputManifest output;
    output.assets = {&first, &second};
    EXPECT_TRUE(OutputAssetExists(&output, 1, 2));
    EXPECT_TRUE(OutputAssetExists(&output, 2, 1));
    EXPECT_FALSE(OutputAssetExists(&output, 1, 1));
    EXPECT_FALSE(OutputAssetExists(&output, 9, 2));
}

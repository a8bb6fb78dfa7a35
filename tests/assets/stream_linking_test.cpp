// Relocation and linking: recorded beside the stored bytes, followed by StreamResolveWord.
#include "stream_fixture.h"

#include <gtest/gtest.h>

using orvtest::AssetSpec;
using orvtest::Bytes;
using orvtest::StreamBuilder;
using orvtest::Words;

namespace {

// Each test builds a small stream on disk, opens it, loads an asset and has its relocations or
// imports recorded, then asks StreamResolveWord where a word of the data points. A word is named
// by its byte offset, and the last argument is the number of bytes that must be available at the
// target. Loading comes first, since the recorded words live with the loaded buffer. The stored
// bytes are compared before and after in places, because linking records pointers beside them and
// does not write into them.
constexpr uint32_t Art = 0x2448AE30;

// Members are destroyed in reverse order, so the manifest closes its files before the folder that
// holds them goes away. Keep folder declared first.
struct OpenedStream {
    orvtest::TempFolder folder;
    orvtest::ManifestHandle manifest;

    // A failed open leaves manifest null. A constructor cannot use the ASSERT macros, so each test
    // checks manifest itself before it calls Find.
    explicit OpenedStream(const StreamBuilder& builder)
    {
        builder.Write(folder.path() / "s");
        manifest = orvtest::OpenStream(folder / "s");
    }

    Asset* Find(uint32_t type, uint32_t instance)
    {
        return StreamFindAsset(manifest.get(), type, instance);
    }
};

// An asset with one import slot per reference, at words 0, 1, 2...
AssetSpec Referring(uint32_t instance, std::vector<orvtest::Reference> refs)
{
    AssetSpec entry{.typeId = Art, .instanceId = instance};
    for (size_t i = 0; i < refs.size(); ++i)
        entry.imports.push_back(static_cast<uint32_t>(4 * i));
    // One word per slot plus a spare one: two references give 12 bytes with slots at 0 and 4. The
    // 0xAA filler would show a slot that had been overwritten. The size must be taken before refs
    // is moved from.
    entry.data.assign(4 * refs.size() + 4, 0xAA);
    entry.refs = std::move(refs);
    return entry;
}

}  // namespace

// Offset 0 holds 8, so it resolves to data + 8. Offset 12 holds 4, which leaves 16 - 4 = 12 bytes:
// a request for 12 fits exactly and one for 13 gives null.
TEST(StreamParseRelocations, RecordsWordsThatFitAndKeepsTheStoredBytes)
{
    StreamBuilder builder;
    // 16 bytes; offsets 0 and 12 hold offsets into the data, 14 leaves no room for a word.
    builder.Add({.typeId = Art,
                 .instanceId = 1,
                 .data = Words({8, 0x11, 0x22, 4}),
                 .relocations = orvtest::RelocationBlock({0, 12, 14})});
    // A block without its terminator stops at its size; the next asset's block is not read.
    builder.Add({.typeId = Art, .instanceId = 2, .data = Words({0, 4}), .relocations = {4}});
    builder.Add({.typeId = Art,
                 .instanceId = 3,
                 .data = Words({0}),
                 .relocations = orvtest::RelocationBlock({0})});
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* a = stream.Find(Art, 1);
    ASSERT_TRUE(StreamLoad(a));
    // Copied before parsing, so that the later comparisons can show a change made in the buffer.
    Bytes stored = orvtest::LoadedBytes(a);

    StreamParseRelocations(a);
    EXPECT_EQ(orvtest::LoadedBytes(a), stored);
    EXPECT_EQ(StreamResolveWord(a, 0, 4), a->data + 8);
    EXPECT_EQ(StreamResolveWord(a, 12, 12), a->data + 4);
    EXPECT_EQ(StreamResolveWord(a, 12, 13), nullptr);  // would leave the data
    EXPECT_EQ(StreamResolveWord(a, 4, 1), nullptr);    // not relocated
    EXPECT_EQ(StreamResolveWord(a, 14, 1), nullptr);
    EXPECT_EQ(a->loadedData->words.size(), 2u);
    // A second call must not append the same two words again.
    StreamParseRelocations(a);  // once per buffer
    EXPECT_EQ(a->loadedData->words.size(), 2u);
    EXPECT_EQ(orvtest::LoadedBytes(a), stored);

    Asset* b = stream.Find(Art, 2);
    ASSERT_TRUE(StreamLoad(b));
    StreamParseRelocations(b);
    EXPECT_EQ(StreamResolveWord(b, 4, 4), b->data + 4);
    // Reading on into the third asset's block would also pick up offset 0, and the count would be
    // 2.
    EXPECT_EQ(b->loadedData->words.size(), 1u);

    // Without a loaded buffer there is nowhere to record words, so even a request for zero bytes
    // gives null.
    Asset* unloaded = stream.Find(Art, 3);
    StreamParseRelocations(unloaded);
    EXPECT_EQ(StreamResolveWord(unloaded, 0, 0), nullptr);
}

TEST(StreamParseImports, LinksGraphsOfReferences)
{
    // A refers to B and C, both of which refer to D; D refers back to A.
    StreamBuilder builder;
    // A's slot at 0 stands for B and its slot at 4 for C, in the order of the references.
    builder.Add(Referring(1, {{Art, 2}, {Art, 3}}));
    builder.Add(Referring(2, {{Art, 4}}));
    builder.Add(Referring(3, {{Art, 4}}));
    builder.Add(Referring(4, {{Art, 1}}));
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* a = stream.Find(Art, 1);
    ASSERT_TRUE(StreamLoad(a));
    ASSERT_EQ(StreamParseImports(a, stream.manifest.get()), 1);

    Asset* b = stream.Find(Art, 2);
    Asset* c = stream.Find(Art, 3);
    Asset* d = stream.Find(Art, 4);
    // Only A was loaded by the test; linking loaded the other three while following the
    // references.
    ASSERT_TRUE(b->loaded && c->loaded && d->loaded);
    EXPECT_EQ(StreamResolveWord(a, 0, 1), b->data);
    EXPECT_EQ(StreamResolveWord(a, 4, 1), c->data);
    EXPECT_EQ(StreamResolveWord(b, 0, 1), d->data);
    EXPECT_EQ(StreamResolveWord(c, 0, 1), d->data);
    EXPECT_EQ(StreamResolveWord(d, 0, 1), a->data);  // the cycle back to A
    EXPECT_EQ(StreamResolveWord(a, 0, 9), nullptr);  // B holds 8 bytes
    EXPECT_EQ(orvtest::LoadedBytes(d), Bytes(8, 0xAA));
    // One buffer per asset: D was loaded once.
    EXPECT_EQ(stream.manifest->loadedData.size(), 4u);
}

// The three references use the slots at 0, 4 and 8. Skipping the first two still counts as
// success, and the third must keep its own slot instead of moving up to a free one.
TEST(StreamParseImports, SkipsUnlinkedArtAndAssetsWithoutData)
{
    StreamBuilder builder;
    builder.Add(Referring(1, {{UnlinkedArtAssetType, 5}, {Art, 6}, {Art, 7}}));
    builder.Add({.typeId = UnlinkedArtAssetType, .instanceId = 5, .data = Words({1})});
    builder.Add({.typeId = Art, .instanceId = 6});  // no data
    builder.Add({.typeId = Art, .instanceId = 7, .data = Words({2})});
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* a = stream.Find(Art, 1);
    ASSERT_TRUE(StreamLoad(a));
    EXPECT_EQ(StreamParseImports(a, stream.manifest.get()), 1);
    EXPECT_FALSE(stream.Find(UnlinkedArtAssetType, 5)->loaded);
    // Asking for zero bytes rules out a refusal because of size: null here means that the slot was
    // not linked.
    EXPECT_EQ(StreamResolveWord(a, 0, 0), nullptr);
    EXPECT_EQ(StreamResolveWord(a, 4, 0), nullptr);
    EXPECT_EQ(StreamResolveWord(a, 8, 4), stream.Find(Art, 7)->data);
}

// References are handled in order, and the first one that cannot be found ends the work with 0.
// Slot 0 was linked before that and stays usable; slot 8 comes after it, so asset 3 is not even
// loaded.
TEST(StreamParseImports, MissingReferenceFailsAndKeepsEarlierSlots)
{
    StreamBuilder builder;
    builder.Add(Referring(1, {{Art, 2}, {Art, 99}, {Art, 3}}));
    builder.Add({.typeId = Art, .instanceId = 2, .data = Words({1})});
    builder.Add({.typeId = Art, .instanceId = 3, .data = Words({1})});
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* a = stream.Find(Art, 1);
    ASSERT_TRUE(StreamLoad(a));
    EXPECT_EQ(StreamParseImports(a, stream.manifest.get()), 0);
    EXPECT_EQ(StreamResolveWord(a, 0, 4), stream.Find(Art, 2)->data);
    EXPECT_EQ(StreamResolveWord(a, 8, 4), nullptr);
    EXPECT_FALSE(stream.Find(Art, 3)->loaded);
}

// The data is 8 bytes, so a word at offset 6 would run to 10 and is skipped, and the third
// reference has no import word at all. Neither counts as a failure, and one link remains.
TEST(StreamParseImports, ImportWordsOutsideTheirBlockOrTheDataAreSkipped)
{
    StreamBuilder builder;
    // Three references but only two import words; the second names a word past the data.
    AssetSpec a{.typeId = Art,
                .instanceId = 1,
                .data = Words({0, 0}),
                .refs = {{Art, 2}, {Art, 2}, {Art, 2}},
                .imports = {0, 6}};
    builder.Add(a);
    builder.Add({.typeId = Art, .instanceId = 2, .data = Words({1})});
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* asset = stream.Find(Art, 1);
    ASSERT_TRUE(StreamLoad(asset));
    EXPECT_EQ(StreamParseImports(asset, stream.manifest.get()), 1);
    EXPECT_EQ(StreamResolveWord(asset, 0, 4), stream.Find(Art, 2)->data);
    EXPECT_EQ(asset->loadedData->words.size(), 1u);
    EXPECT_EQ(orvtest::LoadedBytes(asset), Words({0, 0}));
}

TEST(StreamParseImports, LongChainsDoNotExhaustTheStack)
{
    // Each asset refers to the next, so following references by recursion would nest 100000 calls
    // deep.
    const uint32_t count = 100000;
    StreamBuilder builder;
    for (uint32_t i = 0; i < count; ++i) {
        AssetSpec entry{.typeId = Art, .instanceId = i, .data = Words({0})};
        // The last asset refers to nothing, which ends the chain without a missing reference.
        if (i + 1 < count) {
            entry.refs = {{Art, i + 1}};
            entry.imports = {0};
        }
        builder.Add(std::move(entry));
    }
    OpenedStream stream(builder);
    ASSERT_TRUE(stream.manifest);
    Asset* first = stream.Find(Art, 0);
    ASSERT_TRUE(StreamLoad(first));
    EXPECT_EQ(StreamParseImports(first, stream.manifest.get()), 1);
    Asset* last = stream.Find(Art, count - 1);
    // The link between the last two assets shows that the walk reached the end of the chain.
    EXPECT_EQ(StreamResolveWord(stream.Find(Art, count - 2), 0, 4), last->data);
}

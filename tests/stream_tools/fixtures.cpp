/*
 * Builds the streams that the tests open and lays out the loose file that each asset should turn
 * into. ArtAssets is the one source for the art: ArtStream adds its specs to a builder in the
 * written order and ArtAsset returns one of them by name, so ExpectedLooseFile works from the same
 * values the stream was built from. Order matters in the audio stream, whose assets the tests
 * address by index. ReadText and FileNames read back what a save left on disk.
 */
#include "fixtures.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace orvtest {

namespace {

// Type ids also form the first part of a loose file's name: Texture with instance 0 is expected as
// 21e727da.0.asset.
constexpr uint32_t Object = 0x942FFF2D;
constexpr uint32_t Group = 0x86682E78;
constexpr uint32_t Subgroup = 0x28E7FD7F;
constexpr uint32_t Texture = 0x21E727DA;
constexpr uint32_t Container = 0xF0F08712;
constexpr uint32_t Composite = 0xC2B1A262;
constexpr uint32_t Leaf1 = 0x2448AE30;
constexpr uint32_t Leaf2 = 0x61D7EA40;
constexpr uint32_t Unlinked = 0xE3181C04;
constexpr uint32_t Audio = 0x166B084D;

Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    for (uint32_t word : words)
        AppendU32le(bytes, word);
    return bytes;
}

// Container data: two subobjects, "turret" on bone 3 and "hull" (its 7 name bytes end early at
// a zero) on bone -1. The table offset and both name offsets are relocated words.
Bytes TwoSubobjects()
{
    // The twelve words take 48 bytes. Word 2 is the count and word 3 the table offset, 16, where
    // two 16-byte entries of bone, name length, name offset and a zero begin. "turret" fills bytes
    // 48 to 53, so "hull" starts at 54; a change in length here must be carried into these
    // offsets.
    Bytes data = Words({0xAAAAAAAA, 0xBBBBBBBB, 2, 16, 3, 6, 48, 0, 0xFFFFFFFF, 7, 54, 0});
    for (char c : std::string("turret"))
        data.push_back(static_cast<uint8_t>(c));
    for (uint8_t c : {uint8_t{'h'}, uint8_t{'u'}, uint8_t{'l'}, uint8_t{'l'}, uint8_t{0},
                      uint8_t{'x'}, uint8_t{'x'}})
        data.push_back(c);
    return data;
}

// Each reference tests one rule of the walk from "Object:tank". Texture 0x99 has no asset. Group 2
// is nested in group 1 and subgroup 2 in subgroup 1, so t9 and l9, which hang on them, must stay
// out. Containers 1 and 2 refer to each other, which a walk must survive. Container 3 is reached
// only through the composite, so its texture t3 stays out too. Leaf l0 has no data: it is met but
// not saved.
std::vector<AssetSpec> ArtAssets()
{
    return {
        {.typeId = Object,
         .instanceId = 1,
         .name = "Object:tank",
         .source = "tank.xml",
         .data = Words({1}),
         .refs = {{Group, 1}, {Texture, 0}, {Texture, 0x99}}},
        {.typeId = Group,
         .instanceId = 1,
         .name = "ArtGroup:tank",
         .data = Words({2}),
         .refs = {{Subgroup, 1}, {Container, 1}, {Texture, 1}, {Group, 2}, {Leaf1, 0}}},
        {.typeId = Group,
         .instanceId = 2,
         .name = "ArtGroup:nested",
         .data = Words({3}),
         .refs = {{Texture, 9}}},
        {.typeId = Subgroup,
         .instanceId = 1,
         .name = "ArtSubgroup:s1",
         .data = Words({4}),
         .refs = {{Leaf1, 1}, {Subgroup, 2}}},
        {.typeId = Subgroup,
         .instanceId = 2,
         .name = "ArtSubgroup:s2",
         .data = Words({5}),
         .refs = {{Leaf1, 9}}},
        {.typeId = Texture,
         .instanceId = 0,
         .typeHash = 0x11,
         .instanceHash = 0x22,
         .name = "Texture:t0",
         .source = "t0.tga",
         .data = FromText("0123456789ABtex0")},
        {.typeId = Texture,
         .instanceId = 1,
         .name = "Texture:t1",
         .source = "t1.tga",
         .data = FromText("0123456789ABtex1")},
        {.typeId = Texture, .instanceId = 9, .name = "Texture:t9", .data = FromText("t9")},
        {.typeId = Container,
         .instanceId = 1,
         .typeHash = 7,
         .instanceHash = 8,
         .name = "Container:c1",
         .source = "c1.xml",
         .data = TwoSubobjects(),
         .refs = {{Container, 2}, {Composite, 1}, {Texture, 1}},
         .imports = {0, 4, 0},
         .relocations = RelocationBlock({12, 24, 40})},
        {.typeId = Container,
         .instanceId = 2,
         .name = "Container:c2",
         .data = Words({0, 0, 0, 16}),
         .refs = {{Container, 1}, {Leaf2, 2}},
         .relocations = RelocationBlock({12})},
        {.typeId = Container,
         .instanceId = 3,
         .name = "Container:c3",
         .data = Words({0, 0, 1, 0x1000}),
         .refs = {{Texture, 3}}},
        {.typeId = Leaf1, .instanceId = 0, .name = "Leaf:l0"},
        {.typeId = Leaf1, .instanceId = 1, .name = "Leaf:l1", .data = Words({0x4C31})},
        {.typeId = Leaf1, .instanceId = 9, .name = "Leaf:l9", .data = Words({0x4C39})},
        {.typeId = Leaf2, .instanceId = 2, .name = "Leaf2:l2", .data = Words({0x4C32})},
        {.typeId = Composite,
         .instanceId = 1,
         .name = "Composite:p1",
         .data = Words({0, 8}),
         .refs = {{Container, 3}, {Unlinked, 1}},
         .relocations = RelocationBlock({4})},
        {.typeId = Unlinked, .instanceId = 1, .name = "Unlinked:u1", .data = Words({0x5531})},
        {.typeId = Texture, .instanceId = 3, .name = "Texture:t3", .data = FromText("t3")},
        {.typeId = Object,
         .instanceId = 2,
         .name = "Object:jeep",
         .data = Words({6}),
         .refs = {{Texture, 1}, {Container, 1}}},
        {.typeId = Object, .instanceId = 3, .name = "Object:empty", .data = Words({7})},
        {.typeId = Object, .instanceId = 4, .name = "Object:ghost", .refs = {{Texture, 0}}},
    };
}

}  // namespace

// The texture takes index 0, so boom is 1, bang 2 and silent 3; the save tests pass these numbers
// directly.
StreamBuilder AudioStream()
{
    StreamBuilder stream;
    stream.Add(
        {.typeId = Texture, .instanceId = 5, .name = "Texture:rock", .data = FromText("rock")});
    stream.Add({.typeId = Audio,
                .instanceId = 1,
                .typeHash = 0xA372B6C3,
                .name = "Sound:boom",
                .data = FromText("boom-header"),
                .cdata = BoomSideFile});
    stream.Add({.typeId = Audio,
                .instanceId = 2,
                .typeHash = 0x99,
                .instanceHash = 0x10,
                .name = "Sound:bang",
                .source = "bang.wav",
                .data = FromText("bang")});
    stream.Add({.typeId = Audio, .instanceId = 3, .name = "Sound:silent"});
    return stream;
}

StreamBuilder ArtStream()
{
    StreamBuilder stream;
    // ArtAssets builds a new vector on each call, so moving its specs out leaves nothing behind
    // for later calls.
    for (AssetSpec& asset : ArtAssets())
        stream.Add(std::move(asset));
    return stream;
}

AssetSpec ArtAsset(const std::string& name)
{
    for (AssetSpec& asset : ArtAssets())
        if (asset.name == name)
            return asset;
    // A misspelt name stops the test here instead of comparing against an empty asset.
    throw std::invalid_argument("no fixture asset " + name);
}

Bytes ExpectedLooseFile(const AssetSpec& asset)
{
    Bytes bytes;
    // The 32-byte header counts references in entries but the other parts in bytes: container 1's
    // three import words give 12.
    for (uint32_t word :
         {asset.typeId, asset.instanceId, asset.typeHash, asset.instanceHash,
          static_cast<uint32_t>(asset.refs.size()), static_cast<uint32_t>(asset.data.size()),
          static_cast<uint32_t>(4 * asset.relocations.size()),
          static_cast<uint32_t>(4 * asset.imports.size())})
        AppendU32le(bytes, word);
    for (const Reference& reference : asset.refs) {
        AppendU32le(bytes, reference.typeId);
        AppendU32le(bytes, reference.instanceId);
    }
    // Each text has a length word and no terminator, so an empty source is just four zero bytes.
    for (const std::string* text : {&asset.name, &asset.source}) {
        AppendU32le(bytes, static_cast<uint32_t>(text->size()));
        bytes.insert(bytes.end(), text->begin(), text->end());
    }
    bytes.insert(bytes.end(), asset.data.begin(), asset.data.end());
    for (uint32_t word : asset.relocations)
        AppendU32le(bytes, word);
    for (uint32_t word : asset.imports)
        AppendU32le(bytes, word);
    return bytes;
}

std::string ReadText(const std::filesystem::path& path)
{
    const Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting is what lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvtest

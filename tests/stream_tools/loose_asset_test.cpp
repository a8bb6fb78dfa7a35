/*
 * Checks the loose asset encoder and decoder against one file laid out by hand. GoldenView
 * describes the same asset as the golden bytes, so encoding it must give those bytes and decoding
 * them must give its fields. The refusal test then damages copies of golden, by cutting, extending
 * or overwriting a size with SetWord, and expects no result from any of them.
 */
#include "formats/loose_asset/loose_asset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvkit::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An asset with two references, a name, an empty source name, 6 bytes of data, an 8-byte
// relocation block and an 8-byte import block, laid out by hand.
const Bytes golden = {
    0xDA, 0x27, 0xE7, 0x21, 0x12, 0x00, 0x00, 0x00,       // type id, instance id
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,       // type hash, instance hash
    0x02, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,       // refCount, instanceSize
    0x08, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,       // relocSize, importsSize
    0x12, 0x87, 0xF0, 0xF0, 0x05, 0x00, 0x00, 0x00,       // reference 1
    0x04, 0x1C, 0x18, 0xE3, 0x06, 0x00, 0x00, 0x00,       // reference 2
    0x05, 0x00, 0x00, 0x00, 'T',  'e',  'x',  ':',  'a',  // name
    0x00, 0x00, 0x00, 0x00,                               // empty source name
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5,                   // instance data
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,       // relocation block
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,       // import block
};

// These three repeat the tail of golden, from byte 61 on; change both together.
const Bytes data = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
const Bytes reloc = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
const Bytes imports = {0, 0, 0, 0, 2, 0, 0, 0};

LooseAssetView GoldenView()
{
    LooseAssetView view;
    view.typeId = 0x21E727DA;
    view.instanceId = 0x12;
    view.typeHash = 1;
    view.instanceHash = 2;
    view.references = {{0xF0F08712, 5}, {0xE3181C04, 6}};
    view.name = "Tex:a";
    view.sourceName = "";
    view.instanceData = data;
    view.relocationBlock = reloc;
    view.importBlock = imports;
    return view;
}

TEST(LooseAsset, EncodesFieldByField)
{
    EXPECT_EQ(EncodeLooseAsset(GoldenView()), golden);
}

TEST(LooseAsset, DecodesWhatItEncodes)
{
    const std::optional<LooseAssetView> view = DecodeLooseAsset(golden);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->typeId, 0x21E727DAu);
    EXPECT_EQ(view->instanceHash, 2u);
    EXPECT_EQ(view->references, GoldenView().references);
    EXPECT_EQ(view->name, "Tex:a");
    EXPECT_EQ(view->sourceName, "");
    // Building Bytes from each range compares length and content at once.
    EXPECT_EQ(Bytes(view->instanceData.begin(), view->instanceData.end()), data);
    EXPECT_EQ(Bytes(view->relocationBlock.begin(), view->relocationBlock.end()), reloc);
    EXPECT_EQ(Bytes(view->importBlock.begin(), view->importBlock.end()), imports);
}

TEST(LooseAsset, WithoutReferencesOrBlocksHoldsHeaderNamesAndData)
{
    LooseAssetView view;
    view.name = "Sound:boom";
    view.instanceData = data;
    // 32 + 4 + name length + 4 + instance size
    EXPECT_EQ(EncodeLooseAsset(view).size(), 32u + 4 + 10 + 4 + 6);
}

// Overwrites four bytes in little-endian order, so 0x20000000 is stored as 00 00 00 20. The
// checked at() throws if the offset doesn't fit.
void SetWord(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(LooseAsset, RefusesFilesWhoseSizesDoNotAddUp)
{
    std::vector<std::pair<const char*, Bytes>> cases;
    cases.push_back({"empty", {}});
    // The cuts fall at different places in the 83 bytes: after the first word, one byte short of
    // the header, right after it, inside the first reference, the name length, the source length
    // and the relocation block, and before the last byte.
    for (std::size_t cut : {std::size_t{4}, std::size_t{31}, std::size_t{32}, std::size_t{39},
                            std::size_t{50}, std::size_t{60}, std::size_t{70}, golden.size() - 1})
        cases.push_back({"truncated", Bytes(golden.begin(), golden.begin() + cut)});
    Bytes trailing = golden;
    trailing.push_back(0);
    cases.push_back({"trailing byte", trailing});
    Bytes hugeCount = golden;
    SetWord(hugeCount, 16, 0x20000000);  // 8 * refCount wraps in 32 bits
    cases.push_back({"reference count", hugeCount});
    Bytes hugeData = golden;
    // Near the 32-bit limit, adding 16 or more to this size would wrap to a small total.
    SetWord(hugeData, 20, 0xFFFFFFF0);
    cases.push_back({"instance size", hugeData});
    Bytes hugeName = golden;
    // The name length sits at 48, after the 32-byte header and two 8-byte references. In 32 bits,
    // 52 plus 0xFFFFFFFF would wrap to 51.
    SetWord(hugeName, 48, 0xFFFFFFFF);
    cases.push_back({"name length", hugeName});
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(DecodeLooseAsset(bytes)) << what << " (" << bytes.size() << " bytes)";
}

}  // namespace
}  // namespace orvkit::formats

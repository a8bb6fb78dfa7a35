// Code written against the library's declarations as they are documented compiles and links: the
// exported stream, archive and folder functions have exactly those parameter lists (a default
// argument or a wider parameter type would give the same calls another symbol).
#include <orvkit/orvkit.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

template <typename Function, typename Expected>
constexpr bool Is = std::is_same_v<Function, Expected>;

static_assert(Is<decltype(&StreamOpen), Manifest* (*)(const char*, const char*, Manifest*)>);
static_assert(Is<decltype(&StreamLoad), bool (*)(Asset*)>);
static_assert(Is<decltype(&StreamParseRelocations), void (*)(Asset*)>);
static_assert(Is<decltype(&StreamParseImports), int (*)(Asset*, Manifest*)>);
static_assert(Is<decltype(&StreamFindAsset), Asset* (*)(Manifest*, unsigned, unsigned)>);
static_assert(Is<decltype(&StreamGetCdata), uint8_t* (*)(Asset*, Manifest*)>);
static_assert(Is<decltype(&StreamGetCdataSize), unsigned (*)(Asset*, Manifest*)>);
static_assert(Is<decltype(&StreamClose), void (*)(Manifest*)>);
static_assert(Is<decltype(&OutputAssetExists), bool (*)(OutputManifest*, unsigned, unsigned)>);
static_assert(Is<decltype(&MubOpen), MubFile* (*)(const char*)>);
static_assert(Is<decltype(&MubGetNumElements), unsigned (*)(MubFile*)>);
static_assert(Is<decltype(&MubGetFilename), const char* (*)(MubFile*, int)>);
static_assert(Is<decltype(&MubLoadEntry), MubFileEntry* (*)(MubFile*, int)>);
static_assert(Is<decltype(&MubLoadEntryByName), MubFileEntry* (*)(MubFile*, const char*)>);
static_assert(Is<decltype(&MubClose), void (*)(MubFile*)>);
static_assert(Is<decltype(&XBrowseForFolder), int (*)(HWND, const char*, char*, unsigned long)>);
static_assert(Is<decltype(&ComputeOrvHash), unsigned long (*)(const char*, int)>);

TEST(Signatures, TheSideFileAndItsLengthComeFromTheirOwnFunctions)
{
    // Both answer nothing for no asset, and the length then reads 0.
    uint32_t size = 7;
    EXPECT_EQ(StreamGetCdata(nullptr, nullptr), nullptr);
    EXPECT_EQ(StreamGetCdataWithSize(nullptr, nullptr, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace

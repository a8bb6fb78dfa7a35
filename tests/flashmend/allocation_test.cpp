// A file that announces a huge movie is refused before anything of that size is allocated.
// This program replaces the global allocator to record the largest request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "movie_container.h"
#include "swf_builder.h"

namespace {
size_t largestRequest = 0;
}

void* operator new(size_t size)
{
    if (size > largestRequest)
        largestRequest = size;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

namespace orvkit::tools {
namespace {

TEST(AllocationTest, TinyFileAnnouncingAHugeLengthIsRefusedWithoutAHugeAllocation)
{
    for (uint32_t announced : {0xFFFFFFFFu, 0x40000000u, 0x00100000u}) {
        Bytes file = Cat({Hex("43 57 53 06"), U32(announced), Hex("78 9C 03 00 00 00 00 01"),
                          Repeat(Hex("00"), 12)});
        largestRequest = 0;
        EXPECT_THROW(orvkit::tools::ConvertMovie(file), MalformedMovie);
        EXPECT_LT(largestRequest, size_t{1} << 16) << announced;
    }
}

// The same when the announced length is one that the body's size allows: the memory follows
// what the body yields, and a body of junk yields nothing.
TEST(AllocationTest, JunkBodyAnnouncingWhatItsSizeAllowsIsRefusedWithoutThatAllocation)
{
    constexpr uint32_t kAnnounced = 1u << 30;
    Bytes file = Cat({Hex("43 57 53 06"), U32(kAnnounced), Hex("78 9C"), Bytes(1u << 20, 0)});
    largestRequest = 0;
    EXPECT_THROW(orvkit::tools::ConvertMovie(file), MalformedMovie);
    EXPECT_LT(largestRequest, kAnnounced / 16);
}

}  // namespace
}  // namespace orvkit::tools

#include "large_buffer.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvkit::tools {

std::unique_ptr<std::uint8_t[]> NewLargeBuffer(std::size_t size)
{
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
#if defined(__linux__)
    // Memory touched for the first time costs a fault a page: huge pages over the buffer's
    // aligned interior make filling a stream's data several times faster. Only advice: the
    // buffer is the same without it.
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (buffer && size >= 2 * HugePage) {
        const auto start = reinterpret_cast<std::uintptr_t>(buffer.get());
        const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
        const std::uintptr_t end = (start + size) & ~(HugePage - 1);
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    return buffer;
}

}  // namespace orvkit::tools

/*
 * Checks bounds, charges the read limit and only then returns a float or a text, throwing on
 * either failure.
 */
#include "formats/qel/qel_view.h"

#include <cstring>

namespace orvkit::formats {

float QelView::f32(uint64_t offset) const
{
    need(offset, 1, 4);
    Charge(4);
    return base::LoadF32le(data_ + offset);
}

std::string_view QelView::cstring(uint64_t offset) const
{
    // Puts offset below size_, so that size_ - offset cannot wrap around.
    need(offset, 1, 1);
    const void* end = std::memchr(data_ + offset, 0, size_ - offset);
    if (end == nullptr)
        Fail(offset);
    // The zero byte counts: "abc" charges 4 and returns 3 characters, viewed in place.
    Charge(static_cast<const uint8_t*>(end) - (data_ + offset) + 1);
    return std::string_view(reinterpret_cast<const char*>(data_ + offset),
                            static_cast<const uint8_t*>(end) - (data_ + offset));
}

void QelView::Fail(uint64_t offset) const
{
    throw QelFormatError(name_ + ": data at offset " + std::to_string(offset) +
                         " lies outside the file");
}

void QelView::FailLimit() const
{
    throw ReadLimitReached(name_ + ": more than " + std::to_string(readLimit_) + " bytes read");
}

}  // namespace orvkit::formats

/*
 * Formats an image map one complete line per call, so the order of the lines is the caller's.
 */
#include "formats/image_map/image_map_writer.h"

#include "base/number_format.h"

namespace orvkit::formats {

namespace {

// A negative number is passed on as its unsigned value: -1 becomes 4294967295, which
// ReadImageMap's wrap modulo 2^32 would turn back into -1.
std::string Number(std::int32_t value)
{
    return base::Dec(static_cast<std::uint32_t>(value));
}

}  // namespace

void WriteImageMapComment(base::TextOut& out, std::string_view text)
{
    out << ";" << text << "\n";
}

void WriteImageLink(base::TextOut& out, std::int32_t image, std::int32_t texture)
{
    out << Number(image) << "->" << Number(texture) << "\n";
}

void WriteImageRect(base::TextOut& out, std::int32_t image, const std::array<std::int32_t, 4>& rect)
{
    out << Number(image) << "=" << Number(rect[0]) << " " << Number(rect[1]) << " "
        << Number(rect[2]) << " " << Number(rect[3]) << "\n";
}

}  // namespace orvkit::formats

#include "output_name.h"

#include <string_view>

namespace orvkit::tools {
namespace {

// Names reach the file system through the suite's name rule, which reads '\' as a separator on
// every platform; on Windows a drive's colon ends a folder part too.
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/\\";
#endif

}  // namespace

std::optional<std::string> OutputName(const std::string& input)
{
    if (input.size() < 3)
        return std::nullopt;
    std::string name = input;
    for (size_t i = name.size() - 3; i < name.size(); ++i) {
        if (kSeparators.find(name[i]) != std::string_view::npos)
            return std::nullopt;
    }
    name.replace(name.size() - 3, 3, "swf");
    return name;
}

}  // namespace orvkit::tools

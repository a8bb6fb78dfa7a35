// flashmend's converter: a whole movie file, compressed or not, to a standard movie.
#include "movie_container.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        orvkit::tools::ConvertMovie({data, size});
    } catch (const std::exception&) {
        // A refused movie is an answer too; only a crash or a sanitizer report is a finding.
    }
    return 0;
}

// qelprint: prints a Qel movie (.const, .dat, .qel) as indented text on standard output.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "base/console_main.h"
#include "base/text_out.h"
#include "formats/image_map/image_map.h"
#include "formats/qel/const_table.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "dump_census.h"
#include "movie_dump.h"

namespace orvkit::tools {
namespace {

using base::Failure;

int Print(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelprint <movie path without extension>");
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the dump's line ends are written as they stand
#endif
    const std::string& base = arguments[0];
    const std::string constName = base + ".const", datName = base + ".dat", qelName = base + ".qel";

    const std::vector<std::uint8_t> constFile = base::ReadInputFile(constName);
    const std::vector<std::uint8_t> datFile = base::ReadInputFile(datName);
    const formats::ImageMap images =
        formats::ReadImageMap({reinterpret_cast<const char*>(datFile.data()), datFile.size()});
    const std::vector<std::uint8_t> qelFile = base::ReadInputFile(qelName);

    const formats::QelView constView(constFile.data(), constFile.size(), constName);
    const formats::QelView qelView(qelFile.data(), qelFile.size(), qelName);
    base::TextOut out(stdout, "standard output");
    try {
        const formats::QelConstData constants = formats::LoadConstTable(constView);
        const DumpInput input{qelView, constView, constants, images, base};
        // A movie that would print itself without end is refused before a line is printed. A
        // damaged one is printed up to its fault, which the census has counted up to.
        try {
            DumpCensus(input, formats::kOutputPerInputByte *
                                  (constFile.size() + datFile.size() + qelFile.size()))
                .Run(constants.movieOffset);
        } catch (const formats::QelFormatError&) {
        }
        MovieDump dump(input, out);
        formats::WalkMovie(qelView, constants.movieOffset, dump);
    } catch (const std::exception&) {
        // The lines printed so far stay.
        out.Flush();
        throw;
    }
    out.Flush();
    return 0;
}

}  // namespace
}  // namespace orvkit::tools

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelprint", argc, argv, orvkit::tools::Print);
}

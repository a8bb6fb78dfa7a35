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

namespace {

using orvkit::base::Failure;

int Print(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelprint <movie path without extension>");
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the dump's line ends are written as they stand
#endif
    const std::string& base = arguments[0];
    const std::string constName = base + ".const", datName = base + ".dat", qelName = base + ".qel";

    const std::vector<std::uint8_t> constFile = orvkit::base::ReadInputFile(constName);
    const std::vector<std::uint8_t> datFile = orvkit::base::ReadInputFile(datName);
    const orvkit::formats::ImageMap images = orvkit::formats::ReadImageMap(
        {reinterpret_cast<const char*>(datFile.data()), datFile.size()});
    const std::vector<std::uint8_t> qelFile = orvkit::base::ReadInputFile(qelName);

    const orvkit::formats::QelView constView(constFile.data(), constFile.size(), constName);
    const orvkit::formats::QelView qelView(qelFile.data(), qelFile.size(), qelName);
    orvkit::base::TextOut out(stdout, "standard output");
    try {
        const orvkit::formats::QelConstData constants = orvkit::formats::LoadConstTable(constView);
        const qelprint::DumpInput input{qelView, constView, constants, images, base};
        // A movie that would print itself without end is refused before a line is printed. A
        // damaged one is printed up to its fault, which the census has counted up to.
        try {
            qelprint::DumpCensus(input, orvkit::formats::kOutputPerInputByte *
                                            (constFile.size() + datFile.size() + qelFile.size()))
                .Run(constants.movieOffset);
        } catch (const orvkit::formats::QelFormatError&) {
        }
        qelprint::MovieDump dump(input, out);
        orvkit::formats::WalkMovie(qelView, constants.movieOffset, dump);
    } catch (const std::exception&) {
        // The lines printed so far stay.
        out.Flush();
        throw;
    }
    out.Flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelprint", argc, argv, Print);
}

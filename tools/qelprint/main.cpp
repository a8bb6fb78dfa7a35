// qelprint: prints a Qel movie (.const, .dat, .qel) as indented text on standard output.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "formats/qel/const_table.h"
#include "formats/image_map/image_map.h"
#include "movie_dump.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "formats/qel/text_out.h"
#include "formats/qel/whole_file.h"

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "qelprint: %s\n", why.c_str());
    return 1;
}

std::string_view Text(const orvkit::formats::WholeFile& file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Fail("usage: qelprint <movie path without extension>");
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the dump's line ends are written as they stand
#endif
    const std::string base = argv[1];
    const std::string constName = base + ".const", datName = base + ".dat", qelName = base + ".qel";

    const std::optional<orvkit::formats::WholeFile> constFile =
        orvkit::formats::LoadWholeFile(constName, false);
    if (!constFile)
        return Fail(constName + ": cannot be opened");
    const std::optional<orvkit::formats::WholeFile> datFile =
        orvkit::formats::LoadWholeFile(datName, true);
    if (!datFile)
        return Fail(datName + ": cannot be opened");
    const orvkit::formats::ImageMap images = orvkit::formats::ReadImageMap(Text(*datFile));
    const std::optional<orvkit::formats::WholeFile> qelFile =
        orvkit::formats::LoadWholeFile(qelName, false);
    if (!qelFile)
        return Fail(qelName + ": cannot be opened");

    const orvkit::formats::QelView constView(constFile->data(), constFile->size(), constName);
    const orvkit::formats::QelView qelView(qelFile->data(), qelFile->size(), qelName);
    orvkit::formats::TextOut out(stdout);
    try {
        const orvkit::formats::QelConstData constants = orvkit::formats::LoadConstTable(constView);
        const qelprint::DumpInput input{qelView, constView, constants, images, base};
        qelprint::MovieDump dump(input, out);
        orvkit::formats::WalkMovie(qelView, constants.movieOffset, dump);
    } catch (const std::exception& error) {
        // The lines printed so far stay.
        out.Flush();
        return Fail(error.what());
    }
    if (!out.Flush())
        return Fail("standard output cannot be written");
    return 0;
}

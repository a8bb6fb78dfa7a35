// qelprint: prints a Qel movie (.const, .dat, .qel) as indented text on standard output.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "const_table.h"
#include "image_map.h"
#include "movie_dump.h"
#include "movie_walk.h"
#include "qel_view.h"
#include "text_out.h"
#include "whole_file.h"

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "qelprint: %s\n", why.c_str());
    return 1;
}

std::string_view Text(const qelreader::WholeFile& file)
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

    const std::optional<qelreader::WholeFile> constFile =
        qelreader::LoadWholeFile(constName, false);
    if (!constFile)
        return Fail(constName + ": cannot be opened");
    const std::optional<qelreader::WholeFile> datFile = qelreader::LoadWholeFile(datName, true);
    if (!datFile)
        return Fail(datName + ": cannot be opened");
    const qelprint::ImageMap images = qelprint::ReadImageMap(Text(*datFile));
    const std::optional<qelreader::WholeFile> qelFile = qelreader::LoadWholeFile(qelName, false);
    if (!qelFile)
        return Fail(qelName + ": cannot be opened");

    const qelreader::QelView constView(constFile->data(), constFile->size(), constName);
    const qelreader::QelView qelView(qelFile->data(), qelFile->size(), qelName);
    qelreader::TextOut out(stdout);
    try {
        const qelreader::QelConstData constants = qelreader::LoadConstTable(constView);
        const qelprint::DumpInput input{qelView, constView, constants, images, base};
        qelprint::MovieDump dump(input, out);
        qelreader::WalkMovie(qelView, constants.movieOffset, dump);
    } catch (const std::exception& error) {
        // The lines printed so far stay.
        out.Flush();
        return Fail(error.what());
    }
    if (!out.Flush())
        return Fail("standard output cannot be written");
    return 0;
}

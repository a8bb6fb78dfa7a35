// qelbuild: compiles an XML movie description (.xml) into a Qel movie (.qel).
#include <orvkit/orvkit.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "attribute_readers.h"
#include "movie_xml.h"
#include "formats/qel/replace_file.h"
#include "formats/qel/whole_file.h"

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "qelbuild: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Fail("usage: qelbuild <movie path without extension>");
    const std::string base = argv[1];
    const std::string xmlName = base + ".xml", qelName = base + ".qel";

    std::unique_ptr<Movie> movie;
    try {
        movie = qelbuild::LoadMovieXml(xmlName);
    } catch (const qelbuild::DescriptionError& error) {
        return Fail(error.what());
    }

    // The writer reports nothing: it writes a file of its own name, which this program then moves
    // over the movie. No such file means the movie could not be written, and the old one stays.
    const std::string written = orvkit::formats::TemporaryNameFor(qelName);
    std::error_code error;
    std::filesystem::remove(orvkit::formats::FileSystemPath(written), error);
    if (error)
        return Fail(written + ": cannot be replaced");
    GenerateQelQelFile(movie.get(), orvkit::formats::FileSystemName(written).c_str());
    if (!std::filesystem::is_regular_file(orvkit::formats::FileSystemPath(written), error)) {
        return Fail(qelName + ": cannot be written");
    }
    if (!orvkit::formats::ReplaceFile(written, qelName))
        return Fail(qelName + ": cannot be written");
    return 0;
}

// qelbuild: compiles an XML movie description (.xml) into a Qel movie (.qel).
#include <orvkit/orvkit.h>

#include <string>
#include <vector>

#include "base/console_main.h"
#include "base/file_replace.h"
#include "movie_xml.h"

namespace orvkit::tools {
namespace {

using base::Failure;

int Build(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelbuild <movie path without extension>");
    const std::string& base = arguments[0];
    const std::string xmlName = base + ".xml", qelName = base + ".qel";

    const std::unique_ptr<Movie> movie = LoadMovieXml(xmlName);

    // The writer reports nothing: it writes the movie at a staged name, which the commit then
    // moves over the movie. No staged file means the movie could not be written, and the old one
    // stays.
    base::ReplacingFileSet files;
    const std::string staged = files.Stage(qelName);
    GenerateQelQelFile(movie.get(), staged.c_str());
    if (!files.Commit())
        throw Failure(qelName + ": cannot be written");
    return 0;
}

}  // namespace
}  // namespace orvkit::tools

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelbuild", argc, argv, orvkit::tools::Build);
}

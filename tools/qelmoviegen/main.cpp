// qelmoviegen: writes the sample movie, for the demo and the benchmarks: base.qel, base.const,
// base.dat and the geometry file of its one shape.
//
//   qelmoviegen <base> [actions]   about that many actions (default 300)
#include "base/console_main.h"
#include "base/file_replace.h"
#include "base/native_path.h"
#include "sample_movie.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using orvkit::base::Failure;

int Generate(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelmoviegen <base> [actions]");
    const std::string& base = arguments[0];
    const unsigned long actions =
        arguments.size() > 1 ? std::strtoul(arguments[1].c_str(), nullptr, 10) : 300;
    const std::unique_ptr<Movie> movie = orvkit::tools::SampleMovie(std::uint32_t(actions));
    if (!orvkit::tools::WriteMovie(*movie, base, "; Created by qelmoviegen\r\n5->1\r\n"))
        throw Failure(base + ".qel: cannot be written");

    const std::string geometry = base + "_geometry";
    std::error_code error;
    std::filesystem::create_directories(orvkit::base::NativePath(geometry), error);
    if (!orvkit::base::ReplaceFileContents(
            orvkit::base::JoinPath(geometry, "1.ru"),
            "c\r\ns tc:255:255:255:255:5:1:0:0:1:0:1\r\nt 0:768:0:0:1024:0\r\nt "
            "1024:0:1024:768:0:768\r\n"))
        throw Failure(geometry + ": cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelmoviegen", argc, argv, Generate);
}

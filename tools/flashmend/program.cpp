#include "program.h"

#include <new>
#include <stdexcept>

#include "base/console_main.h"
#include "base/file_replace.h"
#include "base/whole_file.h"
#include "movie_container.h"
#include "output_name.h"

namespace orvkit::tools {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& reason)
{
    throw base::Failure(file + ": " + reason);
}

void Convert(const std::string& input)
{
    std::optional<Bytes> file = base::ReadWholeFile(input);
    if (!file)
        Fail(input, "cannot be read");
    std::optional<std::string> output = OutputName(input);
    if (!output)
        Fail(input, "no output name can be made from it");

    Bytes movie;
    try {
        movie = ConvertMovie(*file);
    } catch (const MalformedMovie& refusal) {
        Fail(input, refusal.what());
    }
    file.reset();
    if (!base::ReplaceFileContents(*output, movie))
        Fail(*output, "cannot be written");
}

}  // namespace

int RunFlashmend(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw base::Failure("no movie named");
    try {
        Convert(arguments[0]);
    } catch (const std::bad_alloc&) {
        Fail(arguments[0], "not enough memory to convert it");
    } catch (const std::length_error&) {
        // A buffer larger than the build can address at all, as a 32-bit build meets with a
        // movie that announces gigabytes.
        Fail(arguments[0], "not enough memory to convert it");
    }
    return 0;
}

}  // namespace orvkit::tools

#include "program.h"

#include <new>
#include <stdexcept>

#include "movie_container.h"
#include "movie_file.h"

namespace flashmend {

namespace {

int Run(const std::vector<std::string>& arguments, std::ostream& errors)
{
    if (arguments.empty()) {
        errors << "flashmend: no movie named\n";
        return 1;
    }
    const std::string& input = arguments[0];
    auto fail = [&](const std::string& file, const std::string& reason) {
        errors << "flashmend: " << file << ": " << reason << "\n";
        return 1;
    };

    std::optional<Bytes> file = ReadWholeFile(input);
    if (!file)
        return fail(input, "cannot be read");
    std::optional<std::string> output = OutputName(input);
    if (!output)
        return fail(input, "no output name can be made from it");

    Bytes movie;
    try {
        movie = ConvertMovie(*file);
    } catch (const MalformedMovie& refusal) {
        return fail(input, refusal.what());
    }
    file.reset();
    if (!WriteFileReplacing(*output, movie))
        return fail(*output, "cannot be written");
    return 0;
}

int NotEnoughMemory(const std::vector<std::string>& arguments, std::ostream& errors)
{
    errors << "flashmend: not enough memory to convert " << (arguments.empty() ? "" : arguments[0])
           << "\n";
    return 1;
}

}  // namespace

int RunFlashmend(const std::vector<std::string>& arguments, std::ostream& errors)
{
    try {
        return Run(arguments, errors);
    } catch (const std::bad_alloc&) {
        return NotEnoughMemory(arguments, errors);
    } catch (const std::length_error&) {
        // A buffer larger than the build can address at all, as a 32-bit build meets with a
        // movie that announces gigabytes.
        return NotEnoughMemory(arguments, errors);
    }
}

}  // namespace flashmend

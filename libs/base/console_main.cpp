/*
 * Turns whatever escapes a program's body into one line on standard error and exit code 1; an
 * unreadable input file takes the same path by throwing Failure.
 */
#include "base/console_main.h"

#include "base/whole_file.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

namespace orvkit::base {

namespace {

int Report(std::string_view program, const char* why)
{
    // The precision bounds the print, since a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), why);
    return 1;
}

}  // namespace

std::vector<std::uint8_t> ReadInputFile(const std::string& path)
{
    std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path);
    if (!file)
        throw Failure(path + ": cannot be opened");
    return std::move(*file);
}

int RunConsoleMain(std::string_view program, int argc, char** argv,
                   const std::function<int(const std::vector<std::string>&)>& body)
{
    try {
        // Built inside the try so that running out of memory here is reported too; argc 0 gives an
        // empty list, argc 3 two arguments.
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return body(arguments);
    } catch (const std::bad_alloc&) {
        return Report(program, "out of memory");
    } catch (const std::length_error&) {
        // Caught before its base std::exception, whose handler would print what() instead.
        return Report(program, "out of memory");
    } catch (const std::exception& error) {
        return Report(program, error.what());
    } catch (...) {
        return Report(program, "failed");
    }
}

}  // namespace orvkit::base

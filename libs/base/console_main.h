// The one way a console program of the suite ends: its body's exit code, or exit 1 with one line
// "<program>: <why>" on standard error for any failure, whatever was thrown.
#ifndef ORVKIT_BASE_CONSOLE_MAIN_H
#define ORVKIT_BASE_CONSOLE_MAIN_H

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::base {

// A failure the program reports in its own words.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of an input file of the program; throws Failure "<path>: cannot be opened" when it
// cannot be read whole.
std::vector<std::uint8_t> ReadInputFile(const std::string& path);

// Runs body with the arguments after the program name.
int RunConsoleMain(std::string_view program, int argc, char** argv,
                   const std::function<int(const std::vector<std::string>&)>& body);

}  // namespace orvkit::base

#endif

#pragma once
// The command line of flashmend, apart from the process entry so that tests can run it.

#include <ostream>
#include <string>
#include <vector>

namespace flashmend {

// Converts the movie named by the first argument and writes it beside it as an uncompressed
// movie. Returns the exit code: 0 when written, 1 on any failure, with one line on `errors`.
int RunFlashmend(const std::vector<std::string>& arguments, std::ostream& errors);

}  // namespace flashmend

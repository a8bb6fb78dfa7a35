#pragma once
// The command line of flashmend, apart from the process entry so that tests can run it.

#include <string>
#include <vector>

namespace orvkit::tools {

// Converts the movie named by the first argument and writes it beside it as an uncompressed
// movie. Returns 0 once written; throws base::Failure, naming the file and the reason, for
// anything that keeps it from being written.
int RunFlashmend(const std::vector<std::string>& arguments);

}  // namespace orvkit::tools

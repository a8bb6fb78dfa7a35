#pragma once
// Whole movies with their conversions worked out by hand, shared by the movie tests and the
// program that hands the conversions to the independent SWF parser.

#include <string>
#include <vector>

#include "swf_builder.h"

namespace orvkit::tools {

struct MovieCase {
    std::string name;
    Bytes input;
    Bytes output;
};
const std::vector<MovieCase>& MovieCases();

// A movie of version 6 with every kind of rebuilt tag, a sprite among them; uncompressed.
Bytes EveryRebuiltTagMovie();

}  // namespace orvkit::tools

// Checks of written declarations by tools outside the suite: xmllint for well-formedness and
// Python's XML parser for what the attributes read back as.
#ifndef IMAGEDECLARE_TEST_DECLARATION_CHECKS_H
#define IMAGEDECLARE_TEST_DECLARATION_CHECKS_H

#include <filesystem>
#include <string>
#include <string_view>

namespace orvkit::formats {

// Whether xmllint and /usr/bin/python3 can be run here (not from the Windows build under Wine).
bool CheckersAvailable();

bool WellFormed(const std::filesystem::path& declaration);

// Python's reading of one declaration: root and entry tags, id and File.
struct ReadBack {
    std::string rootTag;
    std::string entryTag;
    std::string id;
    std::string file;
};
ReadBack ReadDeclaration(const std::filesystem::path& declaration);

// The file's bytes; "<none>" when it cannot be read.
std::string Contents(const std::filesystem::path& path);

}  // namespace orvkit::formats

#endif

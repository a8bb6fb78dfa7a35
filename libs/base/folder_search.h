// Finding the files of one folder by their extension, as the Windows file search matches a
// "*.ext" pattern, with the same answer on every platform.
#ifndef ORVKIT_BASE_FOLDER_SEARCH_H
#define ORVKIT_BASE_FOLDER_SEARCH_H

#include <string>
#include <string_view>
#include <vector>

namespace orvkit::base {

struct FoundFile {
    // The file name for the narrow file functions (see native_path.h).
    std::string name;
    // The same name as UTF-8. On POSIX these are the name's bytes as they stand, on Windows the
    // wide name converted; either may hold sequences that are no valid UTF-8 (bytes of another
    // encoding, a lone surrogate), which is for the caller to judge.
    std::string utf8;
    // False on Windows when the name holds characters that the narrow functions' code page cannot
    // spell, so that `name` does not lead back to the file.
    bool hasNarrowName = true;
};

// The regular files directly inside folder (a narrow name) that the pattern "*." + extension
// matches on Windows: letters compared without regard to case, and for an extension of three
// characters also every name whose last extension is longer and begins with them, since its short
// 8.3 name ends in those three ("x.tgax" is found as "X~1.TGA"). Folders and other non-regular
// entries are left out, links are followed. The order is fixed whatever the file system's:
// by name with ASCII letters folded to upper case, then by bytes. A folder that cannot be read
// gives nothing.
std::vector<FoundFile> FindFilesWithExtension(std::string_view folder, std::string_view extension);

// Whether a name is matched that way; for tests and for names that come from elsewhere.
bool MatchesExtension(std::string_view name, std::string_view extension);

}  // namespace orvkit::base

#endif

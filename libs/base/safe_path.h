// Names read from a file that stand for a path below a folder (an archive entry with its
// folders), made into parts that never leave that folder.
#ifndef ORVKIT_BASE_SAFE_PATH_H
#define ORVKIT_BASE_SAFE_PATH_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::base {

// The folder parts and the file name of a relative path, in order; '\' and '/' both separate.
// Refused (nullopt): an empty name, an absolute or UNC name, a drive prefix ("C:x" too), an empty
// part (a doubled or a trailing separator), a part of only dots and blanks ("..", ". .", which
// Windows reads as the folder itself or its parent), and a part that names a device on Windows
// (CON, NUL, COM1.txt and the like, on every platform so that an archive unpacks alike
// everywhere). In each part, characters that a Windows file name cannot hold become '_'. Ordinary
// names come back unchanged.
std::optional<std::vector<std::string>> SafePathParts(std::string_view name);

// Whether a file name opens a device on Windows in whatever folder it is created, with any
// extension and trailing blanks: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-9 and LPT1-9, also
// with the superscript digits 1, 2 and 3 that Windows takes for device digits (in the Western
// code page and in UTF-8). Letter case is ignored.
bool IsDeviceName(std::string_view name);

// Whether a character cannot stand in a Windows file name: the control characters and
// < > : " / \ | ? *.
bool IsForbiddenInFileName(char c);

}  // namespace orvkit::base

#endif

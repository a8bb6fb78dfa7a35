// The user's folders and the few user-interface calls of the library: a message box and the
// folder browser. On Windows the shell; elsewhere standard output and standard input.
#ifndef ORVKIT_PLATFORM_SHELL_H
#define ORVKIT_PLATFORM_SHELL_H

#include <string>

namespace orvkit::os {

enum class SpecialFolder { ApplicationData, Documents };

// The folder, without creating it; false when there is none.
bool GetSpecialFolder(SpecialFolder which, std::string& path);

// Joins a folder and a name as the shell does; false when the result would be no usable path.
bool CombinePath(const std::string& folder, const std::string& name, std::string& joined);

// A question with an OK button and no owner.
void ShowQuestion(const char* text, const char* caption);

// The current directory, or "" when it does not fit maxLength bytes.
std::string CurrentDirectory(size_t maxLength);

// At most maxLength bytes of text, never cutting a multi-byte character.
std::string CutWithoutSplitting(const std::string& text, size_t maxLength);

// Asks for a file-system folder, starting at start; false when cancelled.
bool BrowseForFolder(void* owner, const std::string& start, std::string& chosen);

}  // namespace orvkit::os

#endif

// The .mub file association, written anew at every start so that opening a .mub file from the
// desktop starts this program with the archive's path. On Windows: keys below the user's classes
// key. Elsewhere: a shared-mime-info package for *.mub and a desktop entry, below the user's data
// folder.
#ifndef ORVKIT_TOOLS_FILE_ASSOCIATION_H
#define ORVKIT_TOOLS_FILE_ASSOCIATION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::tools {

struct AssociationKey {
    std::string key;                   // below the classes key
    std::optional<std::string> value;  // the default value, REG_SZ; none: the key is only made
};

// The six keys, in the order they are written, for the program at programPath.
std::vector<AssociationKey> MubAssociationKeys(const std::string& programPath);

// The classes key that the association is written below.
class ClassesKey {
public:
    virtual ~ClassesKey() = default;
    // Creates or opens a key below it; false when that fails.
    virtual bool Create(const std::string& key) = 0;
    // Sets the default value of the key just created.
    virtual void SetDefault(const char* text, uint32_t byteCount) = 0;
    virtual void Close() = 0;
};

// Writes every key of the table; a key that cannot be made gets no value and the next one is
// tried. Values are stored with their length in bytes, without the terminating zero.
void WriteAssociation(ClassesKey& classes, const std::string& programPath);

#if !defined(_WIN32)
// The Exec line's program part of a desktop entry: the path quoted and escaped as desktop entries
// need it, so that no character of it is taken for a field code, a quote or an escape.
std::string DesktopExecQuoted(const std::string& programPath);

// The shared-mime-info package and the desktop entry for the program at programPath.
std::string MimePackageText();
std::string DesktopEntryText(const std::string& programPath);

// Writes both below dataHome (mime/packages and applications), then refreshes the desktop's
// caches with update-mime-database and update-desktop-database where they are installed. False
// when a file could not be written or the path cannot stand in a desktop entry.
bool RegisterDesktopAssociation(const std::string& dataHome, const std::string& programPath);
#endif

// The step at start: this program's path, written to the platform's association.
void RegisterMubFileType();

}  // namespace orvkit::tools

#endif

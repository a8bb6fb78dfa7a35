/*
 * Runs xmllint and Python through the shell and turns their results into values a test can
 * compare. ReadDeclaration sends the Python script's output to a file next to the declaration,
 * reads it with Contents and removes it. Ids and file names travel as hex, so blanks and line
 * feeds in them cannot split the line.
 */
#include "declaration_checks.h"

#include "base/whole_file.h"

#include <cstdlib>
#include <sstream>

namespace orvkit::formats {

namespace {

namespace fs = std::filesystem;

// The path in single quotes for the shell, with its own single quotes spelled out.
std::string Quoted(const std::string& text)
{
    // The text it's becomes 'it'\''s': close, escaped quote, open again.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

bool CheckersAvailable()
{
#if defined(_WIN32)
    return false;
#else
    return Run("xmllint --version >/dev/null 2>&1 && /usr/bin/python3 -c '' 2>/dev/null");
#endif
}

bool WellFormed(const fs::path& declaration)
{
    return Run("xmllint --noout " + Quoted(declaration.string()));
}

ReadBack ReadDeclaration(const fs::path& declaration)
{
    const fs::path out = declaration.string() + ".read";
    Run("/usr/bin/python3 " + Quoted(ORVKIT_READ_DECLARATIONS) + " " +
        Quoted(declaration.string()) + " > " + Quoted(out.string()));
    std::istringstream line(Contents(out));
    fs::remove(out);
    ReadBack read;
    std::string id, file;
    // An output that cannot be read leaves id and file empty, so the caller's comparison fails
    // rather than this helper.
    line >> read.rootTag >> read.entryTag >> id >> file;
    read.id = FromHex(id);
    read.file = FromHex(file);
    return read;
}

std::string Contents(const fs::path& path)
{
    const auto bytes = base::ReadWholeFile(path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

}  // namespace orvkit::formats

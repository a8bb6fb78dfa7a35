// The association the desktop's way: a shared-mime-info package and a desktop entry.
#include "file_association.h"

#include "base/file_replace.h"
#include "base/native_path.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>

// POSIX leaves the declaration of environ to the program. RunQuietly hands it to the spawned
// tools, so they run with this process's environment.
extern char** environ;

namespace orvkit::tools {

namespace {

// Both files must name the same type: the package gives it to *.mub, and the desktop entry claims
// it for this program.
constexpr const char* MimeType = "application/x-mubfile";
constexpr const char* MimePackageName = "orvkit-mubunpack.xml";
constexpr const char* DesktopEntryName = "orvkit-mubunpack.desktop";

bool HoldsControlCharacter(const std::string& text)
{
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would
    // compare below 0x20, and a path with an accented letter would be refused.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool WriteBelow(const std::string& folder, const char* name, const std::string& text)
{
    // This error is not looked at: the result is that of the write which follows.
    std::error_code error;
    std::filesystem::create_directories(base::NativePath(folder), error);
    return base::ReplaceFileContents(base::JoinPath(folder, name), text);
}

// Runs a cache tool found on PATH with its output discarded; one that is not installed or fails
// changes nothing: the files are in place and the next refresh picks them up.
void RunQuietly(const char* program, const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv wants writable strings, so both are copied into locals that outlive the spawn call.
    std::string name = program;
    std::string argument = base::FileSystemName(folder);
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Only a child that was started is waited for, and the wait is taken up again when a signal
    // interrupts it. Its exit status is dropped.
    if (posix_spawnp(&child, program, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::string DesktopExecQuoted(const std::string& programPath)
{
    // Quoting first ('"', '`', '$' and '\' take a backslash inside quotes), then the string
    // escape of the file format, which doubles every backslash again; '%' is doubled so that it
    // is no field code.
    std::string quoted = "\"";
    for (const char c : programPath) {
        // Two backslashes go in front: the path /opt/a$b is written as /opt/a\\$b, which the file
        // format's unescaping turns into \$ and the unquoting into $.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        // Three more besides the character itself: one backslash becomes two by quoting and four
        // by the string escape.
        if (c == '\\')
            quoted += "\\\\\\";
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

std::string MimePackageText()
{
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           MimeType +
           "\">\n"
           "    <comment>.MUB File</comment>\n"
           "    <glob pattern=\"*.mub\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string DesktopEntryText(const std::string& programPath)
{
    // %f stands outside the quoted program, because a field code is not allowed inside a quoted
    // argument. NoDisplay keeps the entry out of the menus while it can still open files.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=MUB Unpacker Tool\n"
           "Exec=" +
           DesktopExecQuoted(programPath) +
           " %f\n"
           "Terminal=true\n"
           "NoDisplay=true\n"
           "MimeType=" +
           MimeType + ";\n";
}

bool RegisterDesktopAssociation(const std::string& dataHome, const std::string& programPath)
{
    // A line break in the path would end the Exec line early and start another key, and quoting
    // does not help against that.
    if (programPath.empty() || HoldsControlCharacter(programPath))
        return false;
    const std::string mime = base::JoinPath(dataHome, "mime");
    const std::string applications = base::JoinPath(dataHome, "applications");
    // When the package cannot be written, the desktop entry is not tried. The cache tools run in
    // either case and do not affect the result.
    const bool written =
        WriteBelow(base::JoinPath(mime, "packages"), MimePackageName, MimePackageText()) &&
        WriteBelow(applications, DesktopEntryName, DesktopEntryText(programPath));
    // The tool takes the mime folder itself, not the packages folder below it that holds the XML.
    RunQuietly("update-mime-database", mime);
    RunQuietly("update-desktop-database", applications);
    return written;
}

void RegisterMubFileType()
{
    std::string dataHome;
    // A relative XDG_DATA_HOME counts as unset, and so does a relative HOME. With neither usable,
    // nothing is written.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        dataHome = std::string(home) + "/.local/share";
    else
        return;
    std::error_code error;
    // The link gives the running program's full path, however it was started. Where it cannot be
    // read, no association is written.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        RegisterDesktopAssociation(dataHome, program.string());
}

}  // namespace orvkit::tools

// The .mub association: the keys, values and byte counts written below the classes key, and on
// the desktop's side the mime package and desktop entry, checked by the desktop's own tools.
#include "file_association.h"
#include "support/archive_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;

// Records what would reach the registry; creating the keys named in failing fails.
class RecordingClasses : public ClassesKey {
public:
    // With no argument the list is empty and every key can be created.
    explicit RecordingClasses(std::vector<std::string> failing = {}) : failing_(std::move(failing))
    {
    }
    // The attempt is recorded before the result is decided, so a failing key still shows up in
    // calls as a create with nothing after it.
    bool Create(const std::string& key) override
    {
        calls.push_back("create " + key);
        return std::find(failing_.begin(), failing_.end(), key) == failing_.end();
    }
    // The text is cut by byteCount and not at its terminating zero. A count that included the zero
    // would put that zero inside the recorded string and raise the number, so either way the
    // comparison would fail.
    void SetDefault(const char* text, uint32_t byteCount) override
    {
        calls.push_back("set " + std::string(text, byteCount) + " (" + std::to_string(byteCount) +
                        " bytes)");
    }
    void Close() override { calls.push_back("close"); }
    std::vector<std::string> calls;

private:
    std::vector<std::string> failing_;
};

// The space in the folder name makes the quotes in the open command matter. The path is 26
// characters long: with ",1" the icon value has 28 bytes, and with its own quotes, a space and the
// quoted %1 the command has 33.
const char* const Program = "C:\\Orv Tools\\mubunpack.exe";

TEST(FileAssociation, SixKeysInOrderWithValuesStoredWithoutTheirZero)
{
    RecordingClasses classes;
    WriteAssociation(classes, Program);
    // Parents come before their children, and each created key is closed before the next is
    // created. The shell and open keys are only steps on the way to command, so they get no value.
    const std::vector<std::string> expected = {
        "create .mub",
        "set mubfile (7 bytes)",
        "close",
        "create mubfile",
        "set .MUB File (9 bytes)",
        "close",
        "create mubfile\\DefaultIcon",
        "set C:\\Orv Tools\\mubunpack.exe,1 (28 bytes)",
        "close",
        "create mubfile\\shell",
        "close",
        "create mubfile\\shell\\open",
        "close",
        "create mubfile\\shell\\open\\command",
        "set \"C:\\Orv Tools\\mubunpack.exe\" \"%1\" (33 bytes)",
        "close",
    };
    EXPECT_EQ(classes.calls, expected);
}

TEST(FileAssociation, AKeyThatCannotBeMadeGetsNoValueAndTheNextIsTried)
{
    RecordingClasses classes({"mubfile"});
    WriteAssociation(classes, Program);
    // After the failed create there is neither a set nor a close, since no key is open. The keys
    // below mubfile are still tried, each by its full path.
    const std::vector<std::string> expected = {
        "create .mub",
        "set mubfile (7 bytes)",
        "close",
        "create mubfile",
        "create mubfile\\DefaultIcon",
        "set C:\\Orv Tools\\mubunpack.exe,1 (28 bytes)",
        "close",
        "create mubfile\\shell",
        "close",
        "create mubfile\\shell\\open",
        "close",
        "create mubfile\\shell\\open\\command",
        "set \"C:\\Orv Tools\\mubunpack.exe\" \"%1\" (33 bytes)",
        "close",
    };
    EXPECT_EQ(classes.calls, expected);
}

#if !defined(_WIN32)
TEST(DesktopAssociation, ExecQuotesEveryCharacterThatADesktopEntryReads)
{
    // Two layers of escaping are at work. Inside the quotes of Exec a quote, dollar, backtick or
    // backslash takes a backslash before it, and the entry's string format then doubles each
    // backslash. So one dollar gains two backslashes, and one backslash becomes four. A percent
    // sign is doubled instead, because a single one starts a field code such as %f.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/mubunpack", R"("/usr/bin/mubunpack")"},
        {"/opt/orv tools/mubunpack", R"("/opt/orv tools/mubunpack")"},
        {"/o/a\"b", R"("/o/a\\"b")"},
        {"/o/$HOME`x`", R"("/o/\\$HOME\\`x\\`")"},
        {"/o/back\\slash", R"("/o/back\\\\slash")"},
        {"/o/100%f", R"("/o/100%%f")"},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(DesktopExecQuoted(path), quoted) << path;
}

// The output of a command line; the exit status in status.
std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // status is left as the caller set it when the command can't be started, which is why the test
    // below starts it at -1.
    if (!pipe)
        return output;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // All output has been read by now, so the command can't be stuck on a full pipe while pclose
    // waits for it. The value is a wait status, not a plain exit code; comparing it with 0 is
    // still right for a normal, successful end.
    status = pclose(pipe);
    return output;
}

std::string Text(const fs::path& path)
{
    const orvtest::Bytes bytes = orvtest::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Single quotes keep the shell from splitting or expanding the path, such as the space in "data
// home". The path itself must not contain a single quote.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

TEST(DesktopAssociation, TheDesktopsToolsFindTheTypeAndTheEntryIsValid)
{
    orvtest::TempFolder folder;
    const fs::path data = folder.path() / "data home";
    // A space, a double quote and a dollar sign, so that the validator below also judges the
    // escaping.
    const std::string program = "/opt/orv tools/mub\"unpack$1";
    // Twice, as at two starts: the second leaves the same files.
    ASSERT_TRUE(RegisterDesktopAssociation(data.string(), program));
    const fs::path package = data / "mime" / "packages" / "orvkit-mubunpack.xml";
    const fs::path entry = data / "applications" / "orvkit-mubunpack.desktop";
    const orvtest::Bytes firstPackage = orvtest::ReadFile(package);
    const orvtest::Bytes firstEntry = orvtest::ReadFile(entry);
    ASSERT_TRUE(RegisterDesktopAssociation(data.string(), program));
    EXPECT_EQ(orvtest::ReadFile(package), firstPackage);
    EXPECT_EQ(orvtest::ReadFile(entry), firstEntry);
    EXPECT_EQ(Text(entry),
              "[Desktop Entry]\nType=Application\nName=MUB Unpacker Tool\n"
              "Exec=\"/opt/orv tools/mub\\\\\"unpack\\\\$1\" %f\nTerminal=true\nNoDisplay=true\n"
              "MimeType=application/x-mubfile;\n");

    int status = -1;
    const std::string lint = RunCommand("xmllint --noout " + Quoted(package) + " 2>&1", status);
    EXPECT_EQ(status, 0) << lint;
    const std::string validate =
        RunCommand("desktop-file-validate " + Quoted(entry) + " 2>&1", status);
    EXPECT_EQ(status, 0) << validate;
    // The refreshed caches: the mime database's glob list and the desktop entries' type cache.
    EXPECT_NE(Text(data / "mime" / "globs2").find("application/x-mubfile:*.mub"),
              std::string::npos);
    EXPECT_NE(Text(data / "applications" / "mimeinfo.cache")
                  .find("application/x-mubfile=orvkit-mubunpack.desktop;"),
              std::string::npos);

    // With no desktop running, xdg-mime asks the shared mime database through mimetype.
    orvtest::ArchiveBuilder().Add("a", orvtest::FromText("x")).Write(folder / "x.mub");
    // The test's own data home comes first and /usr/share supplies the system's types, so a type
    // registered in the real user's home can't make the query succeed.
    const std::string environment =
        "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME=" + Quoted(data) +
        " XDG_DATA_DIRS=/usr/share ";
    const std::string type =
        RunCommand(environment + "xdg-mime query filetype " + Quoted(folder / "x.mub"), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(type, "application/x-mubfile\n");
}

TEST(DesktopAssociation, APathThatCannotStandInAnEntryWritesNothing)
{
    orvtest::TempFolder folder;
    // Written as it stands, the line break would end the Exec line and start a second one with a
    // command of its own.
    EXPECT_FALSE(RegisterDesktopAssociation(folder.path().string(), "/opt/a\nExec=evil"));
    EXPECT_FALSE(RegisterDesktopAssociation(folder.path().string(), ""));
    // Not even the mime and applications folders may have been created.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}
#endif

}  // namespace
}  // namespace orvkit::tools

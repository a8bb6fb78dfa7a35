// mubunpack as a program, every command driven by a script through the console dialog layer:
// the archive named on the command line, Open, Extract, Extract All, and the association that
// each start writes.
#include "support/archive_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using orvtest::Bytes;
using orvtest::FromText;

// The search goes on behind the inserted text, so a replacement that itself contains from is not
// replaced again. from must not be empty, since an empty text is found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Text(const fs::path& path)
{
    const Bytes bytes = orvtest::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs mubunpack in the folder with the arguments (a shell text) and the script on its standard
// input, its data home inside the folder; gives its standard output with the folder's path
// written as "$T".
std::string RunScript(const orvtest::TempFolder& temp, const std::string& arguments,
                      const std::string& script)
{
    const std::string root = temp.path().string();
    // The script can name files as "$T/out" without knowing the temporary folder; the real path is
    // put in here and taken out of the output again at the end.
    orvtest::WriteFile(temp.path() / "script.txt", FromText(ReplaceAll(script, "$T", root)));
    // The cd makes the test's folder the working folder, which the folder prompt then shows as its
    // default. The arguments are inserted without quotes around them, so each case decides for
    // itself what the shell strips and what reaches the program. Standard error goes to the same
    // file and so is part of the compared text.
    const std::string command = "cd '" + root + "' && XDG_DATA_HOME='" + root + "/data' '" +
                                MUBUNPACK_PROGRAM + "' " + ReplaceAll(arguments, "$T", root) +
                                " < script.txt > stdout.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = Text(temp.path() / "stdout.txt");
    // Both helper files are removed, so the folder holds only what the test and the program put
    // there.
    fs::remove(temp.path() / "script.txt");
    fs::remove(temp.path() / "stdout.txt");
    return ReplaceAll(out, root, "$T");
}

void WriteArchive(const orvtest::TempFolder& temp)
{
    // One stored entry, one packed entry that unpacks to "abcdabcd", and one whose name climbs out
    // of the chosen folder. Their order gives the indexes 0 to 2 used by select.
    orvtest::ArchiveBuilder()
        .Add("readme.txt", FromText("hello"))
        .Add("art\\textures\\a.tga", orvtest::FromHex("10 FB 00 00 08 E0 61 62 63 64 04 03 FC"))
        .Add("..\\evil", FromText("x"))
        .Write(temp / "my archive.mub");
}

// The names appear as the archive stores them, with backslashes and with the climbing name
// unchanged; it is turned down only when it is extracted.
const char* const Listing = "list 1001 (3 items)\n"
                            "  0 readme.txt\n"
                            "  1 art\\textures\\a.tga\n"
                            "  2 ..\\evil\n";

TEST(MubUnpackScript, TheCommandLineNamesTheArchiveQuotedAsTheAssociationQuotesIt)
{
    orvtest::TempFolder temp;
    WriteArchive(temp);
    // The shell text of the arguments, and whether the archive opens.
    const std::pair<const char*, bool> cases[] = {
        {"'\"$T/my archive.mub\"'", true},
        {"'$T/my archive.mub'", true},
        {"'\"$T/my archive.mub\" extra'", false},
        {"'\"'", false},
        {"", false},
    };
    for (const auto& [arguments, opens] : cases) {
        SCOPED_TRACE(arguments);
        const std::string out = RunScript(temp, arguments, "close\n");
        // The listing is printed only once an archive is open, so finding it stands for a
        // successful open.
        EXPECT_EQ(out.find(Listing) != std::string::npos, opens) << out;
    }
}

TEST(MubUnpackScript, OpenExtractAndExtractAll)
{
    orvtest::TempFolder temp;
    WriteArchive(temp);
    fs::create_directory(temp.path() / "out");
    // A line that answers a dialog follows the action that opens it. An action expected to do
    // nothing has no answer line: if it did open a dialog, it would swallow the next action and
    // the rest of the transcript would shift.
    const std::string out = RunScript(temp, "",
                                      "extract\n"  // no archive: nothing
                                      "extract all\n"
                                      "$T/out\n"
                                      "open\n"
                                      "$T/my archive.mub\n"
                                      "extract\n"  // no selection: nothing
                                      "select 1\n"
                                      "extract\n"
                                      "$T/one.tga\n"
                                      "extract all\n"
                                      "$T/out\n"
                                      "close\n");
    // Extract All without an archive still asks for a folder and reports completion, with no count
    // of failures. The second time, the one file not written is "..\evil". The save dialog offers
    // a.tga, the last part of the selected entry's name.
    EXPECT_EQ(out, "dialog MUB Unpacker Tool\n"
                   "type help to list the actions\n"
                   "message [Select Location] Please Select the location to extract the contents "
                   "of the .mub file to.\n"
                   "Select a folder [$T]: $T/out\n"
                   "message [Extraction Complete] Extraction Complete\n"
                   "open file [Open .MUB File] .MUB Files (*.mub): $T/my archive.mub\n" +
                       std::string(Listing) +
                       "save file [Extract file] All Files (*.*) [a.tga]: $T/one.tga\n"
                       "message [Select Location] Please Select the location to extract the "
                       "contents of the .mub file to.\n"
                       "Select a folder [$T]: $T/out\n"
                       "message [Extraction Complete] Extraction Complete\n"
                       "  1 file could not be written.\n");
    EXPECT_EQ(orvtest::ReadFile(temp.path() / "one.tga"), FromText("abcdabcd"));
    EXPECT_EQ(orvtest::ReadFile(temp.path() / "out" / "readme.txt"), FromText("hello"));
    EXPECT_EQ(orvtest::ReadFile(temp.path() / "out" / "art" / "textures" / "a.tga"),
              FromText("abcdabcd"));
    // From $T/out the name "..\evil" would lead to $T/evil, so that is the place to look.
    EXPECT_FALSE(fs::exists(temp.path() / "evil"));
}

TEST(MubUnpackScript, EveryStartWritesTheSameAssociation)
{
    orvtest::TempFolder temp;
    RunScript(temp, "", "close\n");
    const fs::path entry = temp.path() / "data" / "applications" / "orvkit-mubunpack.desktop";
    const fs::path package = temp.path() / "data" / "mime" / "packages" / "orvkit-mubunpack.xml";
    const std::string first = Text(entry);
    // canonical gives the absolute path with symbolic links resolved, which is the form the
    // program must write whatever path it was started by.
    EXPECT_NE(first.find("Exec=\"" + fs::canonical(MUBUNPACK_PROGRAM).string() + "\" %f\n"),
              std::string::npos)
        << first;
    const std::string firstPackage = Text(package);
    // The same folder again, so this start meets the files of the first one.
    RunScript(temp, "", "close\n");
    EXPECT_EQ(Text(entry), first);
    EXPECT_EQ(Text(package), firstPackage);
}

}  // namespace
}  // namespace orvkit::tools

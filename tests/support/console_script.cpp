/*
 * Runs a program through the shell with its input and output redirected to files in a folder, and
 * swaps the folder's path for a marker in what it printed. Both files are removed afterwards, so
 * they do not mix with what the program left there.
 */
#include "support/console_script.h"

#include "support/byte_writer.h"

#include <cstdlib>

namespace orvtest {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

ScriptRun RunConsoleScript(const std::string& program, const std::filesystem::path& folder,
                           const std::string& script)
{
    const std::string root = folder.string();
    const std::filesystem::path input = folder / "script.txt";
    const std::filesystem::path output = folder / "stdout.txt";
    WriteFile(input, FromText(ReplaceAll(script, "$T", root)));
    // The cd comes first, so a relative program path is looked up from folder.
    const std::string command =
        "cd '" + root + "' && '" + program + "' < script.txt > stdout.txt 2>/dev/null";
    ScriptRun run{std::system(command.c_str()), ""};
    const Bytes out = ReadFile(output);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
    run.out = ReplaceAll(std::string(out.begin(), out.end()), root, "$T");
    return run;
}

}  // namespace orvtest

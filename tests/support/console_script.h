// Running a window program of the native build through its console dialog layer: a script of
// user actions on its standard input, what it showed on its standard output.
#ifndef ORVTEST_CONSOLE_SCRIPT_H
#define ORVTEST_CONSOLE_SCRIPT_H

#include <filesystem>
#include <string>

namespace orvtest {

struct ScriptRun {
    int status;       // as std::system gives it; 0 when the program ended with 0
    std::string out;  // standard output, with the folder's path written as "$T"
};

// Runs the program in folder with the script on its standard input; every "$T" of the script
// stands for the folder's path.
ScriptRun RunConsoleScript(const std::string& program, const std::filesystem::path& folder,
                           const std::string& script);

}  // namespace orvtest

#endif

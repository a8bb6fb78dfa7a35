/*
 * Starts the converters as separate processes through the system shell and turns what they leave
 * behind into values that tests can compare. RunTool builds a quoted command line, sends both
 * output streams to temporary files and reads them back with ReadFile, which throws when a file
 * cannot be opened. The xmllint checks use only the exit code.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace converters_test {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

int System(const std::string& command)
{
#ifdef _WIN32
    // cmd.exe drops the outer pair of quotes of a command line that starts with one.
    const int status = std::system(("\"" + command + "\"").c_str());
    return status;
#else
    const int status = std::system(command.c_str());
    // The wait status packs more than the exit code, so the code is taken out of it; a command
    // that did not exit normally gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

RunResult RunTool(const std::string& tool, const std::string& argument)
{
    const fs::path program = fs::path(ORVKIT_TOOL_DIR) / (tool + ORVKIT_EXE_SUFFIX);
    static int run = 0;
    // The counter separates the runs of one process, the random number those of processes running
    // side by side.
    const fs::path out =
        fs::temp_directory_path() / ("orvkit-run-" + std::to_string(++run) + "-" +
                                     std::to_string(std::random_device()()) + ".out");
    const int code = System(Quoted(program.string()) + " " + Quoted(argument) + " > " +
                            Quoted(out.string()) + " 2> " + Quoted(out.string() + ".err"));
    RunResult result{code, ReadFile(out), ReadFile(out.string() + ".err")};
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of a finished run.
    fs::remove(out, error);
    fs::remove(out.string() + ".err", error);
    return result;
}

std::string Golden(const std::string& name)
{
    return ReadFile(fs::path(ORVKIT_GOLDEN_DIR) / name);
}

bool XmllintAvailable()
{
#ifdef _WIN32
    return false;
#else
    return System("xmllint --version > /dev/null 2>&1") == 0;
#endif
}

bool WellFormed(const fs::path& path)
{
    return System("xmllint --noout " + Quoted(path.string())) == 0;
}

}  // namespace converters_test

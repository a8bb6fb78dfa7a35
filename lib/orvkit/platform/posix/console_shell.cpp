// The user's folders after the XDG conventions, and the library's questions on the console:
// prompts go to standard output and answers are read from standard input one line at a time,
// through std::cin, which the console dialog layer of the window programs reads too.
#include "platform/shell.h"

#include "base/native_path.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace orvkit::os {

namespace {

std::string Home()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

}  // namespace

bool GetSpecialFolder(SpecialFolder which, std::string& path)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (which == SpecialFolder::ApplicationData && data && data[0] == '/') {
        path = data;
        return true;
    }
    // Without a home folder there is no user folder to name.
    std::string home = Home();
    if (home.empty() || home[0] != '/')
        return false;
    path = home + (which == SpecialFolder::ApplicationData ? "/.local/share" : "/Documents");
    return true;
}

bool CombinePath(const std::string& folder, const std::string& name, std::string& joined)
{
    if (name.empty() || folder.empty() || name[0] == '/')
        joined = name.empty() ? folder : name;
    else if (folder.back() == '/')
        joined = folder + name;
    else
        joined = folder + "/" + name;
    return !joined.empty();
}

void ShowQuestion(const char* text, const char* caption)
{
    std::cout << caption << "\n" << text << "\n" << std::flush;
}

std::string CurrentDirectory(size_t maxLength)
{
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    return error || path.size() > maxLength ? std::string() : path;
}

std::string CutWithoutSplitting(const std::string& text, size_t maxLength)
{
    if (text.size() <= maxLength)
        return text;
    size_t end = maxLength;
    // Step back over UTF-8 continuation bytes to the start of the character that was cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The prompt shows the start folder, which Enter takes, as OK does in the shell's browser that
// opens on it. Each answer is echoed, so that what follows starts on a line of its own when the
// answers come from a file. An answer that names no folder is refused and asked again, as the
// browser offers only existing folders; only the end of input cancels.
bool BrowseForFolder(void*, const std::string& start, std::string& chosen)
{
    for (;;) {
        std::cout << "Select a folder [" << start << "]: " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cout << "\n" << std::flush;
            return false;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::cout << line << "\n";
        const std::string answer = line.empty() ? start : line;
        std::error_code error;
        const std::filesystem::path folder =
            std::filesystem::absolute(base::NativePath(answer), error);
        const std::filesystem::file_status status = std::filesystem::status(folder, error);
        if (!answer.empty() && std::filesystem::is_directory(status)) {
            // Named absolutely, as the browser names what it returns.
            chosen = folder.lexically_normal().string();
            if (chosen.size() > 1 && chosen.back() == '/')
                chosen.pop_back();
            return true;
        }
        std::cout << (std::filesystem::exists(status) ? "not a folder: " : "no such folder: ")
                  << answer << "\n";
    }
}

}  // namespace orvkit::os

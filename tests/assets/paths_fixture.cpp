/*
 * Gives a test its own game key and reads it back. On Windows the key is in the registry;
 * elsewhere it is a section of registry.ini in a temporary folder, found through environment
 * variables that the constructor redirects and the destructor restores. Those variables belong to
 * the whole process, so the fixture has to outlive the calls that should see its key.
 */
#include "paths_fixture.h"

#include <cstdlib>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace orvtest {

namespace {

#if defined(_WIN32)
const char* const KeyPath = "SOFTWARE\\Quellar\\Quellar\\Orvane";
#else
void SetEnvironment(const std::string& name, const std::string& value)
{
    setenv(name.c_str(), value.c_str(), 1);
}
#endif

}  // namespace

GameKeyFixture::GameKeyFixture()
{
#if defined(_WIN32)
    RemoveKey();
#else
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
        // The value is copied into the map before the variable is changed, as getenv's pointer may
        // not survive setenv.
        const char* value = std::getenv(name);
        savedEnvironment_[name] = value ? value : "";
    }
    SetEnvironment("XDG_CONFIG_HOME", folder_ / "config");
    SetEnvironment("XDG_DATA_HOME", folder_ / "data");
    SetEnvironment("HOME", folder_ / "home");
    // Only the folder is made: without registry.ini there is no key, and the other constructor can
    // create the file in it.
    std::filesystem::create_directories(folder_.path() / "config" / "orvkit");
#endif
}

// Once the delegated constructor has finished, the destructor runs even if this body throws, so
// the environment is still restored.
GameKeyFixture::GameKeyFixture(std::initializer_list<std::pair<std::string, std::string>> values)
    : GameKeyFixture()
{
#if defined(_WIN32)
    HKEY key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, KeyPath, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                    nullptr, &key, nullptr);
    // The size of a REG_SZ value counts its closing zero, hence the + 1.
    for (const auto& [name, value] : values)
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
#else
    std::ofstream file(folder_.path() / "config" / "orvkit" / "registry.ini", std::ios::binary);
    // The same value name under another key comes first, so a reader that ignores section headers
    // picks up the wrong path.
    file << "[HKEY_CURRENT_USER\\Software\\Other]\r\nInstallPath=not this one\r\n";
    file << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellar\\Quellar\\Orvane]\r\n";
    for (const auto& [name, value] : values)
        file << name << "=" << value << "\r\n";
#endif
}

GameKeyFixture::~GameKeyFixture()
{
#if defined(_WIN32)
    RemoveKey();
#else
    // An empty saved value stands for a variable that was not set, so it is removed, not set to an
    // empty string.
    for (const auto& [name, value] : savedEnvironment_)
        if (value.empty())
            unsetenv(name.c_str());
        else
            SetEnvironment(name, value);
#endif
}

void GameKeyFixture::RemoveKey()
{
#if defined(_WIN32)
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, KeyPath);
#endif
}

std::string GameKeyFixture::Value(const std::string& name) const
{
#if defined(_WIN32)
    char buffer[1024] = {};
    // One byte is held back so that the zeroed buffer always ends in a zero; a longer value fails
    // the query and reads as "<missing>".
    DWORD size = sizeof buffer - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KeyPath, 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS)
        return "<missing>";
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
#else
    std::ifstream file(folder_.path() / "config" / "orvkit" / "registry.ini", std::ios::binary);
    std::string line;
    bool inKey = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Each header line switches inKey on or off. The name is matched with its "=", so
        // "Install" does not find "InstallPath=", and the value is all that follows, further "="
        // included.
        if (!line.empty() && line[0] == '[')
            inKey = line == "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellar\\Quellar\\Orvane]";
        else if (inKey && line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    return "<missing>";
#endif
}

}  // namespace orvtest

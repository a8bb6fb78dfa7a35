// The game's registry key, read and written through the platform: the Windows registry, or on
// other systems the settings file $XDG_CONFIG_HOME/orvkit/registry.ini with one "[key path]"
// section per key and "name=value" lines.
#ifndef ORVKIT_PLATFORM_REGISTRY_H
#define ORVKIT_PLATFORM_REGISTRY_H

#include <cstdint>
#include <memory>
#include <string>

namespace orvkit::os {

// HKEY_LOCAL_MACHINE, below which the game keeps its key.
extern const char* const GameKeyPath;  // "SOFTWARE\\Quellar\\Quellar\\Orvane"

enum class ValueRead { Found, Missing, TooLong, Failed };

class RegistryKey {
public:
    // The game's key, for reading or with full access; null when it is missing or cannot be
    // opened so.
    static std::unique_ptr<RegistryKey> OpenGameKey(bool fullAccess);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A string value that fits, with its zero byte, into capacity bytes.
    ValueRead ReadString(const char* name, uint32_t capacity, std::string& value);
    bool WriteString(const char* name, const std::string& value);

private:
    struct Native;
    explicit RegistryKey(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

}  // namespace orvkit::os

#endif

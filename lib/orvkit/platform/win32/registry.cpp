// The game's key in the Windows registry, below HKEY_LOCAL_MACHINE. The 32-bit view is asked
// for, where a 32-bit game's installer writes.
#include "platform/registry.h"

#include <windows.h>

#include <vector>

namespace orvkit::os {

const char* const GameKeyPath = "SOFTWARE\\Quellar\\Quellar\\Orvane";

struct RegistryKey::Native {
    HKEY key;
};

RegistryKey::RegistryKey(std::unique_ptr<Native> native) : native_(std::move(native)) {}

RegistryKey::~RegistryKey()
{
    RegCloseKey(native_->key);
}

std::unique_ptr<RegistryKey> RegistryKey::OpenGameKey(bool fullAccess)
{
    HKEY key;
    REGSAM access = (fullAccess ? KEY_ALL_ACCESS : KEY_READ) | KEY_WOW64_32KEY;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, GameKeyPath, 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    auto native = std::make_unique<Native>();
    native->key = key;
    return std::unique_ptr<RegistryKey>(new RegistryKey(std::move(native)));
}

ValueRead RegistryKey::ReadString(const char* name, uint32_t capacity, std::string& value)
{
    if (capacity == 0)
        return ValueRead::TooLong;
    std::vector<char> buffer(capacity);
    DWORD type = 0;
    DWORD length = capacity;
    LONG result = RegQueryValueExA(native_->key, name, nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer.data()), &length);
    if (result == ERROR_FILE_NOT_FOUND)
        return ValueRead::Missing;
    if (result == ERROR_MORE_DATA)
        return ValueRead::TooLong;
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return ValueRead::Failed;
    // The stored bytes need not end with a zero byte; the text ends at the first one.
    size_t size = 0;
    while (size < length && buffer[size] != 0)
        ++size;
    if (size + 1 > capacity)
        return ValueRead::TooLong;
    value.assign(buffer.data(), size);
    return ValueRead::Found;
}

bool RegistryKey::WriteString(const char* name, const std::string& value)
{
    return RegSetValueExA(native_->key, name, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace orvkit::os

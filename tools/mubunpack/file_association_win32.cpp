// The association in the registry, below the user's classes key, which Windows merges into
// HKEY_CLASSES_ROOT: a program that runs with the user's rights cannot write the machine's.
#include "file_association.h"

#include <windows.h>

namespace orvkit::tools {

namespace {

class UserClassesKey : public ClassesKey {
public:
    bool Create(const std::string& key) override
    {
        const std::string path = "Software\\Classes\\" + key;
        return RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    void SetDefault(const char* text, uint32_t byteCount) override
    {
        RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), byteCount);
    }
    void Close() override { RegCloseKey(key_); }

private:
    HKEY key_ = nullptr;
};

}  // namespace

void RegisterMubFileType()
{
    // A path that does not fit the buffer would register a cut one: nothing is written then.
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    UserClassesKey classes;
    WriteAssociation(classes, std::string(path, length));
}

}  // namespace orvkit::tools

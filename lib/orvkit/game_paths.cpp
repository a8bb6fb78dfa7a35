// The game's installation values and the mod kit's folder, from the game's registry key.
#include "orvkit/orvkit.h"
#include "library_boundary.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t LeafNameCapacity = 264;

const char* const SdkQuestionCaption = "Select SDK Location";
const char* const SdkQuestionText =
    "Please Select the location where you installed the MOD SDK, i.e. the folder containing "
    "levelcook.bat.\nYou will only need to do this the first time you run this program.";

void CopyText(const std::string& text, char* dest, unsigned long size)
{
    size_t length = std::min<size_t>(text.size(), size - 1);
    std::memcpy(dest, text.data(), length);
    dest[length] = 0;
}

uint32_t Capacity(unsigned long size)
{
    return static_cast<uint32_t>(std::min<unsigned long>(size, UINT32_MAX));
}

// Reads a value of the game's key into dest. dest keeps what it held when the key or the value
// is missing; a value that does not fit gives "".
void ReadGameValue(const char* name, char* dest, unsigned long size)
{
    if (!dest || size == 0)
        return;
    auto key = orvkit::os::RegistryKey::OpenGameKey(false);
    if (!key)
        return;
    std::string value;
    switch (key->ReadString(name, Capacity(size), value)) {
    case orvkit::os::ValueRead::Found:
        CopyText(value, dest, size);
        break;
    case orvkit::os::ValueRead::TooLong:
        dest[0] = 0;
        break;
    case orvkit::os::ValueRead::Missing:
    case orvkit::os::ValueRead::Failed:
        break;
    }
}

// special folder \ leaf name \ child, or "" when a part cannot be read or the path does not fit.
void GetUserDataPath(orvkit::os::SpecialFolder folder, const char* child, char* dest,
                     unsigned long size)
{
    if (!dest || size == 0)
        return;
    dest[0] = 0;
    std::string base;
    if (!orvkit::os::GetSpecialFolder(folder, base))
        return;
    std::string leaf;
    {
        auto key = orvkit::os::RegistryKey::OpenGameKey(false);
        uint32_t capacity = std::min(LeafNameCapacity, Capacity(size));
        if (!key ||
            key->ReadString("UserDataLeafName", capacity, leaf) != orvkit::os::ValueRead::Found)
            return;
    }
    std::string userData, path;
    if (!orvkit::os::CombinePath(base, leaf, userData) ||
        !orvkit::os::CombinePath(userData, child, path) || path.size() >= size)
        return;
    CopyText(path, dest, size);
}

}  // namespace

static void GetInstallPathUnguarded(char* dest, unsigned long size)
{
    try {
        ReadGameValue("InstallPath", dest, size);
    } catch (const std::bad_alloc&) {
    }
}

void GetInstallPath(char* dest, unsigned long size)
{
    orvkit::Guarded([&] { GetInstallPathUnguarded(dest, size); });
}

static void GetLanguageUnguarded(char* dest, unsigned long size)
{
    try {
        ReadGameValue("Language", dest, size);
    } catch (const std::bad_alloc&) {
    }
}

void GetLanguage(char* dest, unsigned long size)
{
    orvkit::Guarded([&] { GetLanguageUnguarded(dest, size); });
}

static void GetMapPathUnguarded(char* dest, unsigned long size)
{
    try {
        GetUserDataPath(orvkit::os::SpecialFolder::ApplicationData, "Maps", dest, size);
    } catch (const std::bad_alloc&) {
    }
}

void GetMapPath(char* dest, unsigned long size)
{
    orvkit::Guarded([&] { GetMapPathUnguarded(dest, size); });
}

static void GetModPathUnguarded(char* dest, unsigned long size)
{
    try {
        GetUserDataPath(orvkit::os::SpecialFolder::Documents, "Mods", dest, size);
    } catch (const std::bad_alloc&) {
    }
}

void GetModPath(char* dest, unsigned long size)
{
    orvkit::Guarded([&] { GetModPathUnguarded(dest, size); });
}

static void GetSDKPathUnguarded(char* dest, unsigned long size)
{
    if (!dest || size == 0)
        return;
    try {
        auto key = orvkit::os::RegistryKey::OpenGameKey(true);
        if (!key)
            return;
        std::string value;
        switch (key->ReadString("ModSDKPath", Capacity(size), value)) {
        case orvkit::os::ValueRead::Found:
            CopyText(value, dest, size);
            break;
        case orvkit::os::ValueRead::TooLong:
            dest[0] = 0;
            break;
        case orvkit::os::ValueRead::Missing:
            // Asked once: a cancelled choice stores an empty value, so the question is not
            // asked again. A refused picker leaves dest as it was, which must not be stored.
            orvkit::os::ShowQuestion(SdkQuestionText, SdkQuestionCaption);
            if (!XBrowseForFolder(nullptr, nullptr, dest, size))
                dest[0] = 0;
            key->WriteString("ModSDKPath", dest);
            break;
        case orvkit::os::ValueRead::Failed:
            break;
        }
    } catch (const std::bad_alloc&) {
    }
}

void GetSDKPath(char* dest, unsigned long size)
{
    orvkit::Guarded([&] { GetSDKPathUnguarded(dest, size); });
}

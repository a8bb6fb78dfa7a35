// .mub archives: the directory and every entry, packed or stored, loaded by index and by name.
#include "fuzz_input.h"

#include <orvkit/orvkit.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = orvkit::fuzz::PutFile("input.mub", {data, size});
    MubFile* archive = MubOpen(path.c_str());
    if (!archive)
        return 0;
    const unsigned count = MubGetNumElements(archive);
    for (unsigned i = 0; i < count && i < 64; ++i) {
        const char* name = MubGetFilename(archive, static_cast<int>(i));
        MubFileEntry* entry = MubLoadEntry(archive, static_cast<int>(i));
        if (entry && entry->data) {
            std::uint8_t* bytes = entry->data->ReadAll();
            delete[] bytes;
        }
        if (name)
            MubLoadEntryByName(archive, name);
    }
    MubClose(archive);
    return 0;
}

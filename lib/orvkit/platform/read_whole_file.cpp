// Whole-file reads of the stream's small data files, over either back end.
#include "platform/file_layer.h"

#include <new>

namespace orvkit::os {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& contents)
{
    FileHandle handle;
    if (!OpenForReading(path, handle))
        return false;
    uint64_t size = 0;
    bool ok = FileSize(handle, size) && size <= UINT32_MAX;
    if (ok) {
        try {
            contents.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok && size > 0)
        ok = ReadAt(handle, 0, contents.data(), static_cast<uint32_t>(size)) ==
             static_cast<int64_t>(size);
    Close(handle);
    return ok;
}

}  // namespace orvkit::os

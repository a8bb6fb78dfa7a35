// The folder chooser: the checks, the start folder and the copy of the answer around the
// platform's folder browser.
#include "orvkit/orvkit.h"
#include "library_boundary.h"
#include "platform/shell.h"

#include <cstring>
#include <new>

namespace {

constexpr unsigned long SmallestOutput = 260;
constexpr size_t LongestStartFolder = 518;

}  // namespace

static int XBrowseForFolderUnguarded(HWND owner, const char* initial, char* out, unsigned long size)
{
    if (!out || size < SmallestOutput)
        return 0;
    out[0] = 0;
    try {
        std::string start = initial && initial[0]
                                ? orvkit::os::CutWithoutSplitting(initial, LongestStartFolder)
                                : orvkit::os::CurrentDirectory(LongestStartFolder - 1);
        std::string chosen;
        // A path that does not fit is no answer: a cut path would name another folder.
        if (!orvkit::os::BrowseForFolder(owner, start, chosen) || chosen.empty() ||
            chosen.size() > size - 1)
            return 0;
        std::memset(out, 0, size);
        std::memcpy(out, chosen.data(), chosen.size());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int XBrowseForFolder(HWND owner, const char* initial, char* out, unsigned long size)
{
    return orvkit::Guarded<int>(
        0, [&] { return XBrowseForFolderUnguarded(owner, initial, out, size); });
}

#include "base/whole_file.h"

#include "base/input_file.h"

namespace orvkit::base {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::uint64_t limit) noexcept
{
    try {
        const InputFile file(path);
        std::uint64_t size = 0;
        if (!file.Size(size) || size > limit || size > SIZE_MAX)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        std::size_t filled = 0;
        long long got = 1;
        while (filled < bytes.size() &&
               (got = file.Read(bytes.data() + filled, bytes.size() - filled)) > 0)
            filled += static_cast<std::size_t>(got);
        if (got < 0)
            return std::nullopt;
        // A file cut while it was read is read to its new end; one that grew is read to its
        // size at the open, which is what the caller was told to expect.
        bytes.resize(filled);
        return bytes;
    } catch (...) {
        // The buffer could not be had (a 32-bit build may refuse sizes below the limit).
        return std::nullopt;
    }
}

}  // namespace orvkit::base

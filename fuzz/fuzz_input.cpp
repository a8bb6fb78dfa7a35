/*
 * Cuts a flat fuzz input into parts, joins parts back into one, and puts bytes on disk for readers
 * that take a path. Split parts are views into the input buffer, which must outlive them.
 */
#include "fuzz_input.h"

#include "base/byte_order.h"

#include <fstream>
#include <unistd.h>

namespace orvkit::fuzz {

std::vector<std::span<const std::uint8_t>> SplitParts(const std::uint8_t* data, std::size_t size,
                                                      std::size_t count)
{
    std::vector<std::span<const std::uint8_t>> parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The position never passes size, so the subtraction cannot wrap. A tail under 4 bytes
        // holds no length: it is dropped and the remaining parts come out empty.
        if (size - at < 4) {
            parts.emplace_back();
            at = size;
            continue;
        }
        // With 10 bytes and a first length of 100, min(100, 6) takes 6 and the position becomes
        // 10.
        const std::size_t length = std::min<std::size_t>(base::LoadU32le(data + at), size - at - 4);
        parts.emplace_back(data + at + 4, length);
        at += 4 + length;
    }
    return parts;
}

std::vector<std::uint8_t> JoinParts(const std::vector<std::vector<std::uint8_t>>& parts)
{
    std::vector<std::uint8_t> joined;
    for (const auto& part : parts) {
        std::uint8_t length[4];
        base::StoreU32le(length, static_cast<std::uint32_t>(part.size()));
        joined.insert(joined.end(), length, length + 4);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("orvkit-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::string path = (ScratchFolder() / name).string();
    // The temporary stream closes at the end of this statement, before the path is returned to a
    // reader.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace orvkit::fuzz

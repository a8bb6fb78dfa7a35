// What the fuzz targets share: an input split into the several files a reader takes, and a
// folder of the process's own for the files a target must put on disk.
#ifndef ORVKIT_FUZZ_INPUT_H
#define ORVKIT_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orvkit::fuzz {

// An input holds its parts one after the other, each led by its length as a 32-bit
// little-endian word; a length beyond the input takes what is left. Missing parts are empty.
std::vector<std::span<const std::uint8_t>> SplitParts(const std::uint8_t* data, std::size_t size,
                                                      std::size_t count);
// The inverse, for the seed corpora.
std::vector<std::uint8_t> JoinParts(const std::vector<std::vector<std::uint8_t>>& parts);

// A folder only this process uses, made once.
const std::filesystem::path& ScratchFolder();

// Writes the bytes to a file of the scratch folder and gives its path.
std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace orvkit::fuzz

#endif

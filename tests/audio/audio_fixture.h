// Audio-file assets made by hand for the tests: the instance data, the side file and coded
// blocks, random or laid out sub-block by sub-block.
#ifndef ORVTEST_AUDIO_FIXTURE_H
#define ORVTEST_AUDIO_FIXTURE_H

#include "support/byte_writer.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace orvtest {

// Instance data of 40 bytes: frames at 12, rate at 16, the reserved word at 24 and the two
// channel bytes at 28 and 36; the other bytes are filler that the save never reads.
Bytes AudioInstance(int32_t frames, uint32_t rate, uint8_t channelsAt28, uint8_t channelsAt36,
                    uint32_t reserved = 0);

// A side file: 4, then byte 1, then fourteen filler bytes, then the blocks.
Bytes AudioSideFile(const Bytes& blocks, uint8_t byte1 = 4);

// blocks × channels random channel blocks. Sub-block n of the run takes coefficient index n % 16
// and shift nibble (n / 16) % 16, so that 256 sub-blocks see every pair; the rest is random.
Bytes RandomAudioBlocks(std::mt19937& random, unsigned channels, size_t blocks);

// One channel block from its four heads and fifteen rows of four bytes.
struct ChannelBlock {
    std::array<std::array<uint8_t, 4>, 4> heads{};
    std::array<std::array<uint8_t, 4>, 15> rows{};
};
Bytes Encode(const ChannelBlock& block);

// The 44 bytes of a 16-bit PCM WAV header, laid out field by field.
Bytes WaveHeader(uint16_t channels, uint32_t rate, uint32_t dataSize);

// Whether sox can be run; and what `sox --i` reports for the file with the flag ("-r" rate,
// "-c" channels, "-s" samples per channel), "" when it fails.
bool HaveSox();
std::string SoxInfo(const std::string& path, const std::string& flag);

}  // namespace orvtest

#endif

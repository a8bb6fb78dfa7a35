/*
 * Builds byte buffers for the audio tests and asks an installed sox what it reads in a WAV file.
 * RandomAudioBlocks fills channel blocks and passes them through Encode; the result can serve as
 * the body that AudioSideFile puts behind its head. The builders keep no state of their own, but
 * RandomAudioBlocks advances the caller's generator, so the order of calls decides its data.
 */
#include "audio/audio_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace orvtest {

Bytes AudioInstance(int32_t frames, uint32_t rate, uint8_t channelsAt28, uint8_t channelsAt36,
                    uint32_t reserved)
{
    // The filler is nonzero, so a field read at a wrong offset does not pass for an empty one.
    Bytes bytes(40, 0xA5);
    PutU32le(bytes, 12, static_cast<uint32_t>(frames));
    PutU32le(bytes, 16, rate);
    PutU32le(bytes, 24, reserved);
    bytes[28] = channelsAt28;
    bytes[36] = channelsAt36;
    return bytes;
}

Bytes AudioSideFile(const Bytes& blocks, uint8_t byte1)
{
    Bytes bytes = {4, byte1};
    for (uint8_t i = 0; i < 14; ++i)
        bytes.push_back(static_cast<uint8_t>(0xE0 + i));
    bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    return bytes;
}

Bytes RandomAudioBlocks(std::mt19937& random, unsigned channels, size_t blocks)
{
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes;
    // Runs on across blocks and channels: sub-block 37 gets index 37 % 16 = 5 and shift nibble 37
    // / 16 = 2.
    size_t subBlock = 0;
    for (size_t i = 0; i < blocks * channels; ++i) {
        ChannelBlock block;
        for (auto& head : block.heads) {
            for (auto& b : head)
                b = static_cast<uint8_t>(byte(random));
            // The high nibbles stay random because they are the low bits of the two seed samples.
            head[0] = static_cast<uint8_t>((head[0] & 0xF0) | (subBlock % 16));
            head[2] = static_cast<uint8_t>((head[2] & 0xF0) | ((subBlock / 16) % 16));
            ++subBlock;
        }
        for (auto& row : block.rows)
            for (auto& b : row)
                b = static_cast<uint8_t>(byte(random));
        const Bytes coded = Encode(block);
        bytes.insert(bytes.end(), coded.begin(), coded.end());
    }
    return bytes;
}

Bytes Encode(const ChannelBlock& block)
{
    Bytes bytes;
    // Heads come first, 16 bytes, then 60 bytes of rows: 76 in all.
    for (const auto& head : block.heads)
        bytes.insert(bytes.end(), head.begin(), head.end());
    for (const auto& row : block.rows)
        bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
}

Bytes WaveHeader(uint16_t channels, uint32_t rate, uint32_t dataSize)
{
    Bytes bytes = FromText("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 remain of the header.
    AppendU32le(bytes, 36 + dataSize);
    for (char c : std::string("WAVEfmt "))
        bytes.push_back(static_cast<uint8_t>(c));
    AppendU32le(bytes, 16);
    AppendU16le(bytes, 1);
    AppendU16le(bytes, channels);
    AppendU32le(bytes, rate);
    AppendU32le(bytes, channels * 2u * rate);
    AppendU16le(bytes, static_cast<uint16_t>(channels * 2));
    AppendU16le(bytes, 16);
    for (char c : std::string("data"))
        bytes.push_back(static_cast<uint8_t>(c));
    AppendU32le(bytes, dataSize);
    return bytes;
}

#if defined(_WIN32)
bool HaveSox()
{
    // Makes callers that ask first skip their sox checks.
    return false;
}

std::string SoxInfo(const std::string&, const std::string&)
{
    return "";
}
#else
bool HaveSox()
{
    return std::system("sox --version > /dev/null 2>&1") == 0;
}

std::string SoxInfo(const std::string& path, const std::string& flag)
{
    const std::string command = "sox --i " + flag + " '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "";
    std::string out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
        out += chunk;
    // A failing exit status discards whatever was already read.
    if (pclose(pipe) != 0)
        return "";
    // Without the line end the text compares equal to a plain number.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
#endif

}  // namespace orvtest

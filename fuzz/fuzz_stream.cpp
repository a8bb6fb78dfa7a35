// Asset streams: a stream stacked on another, every asset loaded, relocated, linked, and its side
// file read; then the art and the audio of the first assets saved through a file layer that ends
// the run at any write outside the save folder. The input holds the four files of the lower stream,
// then those of the upper one, then one side file.
#include "art_save.h"
#include "escape_guard.h"
#include "fuzz_input.h"
#include "sound_save.h"

#include <orvkit/orvkit.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string PutStream(const std::string& base,
                      const std::vector<std::span<const std::uint8_t>>& parts, std::size_t first)
{
    static const char* const Suffixes[] = {".manifest", ".bin", ".imp", ".relo"};
    for (std::size_t i = 0; i < 4; ++i)
        orvkit::fuzz::PutFile(base + Suffixes[i], parts[first + i]);
    return (orvkit::fuzz::ScratchFolder() / base).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = orvkit::fuzz::SplitParts(data, size, 9);
    const std::string lower = PutStream("lower", parts, 0);
    const std::string upper = PutStream("upper", parts, 4);
    Manifest* stream = StreamOpen(lower.c_str(), nullptr, nullptr);
    if (!stream)
        return 0;
    StreamOpen(upper.c_str(), nullptr, stream);
    std::vector<Asset>& assets = stream->streams.back()->assets;
    if (!assets.empty()) {
        const Asset& first = assets.front();
        char leaf[64];
        std::snprintf(leaf, sizeof leaf, "%08x.%08x.%08x.%08x.cdata", first.typeId, first.typeHash,
                      first.instanceId, first.instanceHash);
        const std::filesystem::path side = std::filesystem::path(first.streamBase) / "cdata" / leaf;
        std::filesystem::create_directories(side.parent_path());
        std::ofstream(side, std::ios::binary)
            .write(reinterpret_cast<const char*>(parts[8].data()),
                   static_cast<std::streamsize>(parts[8].size()));
    }
    for (std::size_t i = 0; i < assets.size() && i < 256; ++i) {
        Asset* asset = &assets[i];
        if (StreamLoad(asset) && StreamParseImports(asset, stream)) {
            for (std::uint32_t word = 0; word + 4 <= asset->instanceSize; word += 4)
                StreamResolveWord(asset, word, 4);
        }
        std::uint32_t length = 0;
        delete[] StreamGetCdataWithSize(asset, stream, &length);
        StreamGetCdataSize(asset, stream);
    }
    for (std::uint32_t i = 0; i < assets.size() && i < 8; ++i) {
        orvkit::fuzz::EscapeGuard files("/save");
        orvkit::tools::SaveArt(*stream, i, "/save", files);
        orvkit::tools::SaveAudio(*stream, i, "/save", files);
    }
    StreamClose(stream);
    return 0;
}

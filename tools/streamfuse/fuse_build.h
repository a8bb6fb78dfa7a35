// Building the merged stream in memory: the stream's own assets, the loose assets of the
// folder, the retyped placeholder references, the output order and the four pools.
#ifndef ORVKIT_STREAMFUSE_FUSE_BUILD_H
#define ORVKIT_STREAMFUSE_FUSE_BUILD_H

#include "formats/loose_asset/loose_asset.h"

#include <orvkit/orvkit.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::tools {

// The records of the stream being written; the data they point at is the loose files' bytes
// (the stream's own records have theirs in its .bin file), kept alive by the caller.
struct FuseOutput {
    OutputManifest manifest;
    std::vector<std::unique_ptr<OutputAssetRecord>> records;  // owned; manifest.assets points here
    std::vector<std::uint8_t> referencePool;
    std::vector<std::uint8_t> referencedManifestPool;
    std::vector<std::uint8_t> namePool;
    std::vector<std::uint8_t> sourcePool;
};

// Where the instance data of the stream's own records lies: in its .bin file, from which it is
// copied into the new one by the file system rather than through memory.
struct StreamData {
    std::string bin;
    std::vector<std::uint32_t> positions;  // of each record's data in the file, in entry order
};

// One record per asset of the stream's newest stream, in entry order, with no data in memory;
// the header started from the stream's. False when an asset's data does not lie inside the
// stream's .bin file (named bin), as far as that file reaches now.
bool TakeStreamAssets(Manifest& stream, const std::string& bin,
                      std::vector<std::unique_ptr<OutputAssetRecord>>& records, StreamData& data,
                      ManifestHeader& header);

// A record of a decoded loose file.
std::unique_ptr<OutputAssetRecord> LooseRecord(const formats::LooseAssetView& loose);

// Gives every placeholder reference of the stream's records the type of the last loose record
// with its instance id that is unlinked art, a container or a composite.
void RetypePlaceholders(std::vector<std::unique_ptr<OutputAssetRecord>>& streamRecords,
                        const std::vector<std::unique_ptr<OutputAssetRecord>>& looseRecords);

// The output: loose records first, then the stream's; the header counts and sizes both, the
// pools are laid out and every record's pool offsets set. False when a size no longer fits
// 32 bits.
bool BuildOutput(ManifestHeader header, const std::vector<ReferencedManifest>& referencedManifests,
                 std::vector<std::unique_ptr<OutputAssetRecord>> looseRecords,
                 std::vector<std::unique_ptr<OutputAssetRecord>> streamRecords, FuseOutput& output);

// The source pool: each text is stored once; a text that already stands in the pool, whole or
// as the tail of a longer one, is pointed at there. Every text to be placed is known from the
// start, so only the tails that some text will ask for are remembered.
class SourcePool {
public:
    // texts: every text to be placed, each up to its first zero byte; they stay where they are
    // while the pool is built.
    SourcePool(std::vector<std::uint8_t>& pool, const std::vector<std::string_view>& texts);
    // The position of texts[index] in the pool, where it is stored unless it stands there.
    std::uint32_t Place(std::size_t index);

private:
    static constexpr std::uint32_t Unplaced = 0xFFFFFFFF;
    // An open addressing table of the distinct texts by hash, each checked against its text when
    // the hash matches, with its position in the pool once it stands there.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t text = 0;  // index + 1 into distinct_; 0 for a free slot
        std::uint32_t position = Unplaced;
    };
    // The slot that holds the text, or the free slot where it would go.
    std::size_t Find(std::uint64_t hash, std::string_view text) const;
    // tailHashes_[length]: the hash of the text's tail of that length.
    void HashTails(std::string_view text);

    std::vector<std::uint8_t>& pool_;
    std::vector<std::string_view> distinct_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> slotOf_;  // of each text given
    std::vector<std::uint64_t> tailHashes_;
};

}  // namespace orvkit::tools

#endif

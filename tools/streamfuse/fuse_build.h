// Building the merged stream in memory: the stream's own assets, the loose assets of the
// folder, the retyped placeholder references, the output order and the four pools.
#ifndef ORVKIT_STREAMFUSE_FUSE_BUILD_H
#define ORVKIT_STREAMFUSE_FUSE_BUILD_H

#include "loose_asset.h"

#include <orvkit/orvkit.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvkit::tools {

// The records of the stream being written; the data they point at is the open stream's
// loaded data and the loose files' bytes, both kept alive by the caller.
struct FuseOutput {
    OutputManifest manifest;
    std::vector<std::unique_ptr<OutputAssetRecord>> records;   // owned; manifest.assets points here
    std::vector<std::uint8_t> referencePool;
    std::vector<std::uint8_t> referencedManifestPool;
    std::vector<std::uint8_t> namePool;
    std::vector<std::uint8_t> sourcePool;
};

// One record per asset of the stream's newest stream, in entry order, each asset loaded; the
// header started from the stream's. False when an asset with data cannot be loaded.
bool TakeStreamAssets(Manifest& stream, std::vector<std::unique_ptr<OutputAssetRecord>>& records,
                      ManifestHeader& header);

// A record of a decoded loose file.
std::unique_ptr<OutputAssetRecord> LooseRecord(const LooseAssetView& loose);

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
// as the tail of a longer one, is pointed at there.
class SourcePool {
public:
    explicit SourcePool(std::vector<std::uint8_t>& pool) : pool_(pool) {}
    std::uint32_t Place(std::string_view text);

private:
    std::vector<std::uint8_t>& pool_;
    // Every stored text and each of its tails, by the position of its first occurrence. The
    // keys view texts_, whose strings never move.
    std::deque<std::string> texts_;
    std::unordered_map<std::string_view, std::uint32_t> firstPosition_;
};

} // namespace orvkit::tools

#endif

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

// The records of the stream being written; the data they point at is the open stream's
// loaded data and the loose files' bytes, both kept alive by the caller.
struct FuseOutput {
    OutputManifest manifest;
    std::vector<std::unique_ptr<OutputAssetRecord>> records;  // owned; manifest.assets points here
    std::vector<std::uint8_t> referencePool;
    std::vector<std::uint8_t> referencedManifestPool;
    std::vector<std::uint8_t> namePool;
    std::vector<std::uint8_t> sourcePool;
};

// One record per asset of the stream's newest stream, in entry order; the header started from
// the stream's. The instance data of the whole stream is read into data in one piece through
// the stream's .bin file, and the records point into it. False when that data cannot be read
// completely.
bool TakeStreamAssets(Manifest& stream, std::unique_ptr<std::uint8_t[]>& data,
                      std::vector<std::unique_ptr<OutputAssetRecord>>& records,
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
// as the tail of a longer one, is pointed at there.
class SourcePool {
public:
    explicit SourcePool(std::vector<std::uint8_t>& pool) : pool_(pool) {}
    std::uint32_t Place(std::string_view text);

private:
    // Every tail of every stored text, by the position of its first occurrence: an open
    // addressing table of hashes, each checked against the pool's bytes when it matches. Eight
    // bytes a slot: the tail's length is where its zero byte stands.
    struct Tail {
        std::uint32_t hash = 0;
        std::uint32_t start = 0;  // position + 1; 0 for a free slot
        bool used() const { return start != 0; }
    };
    bool Matches(const Tail& tail, std::uint32_t hash, std::string_view text) const;
    // The slot that holds the tail, or the free slot where it would go.
    std::size_t Probe(std::uint32_t hash, std::string_view tail) const;
    void Insert(const Tail& tail);
    void Grow();

    std::vector<std::uint8_t>& pool_;
    std::vector<Tail> tails_;
    std::size_t used_ = 0;
    std::vector<std::uint64_t> tailHashes_;  // of the text being placed, reused
};

}  // namespace orvkit::tools

#endif

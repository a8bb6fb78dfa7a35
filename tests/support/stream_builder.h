// Builds asset streams for tests: the .manifest, .bin, .imp and .relo files and the side files
// of a cdata folder, laid out from a list of assets as the stream format gives them.
//
//   orvtest::StreamBuilder stream;
//   stream.Add({.typeId = 0x21E727DA, .instanceId = 1, .name = "Texture:rock",
//               .data = orvtest::FromText("pixels")});
//   stream.Write(folder / "rock");   // rock.manifest, rock.bin, rock.imp, rock.relo
#ifndef ORVTEST_STREAM_BUILDER_H
#define ORVTEST_STREAM_BUILDER_H

#include "support/archive_builder.h"
#include "support/byte_writer.h"

#include <optional>
#include <utility>

namespace orvtest {

struct Reference {
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
};

struct AssetSpec {
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
    uint32_t typeHash = 0;
    uint32_t instanceHash = 0;
    std::string name;
    std::string source;
    Bytes data;  // instance data in stored (offset) form
    std::vector<Reference> refs;
    std::vector<uint32_t> imports;      // the import block's words: one data offset per ref
    std::vector<uint32_t> relocations;  // the relocation block's words as stored; see
                                        // RelocationBlock for the usual form
    uint32_t extra = 0;                 // written in versions 6 and 256 only
    std::optional<Bytes> cdata;         // the side file, when the asset has one
};

// A relocation block: the offsets and the terminator 0xFFFFFFFF.
std::vector<uint32_t> RelocationBlock(std::initializer_list<uint32_t> offsets);

// "%08x.%08x.%08x.%08x.cdata" from type id, type hash, instance id and instance hash.
std::string SideFileLeaf(uint32_t typeId, uint32_t typeHash, uint32_t instanceId,
                         uint32_t instanceHash);

// The bytes of a built stream, with where its records lie in the manifest.
struct StreamFiles {
    Bytes manifest;
    Bytes bin;
    Bytes imp;
    Bytes relo;
    std::vector<std::pair<std::string, Bytes>> sideFiles;  // leaf name, contents
    size_t headerStart = 0;                                // 4 in a prefixed manifest
    size_t entrySize = 48;                                 // 44 outside versions 6 and 256

    size_t EntryOffset(size_t index) const { return headerStart + 48 + index * entrySize; }
};

class StreamBuilder {
public:
    StreamBuilder& Version(uint16_t version);
    StreamBuilder& Prefixed(bool prefixed = true);
    StreamBuilder& Stamp(uint32_t stamp);
    StreamBuilder& HeaderBytes(uint8_t byte0, uint8_t byte1);
    StreamBuilder& AddReferencedManifest(uint8_t kind, const std::string& name);
    StreamBuilder& Add(AssetSpec asset);

    StreamFiles Build() const;

    // Writes "<base>.manifest", ".bin", ".imp", ".relo" and every side file as
    // "<base>/cdata/<leaf>" (the folders are created).
    void Write(const std::filesystem::path& base) const;
    static void Write(const StreamFiles& files, const std::filesystem::path& base);

    // Adds the stream's four files to an archive as "<base>.manifest" and so on, and its side
    // files as "<base>\cdata\<leaf>", the names the reader asks an archive for.
    static void AddToArchive(const StreamFiles& files, const std::string& base,
                             ArchiveBuilder& archive);

private:
    uint16_t version_ = 6;
    bool prefixed_ = false;
    uint32_t stamp_ = 0x5354524D;
    uint8_t byte0_ = 0x01;
    uint8_t byte1_ = 0x00;
    std::vector<std::pair<uint8_t, std::string>> referencedManifests_;
    std::vector<AssetSpec> assets_;
};

}  // namespace orvtest

#endif

// Builds .mub archives for tests: the big-endian header and directory, then the entries' bytes.
#ifndef ORVTEST_ARCHIVE_BUILDER_H
#define ORVTEST_ARCHIVE_BUILDER_H

#include "support/byte_writer.h"

#include <optional>

namespace orvtest {

class ArchiveBuilder {
public:
    // An entry whose stored bytes follow the directory, in the order added.
    ArchiveBuilder& Add(const std::string& name, const Bytes& stored);
    // An entry stored packed by the test encoder.
    ArchiveBuilder& AddPacked(const std::string& name, const Bytes& plain);
    // A directory entry only, pointing wherever the test wants.
    ArchiveBuilder& AddRaw(const std::string& name, uint32_t offset, uint32_t storedSize);
    // The entry count written in the header, in place of the true one.
    ArchiveBuilder& CountOverride(uint32_t count);

    Bytes Build() const;
    void Write(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string name;
        Bytes stored;
        std::optional<uint32_t> offset;  // set for raw entries
        uint32_t storedSize = 0;
    };
    std::vector<Entry> entries_;
    std::optional<uint32_t> count_;
};

}  // namespace orvtest

#endif

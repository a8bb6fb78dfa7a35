/*
 * Collects named entries and lays them out as one archive: a 16-byte header, a directory of
 * offset, size and zero-ended name, then the stored bytes. The adding calls return the builder, so
 * they chain, and their order is the directory's order. Offsets are worked out only in Build.
 */
#include "support/archive_builder.h"

#include "support/mub_packer.h"

namespace orvtest {

ArchiveBuilder& ArchiveBuilder::Add(const std::string& name, const Bytes& stored)
{
    entries_.push_back({name, stored, std::nullopt, static_cast<uint32_t>(stored.size())});
    return *this;
}

ArchiveBuilder& ArchiveBuilder::AddPacked(const std::string& name, const Bytes& plain)
{
    return Add(name, PackEntry(plain));
}

ArchiveBuilder& ArchiveBuilder::AddRaw(const std::string& name, uint32_t offset,
                                       uint32_t storedSize)
{
    entries_.push_back({name, {}, offset, storedSize});
    return *this;
}

ArchiveBuilder& ArchiveBuilder::CountOverride(uint32_t count)
{
    count_ = count;
    return *this;
}

Bytes ArchiveBuilder::Build() const
{
    Bytes archive = FromText("MUB4");
    AppendU32be(archive, 0);
    AppendU32be(archive, count_.value_or(static_cast<uint32_t>(entries_.size())));
    AppendU32be(archive, 0);
    size_t directoryEnd = archive.size();
    for (const Entry& entry : entries_)
        directoryEnd += 8 + entry.name.size() + 1;

    // The first stored entry begins where the directory ends: a single entry named "a.txt" gives
    // 16 + 8 + 5 + 1 = 30. Raw entries take directory room but leave dataAt where it is.
    size_t dataAt = directoryEnd;
    for (const Entry& entry : entries_) {
        AppendU32be(archive, entry.offset.value_or(static_cast<uint32_t>(dataAt)));
        AppendU32be(archive, entry.storedSize);
        AppendText(archive, entry.name);
        if (!entry.offset)
            dataAt += entry.stored.size();
    }
    for (const Entry& entry : entries_)
        archive.insert(archive.end(), entry.stored.begin(), entry.stored.end());
    return archive;
}

void ArchiveBuilder::Write(const std::filesystem::path& path) const
{
    WriteFile(path, Build());
}

}  // namespace orvtest

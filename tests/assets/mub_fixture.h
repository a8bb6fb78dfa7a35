// Opening fixture archives in the tests: write the bytes, open, and read entries whole.
#ifndef ORVTEST_ASSETS_MUB_FIXTURE_H
#define ORVTEST_ASSETS_MUB_FIXTURE_H

#include "orvkit/orvkit.h"
#include "support/archive_builder.h"

#include <memory>
#include <optional>

namespace orvtest {

struct MubCloser {
    void operator()(MubFile* archive) const { MubClose(archive); }
};
using MubHandle = std::unique_ptr<MubFile, MubCloser>;

inline MubHandle OpenArchive(const std::string& path)
{
    return MubHandle(MubOpen(path.c_str()));
}

// The bytes a loaded entry holds, read from its start; nullopt when it does not load.
inline std::optional<Bytes> EntryBytes(MubFile* archive, int index)
{
    MubFileEntry* entry = MubLoadEntry(archive, index);
    if (!entry)
        return std::nullopt;
    Bytes bytes(entry->size);
    entry->data->Seek(0);
    entry->data->Read(bytes.data(), entry->size);
    return bytes;
}

// The one entry of an archive holding stored, loaded.
inline std::optional<Bytes> LoadSingleEntry(const TempFolder& folder, const Bytes& stored)
{
    std::string path = folder / "single.mub";
    ArchiveBuilder().Add("entry", stored).Write(path);
    MubHandle archive = OpenArchive(path);
    if (!archive)
        return std::nullopt;
    return EntryBytes(archive.get(), 0);
}

}  // namespace orvtest

#endif

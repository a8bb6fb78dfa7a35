// Opening fixture streams in the tests.
#ifndef ORVTEST_ASSETS_STREAM_FIXTURE_H
#define ORVTEST_ASSETS_STREAM_FIXTURE_H

#include "orvkit/orvkit.h"
#include "support/stream_builder.h"

#include <memory>

namespace orvtest {

struct ManifestCloser {
    void operator()(Manifest* manifest) const { StreamClose(manifest); }
};
using ManifestHandle = std::unique_ptr<Manifest, ManifestCloser>;

inline ManifestHandle OpenStream(const std::string& base)
{
    return ManifestHandle(StreamOpen(base.c_str(), nullptr, nullptr));
}

inline Bytes LoadedBytes(const Asset* asset)
{
    return asset && asset->data ? Bytes(asset->data, asset->data + asset->instanceSize) : Bytes{};
}

inline Bytes Word(uint32_t value)
{
    Bytes bytes;
    AppendU32le(bytes, value);
    return bytes;
}

// Instance data of the given 32-bit words.
inline Bytes Words(std::initializer_list<uint32_t> values)
{
    Bytes bytes;
    for (uint32_t value : values)
        AppendU32le(bytes, value);
    return bytes;
}

}  // namespace orvtest

#endif

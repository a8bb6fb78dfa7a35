// Opening fixture streams in the tests.
#ifndef ORVTEST_ASSETS_STREAM_FIXTURE_H
#define ORVTEST_ASSETS_STREAM_FIXTURE_H

#include "orvkit/orvkit.h"
#include "support/stream_builder.h"

#include <gtest/gtest.h>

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

// The index of the named asset in the stream's newest stream; a test failure when there is none.
inline std::uint32_t IndexOf(const Manifest& stream, const std::string& name)
{
    const auto& assets = stream.streams.back()->assets;
    for (std::size_t i = 0; i < assets.size(); ++i)
        if (assets[i].name == name)
            return static_cast<std::uint32_t>(i);
    ADD_FAILURE() << "no asset " << name;
    return 0;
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

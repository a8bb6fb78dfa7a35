// The stream's .manifest file, read by the library and written by streamfuse: four zero bytes in
// some files, then the header (two bytes, the 16-bit version and the words below), the asset
// entries, and the reference, referenced-manifest, name and source pools of the sizes the header
// gives. All numbers are least significant byte first.
#ifndef ORVKIT_FORMATS_MANIFEST_LAYOUT_H
#define ORVKIT_FORMATS_MANIFEST_LAYOUT_H

#include <orvkit/orvkit.h>

#include <array>
#include <cstdint>

namespace orvkit::formats {

// The header's words after the version, in stored order.
inline constexpr std::array<std::uint32_t ManifestHeader::*, 11> ManifestHeaderWords = {
    &ManifestHeader::stamp,
    &ManifestHeader::schema,
    &ManifestHeader::assetCount,
    &ManifestHeader::totalInstanceBytes,
    &ManifestHeader::largestInstanceSize,
    &ManifestHeader::largestRelocSize,
    &ManifestHeader::largestImportsSize,
    &ManifestHeader::referencePoolBytes,
    &ManifestHeader::referencedManifestBytes,
    &ManifestHeader::namePoolBytes,
    &ManifestHeader::sourcePoolBytes,
};

// An asset entry's words in stored order, for the reader's entry and the writer's record alike;
// the last one, extra, is there only in the versions that have it.
template <typename Entry>
inline constexpr std::array<std::uint32_t Entry::*, 12> ManifestEntryWords = {
    &Entry::typeId,       &Entry::instanceId, &Entry::typeHash,    &Entry::instanceHash,
    &Entry::refOffset,    &Entry::refCount,   &Entry::nameOffset,  &Entry::sourceOffset,
    &Entry::instanceSize, &Entry::relocSize,  &Entry::importsSize, &Entry::extra,
};

constexpr bool HasExtraWord(std::uint16_t version)
{
    return version == 6 || version == 256;
}

constexpr std::uint32_t ManifestEntrySize(bool withExtra)
{
    return withExtra ? 48 : 44;
}

static_assert(2 + 2 + 4 * ManifestHeaderWords.size() == ManifestHeaderSize);

}  // namespace orvkit::formats

#endif

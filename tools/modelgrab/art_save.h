// modelgrab's Save art: the art an object reaches, as loose files with a listing.
#ifndef ORVKIT_MODELGRAB_ART_SAVE_H
#define ORVKIT_MODELGRAB_ART_SAVE_H

#include "file_system.h"

#include <orvkit/orvkit.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::tools {

struct Subobject {
    std::string name;
    std::int32_t bone = 0;
};

// The subobject table of a loaded container, read through its stored offsets. Nothing when the
// table or any of its names lies outside the instance data.
std::optional<std::vector<Subobject>> ContainerSubobjects(const Asset& container);

struct ArtSaveReport {
    std::vector<std::string> looseFiles;  // written, in the order of writing
    std::size_t failed = 0;               // loose files that could not be written
    bool listingWritten = false;
};

// Saves the art of the object at index of the stream's newest stream into folder. Nothing is
// written when the folder is no folder or the index names no asset.
ArtSaveReport SaveArt(Manifest& stream, std::uint32_t index, const std::string& folder,
                      FileSystem& fs);

}  // namespace orvkit::tools

#endif

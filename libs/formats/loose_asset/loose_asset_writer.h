// An asset of an open stream as a loose file, and the listing that names the files of one save.
#ifndef ORVKIT_FORMATS_LOOSE_ASSET_WRITER_H
#define ORVKIT_FORMATS_LOOSE_ASSET_WRITER_H

#include "formats/loose_asset/loose_asset.h"

#include <orvkit/orvkit.h>

#include <string>
#include <vector>

namespace orvkit::formats {

// The loose form of a loaded asset. Loaded data keeps its stored form, so this is what the
// stream's files hold for it, however often it has been relocated.
LooseAssetView LooseViewOf(const Asset& asset);

// The bytes of the loaded asset's loose file.
std::vector<std::uint8_t> LooseAssetFile(const Asset& asset);

// The ".txt" listing of one save: for every loose file written, the asset's full name and the
// file's name, each on a line of its own ending in CR LF.
class AssetListing {
public:
    void AddFile(std::string_view assetName, std::string_view looseFileName);
    void AddSubobject(std::string_view name, std::int32_t bone);
    const std::string& Text() const { return text_; }

private:
    void Line(std::string_view text);
    std::string text_;
};

}  // namespace orvkit::formats

#endif

#include "formats/loose_asset/asset_names.h"

#include "base/safe_path.h"

#include <algorithm>
#include <cstdio>

namespace orvkit::formats {

namespace {

// A name and its ".txt" fit in a folder entry of 255 bytes.
constexpr std::size_t MaxListingStem = 251;

}  // namespace

std::string_view ItemText(std::string_view assetName)
{
    const std::size_t colon = assetName.find(':');
    return colon == std::string_view::npos ? assetName : assetName.substr(colon + 1);
}

std::string CutAtLastDot(std::string_view path)
{
    return std::string(path.substr(0, path.rfind('.')));
}

std::string LooseFileName(std::uint32_t typeId, std::uint32_t instanceId)
{
    char name[40];
    std::snprintf(name, sizeof name, "%x.%x.asset", static_cast<unsigned>(typeId),
                  static_cast<unsigned>(instanceId));
    return name;
}

std::string SideFileName(std::uint32_t typeId, std::uint32_t typeHash, std::uint32_t instanceId,
                         std::uint32_t instanceHash)
{
    char name[48];
    std::snprintf(name, sizeof name, "%08x.%08x.%08x.%08x.cdata", static_cast<unsigned>(typeId),
                  static_cast<unsigned>(typeHash), static_cast<unsigned>(instanceId),
                  static_cast<unsigned>(instanceHash));
    return name;
}

std::string SideFilePath(const Asset& asset)
{
    return std::string(asset.streamBase) + "\\cdata\\" +
           SideFileName(asset.typeId, asset.typeHash, asset.instanceId, asset.instanceHash);
}

std::string ListingFileName(std::string_view assetName, std::string_view looseFileName)
{
    // The listing is one file in the target folder: separators, colons (a drive, an alternate
    // stream) and the other characters a Windows name cannot hold become '_', so that the name
    // never leaves the folder whatever the asset is called.
    std::string stem(ItemText(assetName).substr(0, MaxListingStem));
    std::replace_if(stem.begin(), stem.end(), base::IsForbiddenInFileName, '_');
    if (stem.empty() || base::IsDeviceName(stem))
        stem = looseFileName.substr(0, looseFileName.rfind(".asset"));
    return stem + ".txt";
}

}  // namespace orvkit::formats

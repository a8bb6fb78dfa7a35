// Texts and file names the stream tools make from an asset's identity and name.
#ifndef ORVKIT_FORMATS_ASSET_NAMES_H
#define ORVKIT_FORMATS_ASSET_NAMES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "orvkit/orvkit.h"

namespace orvkit::formats {

// The part of an asset name after its first ':'; the whole name when it holds none.
std::string_view ItemText(std::string_view assetName);

// A chosen file path cut at its last '.', even when that dot lies in a folder name; a path
// without any '.' stays whole.
std::string CutAtLastDot(std::string_view path);

// "%x.%x.asset": lower-case hexadecimal without leading zeros.
std::string LooseFileName(std::uint32_t typeId, std::uint32_t instanceId);

// "%08x.%08x.%08x.%08x.cdata" from the type id, type hash, instance id and instance hash.
std::string SideFileName(std::uint32_t typeId, std::uint32_t typeHash, std::uint32_t instanceId,
                         std::uint32_t instanceHash);

// The asset's side file in the "cdata" folder beside its stream, "<stream base>\cdata\<side
// file name>": with the '\' separators that .mub archives store its name with and that the
// library's file layer opens on every system.
std::string SideFilePath(const Asset& asset);

// The listing's file name "%s.txt", from the text after the first ':' of the name of the asset
// the save started from, cut to fit a folder entry, with every character a Windows file name
// cannot hold (separators and ':' among them) made '_'. When that leaves nothing or a device
// name, the listing takes the loose file's name ("%x.%x.txt"), so a listing is always written.
std::string ListingFileName(std::string_view assetName, std::string_view looseFileName);

}  // namespace orvkit::formats

#endif

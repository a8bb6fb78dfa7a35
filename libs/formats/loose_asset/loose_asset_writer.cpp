/*
 * Gathers an asset's fields into a view, has EncodeLooseAsset turn it into bytes, and builds the
 * text listing of a save. The view copies only the references, so the asset's texts and blocks
 * must stay in memory while it is used.
 */
#include "formats/loose_asset/loose_asset_writer.h"

namespace orvkit::formats {

namespace {

std::span<const std::uint8_t> Bytes(const std::uint8_t* bytes, std::uint32_t size)
{
    // A null pointer gives an empty block whatever its size says, so the size word written later
    // matches the bytes that follow.
    if (!bytes || size == 0)
        return {};
    return {bytes, size};
}

}  // namespace

LooseAssetView LooseViewOf(const Asset& asset)
{
    LooseAssetView view;
    view.typeId = asset.typeId;
    view.instanceId = asset.instanceId;
    view.typeHash = asset.typeHash;
    view.instanceHash = asset.instanceHash;
    if (asset.refs)
        for (std::uint32_t i = 0; i < asset.refCount; ++i)
            view.references.push_back({asset.refs[i].typeId, asset.refs[i].instanceId});
    // A string_view must not be built from a null pointer, so a missing text becomes an empty one.
    view.name = asset.name ? asset.name : "";
    view.sourceName = asset.source ? asset.source : "";
    view.instanceData = Bytes(asset.loaded ? asset.data : nullptr, asset.instanceSize);
    view.relocationBlock = Bytes(asset.relo, asset.relocSize);
    view.importBlock = Bytes(asset.imports, asset.importsSize);
    return view;
}

std::vector<std::uint8_t> LooseAssetFile(const Asset& asset)
{
    return EncodeLooseAsset(LooseViewOf(asset));
}

void AssetListing::Line(std::string_view text)
{
    text_ += text;
    text_ += "\r\n";
}

void AssetListing::AddFile(std::string_view assetName, std::string_view looseFileName)
{
    Line(assetName);
    Line(looseFileName);
}

void AssetListing::AddSubobject(std::string_view name, std::int32_t bone)
{
    Line("subobject " + std::string(name) + " bone " + std::to_string(bone));
}

}  // namespace orvkit::formats

#include "art_walk.h"

#include "formats/loose_asset/asset_types.h"

#include <unordered_set>

namespace orvkit::tools {

namespace {

class ArtWalk {
public:
    ArtWalk(Manifest& stream, ArtLists& lists) : stream_(stream), lists_(lists) {}

    // Appends what the asset's references of the accepted types name to the lists of their
    // types, unless a list already holds it.
    void Resolve(const Asset& asset, bool acceptGroups, bool acceptSubgroups)
    {
        for (std::uint32_t i = 0; asset.refs && i < asset.refCount; ++i) {
            const AssetReference& reference = asset.refs[i];
            std::vector<Asset*>* list = ListFor(reference.typeId, acceptGroups, acceptSubgroups);
            if (!list)
                continue;
            Asset* found = StreamFindAsset(&stream_, reference.typeId, reference.instanceId);
            if (found && met_.insert(found).second)
                list->push_back(found);
        }
    }

private:
    std::vector<Asset*>* ListFor(std::uint32_t typeId, bool acceptGroups, bool acceptSubgroups)
    {
        switch (typeId) {
        case formats::ArtGroupAssetType:
            return acceptGroups ? &lists_.artGroups : nullptr;
        case formats::ArtSubgroupAssetType:
            return acceptSubgroups ? &lists_.artSubgroups : nullptr;
        case formats::TextureAssetType:
            return &lists_.textures;
        case formats::ContainerAssetType:
            return &lists_.containers;
        case formats::LeafArtAssetType1:
            return &lists_.leafArt1;
        case formats::LeafArtAssetType2:
            return &lists_.leafArt2;
        case formats::CompositeArtAssetType:
            return &lists_.composites;
        case formats::UnlinkedArtAssetType:
            return &lists_.unlinkedArt;
        default:
            return nullptr;
        }
    }

    Manifest& stream_;
    ArtLists& lists_;
    // A record belongs to one list only, that of its type, so one set keeps every list
    // free of duplicates.
    std::unordered_set<const Asset*> met_;
};

// Walks the list by position, taking its size anew before every step, so that assets appended
// while it is walked are walked too.
void WalkGrowing(ArtWalk& walk, const std::vector<Asset*>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        walk.Resolve(*list[i], false, false);
}

}  // namespace

ArtLists CollectObjectArt(Manifest& stream, const Asset& object)
{
    ArtLists lists;
    ArtWalk walk(stream, lists);
    walk.Resolve(object, true, true);
    for (std::size_t i = 0; i < lists.artGroups.size(); ++i)
        walk.Resolve(*lists.artGroups[i], false, true);
    WalkGrowing(walk, lists.artSubgroups);
    WalkGrowing(walk, lists.containers);
    WalkGrowing(walk, lists.composites);
    return lists;
}

std::vector<const std::vector<Asset*>*> WrittenArt(const ArtLists& lists)
{
    return {&lists.textures, &lists.containers, &lists.leafArt1,
            &lists.leafArt2, &lists.composites, &lists.unlinkedArt};
}

}  // namespace orvkit::tools

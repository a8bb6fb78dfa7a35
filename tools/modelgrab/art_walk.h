// modelgrab's art walk: the art an object reaches through its references, directly, through
// art groups and subgroups, and through containers and composites.
#ifndef ORVKIT_MODELGRAB_ART_WALK_H
#define ORVKIT_MODELGRAB_ART_WALK_H

#include <orvkit/orvkit.h>

#include <vector>

namespace orvkit::tools {

// One list per art type, each in the order the walk first met its assets, none twice.
struct ArtLists {
    std::vector<Asset*> artSubgroups;
    std::vector<Asset*> artGroups;
    std::vector<Asset*> textures;
    std::vector<Asset*> containers;
    std::vector<Asset*> leafArt1;
    std::vector<Asset*> leafArt2;
    std::vector<Asset*> composites;
    std::vector<Asset*> unlinkedArt;
};

// Reads references only; no instance data is loaded.
ArtLists CollectObjectArt(Manifest& stream, const Asset& object);

// The lists that a save writes, in the order it writes them.
std::vector<const std::vector<Asset*>*> WrittenArt(const ArtLists& lists);

}  // namespace orvkit::tools

#endif

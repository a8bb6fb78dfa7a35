/*
 * Turns a Placement row into a PlaceObject at the end of a frame and returns it, so that the
 * caller can still change it, as AddMissionFrames does with the name. The flags are copied as
 * given, not derived from the name or the clip position.
 */
#include "generators/placement.h"

#include "formats/qel/movie_builder.h"
#include "generators/mission_select_movie.h"

#include <memory>
#include <string>

namespace orvkit::tools {

PlaceObject& AddPlacement(Frame& frame, const Placement& placement)
{
    PlaceObject& place = formats::AddItem<PlaceObject>(frame);
    place.flags = placement.flags;
    place.depth = placement.depth;
    place.character = placement.character;
    place.rotm00 = placement.rotm00;
    place.rotm01 = placement.rotm01;
    place.rotm10 = placement.rotm10;
    place.rotm11 = placement.rotm11;
    place.tx = placement.tx;
    place.ty = placement.ty;
    place.color = 0xFFFFFFFF;
    place.unknown = 0;
    place.ratio = placement.ratio;
    if (placement.name)
        place.name = std::string(*placement.name);
    place.clipdepth = 0xFFFFFFFF;
    // The single clip action holds PositionScript with this position as its argument, so
    // TextPosition is set by the placed object's own event.
    if (placement.clipPosition) {
        auto clip = std::make_unique<ClipAction>();
        clip->flags = 0x40000;
        clip->actionItem = std::make_unique<ActionItem>();
        EncodeScript(PositionScript, clip->actionItem->actions, *placement.clipPosition);
        place.clipActionList = std::make_unique<ClipActionList>();
        formats::Append(place.clipActionList->clipActions, place.clipActionList->count,
                        std::move(clip));
    }
    return place;
}

}  // namespace orvkit::tools

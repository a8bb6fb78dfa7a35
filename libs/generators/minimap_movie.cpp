/*
 * Builds a movie with one labelled frame per theatre, and the constant data its script refers to.
 * BuildMiniMapMovie gives frame 0 the start-up script and the others a plain stop. The script
 * names its strings by index, so StartUpActions and MiniMapConstants must be changed together.
 */
#include "generators/minimap_movie.h"

#include "formats/qel/movie_builder.h"
#include "generators/placement.h"

#include <optional>
#include <string>

namespace orvkit::tools {

namespace {

using A = action_type;
using O = Operand;

// The first number is the action's byte offset, and branches count from the end of their own
// operand: the one at 18 ends at 24, and 24 + 16 = 40. Int operands start on a multiple of 4, so
// inserting an action shifts later offsets and may change padding. The script calls UpdateMiniMap
// only while vInitialized is undefined, then sets it, so later passes go straight to the stop.
constexpr ScriptAction StartUpActions[] = {
    {0, A::ActionConstantPool, O::ConstantPool, 6},
    {12, A::ActionStop},
    {13, A::ZelPushValueOfVar, O::Byte, 0},  // "vInitialized"
    {15, A::ZelPushUndefined},
    {16, A::ActionNewEquals},
    {17, A::ActionLogicalNot},
    {18, A::ActionBranchIfTrue, O::Int, 16},  // to 40
    {24, A::ZelPushConstant, O::Byte, 0},     // "vInitialized"
    {26, A::ZelPushTrue},
    {27, A::ActionSetVariable},
    {28, A::ZelPushZero},
    {29, A::ZelPushValueOfVar, O::Byte, 1},      // "_root"
    {31, A::ZelGetNamedMember, O::Byte, 2},      // "Campaign"
    {33, A::ZelCallNamedMethodPop, O::Byte, 3},  // "UpdateMiniMap"
    {35, A::ActionBranchAlways, O::Int, 1},      // to 41
    {40, A::ActionStop},
    {41, A::ActionEnd},
};

constexpr ScriptAction StopActions[] = {
    {0, A::ActionStop},
    {1, A::ActionEnd},
};

}  // namespace

const Script StartUpScript = StartUpActions;
const Script FrameStopScript = StopActions;

std::unique_ptr<Movie> BuildMiniMapMovie(std::uint32_t theaterCount)
{
    auto movie = formats::NewMovie();
    // Frame number, label text, shape and image share the index i. A count of 0 gives a movie
    // without frames from this loop.
    for (std::uint32_t i = 0; i < theaterCount; ++i) {
        Frame& frame = formats::AddFrame(*movie);
        if (i == 0)
            formats::AddItem<BackgroundColor>(frame).color = 0xFF000000;
        EncodeScript(i == 0 ? StartUpScript : FrameStopScript,
                     formats::AddItem<ActionItem>(frame).actions);
        FrameLabel& label = formats::AddItem<FrameLabel>(frame);
        label.label = std::to_string(i);
        label.flags = 0x70000;
        label.frame = i;
        AddPlacement(frame, Placement{i == 0 ? 0x06u : 0x03u, 1, TheaterShape(i), 1.0f, 0.0f, 0.0f,
                                      1.0f, 0.0f, 0.0f, 0.0f, std::nullopt, std::nullopt});
        // Adds two characters per theatre, the image before the shape.
        formats::AddCharacter<Image>(*movie).image = TheaterImage(i);
        Shape& shape = formats::AddCharacter<Shape>(*movie);
        shape.bottom = 165.0f;
        shape.right = 165.0f;
        shape.geometry = TheaterShape(i);
    }
    return movie;
}

std::unique_ptr<QelConstData> MiniMapConstants(std::uint32_t theaterCount)
{
    auto data = std::make_unique<QelConstData>();
    // Grows by 8 for each theatre: 4 theatres give 8 * 4 + 20 = 52.
    data->movieOffset = 8 * theaterCount + 20;
    // The order fixes the indices used by the script, 0 for vInitialized to 3 for UpdateMiniMap.
    // With the textless entry below there are 6, the count in ActionConstantPool.
    for (const char* text :
         {"vInitialized", "_root", "Campaign", "UpdateMiniMap", "MiniMap set to"})
        formats::AddTextConstant(*data, text);
    formats::AddTextConstant(*data, std::nullopt);
    return data;
}

}  // namespace orvkit::tools

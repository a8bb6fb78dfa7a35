/*
 * Builds the movie of one mission-select screen from fixed tables and the missions passed in.
 * Scripts are tables of actions, frames are rows that name a script, a label or a placement, and
 * AddRowItem turns a row into a frame item. Frames and characters are appended, so the order of
 * calls in BuildMissionSelectMovie settles their numbers, and the placements and the font
 * reference rely on these. MissionSelectConstants supplies the strings that the navigation script
 * addresses by index, so the two have to change together.
 */
#include "generators/mission_select_movie.h"

#include "formats/qel/movie_builder.h"
#include "generators/placement.h"

#include <string>

namespace orvkit::tools {

namespace {

using formats::AddAbsentFrame;
using formats::AddCharacter;
using formats::AddFrame;
using formats::AddItem;
using A = action_type;
using O = Operand;

// Sets PreLoadButtons._visible to false; P1, placed in the same frame, carries that name. The
// first number of a row is the action's byte offset. EncodeAction does not read it, but branch
// distances are worked out from it.
constexpr ScriptAction HideActions[] = {
    {0, A::ZelGetStringVar, O::Text, 0, "PreLoadButtons"},
    {8, A::ZelPushString, O::Text, 0, "_visible"},
    {16, A::ZelPushFalse},
    {17, A::ActionSetMember},
    {18, A::ActionEnd},
};

// gotoLocation starts as "_buttons" and is replaced by _parent.vGotoLocation unless this equals
// _root; the script then traces it and goes to the frame it names. A branch counts from the action
// after it: the one at 23 is followed by 28, and 28 + 7 is 35. An action inserted between them
// changes that distance.
constexpr ScriptAction NavigationActions[] = {
    {0, A::ActionConstantPool, O::ConstantPool, 8},
    {12, A::ZelPushConstant, O::Byte, 0},  // "gotoLocation"
    {14, A::ZelPushConstant, O::Byte, 1},  // "_buttons"
    {16, A::ActionDefineLocal},
    {17, A::ZelPushThis},
    {18, A::ZelPushValueOfVar, O::Byte, 3},  // "_root"
    {20, A::ActionNewEquals},
    {21, A::ActionLogicalNot},
    {22, A::ActionLogicalNot},
    {23, A::ActionBranchIfTrue, O::Int, 7},  // to 35
    {28, A::ZelPushConstant, O::Byte, 0},    // "gotoLocation"
    {30, A::ZelPushValueOfVar, O::Byte, 4},  // "_parent"
    {32, A::ZelGetNamedMember, O::Byte, 5},  // "vGotoLocation"
    {34, A::ActionSetVariable},
    {35, A::ZelPushValueOfVar, O::Byte, 4},  // "_parent"
    {37, A::ZelGetNamedMember, O::Byte, 6},  // "_name"
    {39, A::ZelPushConstant, O::Byte, 7},    // " Go: "
    {41, A::ActionNewAdd},
    {42, A::ZelPushValueOfVar, O::Byte, 0},  // "gotoLocation"
    {44, A::ActionNewAdd},
    {45, A::ActionTrace},
    {46, A::ZelPushValueOfVar, O::Byte, 0},  // "gotoLocation"
    {48, A::ActionGotoExpression, O::Int, 1},
    {56, A::ActionEnd},
};

// Traces the parent's _name followed by the argument, then stops, so the movie rests at the
// labelled frame until something sends it on.
constexpr ScriptAction TraceActions[] = {
    {0, A::ZelGetStringVar, O::Text, 0, "_parent"},
    {8, A::ZelGetStringMember, O::Text, 0, "_name"},
    {16, A::ZelPushString, O::Argument},
    {24, A::ActionNewAdd},
    {25, A::ActionTrace},
    {26, A::ActionStop},
    {27, A::ActionEnd},
};

// Stores the argument in TextPosition. AddPlacement puts this script into a placed object's clip
// action, with the name position as the argument.
constexpr ScriptAction PositionActions[] = {
    {0, A::ZelPushString, O::Text, 0, "TextPosition"},
    {8, A::ZelSetStringVar, O::Argument},
    {16, A::ActionEnd},
};

// Hides Text, then calls _root.Campaign.IsMissionSummary(); the zero pushed first is the argument
// count. A false result branches to 57, which is 48 + 9, and the sprite plays on into its mission
// frames; a true one jumps past them to _revealAll at frame 60.
constexpr ScriptAction RevealActions[] = {
    {0, A::ZelGetStringVar, O::Text, 0, "Text"},
    {8, A::ZelPushString, O::Text, 0, "_visible"},
    {16, A::ZelPushFalse},
    {17, A::ActionSetMember},
    {18, A::ZelPushZero},
    {19, A::ZelGetStringVar, O::Text, 0, "_root"},
    {24, A::ZelGetStringMember, O::Text, 0, "Campaign"},
    {32, A::ZelPushString, O::Text, 0, "IsMissionSummary"},
    {40, A::ActionCallMethod},
    {41, A::ActionLogicalNot},
    {42, A::ActionBranchIfTrue, O::Int, 9},  // to 57
    {48, A::ActionGotoLabel, O::Text, 0, "_revealAll"},
    {56, A::ActionPlay},
    {57, A::ActionEnd},
};

constexpr ScriptAction StopActions[] = {
    {0, A::ActionStop},
    {1, A::ActionEnd},
};

// The placed objects P1 to P11 but the missions'.
constexpr Placement P1{
    0xA6, 1, 1, 1.0f, 0.0f, 0.0f, 1.0f, 45.1f, 47.15f, 0.0f, "PreLoadButtons", "LeftCenter"};
// The flags go with the other fields in these rows: 0x10 is set where the ratio is not 0, 0x20
// where there is a name and 0x80 where there is a clip position. A row that gains or loses one of
// these needs its flags changed too.
constexpr Placement P2{0x36,     1,    4,    1.000076f, 0.0f,      0.0f,
                       1.00029f, 0.0f, 0.0f, 0.000031f, "Buttons", {}};
constexpr Placement P3{0x16, 1, 7, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.000153f, {}, {}};
constexpr Placement P4{0x16, 1, 10, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.000275f, {}, {}};
constexpr Placement P5{0x16, 1, 14, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.000412f, {}, {}};
constexpr Placement P6{0x26, 1, 3, 1.0f, 0.0f, 0.0f, 1.0f, -68.0f, -54.55f, 0.0f, "Text", {}};
constexpr Placement P8{0x06, 1, 6, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, {}, {}};
constexpr Placement P9{0x06, 1, 9, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, {}, {}};
constexpr Placement P10{0x06, 1, 11, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, {}, {}};
constexpr Placement P11{0x06, 3, 13, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, {}, {}};

// One frame item of a frame given by table: a script with its text, a label, a placement, the
// removal of depth 1 or the black background.
struct ItemRow {
    std::uint32_t frame;
    // Decides which of the fields below are read; the others keep their defaults.
    FrameItemKind kind;
    const ScriptAction* script = nullptr;  // with its length below
    std::size_t scriptLength = 0;
    std::string_view text = {};  // the script's text, or the label
    const Placement* placement = nullptr;
};

template <std::size_t N>
constexpr ItemRow Run(std::uint32_t frame, const ScriptAction (&script)[N],
                      std::string_view text = {})
{
    return {frame, FrameItemKind::ActionItem, script, N, text};
}
constexpr ItemRow Label(std::uint32_t frame, std::string_view label)
{
    return {frame, FrameItemKind::FrameLabel, nullptr, 0, label};
}
// Only the address is kept, so the placement has to outlive the table, as the constants above do.
constexpr ItemRow Place(std::uint32_t frame, const Placement& placement)
{
    return {frame, FrameItemKind::PlaceObject, nullptr, 0, {}, &placement};
}
constexpr ItemRow Remove(std::uint32_t frame)
{
    return {frame, FrameItemKind::RemoveObject};
}
constexpr ItemRow Background(std::uint32_t frame)
{
    return {frame, FrameItemKind::BackgroundColor};
}

// Rows of one frame become its items in this order. Depth 1 is freed before the next object goes
// there: P1 leaves in frame 1, P2 in frame 10 just before P3 is placed. Frame 35 places nothing,
// so the depth stays empty from there on.
const ItemRow MovieFrames[] = {
    Background(0),
    Run(0, HideActions),
    Place(0, P1),
    Remove(1),
    Run(1, NavigationActions),
    Run(2, TraceActions, " In: _buttons"),
    Label(2, "_buttons"),
    Place(2, P2),
    Remove(10),
    Run(10, TraceActions, " In: _startMap"),
    Label(10, "_startMap"),
    Place(10, P3),
    Remove(18),
    Run(18, TraceActions, " In: _radarMap"),
    Label(18, "_radarMap"),
    Place(18, P4),
    Remove(27),
    Run(27, TraceActions, " In: _endMap"),
    Label(27, "_endMap"),
    Place(27, P5),
    Remove(35),
    Run(35, TraceActions, " In: _none"),
    Label(35, "_none"),
};

// The frames of the mission sprite around its mission frames.
const ItemRow MissionSpriteFrames[] = {
    Run(0, RevealActions), Place(0, P6), Remove(1), Run(60, StopActions), Label(60, "_revealAll"),
};

void AddRowItem(Frame& frame, const ItemRow& row)
{
    switch (row.kind) {
    case FrameItemKind::ActionItem:
        EncodeScript(Script(row.script, row.scriptLength), AddItem<ActionItem>(frame).actions,
                     row.text);
        break;
    case FrameItemKind::FrameLabel: {
        FrameLabel& label = AddItem<FrameLabel>(frame);
        label.label = std::string(row.text);
        label.flags = 0x70000;
        label.frame = row.frame;
        break;
    }
    case FrameItemKind::PlaceObject:
        AddPlacement(frame, *row.placement);
        break;
    case FrameItemKind::RemoveObject:
        AddItem<RemoveObject>(frame).depth = 1;
        break;
    case FrameItemKind::BackgroundColor:
        AddItem<BackgroundColor>(frame).color = 0xFF000000;
        break;
    case FrameItemKind::InitAction:
        break;
    }
}

// The frames of owner up to frameCount from the rows: absent where no row names the frame.
template <typename Owner>
void AddFramesUpTo(Owner& owner, std::span<const ItemRow> rows, std::uint32_t frameCount)
{
    // Goes on from the frames the owner already has, so a second call with the same rows takes up
    // only the later ones: after 60 frames, the rows of the mission sprite for frames 0 and 1 no
    // longer match and those for 60 do.
    while (owner.frameCount < frameCount) {
        const std::uint32_t index = owner.frameCount;
        Frame* frame = nullptr;
        for (const ItemRow& row : rows) {
            if (row.frame != index)
                continue;
            // Made at its first row, so that a frame without rows becomes absent rather than
            // empty.
            if (frame == nullptr)
                frame = &AddFrame(owner);
            AddRowItem(*frame, row);
        }
        if (frame == nullptr)
            AddAbsentFrame(owner);
    }
}

// P7: the mission at list index j, named by the character 48 + j.
Placement MissionPlacement(const TowMission& mission)
{
    // The name is left unset because it depends on the list index; AddMissionFrames fills it in,
    // and the flags already allow for it.
    return {0xB6,      mission.depth,
            1,         1.0f,
            0.0f,      0.0f,
            1.0f,      mission.x,
            mission.y, mission.morphRatio,
            {},        mission.namePosition};
}

void AddMissionFrames(Sprite& sprite, std::span<const TowMission> missions)
{
    // The sprite must hold exactly two frames on entry: frames are appended, so only then does
    // frameNumber match the index a frame gets.
    for (std::uint32_t frameNumber = FirstMissionFrame; frameNumber <= LastMissionFrame;
         ++frameNumber) {
        // The list size stands for no mission. A later match overwrites an earlier one, so at most
        // one mission is placed in a frame.
        std::size_t last = missions.size();
        for (std::size_t j = 0; j < missions.size(); ++j)
            if (missions[j].frame == frameNumber)
                last = j;
        if (last == missions.size()) {
            AddAbsentFrame(sprite);
            continue;
        }
        PlaceObject& place = AddPlacement(AddFrame(sprite), MissionPlacement(missions[last]));
        // The name comes from the position in the whole list, not from the frame: index 0 gives
        // "0", 9 gives "9" and 10 gives ":".
        place.name = std::string(1, static_cast<char>(static_cast<unsigned char>(48 + last)));
    }
}

Sprite& AddSprite(Movie& movie, std::initializer_list<const Placement*> placements)
{
    Sprite& sprite = AddCharacter<Sprite>(movie);
    Frame& frame = AddFrame(sprite);
    for (const Placement* placement : placements)
        AddPlacement(frame, *placement);
    return sprite;
}

void AddImage(Movie& movie, std::uint32_t number)
{
    AddCharacter<Image>(movie).image = number;
}

void AddScreenShape(Movie& movie, std::uint32_t geometry)
{
    Shape& shape = AddCharacter<Shape>(movie);
    shape.bottom = 1024.0f;
    shape.right = 768.0f;
    shape.geometry = geometry;
}

}  // namespace

const Script HideScript = HideActions;
const Script NavigationScript = NavigationActions;
const Script TraceScript = TraceActions;
const Script PositionScript = PositionActions;
const Script RevealScript = RevealActions;
const Script StopScript = StopActions;

std::unique_ptr<Movie> BuildMissionSelectMovie(std::span<const TowMission> missions)
{
    auto movie = formats::NewMovie();
    formats::AddImport(*movie, "TowButtons", "TowButton", 1);
    AddFramesUpTo(*movie, MovieFrames, MissionSelectFrameCount);

    // Keeps number 1 for the import above. Without the slot the characters below would move down
    // by one and the placements would refer to the wrong ones.
    formats::AddEmptySlot(*movie);  // 1: the imported button
    AddCharacter<Font>(*movie).name = "RussellSquare";
    EditText& text = AddCharacter<EditText>(*movie);  // 3
    text.top = -2.0f;
    text.left = -2.0f;
    text.bottom = 68.0f;
    text.right = 54.55f;
    text.font = 2;
    text.color = 0xFF000099;
    text.height = 16.0f;
    text.readonly = 1;
    text.multiline = 1;
    text.text = "Mission Select Buttons";
    text.variable = "";
    Sprite& missionSprite = AddCharacter<Sprite>(*movie);  // 4
    // Frames 0 and 1 come first, then the mission frames 2 to 59, then 60 to 70 with _revealAll;
    // the three calls depend on this order.
    AddFramesUpTo(missionSprite, MissionSpriteFrames, FirstMissionFrame);
    AddMissionFrames(missionSprite, missions);
    AddFramesUpTo(missionSprite, MissionSpriteFrames, MissionSpriteFrameCount);
    AddImage(*movie, 5);
    AddScreenShape(*movie, 6);
    AddSprite(*movie, {&P8});  // 7
    AddImage(*movie, 8);
    AddScreenShape(*movie, 9);
    AddSprite(*movie, {&P9});  // 10
    AddSprite(*movie, {});     // 11: one frame without items
    AddImage(*movie, 12);
    AddScreenShape(*movie, 13);
    AddSprite(*movie, {&P10, &P11});  // 14
    return movie;
}

std::unique_ptr<QelConstData> MissionSelectConstants()
{
    auto data = std::make_unique<QelConstData>();
    data->movieOffset = 116;
    // The position in the list is the number in the script: "_root" is fourth and is read as 3.
    // Adding or moving a text shifts the operands of NavigationActions, and its pool size of 8 is
    // the length of this list.
    for (const char* text : {"gotoLocation", "_buttons", "this", "_root", "_parent",
                             "vGotoLocation", "_name", " Go: "})
        formats::AddTextConstant(*data, text);
    return data;
}

}  // namespace orvkit::tools

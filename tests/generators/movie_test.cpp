// The two screen movies as built in memory (what a transcription slip in a table would change),
// and their .qel and .const files at the sizes and offsets worked out by hand.
#include "generators/minimap_movie.h"
#include "generators/mission_select_movie.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvkit::tools {
namespace {

using orvtest::Bytes;

// The tests build the mission select and minimap movies and check them in two forms. In memory
// they walk the frames, items and character slots; on disk they write the movie or its constants
// to a temporary folder, read the bytes back and compare sizes and 32-bit words at fixed offsets.
// WrittenMovie and WrittenConstants produce those bytes, and WordAt and WordsAt decode them. The
// offsets depend on one another, so a change in the size of one record moves the numbers expected
// for what lies after it.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at)
{
    // The lowest byte comes first. Each byte is widened before its shift, so a high top byte
    // cannot overflow a signed int, and at() throws on a file that is too short instead of reading
    // past its end.
    return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8 |
           std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
}

// The offset is in bytes but the count is in words: at 16 with a count of 3 it reads the words at
// 16, 20 and 24.
std::vector<std::uint32_t> WordsAt(const Bytes& bytes, std::size_t at, std::size_t count)
{
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < count; ++i)
        words.push_back(WordAt(bytes, at + 4 * i));
    return words;
}

Bytes WrittenMovie(Movie& movie)
{
    orvtest::TempFolder folder;
    // The temporary path lives until the end of the full expression, so its c_str() stays valid
    // during the call.
    GenerateQelQelFile(&movie, (folder / "m.qel").c_str());
    return orvtest::ReadFile(folder.path() / "m.qel");
}

Bytes WrittenConstants(QelConstData& data)
{
    orvtest::TempFolder folder;
    GenerateQelConstFile(&data, (folder / "m.const").c_str());
    return orvtest::ReadFile(folder.path() / "m.const");
}

// Everything but the frame and the position is fixed, and the placement test expects these same
// values back: x 100, y 50, ratio 0.5 and depth 5.
TowMission Mission(std::uint32_t frame, const char* position = "RightCenter")
{
    return TowMission{position, 100.0f, 50.0f, 0.5f, frame, 5};
}

Sprite& MissionSprite(Movie& movie)
{
    // The cast is unchecked. It relies on slot 4 holding a sprite, which the slot test below pins.
    return static_cast<Sprite&>(*movie.characters.at(4));
}

// The frames of the mission sprite that place a mission, each with its placement.
std::vector<std::pair<std::uint32_t, const PlaceObject*>> PlacedMissions(Movie& movie)
{
    // The pointers lead into the movie, so the movie must outlive the returned list. The list is
    // in ascending frame order.
    std::vector<std::pair<std::uint32_t, const PlaceObject*>> placed;
    Sprite& sprite = MissionSprite(movie);
    for (std::uint32_t f = FirstMissionFrame; f <= LastMissionFrame; ++f)
        if (sprite.frames.at(f)) {
            // A frame in this range holds its placement and nothing else, which is what justifies
            // the cast of item 0 below.
            EXPECT_EQ(sprite.frames[f]->itemCount, 1u);
            placed.emplace_back(
                f, static_cast<const PlaceObject*>(sprite.frames[f]->items.at(0).get()));
        }
    return placed;
}

TEST(MissionSelectMovie, HasItsFramesSlotsAndLabels)
{
    const auto movie = BuildMissionSelectMovie({});
    ASSERT_EQ(movie->frameCount, 40u);
    ASSERT_EQ(movie->frames.size(), 40u);
    std::vector<std::uint32_t> present;
    std::vector<std::string> labels;
    for (std::uint32_t f = 0; f < movie->frameCount; ++f) {
        // An absent frame is a null entry in the table, not a frame without items. Of the 40
        // entries, 7 are present and 33 are null.
        if (!movie->frames[f])
            continue;
        present.push_back(f);
        for (const auto& item : movie->frames[f]->items)
            if (item->kind == FrameItemKind::FrameLabel) {
                const auto& label = static_cast<const FrameLabel&>(*item);
                EXPECT_EQ(label.frame, f);
                EXPECT_EQ(label.flags, 0x70000u);
                labels.push_back(label.label);
            }
    }
    EXPECT_EQ(present, (std::vector<std::uint32_t>{0, 1, 2, 10, 18, 27, 35}));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"_buttons", "_startMap", "_radarMap", "_endMap", "_none"}));

    // The list leaves out slot 1, which is null, so from slot 2 on the kind of a slot is at index
    // slot - 1: slot 2 is the Font at index 1 and slot 14 the Sprite at index 13.
    const std::vector<CharacterKind> kinds = {
        CharacterKind::Movie, CharacterKind::Font,   CharacterKind::EditText, CharacterKind::Sprite,
        CharacterKind::Image, CharacterKind::Shape,  CharacterKind::Sprite,   CharacterKind::Image,
        CharacterKind::Shape, CharacterKind::Sprite, CharacterKind::Sprite,   CharacterKind::Image,
        CharacterKind::Shape, CharacterKind::Sprite};
    ASSERT_EQ(movie->characterCount, 15u);
    // The movie is its own character 0, so its slot points back to the movie itself.
    EXPECT_EQ(movie->characters[0], movie.get());
    EXPECT_EQ(movie->characters[1], nullptr);  // the imported button's slot
    for (std::size_t slot = 2; slot < 15; ++slot) {
        EXPECT_EQ(movie->characters[slot]->kind, kinds[slot - 1]) << "slot " << slot;
        EXPECT_EQ(movie->characters[slot]->signature, 0x09876543u);
    }
    EXPECT_EQ(movie->importCount, 1u);
    EXPECT_EQ(movie->imports.at(0)->movie, "TowButtons");
    // The import names slot 1, the one left null above.
    EXPECT_EQ(movie->imports.at(0)->character, 1u);

    // With no mission, the mission sprite holds items in frames 0, 1 and 60 only; slot 11 has
    // one frame present and empty.
    Sprite& sprite = MissionSprite(*movie);
    ASSERT_EQ(sprite.frameCount, 71u);
    for (std::uint32_t f = 0; f < 71; ++f)
        EXPECT_EQ(sprite.frames[f] != nullptr, f == 0 || f == 1 || f == 60) << "frame " << f;
    const auto& reveal = static_cast<const FrameLabel&>(*sprite.frames[60]->items.at(1));
    EXPECT_EQ(reveal.label, "_revealAll");
    EXPECT_EQ(reveal.frame, 60u);
    const auto& empty = static_cast<const Sprite&>(*movie->characters[11]);
    ASSERT_EQ(empty.frameCount, 1u);
    ASSERT_NE(empty.frames[0], nullptr);
    EXPECT_EQ(empty.frames[0]->itemCount, 0u);
}

TEST(MissionSelectMovie, PlacesTheLastMissionOfEachFrameUnderItsListIndex)
{
    const auto one = BuildMissionSelectMovie(std::vector{Mission(2)});
    const auto placed = PlacedMissions(*one);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 2u);
    const PlaceObject& place = *placed[0].second;
    EXPECT_EQ(place.flags, 0xB6u);
    EXPECT_EQ(place.depth, 5u);
    // Character 1 is the slot of the imported button, so a mission is placed as an instance of
    // that button.
    EXPECT_EQ(place.character, 1u);
    EXPECT_EQ(place.tx, 100.0f);
    EXPECT_EQ(place.ty, 50.0f);
    EXPECT_EQ(place.ratio, 0.5f);
    EXPECT_EQ(place.name, "0");
    EXPECT_EQ(place.color, 0xFFFFFFFFu);
    EXPECT_EQ(place.clipdepth, 0xFFFFFFFFu);
    ASSERT_TRUE(place.clipActionList);
    ASSERT_EQ(place.clipActionList->count, 1u);
    const ClipAction& clip = *place.clipActionList->clipActions.at(0);
    EXPECT_EQ(clip.flags, 0x40000u);
    // The position name travels as string 1 of the clip action's script.
    EXPECT_EQ(clip.actionItem->actions.strings.at(1)->text, "RightCenter");

    // Both missions ask for frame 7. The second replaces the first, yet keeps its own list index
    // as its name, so the result is one placement called "1".
    const auto twice = BuildMissionSelectMovie(std::vector{Mission(7), Mission(7, "LeftCenter")});
    const auto second = PlacedMissions(*twice);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].first, 7u);
    EXPECT_EQ(second[0].second->name, "1");
    EXPECT_EQ(
        second[0].second->clipActionList->clipActions[0]->actionItem->actions.strings[1]->text,
        "LeftCenter");

    // Missions 0 to 11 take frames 2 to 13, so frame order is also list order when the names are
    // joined below.
    std::vector<TowMission> twelve;
    for (std::uint32_t f = 2; f <= 13; ++f)
        twelve.push_back(Mission(f));
    twelve.push_back(Mission(1));   // listed, never placed
    twelve.push_back(Mission(60));  // the same
    const auto many = BuildMissionSelectMovie(twelve);
    std::string names;
    for (const auto& [frame, placement] : PlacedMissions(*many))
        names += *placement->name;
    // A name is a single character counted up from '0', not a decimal number: index 10 gives ':'
    // and index 11 gives ';', the characters that follow '9' in ASCII.
    EXPECT_EQ(names, "0123456789:;");
}

TEST(MissionSelectMovie, IsWrittenAtTheHandWorkedSizeAndOffsets)
{
    const auto movie = BuildMissionSelectMovie({});
    const Bytes qel = WrittenMovie(*movie);
    ASSERT_EQ(qel.size(), 3296u);
    // This is the character table, with 15 offsets of four bytes: 56 + 60 = 116, where the movie
    // record, character 0, begins. The 0 in second place is the null slot 1.
    EXPECT_EQ(WordsAt(qel, 56, 15),
              (std::vector<std::uint32_t>{116, 0, 176, 196, 256, 276, 288, 316, 336, 348, 376, 396,
                                          416, 428, 456}));
    // The movie record holds 40 for its frames, 15 for its characters and 56 for the character
    // table. Its 15 words end at 116 + 60 = 176, the offset of slot 2 in that table.
    EXPECT_EQ(WordsAt(qel, 116, 15), (std::vector<std::uint32_t>{9, 0x09876543, 40, 476, 0, 15, 56,
                                                                 1024, 768, 33, 1, 16, 0, 56, 0}));

    // Each placed mission adds its placement, name, clip list and position script.
    const auto three = BuildMissionSelectMovie(std::vector{Mission(2), Mission(7), Mission(7)});
    // Three missions on two different frames make two placements: 3296 + 288 = 3584 bytes.
    EXPECT_EQ(WrittenMovie(*three).size(), 3296u + 2 * 144u);

    const auto constants = MissionSelectConstants();
    const Bytes data = WrittenConstants(*constants);
    ASSERT_EQ(data.size(), 180u);
    // The constants file stores the offset of the movie record, the same 116 that begins the
    // character table above.
    EXPECT_EQ(WordAt(data, 20), 116u);
}

TEST(MiniMapMovie, HasOneFrameAndTwoCharactersPerTheater)
{
    const auto movie = BuildMiniMapMovie(3);
    ASSERT_EQ(movie->frameCount, 3u);
    // One slot for the movie itself and two for each theater: 1 + 2 * 3 = 7.
    ASSERT_EQ(movie->characterCount, 7u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Frame& frame = *movie->frames.at(i);
        ASSERT_EQ(frame.itemCount, i == 0 ? 4u : 3u);
        // Frame 0 starts with an extra background color, which shifts its script, label and
        // placement by one item.
        const std::size_t first = i == 0 ? 1 : 0;
        if (i == 0) {
            EXPECT_EQ(static_cast<const BackgroundColor&>(*frame.items[0]).color, 0xFF000000u);
        }
        EXPECT_EQ(frame.items[first]->kind, FrameItemKind::ActionItem);
        const auto& label = static_cast<const FrameLabel&>(*frame.items[first + 1]);
        EXPECT_EQ(label.label, std::to_string(i));
        EXPECT_EQ(label.frame, i);
        const auto& place = static_cast<const PlaceObject&>(*frame.items[first + 2]);
        EXPECT_EQ(place.flags, i == 0 ? 0x06u : 0x03u);
        // Theater i has its image in slot 2i + 1 and its shape in slot 2i + 2, and the frame
        // places the shape. For i = 2 these are slots 5 and 6, the last of the seven.
        EXPECT_EQ(place.character, 2 * i + 2);
        EXPECT_EQ(place.depth, 1u);
        EXPECT_FALSE(place.name);
        EXPECT_FALSE(place.clipActionList);

        const auto& image = static_cast<const Image&>(*movie->characters.at(2 * i + 1));
        EXPECT_EQ(image.kind, CharacterKind::Image);
        EXPECT_EQ(image.image, 2 * i + 1);
        const auto& shape = static_cast<const Shape&>(*movie->characters.at(2 * i + 2));
        EXPECT_EQ(shape.kind, CharacterKind::Shape);
        EXPECT_EQ(shape.geometry, 2 * i + 2);
        EXPECT_EQ(shape.bottom, 165.0f);
        EXPECT_EQ(shape.right, 165.0f);
    }
}

TEST(MiniMapMovie, IsWrittenAtTheHandWorkedSizesAndOffsets)
{
    const auto one = BuildMiniMapMovie(1);
    const Bytes qel = WrittenMovie(*one);
    ASSERT_EQ(qel.size(), 336u);
    // Three offsets of four bytes starting at 16 end at 28, where the movie record begins. Its 60
    // bytes end at 88, the image's offset, and the shape follows at 100.
    EXPECT_EQ(WordsAt(qel, 16, 3), (std::vector<std::uint32_t>{28, 88, 100}));
    EXPECT_EQ(WordsAt(qel, 28, 15), (std::vector<std::uint32_t>{9, 0x09876543, 1, 128, 0, 3, 16,
                                                                1024, 768, 33, 0, 16, 0, 16, 0}));
    // The only frame has 4 items, and the table of their offsets follows directly at 136.
    EXPECT_EQ(WordsAt(qel, 128, 2), (std::vector<std::uint32_t>{4, 136}));
    EXPECT_EQ(WordsAt(qel, 136, 4), (std::vector<std::uint32_t>{152, 160, 168, 184}));
    EXPECT_EQ(WordsAt(qel, 160, 2), (std::vector<std::uint32_t>{1, 264}));
    // The label item points to its text at 308. "0" and its terminator are padded to four bytes,
    // so the next data starts at 312.
    EXPECT_EQ(WordsAt(qel, 168, 4), (std::vector<std::uint32_t>{2, 308, 0x70000, 0}));
    EXPECT_EQ(WordAt(qel, 264 + 8), 312u);
    // These six words end at 312 + 24 = 336, the size of the file.
    EXPECT_EQ(WordsAt(qel, 312, 6), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(qel.at(308), '0');

    // 176 bytes a theater; a label of four digits takes four bytes more.
    const struct {
        // Labels count from 0, so 1000 theaters end with "999", which fills four bytes with its
        // terminator. "1000" needs five, padded to eight, so 1001 theaters add the first 4 extra
        // bytes. At the maximum of 9999 theaters the labels "1000" to "9998" make 8999 such
        // additions.
        std::uint32_t count;
        std::size_t size;
    } sizes[] = {{2, 512},
                 {3, 688},
                 {1000, 336 + 176 * 999},
                 {1001, 336 + 176 * 1000 + 4},
                 {MaxTheaterCount, 336 + 176 * 9998 + 4 * 8999}};
    for (const auto& c : sizes) {
        const auto movie = BuildMiniMapMovie(c.count);
        const Bytes written = WrittenMovie(*movie);
        EXPECT_EQ(written.size(), c.size) << c.count << " theaters";
        const auto constants = MiniMapConstants(c.count);
        // The character table starts at 16 and has 2 * count + 1 entries of four bytes, so the
        // movie record follows at 16 + 8 * count + 4. One theater gives 28, as above.
        EXPECT_EQ(constants->movieOffset, 8 * c.count + 20);
        // The movie record lies where the constants say.
        EXPECT_EQ(WordsAt(written, constants->movieOffset, 3),
                  (std::vector<std::uint32_t>{9, 0x09876543, c.count}));
    }
    const auto labelled = BuildMiniMapMovie(1001);
    // The label is item 1 here because frames after the first have no background color.
    EXPECT_EQ(static_cast<const FrameLabel&>(*labelled->frames[1000]->items[1]).label, "1000");

    const auto constants = MiniMapConstants(2);
    const Bytes data = WrittenConstants(*constants);
    ASSERT_EQ(data.size(), 149u);
    // For two theaters the movie record is at 8 * 2 + 20 = 36, and the constants file stores that
    // offset.
    EXPECT_EQ(WordAt(data, 20), 36u);
    EXPECT_FALSE(constants->items.at(5)->text);  // the sixth constant, a null text
}

}  // namespace
}  // namespace orvkit::tools

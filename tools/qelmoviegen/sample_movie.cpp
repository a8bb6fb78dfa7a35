/*
 * Builds a movie in memory and writes it as a set of three files. Its frames each hold an action
 * list and a placement. The constant file must carry the offset of the movie record in the .qel
 * file, so WriteMovie derives it from the names and counts before writing; that sum has to follow
 * the layout the .qel writer produces.
 */
#include "sample_movie.h"

#include "base/file_replace.h"
#include "formats/qel/movie_builder.h"

namespace orvkit::tools {
namespace {

// The result exceeds the length by one to four bytes and is a multiple of 4.
std::uint32_t Stored(const std::string& text)
{
    // Lengths 0 and 3 give 4, while 4 and 5 give 8.
    return std::uint32_t((text.size() & ~std::size_t(3)) + 4);
}

// The action list that SampleMovie repeats: 100 actions of the forms a screen script uses.
void HundredActions(ActionBytes& actions)
{
    // The constants come first because the pool action below takes their count.
    for (std::uint32_t i = 0; i < 4; ++i)
        formats::AddConstant(actions, i);
    AddConstantPoolAction(action_type::ActionConstantPool, &actions, actions.constantCount);
    // Eleven rounds of nine actions and the pool action make 100; the closing ActionEnd comes on
    // top.
    for (int i = 0; i < 11; ++i) {
        auto push = std::make_unique<ActionPushData>();
        push->values = {0, 1, 2};
        push->count = 3;
        ActionPushData& record =
            formats::Append(actions.pushData, actions.pushDataCount, std::move(push));
        AddPushDataAction(action_type::ActionPushData, &actions, &record);
        AddStringAction(action_type::ZelGetStringVar, &actions, "_root.campaign&theater");
        AddByteAction(action_type::ZelPushConstant, &actions, 1);
        AddFloatAction(action_type::ZelPushFloat, &actions, 0.25f * float(i));
        AddShortAction(action_type::ZelPushShort, &actions, 300);
        AddIntAction(action_type::ZelBranchIfFalse, &actions, 12);
        AddAction(action_type::ActionGetMember, &actions);
        AddLongAction(action_type::ZelPushLong, &actions, 70000);
        AddAction(action_type::ActionCallMethod, &actions);
    }
    AddAction(action_type::ActionEnd, &actions);
}

}  // namespace

std::unique_ptr<Movie> SampleMovie(std::uint32_t actionCount)
{
    auto movie = formats::NewMovie();
    // Rounds up to whole hundreds: 250 gives three frames, 0 gives none.
    for (std::uint32_t done = 0; done < actionCount; done += 100) {
        Frame& frame = formats::AddFrame(*movie);
        HundredActions(formats::AddItem<ActionItem>(frame).actions);
        PlaceObject& place = formats::AddItem<PlaceObject>(frame);
        place.flags = 0x26;
        // Counts from 1, so no two placements share a depth.
        place.depth = done / 100 + 1;
        place.character = 1;
        place.rotm00 = place.rotm11 = 1.0f;
        place.tx = 12.5f;
        place.color = 0xFFFFFFFF;
        place.name = "instance" + std::to_string(done / 100);
    }
    Shape& shape = formats::AddCharacter<Shape>(*movie);
    shape.bottom = 768;
    shape.right = 1024;
    shape.geometry = 1;
    return movie;
}

std::uint32_t MovieRecordOffset(const Movie& movie)
{
    // Without imports or exports, two characters give 16 + 8 = 24.
    std::uint32_t offset = 16;
    for (const auto& import : movie.imports)
        offset += 16 + Stored(import->movie) + Stored(import->name);
    for (const auto& e : movie.exports)
        offset += 8 + Stored(e->name);
    return offset + 4 * movie.characterCount;
}

bool WriteMovie(Movie& movie, const std::string& base, std::string_view imageMap)
{
    QelConstData constants;
    constants.movieOffset = MovieRecordOffset(movie);
    for (const char* text : {"gotoLocation", "_root", "this"})
        formats::AddTextConstant(constants, text);
    // The library's writers report nothing: each writes at its staged name, and the commit fails
    // when one of them is not there.
    base::ReplacingFileSet files;
    GenerateQelQelFile(&movie, files.Stage(base + ".qel").c_str());
    GenerateQelConstFile(&constants, files.Stage(base + ".const").c_str());
    // Commit is not reached when the image map cannot be added.
    return files.Add(base + ".dat", imageMap) && files.Commit();
}

}  // namespace orvkit::tools

// Models that GenerateQelQelFile must not write: each leaves the previous file as it was and no
// temporary file behind. Run under the asan preset, these also show that nothing is read or
// written out of bounds on the way to the refusal.
#include "movie_fixtures.h"

#include <functional>

namespace {

using fixtures::Bytes;
using fixtures::ReadFile;
using fixtures::TempFolder;

// A valid movie in which every kind of list and slot is used once, so that each case below can
// spoil exactly one of them.
struct Model {
    std::unique_ptr<Movie> movie = fixtures::NewMovie();
    // These pointers borrow from objects held by movie and own nothing. A spoil that resets an
    // object leaves the pointer to it dangling: resetting items[0] also ends the life of what
    // actions points to. That does no harm as long as the test uses only movie afterwards.
    Frame* frame = nullptr;
    ActionBytes* actions = nullptr;
    ActionBytes* handler = nullptr;
    PlaceObject* place = nullptr;
    Font* font = nullptr;
    Button* button = nullptr;
    StaticText* text = nullptr;

    // The order of the calls fixes the indexes that the spoils use: the action item is the frame's
    // items[0] and the place object its items[1], so the true itemCount is 2 and a count of 3 is
    // one too many. No triangle is added, so there a count of 1 is already beyond the list.
    Model()
    {
        auto import = std::make_unique<Import>();
        import->movie = "lib";
        import->name = "Btn";
        fixtures::Append(movie->imports, movie->importCount, std::move(import));

        frame = fixtures::AddFrame(movie->frames, movie->frameCount);
        actions = &fixtures::AddItem<ActionItem>(*frame, FrameItemKind::ActionItem)->actions;
        fixtures::AddConstant(*actions, 0);
        AddConstantPoolAction(action_type::ActionConstantPool, actions, 1);
        fixtures::AddPush(*actions, {0});
        AddStringAction(action_type::ZelPushString, actions, "s");
        // One parameter each here and in the next call, so a count of 2 in either record asks for
        // one name or register entry more than its list holds.
        fixtures::AddFunction(*actions, "f", {"a"}, 0);
        fixtures::AddFunction2(*actions, "g", {{1, "b"}}, 0, 0);
        fixtures::End(*actions);

        place = fixtures::AddItem<PlaceObject>(*frame, FrameItemKind::PlaceObject);
        place->clipActionList = std::make_unique<ClipActionList>();
        auto clip = std::make_unique<ClipAction>();
        clip->actionItem = std::make_unique<ActionItem>();
        // The address is taken before clip is moved into the list. It stays good because the move
        // passes on only the owning pointer, while the ActionItem it points to stays where it is
        // on the heap.
        handler = &clip->actionItem->actions;
        fixtures::End(*handler);
        fixtures::Append(place->clipActionList->clipActions, place->clipActionList->count,
                         std::move(clip));

        font = fixtures::AddCharacter<Font>(*movie, CharacterKind::Font);
        // The glyph list is filled by hand, so its count must be set by hand as well; the two have
        // to agree or the unspoiled model would be refused.
        font->glyphs = {1};
        font->glyphCount = 1;

        button = fixtures::AddCharacter<Button>(*movie, CharacterKind::Button);
        fixtures::Append(button->vertices, button->vertexCount, std::make_unique<ButtonVertex>());
        auto action = std::make_unique<ButtonAction>();
        action->actionItem = std::make_unique<ActionItem>();
        fixtures::End(action->actionItem->actions);
        fixtures::Append(button->actions, button->actionCount, std::move(action));

        text = fixtures::AddCharacter<StaticText>(*movie, CharacterKind::StaticText);
        auto run = std::make_unique<TextRecord>();
        fixtures::Append(run->glyphs, run->glyphCount, std::make_unique<TextGlyph>());
        fixtures::Append(text->records, text->recordCount, std::move(run));
    }
};

// what names the case in a failure message; apply changes a freshly built Model in place.
struct Spoil {
    const char* what;
    std::function<void(Model&)> apply;
};

// Slot positions are spoiled at several distances. A text slot at byteCount - 3 starts inside the
// block with only three bytes left to it, and a name-list slot at byteCount starts just past the
// end. A push slot at 0xFFFFFFFE tests for wrapping: in 32-bit arithmetic 0xFFFFFFFE + 4 is 2, so
// a bounds check that adds before it compares would let it through.
const Spoil spoils[] = {
    {"character count beyond the table", [](Model& m) { m.movie->characterCount = 9; }},
    {"no character slots", [](Model& m) { m.movie->characterCount = 0; }},
    {"slot 0 is not the movie",
     [](Model& m) { std::swap(m.movie->characters[0], m.movie->characters[1]); }},
    {"import count beyond the list", [](Model& m) { m.movie->importCount = 2; }},
    {"missing import", [](Model& m) { m.movie->imports[0].reset(); }},
    {"export count beyond the list", [](Model& m) { m.movie->exportCount = 1; }},
    {"frame count beyond the list", [](Model& m) { m.movie->frameCount = 2; }},
    {"item count beyond the list", [](Model& m) { m.frame->itemCount = 3; }},
    {"missing frame item", [](Model& m) { m.frame->items[0].reset(); }},
    {"byte count beyond the bytes", [](Model& m) { m.actions->byteCount += 1; }},
    {"constant count beyond the list", [](Model& m) { m.actions->constantCount = 2; }},
    {"string count beyond the list", [](Model& m) { m.actions->stringCount = 9; }},
    {"text slot past the block",
     [](Model& m) { m.actions->strings[0]->position = m.actions->byteCount - 3; }},
    {"push slot past the block", [](Model& m) { m.actions->pushData[0]->position = 0xFFFFFFFE; }},
    {"push count beyond its values", [](Model& m) { m.actions->pushData[0]->count = 2; }},
    {"missing push table", [](Model& m) { m.actions->pushData[0].reset(); }},
    {"name count beyond the names", [](Model& m) { m.actions->defineFunctions[0]->count = 2; }},
    {"name-list slot past the block",
     [](Model& m) { m.actions->defineFunctions[0]->position = m.actions->byteCount; }},
    {"register count beyond the list", [](Model& m) { m.actions->defineFunctions2[0]->count = 2; }},
    {"missing register entry", [](Model& m) { m.actions->defineFunctions2[0]->params[0].reset(); }},
    {"clip event count beyond the list", [](Model& m) { m.place->clipActionList->count = 2; }},
    {"clip event without its handler",
     [](Model& m) { m.place->clipActionList->clipActions[0]->actionItem.reset(); }},
    {"slot past a handler's block",
     [](Model& m) {
         // The order matters: the slot is recorded while the block is long enough for it, then the
         // count is cut to 1. The bytes are all still there, so only comparing the slot with
         // byteCount can show the mismatch.
         AddStringAction(action_type::ZelPushString, m.handler, "late");
         m.handler->byteCount = 1;
     }},
    {"glyph count beyond the font's glyphs", [](Model& m) { m.font->glyphCount = 2; }},
    {"vertex count beyond the list", [](Model& m) { m.button->vertexCount = 2; }},
    {"triangle count beyond the list", [](Model& m) { m.button->triangleCount = 1; }},
    {"button action without its handler",
     [](Model& m) { m.button->actions[0]->actionItem.reset(); }},
    {"text record count beyond the list", [](Model& m) { m.text->recordCount = 2; }},
    {"glyph count beyond a text record's glyphs",
     [](Model& m) { m.text->records[0]->glyphCount = 5; }},
};

// The control for the test below: if the plain model were refused too, every spoiled case would
// pass without its spoil having been noticed.
TEST(QelRefusal, TheUnspoiledModelIsWritten)
{
    TempFolder folder;
    Model model;
    GenerateQelQelFile(model.movie.get(), (folder / "movie.qel").c_str());
    EXPECT_GT(ReadFile(folder / "movie.qel").size(), 16u);
}

TEST(QelRefusal, ModelThatDoesNotFitLeavesTheOldFile)
{
    const Bytes old = {'o', 'l', 'd', '\n'};
    for (const Spoil& spoil : spoils) {
        SCOPED_TRACE(spoil.what);
        // A new folder and a new model for each case, so that neither a leftover file nor an
        // earlier spoil can affect the next result.
        TempFolder folder;
        const std::string path = folder / "movie.qel";
        fixtures::WriteFile(path, old);
        Model model;
        spoil.apply(model);
        GenerateQelQelFile(model.movie.get(), path.c_str());
        EXPECT_EQ(ReadFile(path), old);
        // Comparing the whole folder listing, not just looking for one name, catches a temporary
        // file whatever it is called.
        EXPECT_EQ(fixtures::FolderEntries(folder.path()), std::vector<std::string>{"movie.qel"});
    }
}

}  // namespace

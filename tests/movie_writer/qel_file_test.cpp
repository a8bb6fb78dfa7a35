// GenerateQelQelFile: whole files compared with layouts worked out by hand from the file format.
#include "movie_fixtures.h"
#include "support/qel_vectors.h"

namespace {

using fixtures::Bits;
using fixtures::Bytes;
using fixtures::Expected;
using fixtures::ReadFile;
using fixtures::SameBytes;
using fixtures::Signature;
using fixtures::TempFolder;

constexpr std::uint32_t PlaceObjectKind = 3;

Bytes WriteQel(Movie& movie)
{
    TempFolder folder;
    const std::string path = folder / "movie.qel";
    GenerateQelQelFile(&movie, path.c_str());
    return ReadFile(path);
}

Expected QelHead(std::size_t size)
{
    Expected file(size);
    file.Text(0, "Qel Data:74").Raw(11, {0x1A});
    return file;
}

// The movie's own record: kind, signature, frame count and array, reserved1, character count
// and table, screen size, unknown, imports, exports, reserved2.
void MovieRecord(Expected& file, std::size_t at, std::uint32_t frameCount, std::uint32_t frames,
                 std::uint32_t characterCount, std::uint32_t table, std::uint32_t importCount,
                 std::uint32_t imports, std::uint32_t exportCount, std::uint32_t exports)
{
    file.Words(at, {9, Signature, frameCount, frames, 0, characterCount, table, 1024, 768, 33,
                    importCount, imports, exportCount, exports, 0});
}

TEST(QelFile, SmallestMovies)
{
    for (const orvtest::MovieVector& movie : orvtest::SmallestMovies())
        EXPECT_TRUE(SameBytes(movie.qel, WriteQel(*movie.model()))) << movie.what;
}

// Floats are copied as their bit patterns: a signalling not-a-number, a negative zero and a
// denormal come through unchanged, also in the 32-bit build.
TEST(QelFile, FloatsKeepTheirBitPatterns)
{
    auto movie = fixtures::NewMovie();
    Shape* shape = fixtures::AddCharacter<Shape>(*movie, CharacterKind::Shape);
    const std::uint32_t bounds[4] = {0x7F800001, 0x80000000, 0x00000001, 0xFF812345};
    std::memcpy(&shape->top, &bounds[0], 4);
    std::memcpy(&shape->left, &bounds[1], 4);
    std::memcpy(&shape->bottom, &bounds[2], 4);
    std::memcpy(&shape->right, &bounds[3], 4);

    Expected file = QelHead(112);
    file.Words(16, {24, 84});
    MovieRecord(file, 24, 0, 0, 2, 16, 0, 16, 0, 16);
    file.Words(84, {1, Signature, bounds[0], bounds[1], bounds[2], bounds[3], 0});
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

// An item of a kind without a record takes no record but still leaves its 4 reserved bytes;
// its pointer names the record that follows.
TEST(QelFile, ItemWithoutRecordPointsAtTheNextRecord)
{
    auto movie = fixtures::NewMovie();
    Frame* frame = fixtures::AddFrame(movie->frames, movie->frameCount);
    fixtures::End(fixtures::AddItem<ActionItem>(*frame, FrameItemKind::ActionItem)->actions);
    fixtures::AddItem<FrameItem>(*frame, static_cast<FrameItemKind>(7));
    fixtures::End(fixtures::AddItem<ActionItem>(*frame, FrameItemKind::ActionItem)->actions);

    // 80 frame entry, 88 pointers, 100 and 108 the two records, 116 12 reserved bytes,
    // 128 and 132 the blocks.
    Expected file = QelHead(136);
    file.Words(16, {20});
    MovieRecord(file, 20, 1, 80, 1, 16, 0, 16, 0, 16);
    file.Words(80, {3, 88}).Words(88, {100, 108, 108});
    file.Words(100, {1, 128}).Words(108, {1, 132});
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

// A button's vertices are written without triangles too; its button records then follow the
// vertices directly, and the triangle field stays 0.
TEST(QelFile, ButtonWithVerticesAndNoTriangles)
{
    auto movie = fixtures::NewMovie();
    auto* button = fixtures::AddCharacter<Button>(*movie, CharacterKind::Button);
    for (auto [x, y] : {std::pair{1.0f, 2.0f}, {3.0f, 4.0f}}) {
        auto vertex = std::make_unique<ButtonVertex>();
        vertex->x = x;
        vertex->y = y;
        fixtures::Append(button->vertices, button->vertexCount, std::move(vertex));
    }
    auto record = std::make_unique<ButtonRecord>();
    record->flags = 8;
    record->depth = 1;
    fixtures::Append(button->records, button->recordCount, std::move(record));

    // 16 the table, 24 the movie, 84 the button, 148 the vertices, 164 the button record.
    Expected file = QelHead(232);
    file.Words(16, {24, 84});
    MovieRecord(file, 24, 0, 0, 2, 16, 0, 16, 0, 16);
    file.Words(84, {4, Signature, 0, 0, 0, 0, 0, 0, 2, 148, 0, 1, 164, 0, 0, 0});
    file.Words(148, {Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(4.0f)});
    file.Words(164, {8, 0, 1});
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

// A block that carries constants but is too short for the constant slot still gets its table,
// and nothing is stored past the end of the block (here the end of the file's blocks).
TEST(QelFile, ConstantsOfABlockTooShortForTheirSlot)
{
    auto movie = fixtures::NewMovie();
    Frame* frame = fixtures::AddFrame(movie->frames, movie->frameCount);
    ActionBytes& actions =
        fixtures::AddItem<ActionItem>(*frame, FrameItemKind::ActionItem)->actions;
    fixtures::AddConstant(actions, 9);
    fixtures::End(actions);

    Expected file = QelHead(112);
    file.Words(16, {20});
    MovieRecord(file, 20, 1, 80, 1, 16, 0, 16, 0, 16);
    file.Words(80, {1, 88}).Words(88, {92}).Words(92, {1, 104}).Words(108, {9});
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

// A movie that reaches all eleven sections: an import and an export, an empty slot, a kind
// without a record, a shape, a null frame, a named placement with a clip event whose handler
// defines a function, and frame actions with constants, a push table and a text.
std::unique_ptr<Movie> AllSectionsMovie()
{
    auto movie = fixtures::NewMovie();
    auto import = std::make_unique<Import>();
    import->movie = "lib";
    import->name = "Btn";
    import->character = 1;
    fixtures::Append(movie->imports, movie->importCount, std::move(import));
    auto exported = std::make_unique<Export>();
    exported->name = "Main";
    exported->character = 3;
    fixtures::Append(movie->exports, movie->exportCount, std::move(exported));

    fixtures::AddEmptySlot(*movie);
    fixtures::AddCharacter<Character>(*movie, static_cast<CharacterKind>(6));
    Shape* shape = fixtures::AddCharacter<Shape>(*movie, CharacterKind::Shape);
    shape->bottom = 10.0f;
    shape->right = 20.0f;
    shape->geometry = 10;  // a line-feed byte, which a text-mode write would spoil

    Frame* frame = fixtures::AddFrame(movie->frames, movie->frameCount);
    movie->frames.emplace_back();
    ++movie->frameCount;

    auto* place = fixtures::AddItem<PlaceObject>(*frame, FrameItemKind::PlaceObject);
    place->flags = 0xA6;
    place->depth = 1;
    place->character = 3;
    place->rotm00 = 1.0f;
    place->rotm11 = 1.0f;
    place->color = 0xFFFFFFFF;
    place->name = "inst";
    place->clipActionList = std::make_unique<ClipActionList>();
    auto clip = std::make_unique<ClipAction>();
    clip->flags = 0x10;
    clip->actionItem = std::make_unique<ActionItem>();
    ActionBytes& handler = clip->actionItem->actions;
    fixtures::AddFunction(handler, "f", {"a", "bcdef"}, 1);
    AddAction(action_type::ActionReturn, &handler);
    fixtures::End(handler);
    fixtures::Append(place->clipActionList->clipActions, place->clipActionList->count,
                     std::move(clip));

    ActionBytes& actions =
        fixtures::AddItem<ActionItem>(*frame, FrameItemKind::ActionItem)->actions;
    fixtures::AddConstant(actions, 3);
    fixtures::AddConstant(actions, 5);
    AddConstantPoolAction(action_type::ActionConstantPool, &actions, actions.constantCount);
    fixtures::AddPush(actions, {0, 1});
    AddStringAction(action_type::ActionSetTarget, &actions, "tgt");
    fixtures::End(actions);
    return movie;
}

TEST(QelFile, MovieReachingAllElevenSections)
{
    auto movie = AllSectionsMovie();
    Expected file = QelHead(404);
    // 1: imports, 2: exports.
    file.Words(16, {32, 36, 1, 0}).Text(32, "lib").Text(36, "Btn");
    file.Words(40, {48, 3}).Text(48, "Main");
    // 3: character table: the movie, an empty slot, kind 6 and the shape share one record.
    file.Words(56, {72, 0, 132, 132});
    // 4: character records.
    MovieRecord(file, 72, 2, 160, 4, 56, 1, 16, 1, 40);
    file.Words(132, {1, Signature, Bits(0.0f), Bits(0.0f), Bits(10.0f), Bits(20.0f), 10});
    // 5: frame entries, the second frame null; 6: item pointers.
    file.Words(160, {2, 176, 0, 0});
    file.Words(176, {184, 248});
    // 7: the placement and the action item, then 8 reserved bytes.
    file.Words(184, {PlaceObjectKind, 0xA6, 1, 3, Bits(1.0f), 0, 0, Bits(1.0f), 0, 0, 0xFFFFFFFF, 0,
                     0, 264, 0, 272});
    file.Words(248, {1, 280});
    // 8: the instance name, the clip-action head and the frame's block (33 bytes and 3 zeros).
    file.Text(264, "inst");
    file.Words(272, {1, 316});
    file.Words(280, {0x88, 2, 328, 0x96, 2, 340, 0x8B, 336});
    // 9: the clip-event array, then the block's tables: constants, its text, its push values.
    file.Words(316, {0x10, 0, 348});
    file.Words(328, {3, 5}).Text(336, "tgt").Words(340, {0, 1});
    // 10: the handler's block (30 bytes and 2 zeros).
    file.Words(348, {0x9B, 380, 2, 384, 1, 0x98765432, 0x12345678}).Raw(376, {0x3E, 0x00});
    // 11: the handler's tables: the function name, then the name list and its names.
    file.Text(380, "f").Words(384, {392, 396}).Text(392, "a").Text(396, "bcdef");
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

// A movie with a record of every other kind and every other frame item.
std::unique_ptr<Movie> EveryRecordMovie()
{
    auto movie = fixtures::NewMovie();
    Frame* frame = fixtures::AddFrame(movie->frames, movie->frameCount);
    fixtures::AddItem<BackgroundColor>(*frame, FrameItemKind::BackgroundColor)->color = 0xFF000000;
    auto* label = fixtures::AddItem<FrameLabel>(*frame, FrameItemKind::FrameLabel);
    label->label = "start";
    label->flags = 0x70000;
    auto* init = fixtures::AddItem<InitAction>(*frame, FrameItemKind::InitAction);
    init->sprite = 4;
    fixtures::AddFunction2(init->actions, "init", {{1, "a"}, {2, "bb"}}, 0x2A, 0);
    fixtures::End(init->actions);
    fixtures::AddItem<RemoveObject>(*frame, FrameItemKind::RemoveObject)->depth = 2;

    auto* edit = fixtures::AddCharacter<EditText>(*movie, CharacterKind::EditText);
    edit->top = 1.0f;
    edit->left = 2.0f;
    edit->bottom = 3.0f;
    edit->right = 4.0f;
    edit->font = 2;
    edit->alignment = 1;
    edit->color = 0x11223344;
    edit->height = 12.0f;
    edit->readonly = 1;
    edit->wordwrap = 1;
    edit->text = "Hi";

    auto* font = fixtures::AddCharacter<Font>(*movie, CharacterKind::Font);
    font->name = "Arial";
    font->glyphs = {65, 66, 67};
    font->glyphCount = 3;

    auto* button = fixtures::AddCharacter<Button>(*movie, CharacterKind::Button);
    button->unknown = 7;
    button->bottom = 5.0f;
    button->right = 5.0f;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 5.0f}}) {
        auto vertex = std::make_unique<ButtonVertex>();
        vertex->x = x;
        vertex->y = y;
        fixtures::Append(button->vertices, button->vertexCount, std::move(vertex));
    }
    auto triangle = std::make_unique<ButtonTriangle>();
    triangle->v2 = 1;
    triangle->v3 = 2;
    fixtures::Append(button->triangles, button->triangleCount, std::move(triangle));
    auto record = std::make_unique<ButtonRecord>();
    record->flags = 8;
    record->character = 5;
    record->depth = 1;
    record->rotm00 = record->rotm11 = 1.0f;
    record->tx = 2.0f;
    record->ty = 3.0f;
    record->red = record->green = record->blue = record->alpha = 1.0f;
    fixtures::Append(button->records, button->recordCount, std::move(record));
    auto action = std::make_unique<ButtonAction>();
    action->flags = 8;
    action->actionItem = std::make_unique<ActionItem>();
    AddStringAction(action_type::ActionGotoLabel, &action->actionItem->actions, "go");
    fixtures::End(action->actionItem->actions);
    fixtures::Append(button->actions, button->actionCount, std::move(action));
    button->unknown2 = 9;

    auto* sprite = fixtures::AddCharacter<Sprite>(*movie, CharacterKind::Sprite);
    fixtures::AddFrame(sprite->frames, sprite->frameCount);
    Frame* spriteFrame = fixtures::AddFrame(sprite->frames, sprite->frameCount);
    fixtures::End(fixtures::AddItem<ActionItem>(*spriteFrame, FrameItemKind::ActionItem)->actions);

    fixtures::AddCharacter<Image>(*movie, CharacterKind::Image)->image = 3;
    auto* morph = fixtures::AddCharacter<Morph>(*movie, CharacterKind::Morph);
    morph->start = 3;
    morph->end = 7;

    auto* text = fixtures::AddCharacter<StaticText>(*movie, CharacterKind::StaticText);
    text->bottom = 10.0f;
    text->right = 10.0f;
    text->rotm00 = text->rotm11 = 1.0f;
    text->tx = 4.0f;
    text->ty = 5.0f;
    auto run = std::make_unique<TextRecord>();
    run->font = 2;
    run->red = run->alpha = 1.0f;
    run->tx = 1.0f;
    run->ty = 2.0f;
    run->height = 10.0f;
    for (auto [index, advance] : {std::pair{1u, 8}, {2u, -3}}) {
        auto glyph = std::make_unique<TextGlyph>();
        glyph->index = index;
        glyph->advance = advance;
        fixtures::Append(run->glyphs, run->glyphCount, std::move(glyph));
    }
    fixtures::Append(text->records, text->recordCount, std::move(run));
    auto empty = std::make_unique<TextRecord>();
    empty->font = 2;
    empty->green = empty->alpha = 1.0f;
    empty->u1 = 0.5f;
    empty->ty = 12.0f;
    empty->height = 10.0f;
    fixtures::Append(text->records, text->recordCount, std::move(empty));
    return movie;
}

TEST(QelFile, RecordOfEveryKind)
{
    auto movie = EveryRecordMovie();
    Expected file = QelHead(828);
    const std::uint32_t one = Bits(1.0f);
    file.Words(16, {48, 108, 168, 188, 252, 272, 284, 300});
    // 4: character records in slot order.
    MovieRecord(file, 48, 1, 356, 8, 16, 0, 16, 0, 16);
    file.Words(108, {2, Signature, one, Bits(2.0f), Bits(3.0f), Bits(4.0f), 2, 1, 0x11223344,
                     Bits(12.0f), 1, 0, 1, 364, 0});
    file.Words(168, {3, Signature, 368, 3, 376});
    file.Words(188,
               {4, Signature, 7, 0, 0, Bits(5.0f), Bits(5.0f), 1, 3, 468, 492, 1, 500, 1, 568, 9});
    file.Words(252, {5, Signature, 2, 388, 0});
    file.Words(272, {7, Signature, 3});
    file.Words(284, {8, Signature, 3, 7});
    file.Words(300, {10, Signature, 0, 0, Bits(10.0f), Bits(10.0f), one, 0, 0, one, Bits(4.0f),
                     Bits(5.0f), 2, 584});
    // 5: the movie's frame, the edit text's text, the font's name and glyphs, the sprite's
    // frames (the first present but empty).
    file.Words(356, {4, 404}).Text(364, "Hi").Text(368, "Arial").Words(376, {65, 66, 67});
    file.Words(388, {0, 420, 1, 420});
    // 6: item pointers of the movie's frame and of the sprite's second frame.
    file.Words(404, {424, 432, 448, 460}).Words(420, {576});
    // 7: the movie's items, the button's parts, the sprite's item, the text records, then 20
    // reserved bytes for five items.
    file.Words(424, {5, 0xFF000000}).Words(432, {2, 716, 0x70000, 0});
    file.Words(448, {8, 4, 724}).Words(460, {4, 2});
    file.Words(468, {0, 0, Bits(5.0f), 0, 0, Bits(5.0f)});
    file.Raw(492, {0, 0, 1, 0, 2, 0});
    file.Words(500, {8, 5, 1, one, 0, 0, one, Bits(2.0f), Bits(3.0f), one, one, one, one});
    file.Words(568, {8, 760}).Words(576, {1, 772});
    file.Words(584, {2, one, 0, 0, one, 0, 0, 0, 0, one, Bits(2.0f), Bits(10.0f), 2, 776});
    file.Words(640, {2, 0, one, 0, one, Bits(0.5f), 0, 0, 0, 0, Bits(12.0f), Bits(10.0f), 0, 792});
    // 8: the label, the init block, the button's block, the sprite's block, the glyphs.
    file.Text(716, "start");
    file.Words(724, {0x8E, 792, 2, 0x2A, 800, 0, 0x98765432, 0x12345678});
    file.Words(760, {0x8C, 824});
    file.Words(776, {1, 8, 2, 0xFFFFFFFD});
    // 9: the init block's function name, register list and names; the button block's text.
    file.Text(792, "init").Words(800, {1, 816, 2, 820}).Text(816, "a").Text(820, "bb");
    file.Text(824, "go");
    EXPECT_TRUE(SameBytes(file.bytes(), WriteQel(*movie)));
}

}  // namespace

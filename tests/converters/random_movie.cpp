/*
 * Builds a movie tree from random numbers, for tests that need many varied but repeatable movies.
 * One Generator makes one movie: it draws imports, exports and frames, then characters, and the
 * frames, buttons and clip actions among these fill their action blocks through the library's Add
 * functions. All draws come from a single engine, so adding, removing or reordering one changes
 * everything drawn after it. Lists are stored beside separate counts, and the code raises the
 * count with each element it appends itself. The canonical option replaces some draws by fixed or
 * easily printed values.
 */
#include "random_movie.h"

#include "formats/qel/movie_builder.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace converters_test {
namespace {

constexpr uint32_t kSignature = orvkit::formats::CharacterSignature;

// Lets the opcode tables below hold plain bytes, and lets operand bytes go through AddAction,
// which takes an action_type.
action_type Op(uint32_t opcode)
{
    return static_cast<action_type>(opcode);
}

// The member functions Character and Button hide the global types of the same name, hence the ::
// before those types inside the class. Movie_ and StaticText_ carry an underscore so that Movie
// and StaticText still name types here.
class Generator {
public:
    explicit Generator(const RandomMovieOptions& options) : options_(options), random_(options.seed)
    {
    }

    std::unique_ptr<Movie> Movie_()
    {
        auto movie = std::make_unique<Movie>();
        movie->kind = CharacterKind::Movie;
        movie->signature = kSignature;
        movie->width = options_.canonical ? 1024 : Word();
        movie->height = options_.canonical ? 768 : Word();
        movie->unknown = options_.canonical ? 33 : Word();
        // The movie is its own character 0, held as a plain pointer. It stays valid when the
        // unique_ptr is returned, because only the ownership moves and not the object. This entry
        // must come before AddCharacter is called, or another character would take slot 0.
        movie->characters.push_back(movie.get());
        movie->characterCount = 1;
        // The draw happens once, in the loop's initialiser, so there are 0 to 2 imports. The other
        // counting loops work the same way.
        for (int i = Below(3); i > 0; --i) {
            auto import = std::make_unique<Import>();
            import->movie = Text();
            import->name = Text();
            import->character = Word();
            movie->imports.push_back(std::move(import));
            ++movie->importCount;
        }
        for (int i = Below(3); i > 0; --i) {
            auto e = std::make_unique<Export>();
            e->name = Text();
            e->character = Word();
            movie->exports.push_back(std::move(e));
            ++movie->exportCount;
        }
        Frames(movie->frameCount, movie->frames, 4);
        // Up to nine further slots; a null from Character() is passed on as well, to make an empty
        // slot.
        for (int i = Below(10); i > 0; --i) {
            orvkit::formats::AddCharacter(*movie, Character());
        }
        return movie;
    }

private:
    // A number from 0 to n - 1. n must be at least 1, as the distribution needs a range that is
    // not empty.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Favours the edges of the range: a quarter of the words are 0 to 9, a quarter are 0xFFFFFFFD
    // to 0xFFFFFFFF (-3 to -1 when read as signed), and the rest are any 32 bits.
    uint32_t Word()
    {
        switch (Below(4)) {
        case 0:
            return uint32_t(Below(10));
        case 1:
            return 0xFFFFFFFFu - uint32_t(Below(3));
        default:
            return uint32_t(random_());
        }
    }

    float Float()
    {
        // Multiples of 1/64 from -31.25 to 31.25. 1/64 is 0.015625, so each of them is exact both
        // as a float and in six decimals, and printing it that way loses nothing.
        if (options_.canonical)
            return float(Below(4001) - 2000) / 64.0f;
        // Any bit pattern may come, including negative zero and subnormals, but infinities and
        // NaNs are drawn again. A NaN would not even compare equal to itself.
        for (;;) {
            const uint32_t bits = uint32_t(random_());
            float f;
            std::memcpy(&f, &bits, 4);
            if (std::isfinite(f))
                return f;
        }
    }

    // Up to eleven pieces, about seven in ten of them ASCII, with the characters that XML must
    // escape among them. No piece contains a zero byte, so passing c_str() on hands over the whole
    // text. The result may be empty.
    std::string Text()
    {
        static constexpr std::string_view kAscii = "abcXYZ019 _.&\"<>'=;\t";
        static const std::string_view kUtf8[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
        std::string text;
        for (int i = Below(12); i > 0; --i) {
            const int pick = Below(10);
            if (pick < 7) {
                text += kAscii[std::size_t(Below(int(kAscii.size())))];
            } else if (options_.utf8Texts) {
                // One piece adds a whole sequence of two, three or four bytes, so the text stays
                // valid UTF-8.
                text += kUtf8[Below(3)];
            } else {
                // Single bytes from 0x80 to 0xFF, which as a rule do not form valid UTF-8.
                text += char(0x80 + Below(0x80));
            }
        }
        return text;
    }

    // Half of the blocks have a constant table, which may hold no constants. Up to eleven actions
    // follow, and the end action is always last.
    void Actions(ActionBytes& actions)
    {
        // A block's one constant table comes first.
        if (Below(2) == 0) {
            for (int i = Below(5); i > 0; --i) {
                actions.constants.push_back(Word());
                ++actions.constantCount;
            }
            // The count is passed once the loop has finished, so the action is given the full
            // number of constants.
            AddConstantPoolAction(action_type::ActionConstantPool, &actions, actions.constantCount);
        }
        for (int i = Below(12); i > 0; --i)
            Action(actions);
        AddAction(action_type::ActionEnd, &actions);
    }

    // Appends one action of a random operand form. Each table groups the opcodes that go to the
    // same Add function; an opcode put into the wrong table would be written with operands of
    // another form.
    void Action(ActionBytes& actions)
    {
        static constexpr uint8_t kNone[] = {0x06, 0x07, 0x0A, 0x17, 0x1C, 0x4E,
                                            0x52, 0x59, 0x70, 0x9A, 0xC4, 0xFF};
        static constexpr uint8_t kAligned[] = {0x81, 0x87, 0x94, 0x99, 0x9D, 0x9F, 0xB8};
        static constexpr uint8_t kText[] = {0x8B, 0x8C, 0xA1, 0xA4, 0xA5, 0xA6, 0xA7};
        static constexpr uint8_t kByte[] = {0xA2, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB5, 0xB9};
        switch (Below(12)) {
        case 0:
            AddAction(Op(kNone[Below(std::size(kNone))]), &actions);
            break;
        case 1:
            AddIntAction(Op(kAligned[Below(std::size(kAligned))]), &actions, int(Word()));
            break;
        case 2:
            // The temporary strings live until the call returns, so the pointers are good for its
            // duration. C++ leaves the order in which two arguments are evaluated open, so another
            // compiler may swap the two texts for the same seed.
            AddURLAction(action_type::ActionGetURL, &actions, Text().c_str(), Text().c_str());
            break;
        case 3:
            AddStringAction(Op(kText[Below(std::size(kText))]), &actions, Text().c_str());
            break;
        case 4:
            AddByteAction(Op(kByte[Below(std::size(kByte))]), &actions, uint8_t(Word()));
            break;
        case 5:
            AddShortAction(Op(Below(2) ? 0xA3 : 0xB6), &actions, uint16_t(Word()));
            break;
        case 6:
            AddFloatAction(action_type::ZelPushFloat, &actions, Float());
            break;
        case 7:
            AddLongAction(action_type::ZelPushLong, &actions, Word());
            break;
        case 8: {
            auto push = std::make_unique<ActionPushData>();
            for (int i = Below(5); i > 0; --i) {
                push->values.push_back(Word());
                ++push->count;
            }
            // Taken before the move, which leaves push null. The record stays at its address while
            // the block owns it, even if the vector grows, so the pointer can be given to the Add
            // function. The two function cases below do the same.
            ActionPushData* record = push.get();
            actions.pushData.push_back(std::move(push));
            ++actions.pushDataCount;
            AddPushDataAction(action_type::ActionPushData, &actions, record);
            break;
        }
        case 9: {
            auto function = std::make_unique<ActionDefineFunction>();
            for (int i = Below(3); i > 0; --i) {
                function->names.push_back(Text());
                ++function->count;
            }
            ActionDefineFunction* record = function.get();
            actions.defineFunctions.push_back(std::move(function));
            ++actions.defineFunctionCount;
            AddDefineFunctionAction(action_type::ActionDefineFunction, &actions, record, Word(),
                                    Text().c_str());
            break;
        }
        case 10: {
            auto function = std::make_unique<ActionDefineFunction2>();
            for (int i = Below(3); i > 0; --i) {
                auto param = std::make_unique<ActionRegisterParam>();
                param->reg = Word();
                param->name = Text();
                function->params.push_back(std::move(param));
                ++function->count;
            }
            ActionDefineFunction2* record = function.get();
            actions.defineFunctions2.push_back(std::move(function));
            ++actions.defineFunction2Count;
            AddDefineFunction2Action(action_type::ActionDefineFunction2, &actions, record, Word(),
                                     Word(), Text().c_str());
            break;
        }
        default: {
            // The Try action, laid out as qelbuild lays it: opcode, pad, five words.
            AddIntAction(action_type::ActionTry, &actions, int(Word()));
            // The first word went in with the opcode. The other four are fed in byte by byte,
            // lowest first, so 0x12345678 goes in as 78 56 34 12.
            for (int w = 0; w < 4; ++w) {
                const uint32_t word = Word();
                for (int shift = 0; shift < 32; shift += 8)
                    AddAction(Op(uint8_t(word >> shift)), &actions);
            }
            break;
        }
        }
    }

    // The kind is the caller's choice: items in a frame pass ActionItem, while those owned by a
    // clip action or a button action pass the zero value.
    std::unique_ptr<ActionItem> NewActionItem(FrameItemKind kind)
    {
        auto item = std::make_unique<ActionItem>();
        item->kind = kind;
        Actions(item->actions);
        return item;
    }

    std::unique_ptr<FrameItem> Item()
    {
        switch (Below(6)) {
        case 0:
            return NewActionItem(FrameItemKind::ActionItem);
        case 1: {
            auto label = std::make_unique<FrameLabel>();
            label->kind = FrameItemKind::FrameLabel;
            label->label = Text();
            // 0x70000 is what a frame label gets when its description gives no flags.
            label->flags = options_.canonical ? 0x70000 : Word();
            label->frame = Word();
            return label;
        }
        case 2: {
            auto place = std::make_unique<PlaceObject>();
            place->kind = FrameItemKind::PlaceObject;
            place->flags = Word();
            place->depth = Word();
            place->character = Word();
            place->rotm00 = Float();
            place->rotm01 = Float();
            place->rotm10 = Float();
            place->rotm11 = Float();
            place->tx = Float();
            place->ty = Float();
            place->color = Word();
            place->unknown = Word();
            place->ratio = Float();
            // An absent name and an empty one are different states, and both can occur, since
            // Text() may return nothing.
            if (Below(2))
                place->name = Text();
            place->clipdepth = Word();
            // The list may also be present without any clip actions, which differs from having no
            // list.
            if (Below(2)) {
                place->clipActionList = std::make_unique<ClipActionList>();
                for (int i = Below(3); i > 0; --i) {
                    auto clip = std::make_unique<ClipAction>();
                    clip->flags = Word();
                    clip->flags2 = Word();
                    clip->actionItem = NewActionItem(FrameItemKind{});
                    place->clipActionList->clipActions.push_back(std::move(clip));
                    ++place->clipActionList->count;
                }
            }
            return place;
        }
        case 3: {
            auto remove = std::make_unique<RemoveObject>();
            remove->kind = FrameItemKind::RemoveObject;
            remove->depth = Word();
            return remove;
        }
        case 4: {
            auto background = std::make_unique<BackgroundColor>();
            background->kind = FrameItemKind::BackgroundColor;
            background->color = Word();
            return background;
        }
        default: {
            auto init = std::make_unique<InitAction>();
            init->kind = FrameItemKind::InitAction;
            init->sprite = Word();
            Actions(init->actions);
            return init;
        }
        }
    }

    // Serves the movie and its sprites alike, so the count and the vector come in by reference.
    // The bound is exclusive: 4 gives 0 to 3 frames.
    void Frames(uint32_t& frameCount, std::vector<std::unique_ptr<Frame>>& frames, int most)
    {
        for (int i = Below(most); i > 0; --i) {
            std::unique_ptr<Frame> frame;
            // A null frame comes back as a present frame without items.
            if (options_.canonical || Below(5) != 0) {
                // In canonical mode the test above skips its draw, so one seed gives unrelated
                // movies with and without the option.
                frame = std::make_unique<Frame>();
                for (int j = Below(5); j > 0; --j) {
                    frame->items.push_back(Item());
                    ++frame->itemCount;
                }
            }
            // A null frame is appended and counted too, which keeps frameCount equal to the size
            // of the vector.
            frames.push_back(std::move(frame));
            ++frameCount;
        }
    }

    // Sets the two fields that all characters share, so that no case below can forget them.
    template <typename Record>
    std::unique_ptr<Record> New(CharacterKind kind)
    {
        auto record = std::make_unique<Record>();
        record->kind = kind;
        record->signature = kSignature;
        return record;
    }

    // A template because the records only have the field names in common here. The four sides are
    // independent draws, so top may be greater than bottom.
    template <typename Record>
    void Bounds(Record& r)
    {
        r.top = Float();
        r.left = Float();
        r.bottom = Float();
        r.right = Float();
    }

    template <typename Record>
    void Matrix(Record& r)
    {
        r.rotm00 = Float();
        r.rotm01 = Float();
        r.rotm10 = Float();
        r.rotm11 = Float();
        r.tx = Float();
        r.ty = Float();
    }

    // One slot in nine is left empty. Sprites hold frames but no characters of their own, so the
    // tree cannot nest without limit.
    std::unique_ptr<::Character> Character()
    {
        switch (Below(9)) {
        case 0: {
            auto shape = New<Shape>(CharacterKind::Shape);
            Bounds(*shape);
            shape->geometry = Word();
            return shape;
        }
        case 1: {
            auto edit = New<EditText>(CharacterKind::EditText);
            Bounds(*edit);
            edit->font = Word();
            edit->alignment = Word();
            edit->color = Word();
            edit->height = Float();
            edit->readonly = Word();
            edit->multiline = Word();
            edit->wordwrap = Word();
            // As with names, text and variable may each be absent, empty or filled.
            if (Below(2))
                edit->text = Text();
            if (Below(2))
                edit->variable = Text();
            return edit;
        }
        case 2: {
            auto font = New<Font>(CharacterKind::Font);
            font->name = Text();
            for (int i = Below(4); i > 0; --i) {
                font->glyphs.push_back(Word());
                ++font->glyphCount;
            }
            return font;
        }
        case 3:
            return Button();
        case 4: {
            auto sprite = New<Sprite>(CharacterKind::Sprite);
            sprite->reserved = options_.canonical ? 0 : Word();
            Frames(sprite->frameCount, sprite->frames, 3);
            return sprite;
        }
        case 5: {
            auto image = New<Image>(CharacterKind::Image);
            image->image = Word();
            return image;
        }
        case 6: {
            auto morph = New<Morph>(CharacterKind::Morph);
            morph->start = Word();
            morph->end = Word();
            return morph;
        }
        case 7:
            return StaticText_();
        default:
            return nullptr;  // an empty slot
        }
    }

    std::unique_ptr<::Character> Button()
    {
        auto button = New<::Button>(CharacterKind::Button);
        button->unknown = options_.canonical ? 0 : Word();
        button->unknown2 = options_.canonical ? 0 : Word();
        Bounds(*button);
        // Drawn before the vertices, because their number depends on it.
        const int triangles = Below(3);
        // Vertices without triangles are not carried by the description.
        const int vertices = triangles == 0 && options_.canonical ? 0 : Below(4);
        for (int i = 0; i < vertices; ++i) {
            auto vertex = std::make_unique<ButtonVertex>();
            vertex->x = Float();
            vertex->y = Float();
            button->vertices.push_back(std::move(vertex));
            ++button->vertexCount;
        }
        for (int i = 0; i < triangles; ++i) {
            auto triangle = std::make_unique<ButtonTriangle>();
            // Any 16-bit numbers, not kept below vertexCount, so they must not be used to look up
            // the vertices of this button.
            triangle->v1 = uint16_t(Word());
            triangle->v2 = uint16_t(Word());
            triangle->v3 = uint16_t(Word());
            button->triangles.push_back(std::move(triangle));
            ++button->triangleCount;
        }
        for (int i = Below(3); i > 0; --i) {
            auto record = std::make_unique<ButtonRecord>();
            record->flags = Word();
            record->character = Word();
            record->depth = Word();
            Matrix(*record);
            // Canonical records have all colour factors at 1 and u1 to u4 at 0, and make no draws
            // for them.
            const bool plain = options_.canonical;
            record->red = plain ? 1.0f : Float();
            record->green = plain ? 1.0f : Float();
            record->blue = plain ? 1.0f : Float();
            record->alpha = plain ? 1.0f : Float();
            record->u1 = plain ? 0.0f : Float();
            record->u2 = plain ? 0.0f : Float();
            record->u3 = plain ? 0.0f : Float();
            record->u4 = plain ? 0.0f : Float();
            button->records.push_back(std::move(record));
            ++button->recordCount;
        }
        for (int i = Below(3); i > 0; --i) {
            auto action = std::make_unique<ButtonAction>();
            action->flags = Word();
            action->actionItem = NewActionItem(FrameItemKind{});
            button->actions.push_back(std::move(action));
            ++button->actionCount;
        }
        return button;
    }

    std::unique_ptr<::Character> StaticText_()
    {
        auto text = New<StaticText>(CharacterKind::StaticText);
        Bounds(*text);
        Matrix(*text);
        for (int i = Below(3); i > 0; --i) {
            auto record = std::make_unique<TextRecord>();
            record->font = Word();
            // Walks over the addresses of eleven separate fields to fill them in this order;
            // glyphs are drawn after them.
            for (float* f : {&record->red, &record->green, &record->blue, &record->alpha,
                             &record->u1, &record->u2, &record->u3, &record->u4, &record->tx,
                             &record->ty, &record->height}) {
                *f = Float();
            }
            for (int g = Below(4); g > 0; --g) {
                auto glyph = std::make_unique<TextGlyph>();
                glyph->index = Word();
                // Half or more of the words have the top bit set or are near the maximum, so
                // negative advances are common: 0xFFFFFFFF becomes -1.
                glyph->advance = int32_t(Word());
                record->glyphs.push_back(std::move(glyph));
                ++record->glyphCount;
            }
            text->records.push_back(std::move(record));
            ++text->recordCount;
        }
        return text;
    }

    RandomMovieOptions options_;
    // Each draw advances this state, so a generator used twice would give two different movies.
    std::mt19937 random_;
};

}  // namespace

// Every call starts a new engine from the seed, so the result does not depend on earlier calls.
// The movie owns what it holds and outlives the temporary generator.
std::unique_ptr<Movie> RandomMovie(const RandomMovieOptions& options)
{
    return Generator(options).Movie_();
}

}  // namespace converters_test

// Building a movie model as every builder of the suite does: a root with the usual defaults, and
// records appended to their lists with each count kept equal to its list. Characters go into the
// movie's table without a raw owning pointer ever being in the builder's hands; releasing the root
// releases the whole tree.
#ifndef ORVKIT_FORMATS_QEL_MOVIE_BUILDER_H
#define ORVKIT_FORMATS_QEL_MOVIE_BUILDER_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvkit::formats {

// The signature word of every character the suite builds.
inline constexpr std::uint32_t CharacterSignature = 0x09876543;

// The kind a character record of type T is created with.
template <typename T>
constexpr CharacterKind KindOf()
{
    if constexpr (std::is_same_v<T, Shape>)
        return CharacterKind::Shape;
    else if constexpr (std::is_same_v<T, EditText>)
        return CharacterKind::EditText;
    else if constexpr (std::is_same_v<T, Font>)
        return CharacterKind::Font;
    else if constexpr (std::is_same_v<T, Button>)
        return CharacterKind::Button;
    else if constexpr (std::is_same_v<T, Sprite>)
        return CharacterKind::Sprite;
    else if constexpr (std::is_same_v<T, Image>)
        return CharacterKind::Image;
    else if constexpr (std::is_same_v<T, Morph>)
        return CharacterKind::Morph;
    else if constexpr (std::is_same_v<T, Movie>)
        return CharacterKind::Movie;
    else
        return CharacterKind::StaticText;
}

// The kind a frame item record of type T is created with.
template <typename T>
constexpr FrameItemKind ItemKindOf()
{
    if constexpr (std::is_same_v<T, ActionItem>)
        return FrameItemKind::ActionItem;
    else if constexpr (std::is_same_v<T, FrameLabel>)
        return FrameItemKind::FrameLabel;
    else if constexpr (std::is_same_v<T, PlaceObject>)
        return FrameItemKind::PlaceObject;
    else if constexpr (std::is_same_v<T, RemoveObject>)
        return FrameItemKind::RemoveObject;
    else if constexpr (std::is_same_v<T, BackgroundColor>)
        return FrameItemKind::BackgroundColor;
    else
        return FrameItemKind::InitAction;
}

// Appends entry to list, counts it in count and gives it back.
template <typename T, typename Base>
T& Append(std::vector<std::unique_ptr<Base>>& list, std::uint32_t& count, std::unique_ptr<T> entry)
{
    T& added = *entry;
    list.push_back(std::move(entry));
    ++count;
    return added;
}

// A new character record of type T with its kind and signature set, not yet in a movie.
template <typename T>
std::unique_ptr<T> NewCharacter()
{
    auto character = std::make_unique<T>();
    character->kind = KindOf<T>();
    character->signature = CharacterSignature;
    return character;
}

// The root of a new movie: character 0 of itself, 1024 by 768, unknown 33, nothing else yet.
inline std::unique_ptr<Movie> NewMovie()
{
    auto movie = NewCharacter<Movie>();
    movie->width = 1024;
    movie->height = 768;
    movie->unknown = 33;
    movie->characters.push_back(movie.get());
    movie->characterCount = 1;
    return movie;
}

// Puts a character made elsewhere into the next slot, the movie owning it from then on; a null one
// leaves the slot empty.
inline void AddCharacter(Movie& movie, std::unique_ptr<Character> character)
{
    movie.characters.push_back(character.get());
    ++movie.characterCount;
    character.release();
}

// A new character record of type T in the next slot, its slot being the count before.
template <typename T>
T& AddCharacter(Movie& movie)
{
    auto character = NewCharacter<T>();
    T& added = *character;
    AddCharacter(movie, std::unique_ptr<Character>(std::move(character)));
    return added;
}

// An empty slot: its character number stays taken (an import's, say).
inline void AddEmptySlot(Movie& movie)
{
    movie.characters.push_back(nullptr);
    ++movie.characterCount;
}

// A new frame of a movie or a sprite.
template <typename Owner>
Frame& AddFrame(Owner& owner)
{
    return Append(owner.frames, owner.frameCount, std::make_unique<Frame>());
}

// A frame without items stored as an absent (null) entry.
template <typename Owner>
void AddAbsentFrame(Owner& owner)
{
    owner.frames.push_back(nullptr);
    ++owner.frameCount;
}

// A new frame item record of type T with its kind set, not yet in a frame.
template <typename T>
std::unique_ptr<T> NewItem()
{
    auto item = std::make_unique<T>();
    item->kind = ItemKindOf<T>();
    return item;
}

// A new frame item record of type T with its kind set, at the end of the frame.
template <typename T>
T& AddItem(Frame& frame)
{
    return Append(frame.items, frame.itemCount, NewItem<T>());
}

inline Import& AddImport(Movie& movie, std::string from, std::string name, std::uint32_t character)
{
    auto import = std::make_unique<Import>();
    import->movie = std::move(from);
    import->name = std::move(name);
    import->character = character;
    return Append(movie.imports, movie.importCount, std::move(import));
}

inline Export& AddExport(Movie& movie, std::string name, std::uint32_t character)
{
    auto entry = std::make_unique<Export>();
    entry->name = std::move(name);
    entry->character = character;
    return Append(movie.exports, movie.exportCount, std::move(entry));
}

// An index of the block's constant table; the table is set before its constant-pool action.
inline void AddConstant(ActionBytes& actions, std::uint32_t index)
{
    actions.constants.push_back(index);
    ++actions.constantCount;
}

// A text constant of a .const file; an absent text is stored as a null value.
inline QelConstItem& AddTextConstant(QelConstData& data, std::optional<std::string> text)
{
    auto item = std::make_unique<QelConstItem>();
    item->type = 1;
    item->text = std::move(text);
    return Append(data.items, data.itemCount, std::move(item));
}

}  // namespace orvkit::formats

#endif

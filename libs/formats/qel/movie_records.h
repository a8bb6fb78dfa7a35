// The records of a .qel file as the walk hands them to its visitor: every field read through the
// view, every text resolved, every array that the walk follows checked against the file. Their
// kinds are the library's CharacterKind and FrameItemKind (orvkit.h), the numbers the writer
// stores.
#ifndef ORVKIT_FORMATS_QEL_MOVIE_RECORDS_H
#define ORVKIT_FORMATS_QEL_MOVIE_RECORDS_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvkit::formats {

struct Bounds {
    float top, left, bottom, right;
};

struct Matrix {
    float rotm00, rotm01, rotm10, rotm11, tx, ty;
};

struct MovieHead {
    uint32_t frameCount, frames, characterCount, characters;
    uint32_t width, height, unknown;
    uint32_t importCount, imports, exportCount, exports;
};

struct Import {
    std::string_view movie, name;
    uint32_t character;
};

struct Export {
    std::string_view name;
    uint32_t character;
};

struct FrameLabel {
    std::string_view label;
    uint32_t flags, frame;
};

struct ClipAction {
    uint32_t flags, flags2;
    uint32_t block;  // offset of the handler's action block
};

struct PlaceObject {
    uint32_t flags, depth, character;
    Matrix matrix;
    uint32_t color, unknown;
    float ratio;
    std::optional<std::string_view> name;
    uint32_t clipdepth;
    std::optional<std::vector<ClipAction>> clipActions;  // present with the clip-action list
};

struct Shape {
    Bounds bounds;
    uint32_t geometry;
};

struct EditText {
    Bounds bounds;
    uint32_t font, alignment, color;
    float height;
    uint32_t readonly, multiline, wordwrap;
    std::optional<std::string_view> text, variable;
};

struct Font {
    std::string_view name;
    std::vector<uint32_t> glyphs;
};

struct ButtonVertex {
    float x, y;
};

struct ButtonTriangle {
    uint16_t v1, v2, v3;
};

struct ButtonRecord {
    uint32_t flags, character, depth;
    Matrix matrix;
    float red, green, blue, alpha;
    float u1, u2, u3, u4;
};

struct ButtonAction {
    uint32_t flags;
    uint32_t block;
};

struct Button {
    uint32_t unknown;
    Bounds bounds;
    uint32_t triangleCount, vertexCount;
    std::vector<ButtonVertex> vertices;  // read only when there are triangles
    std::vector<ButtonTriangle> triangles;
    std::vector<ButtonRecord> records;
    std::vector<ButtonAction> actions;
    uint32_t unknown2;
};

struct Image {
    uint32_t image;
};

struct Morph {
    uint32_t start, end;
};

struct TextGlyph {
    uint32_t index;
    int32_t advance;
};

struct TextRecord {
    uint32_t font;
    float red, green, blue, alpha;
    float u1, u2, u3, u4;
    float tx, ty, height;
    std::vector<TextGlyph> glyphs;
};

struct StaticText {
    Bounds bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
};

}  // namespace orvkit::formats

#endif

// The indented text dump of a movie: the walk's visitor and the action printer.
#ifndef QELPRINT_MOVIE_DUMP_H
#define QELPRINT_MOVIE_DUMP_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "action_cursor.h"
#include "const_table.h"
#include "image_map.h"
#include "movie_walk.h"
#include "qel_view.h"
#include "text_out.h"

namespace qelprint {

// A file that the dump needs cannot be opened (a shape's geometry file).
class MissingFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Printed in place of a value that damaged content does not give: an index past its constant
// pool, constant table or vertices, or the name of an opcode above 0xB9.
inline constexpr std::string_view kPlaceholder = "<invalid>";

struct DumpInput {
    const qelreader::QelView& qel;
    const qelreader::QelView& constFile;
    const qelreader::QelConstData& constants;
    const ImageMap& images;
    std::string base;  // the command-line argument as given
};

class MovieDump : public qelreader::MovieVisitor {
public:
    MovieDump(const DumpInput& input, qelreader::TextOut& out) : in_(input), out_(out) {}

    // One action block, one line per action, each led by the indentation.
    void PrintActions(uint32_t block, std::string_view indent);

    void OnHead(const qelreader::MovieHead& head) override;
    void OnImports(const std::vector<qelreader::Import>& imports) override;
    void OnExports(const std::vector<qelreader::Export>& exports) override;
    void BeginFrame(uint32_t index, qelreader::FrameOwner) override;
    bool ReadsItem(uint32_t kind, qelreader::FrameOwner owner) override;
    void OnActionItem(uint32_t block, qelreader::FrameOwner) override;
    void OnFrameLabel(const qelreader::FrameLabel& label, qelreader::FrameOwner) override;
    void OnPlaceObject(const qelreader::PlaceObject& place, qelreader::FrameOwner) override;
    void OnRemoveObject(uint32_t depth, qelreader::FrameOwner) override;
    void OnBackgroundColor(uint32_t color, qelreader::FrameOwner) override;
    void OnInitAction(uint32_t sprite, uint32_t block, qelreader::FrameOwner) override;
    void BeginSlot(uint32_t slot) override;
    void OnShape(uint32_t slot, const qelreader::Shape& shape) override;
    void OnEditText(uint32_t slot, const qelreader::EditText& edit) override;
    void OnFont(uint32_t slot, const qelreader::Font& font) override;
    void OnButton(uint32_t slot, const qelreader::Button& button) override;
    void BeginSprite(uint32_t slot, uint32_t frameCount) override;
    void OnImage(uint32_t slot, const qelreader::Image& image) override;
    void OnMorph(uint32_t slot, const qelreader::Morph& morph) override;
    void OnStaticText(uint32_t slot, const qelreader::StaticText& text) override;

private:
    void PrintAction(const qelreader::Action& action, std::string_view indent);
    void SetConstantPool(const qelreader::Action& action);
    void PrintConstant(uint32_t index);
    void PrintBounds(const qelreader::Bounds& bounds);
    void PrintVertex(const qelreader::Button& button, uint16_t index);
    std::string_view Flag(uint32_t value) const { return value != 0 ? "true" : "false"; }

    const DumpInput& in_;
    qelreader::TextOut& out_;
    // Texts of the constant pool in force; it carries from one block to the next in walk order.
    std::vector<std::string_view> pool_;
};

}  // namespace qelprint

#endif

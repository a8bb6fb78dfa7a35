// The indented text dump of a movie: the walk's visitor and the action printer.
#ifndef QELPRINT_MOVIE_DUMP_H
#define QELPRINT_MOVIE_DUMP_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/qel/action_cursor.h"
#include "formats/qel/const_table.h"
#include "formats/image_map/image_map.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "base/number_format.h"
#include "base/text_out.h"

namespace orvkit::tools {

// A file that the dump needs cannot be opened (a shape's geometry file).
class MissingFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Printed in place of a value that damaged content does not give: an index past its constant
// pool, constant table or vertices, or the name of an opcode above 0xB9.
inline constexpr std::string_view kPlaceholder = "<invalid>";

struct DumpInput {
    const formats::QelView& qel;
    const formats::QelView& constFile;
    const formats::QelConstData& constants;
    const formats::ImageMap& images;
    std::string base;  // the command-line argument as given
};

class MovieDump : public formats::MovieVisitor {
public:
    MovieDump(const DumpInput& input, base::TextOut& out) : in_(input), out_(out) {}

    // One action block, one line per action, each led by the indentation.
    void PrintActions(uint32_t block, std::string_view indent);

    void OnHead(const formats::MovieHead& head) override;
    void OnImports(const std::vector<formats::Import>& imports) override;
    void OnExports(const std::vector<formats::Export>& exports) override;
    void BeginFrame(uint32_t index, formats::FrameOwner) override;
    bool ReadsItem(uint32_t kind, formats::FrameOwner owner) override;
    void OnActionItem(uint32_t block, formats::FrameOwner) override;
    void OnFrameLabel(const formats::FrameLabel& label, formats::FrameOwner) override;
    void OnPlaceObject(const formats::PlaceObject& place, formats::FrameOwner) override;
    void OnRemoveObject(uint32_t depth, formats::FrameOwner) override;
    void OnBackgroundColor(uint32_t color, formats::FrameOwner) override;
    void OnInitAction(uint32_t sprite, uint32_t block, formats::FrameOwner) override;
    void BeginSlot(uint32_t slot) override;
    void OnShape(uint32_t slot, const formats::Shape& shape) override;
    void OnEditText(uint32_t slot, const formats::EditText& edit) override;
    void OnFont(uint32_t slot, const formats::Font& font) override;
    void OnButton(uint32_t slot, const formats::Button& button) override;
    void BeginSprite(uint32_t slot, uint32_t frameCount) override;
    void OnImage(uint32_t slot, const formats::Image& image) override;
    void OnMorph(uint32_t slot, const formats::Morph& morph) override;
    void OnStaticText(uint32_t slot, const formats::StaticText& text) override;

private:
    void PrintAction(const formats::Action& action, std::string_view indent);
    void SetConstantPool(const formats::Action& action);
    void PrintConstant(uint32_t index);
    void PrintBounds(const formats::Bounds& bounds);
    void PrintVertex(const formats::Button& button, uint16_t index);
    std::string_view Flag(uint32_t value) const { return value != 0 ? "true" : "false"; }

    const DumpInput& in_;
    base::TextOut& out_;
    // Texts of the constant pool in force; it carries from one block to the next in walk order.
    std::vector<std::string_view> pool_;
};

}  // namespace orvkit::tools

#endif

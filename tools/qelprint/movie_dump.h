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
    const orvkit::formats::QelView& qel;
    const orvkit::formats::QelView& constFile;
    const orvkit::formats::QelConstData& constants;
    const orvkit::formats::ImageMap& images;
    std::string base;  // the command-line argument as given
};

class MovieDump : public orvkit::formats::MovieVisitor {
public:
    MovieDump(const DumpInput& input, orvkit::base::TextOut& out) : in_(input), out_(out) {}

    // One action block, one line per action, each led by the indentation.
    void PrintActions(uint32_t block, std::string_view indent);

    void OnHead(const orvkit::formats::MovieHead& head) override;
    void OnImports(const std::vector<orvkit::formats::Import>& imports) override;
    void OnExports(const std::vector<orvkit::formats::Export>& exports) override;
    void BeginFrame(uint32_t index, orvkit::formats::FrameOwner) override;
    bool ReadsItem(uint32_t kind, orvkit::formats::FrameOwner owner) override;
    void OnActionItem(uint32_t block, orvkit::formats::FrameOwner) override;
    void OnFrameLabel(const orvkit::formats::FrameLabel& label,
                      orvkit::formats::FrameOwner) override;
    void OnPlaceObject(const orvkit::formats::PlaceObject& place,
                       orvkit::formats::FrameOwner) override;
    void OnRemoveObject(uint32_t depth, orvkit::formats::FrameOwner) override;
    void OnBackgroundColor(uint32_t color, orvkit::formats::FrameOwner) override;
    void OnInitAction(uint32_t sprite, uint32_t block, orvkit::formats::FrameOwner) override;
    void BeginSlot(uint32_t slot) override;
    void OnShape(uint32_t slot, const orvkit::formats::Shape& shape) override;
    void OnEditText(uint32_t slot, const orvkit::formats::EditText& edit) override;
    void OnFont(uint32_t slot, const orvkit::formats::Font& font) override;
    void OnButton(uint32_t slot, const orvkit::formats::Button& button) override;
    void BeginSprite(uint32_t slot, uint32_t frameCount) override;
    void OnImage(uint32_t slot, const orvkit::formats::Image& image) override;
    void OnMorph(uint32_t slot, const orvkit::formats::Morph& morph) override;
    void OnStaticText(uint32_t slot, const orvkit::formats::StaticText& text) override;

private:
    void PrintAction(const orvkit::formats::Action& action, std::string_view indent);
    void SetConstantPool(const orvkit::formats::Action& action);
    void PrintConstant(uint32_t index);
    void PrintBounds(const orvkit::formats::Bounds& bounds);
    void PrintVertex(const orvkit::formats::Button& button, uint16_t index);
    std::string_view Flag(uint32_t value) const { return value != 0 ? "true" : "false"; }

    const DumpInput& in_;
    orvkit::base::TextOut& out_;
    // Texts of the constant pool in force; it carries from one block to the next in walk order.
    std::vector<std::string_view> pool_;
};

}  // namespace qelprint

#endif

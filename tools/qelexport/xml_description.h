// The XML movie description of a movie: the walk's visitor and the action element writer.
#ifndef QELEXPORT_XML_DESCRIPTION_H
#define QELEXPORT_XML_DESCRIPTION_H

#include <string_view>
#include <vector>

#include "formats/qel/action_cursor.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "base/number_format.h"
#include "base/text_out.h"

namespace orvkit::tools {

// A text written inside an attribute, with "&", "<", ">" and '"' as the standard entities and a
// carriage return as a character reference, so that it reads back unchanged.
struct Escaped {
    std::string_view text;
};
base::TextOut& operator<<(base::TextOut& out, Escaped escaped);

class XmlDescription : public formats::MovieVisitor {
public:
    XmlDescription(const formats::QelView& qel, base::TextOut& out) : qel_(qel), out_(out) {}

    // One action block as action elements, every line led by the prefix.
    void WriteActionsXml(uint32_t block, std::string_view prefix);

    void OnHead(const formats::MovieHead& head) override;
    void OnImports(const std::vector<formats::Import>& imports) override;
    void OnExports(const std::vector<formats::Export>& exports) override;
    void BeginFrames(uint32_t frameCount, formats::FrameOwner owner) override;
    void BeginFrame(uint32_t index, formats::FrameOwner owner) override;
    void OnActionItem(uint32_t block, formats::FrameOwner owner) override;
    void OnFrameLabel(const formats::FrameLabel& label, formats::FrameOwner owner) override;
    void OnPlaceObject(const formats::PlaceObject& place, formats::FrameOwner owner) override;
    void OnRemoveObject(uint32_t depth, formats::FrameOwner owner) override;
    void OnBackgroundColor(uint32_t color, formats::FrameOwner owner) override;
    void OnInitAction(uint32_t sprite, uint32_t block, formats::FrameOwner owner) override;
    void EndFrame(uint32_t index, formats::FrameOwner owner) override;
    void EndFrames(uint32_t frameCount, formats::FrameOwner owner) override;
    void BeginCharacters() override;
    void OnEmptySlot(uint32_t slot) override;
    void OnOtherKind(uint32_t slot, uint32_t kind) override;
    void OnShape(uint32_t slot, const formats::Shape& shape) override;
    void OnEditText(uint32_t slot, const formats::EditText& edit) override;
    void OnFont(uint32_t slot, const formats::Font& font) override;
    void OnButton(uint32_t slot, const formats::Button& button) override;
    void BeginSprite(uint32_t slot, uint32_t frameCount) override;
    void EndSprite(uint32_t slot) override;
    void OnImage(uint32_t slot, const formats::Image& image) override;
    void OnMorph(uint32_t slot, const formats::Morph& morph) override;
    void OnStaticText(uint32_t slot, const formats::StaticText& text) override;
    void EndCharacters() override;

private:
    void WriteAction(const formats::Action& action, std::string_view prefix);

    const formats::QelView& qel_;
    base::TextOut& out_;
};

}  // namespace orvkit::tools

#endif

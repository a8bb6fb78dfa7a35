// The XML movie description of a movie: the walk's visitor and the action element writer.
#ifndef QELEXPORT_XML_DESCRIPTION_H
#define QELEXPORT_XML_DESCRIPTION_H

#include <string_view>
#include <vector>

#include "action_cursor.h"
#include "movie_walk.h"
#include "qel_view.h"
#include "text_out.h"

namespace qelexport {

// A text written inside an attribute, with "&", "<", ">" and '"' as the standard entities, so
// that it reads back unchanged.
struct Escaped {
    std::string_view text;
};
qelreader::TextOut& operator<<(qelreader::TextOut& out, Escaped escaped);

class XmlDescription : public qelreader::MovieVisitor {
public:
    XmlDescription(const qelreader::QelView& qel, qelreader::TextOut& out) : qel_(qel), out_(out) {}

    // One action block as action elements, every line led by the prefix.
    void WriteActionsXml(uint32_t block, std::string_view prefix);

    void OnHead(const qelreader::MovieHead& head) override;
    void OnImports(const std::vector<qelreader::Import>& imports) override;
    void OnExports(const std::vector<qelreader::Export>& exports) override;
    void BeginFrames(uint32_t frameCount, qelreader::FrameOwner owner) override;
    void BeginFrame(uint32_t index, qelreader::FrameOwner owner) override;
    void OnActionItem(uint32_t block, qelreader::FrameOwner owner) override;
    void OnFrameLabel(const qelreader::FrameLabel& label, qelreader::FrameOwner owner) override;
    void OnPlaceObject(const qelreader::PlaceObject& place, qelreader::FrameOwner owner) override;
    void OnRemoveObject(uint32_t depth, qelreader::FrameOwner owner) override;
    void OnBackgroundColor(uint32_t color, qelreader::FrameOwner owner) override;
    void OnInitAction(uint32_t sprite, uint32_t block, qelreader::FrameOwner owner) override;
    void EndFrame(uint32_t index, qelreader::FrameOwner owner) override;
    void EndFrames(uint32_t frameCount, qelreader::FrameOwner owner) override;
    void BeginCharacters() override;
    void OnEmptySlot(uint32_t slot) override;
    void OnOtherKind(uint32_t slot, uint32_t kind) override;
    void OnShape(uint32_t slot, const qelreader::Shape& shape) override;
    void OnEditText(uint32_t slot, const qelreader::EditText& edit) override;
    void OnFont(uint32_t slot, const qelreader::Font& font) override;
    void OnButton(uint32_t slot, const qelreader::Button& button) override;
    void BeginSprite(uint32_t slot, uint32_t frameCount) override;
    void EndSprite(uint32_t slot) override;
    void OnImage(uint32_t slot, const qelreader::Image& image) override;
    void OnMorph(uint32_t slot, const qelreader::Morph& morph) override;
    void OnStaticText(uint32_t slot, const qelreader::StaticText& text) override;
    void EndCharacters() override;

private:
    void WriteAction(const qelreader::Action& action, std::string_view prefix);

    const qelreader::QelView& qel_;
    qelreader::TextOut& out_;
};

}  // namespace qelexport

#endif

// streamlens's dialog procedure: the shell's Open; a selection that previews a texture, links a
// container or readies an audio asset; Save of the selected texture or audio asset.
#ifndef ORVKIT_STREAMLENS_DIALOG_H
#define ORVKIT_STREAMLENS_DIALOG_H

#include "stream_tool.h"
#include "texture_preview.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvkit::tools {

ui::DialogLayout StreamLensLayout();

// The name a save dialog starts with: the asset name after its first ':' (all of it without
// one) made one file name, with the extension; empty when no such name fits the dialog.
std::string DefaultSaveName(std::string_view assetName, std::string_view extension);

class StreamLensDialogProc final : public StreamTool {
public:
    StreamLensDialogProc();

    void OnInit(ui::Dialog& dialog) override;
    void OnPaint(ui::Dialog& dialog, int control) override;
    void OnEnded() override;

protected:
    void OnSelectionChanged(ui::Dialog& dialog) override;

private:
    void Save(ui::Dialog& dialog);
    void SaveTexture(ui::Dialog& dialog, const Asset& asset);
    void SaveAudio(ui::Dialog& dialog, Asset& asset);

    std::unique_ptr<TexturePreview> preview_;
};

}  // namespace orvkit::tools

#endif

// imagedeclare's dialog procedure: Browse fills the folder field, Generate XML declares the
// folder's images and tells on the status label when it is done.
#ifndef ORVKIT_IMAGEDECLARE_DIALOG_H
#define ORVKIT_IMAGEDECLARE_DIALOG_H

#include "formats/declaration/texture_declaration.h"
#include "ui/dialog.h"

#include <string>

namespace orvkit::tools {

ui::DialogLayout ImageDeclareLayout();

// The status label's text once a generation has ended.
std::string GenerationStatus(const formats::DeclarationCounts& counts);

class ImageDeclareDialogProc final : public ui::DialogProcedure {
public:
    void OnInit(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int command, int notification) override;
    void OnClose(ui::Dialog& dialog) override;

private:
    void Browse(ui::Dialog& dialog);
    void Generate(ui::Dialog& dialog);

    // The folder text: what Browse chose, then what Generate read from the field.
    std::string declarationFolder;
};

}  // namespace orvkit::tools

#endif

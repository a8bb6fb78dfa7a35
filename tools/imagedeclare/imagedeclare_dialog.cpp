/*
 * Lays out the image declaration window and runs its two buttons. Browse puts the chosen path into
 * the folder field, and Generate reads that field again, so a path typed or edited by hand counts
 * as much as a chosen one. The generation runs within the button's command, and its counts come
 * back as the text of the status label.
 */
#include "imagedeclare_dialog.h"

#include "orvkit/orvkit.h"
#include "resource.h"

namespace orvkit::tools {

ui::DialogLayout ImageDeclareLayout()
{
    return {
        .dialogResource = IDD_MAIN,
        .caption = "Image Declaration Tool",
        .controls = {{IDC_GENERATE, ui::ControlKind::Button, "&Generate XML"},
                     {IDC_FOLDER, ui::ControlKind::Edit},
                     {-1, ui::ControlKind::Label, "Location To Search For Textures In:", true},
                     {IDC_BROWSE, ui::ControlKind::Button, "&Browse..."},
                     {IDC_STATUS, ui::ControlKind::Label, "", true}},
    };
}

// The failure line appears only when something failed: a count of 2 adds "2 could not be written"
// on a second line.
std::string GenerationStatus(const formats::DeclarationCounts& counts)
{
    std::string status = "Generation Complete";
    if (counts.failed > 0) {
        status += '\n';
        status += std::to_string(counts.failed);
        status += " could not be written";
    }
    return status;
}

void ImageDeclareDialogProc::OnInit(ui::Dialog&) {}

void ImageDeclareDialogProc::OnCommand(ui::Dialog& dialog, int command, int)
{
    if (command == IDC_GENERATE)
        Generate(dialog);
    else if (command == IDC_BROWSE)
        Browse(dialog);
}

void ImageDeclareDialogProc::OnClose(ui::Dialog& dialog)
{
    dialog.End(0);
}

void ImageDeclareDialogProc::Browse(ui::Dialog& dialog)
{
    // The chooser empties the buffer before it opens, so a cancel empties the field.
    char chosen[260];
    XBrowseForFolder(static_cast<HWND>(dialog.Window()), nullptr, chosen, sizeof chosen);
    declarationFolder = chosen;
    dialog.SetItemText(IDC_FOLDER, declarationFolder);
}

void ImageDeclareDialogProc::Generate(ui::Dialog& dialog)
{
    // The whole text: a folder name cut to a fixed length could name another folder.
    declarationFolder = dialog.ItemText(IDC_FOLDER);
    // With no folder given, the status label keeps its earlier text.
    if (declarationFolder.empty())
        return;
    dialog.SetItemText(IDC_STATUS, "Generating Image Declarations...");
    const formats::DeclarationCounts counts =
        formats::GenerateTextureDeclarations(declarationFolder);
    dialog.SetItemText(IDC_STATUS, GenerationStatus(counts));
}

}  // namespace orvkit::tools

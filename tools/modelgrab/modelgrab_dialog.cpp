/*
 * Describes the window, menu and shortcuts of the model grabber and adds its one command of its
 * own, Save art. The rest is left to StreamTool, which is given the asset type to list, the
 * control and command ids, and a handler for the save command.
 */
#include "modelgrab_dialog.h"

#include "formats/loose_asset/asset_types.h"
#include "file_system.h"
#include "resource.h"
#include "art_save.h"

namespace orvkit::tools {

ui::DialogLayout ModelGrabLayout()
{
    return {
        .dialogResource = IDD_MAIN,
        .menuResource = IDR_MENU,
        .acceleratorResource = IDR_ACCELERATORS,
        .caption = "Model Grabber",
        .menu = {{"&File",
                  {{IDM_OPEN, "&Open .Manifest...\tCtrl+O"},
                   {IDM_SAVE, "&Save art\tCtrl+S"},
                   ui::MenuSeparator,
                   {IDM_EXIT, "E&xit"}}}},
        .accelerators = {{'O', IDM_OPEN}, {'S', IDM_SAVE}},
        .controls = {{IDC_ASSET_LIST, ui::ControlKind::ListBox}},
    };
}

ModelGrabDialogProc::ModelGrabDialogProc()
    : StreamTool({formats::ObjectAssetType}, ItemTextForm::AfterFirstColon,
                 {IDC_ASSET_LIST, IDM_OPEN, IDM_SAVE, IDM_EXIT},
                 {{IDM_SAVE, [this](ui::Dialog& dialog) { Save(dialog); }}})
{
}

// The handler given to StreamTool holds this object's address, so the object must stay in place
// while commands can arrive.
void ModelGrabDialogProc::Save(ui::Dialog& dialog)
{
    const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
    if (index && currentStream)
        SaveArt(*currentStream, *index, targetFolder, RealFileSystem());
}

}  // namespace orvkit::tools

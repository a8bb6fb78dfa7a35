/*
 * Describes the window and ties its save command to the step that writes one asset of the open
 * stream. The constructor hands the shared base the asset type, the ids and a handler that leads
 * to Save.
 */
#include "soundgrab_dialog.h"

#include "formats/loose_asset/asset_types.h"
#include "file_system.h"
#include "resource.h"
#include "sound_save.h"

namespace orvkit::tools {

ui::DialogLayout SoundGrabLayout()
{
    // The text after a tab only shows the shortcut; the accelerators make the keys work, with the
    // same command ids as the menu.
    return {
        .dialogResource = IDD_MAIN,
        .menuResource = IDR_MENU,
        .acceleratorResource = IDR_ACCELERATORS,
        .caption = "Sound Grabber",
        .menu = {{"&File",
                  {{IDM_OPEN, "&Open .Manifest...\tCtrl+O"},
                   {IDM_SAVE, "&Save audio\tCtrl+S"},
                   ui::MenuSeparator,
                   {IDM_EXIT, "E&xit"}}}},
        .accelerators = {{'O', IDM_OPEN}, {'S', IDM_SAVE}},
        .controls = {{IDC_ASSET_LIST, ui::ControlKind::ListBox}},
    };
}

SoundGrabDialogProc::SoundGrabDialogProc()
    : StreamTool({formats::AudioFileAssetType}, ItemTextForm::AfterFirstColon,
                 {IDC_ASSET_LIST, IDM_OPEN, IDM_SAVE, IDM_EXIT},
                 {{IDM_SAVE, [this](ui::Dialog& dialog) { Save(dialog); }}})
{
}

void SoundGrabDialogProc::Save(ui::Dialog& dialog)
{
    // Without an index, or with no stream open, nothing is saved.
    const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
    if (index && currentStream)
        SaveAudio(*currentStream, *index, targetFolder, RealFileSystem());
}

}  // namespace orvkit::tools

#include "soundgrab_dialog.h"

#include "formats/loose_asset/asset_types.h"
#include "file_system.h"
#include "sound_save.h"

namespace orvkit::tools {

ui::DialogLayout SoundGrabLayout()
{
    return ui::ListWindowLayout("Sound Grabber", "&Save audio\tCtrl+S");
}

SoundGrabDialogProc::SoundGrabDialogProc()
    : StreamTool({formats::AudioFileAssetType}, ItemTextForm::AfterFirstColon)
{
}

void SoundGrabDialogProc::Save(ui::Dialog& dialog)
{
    const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
    if (index && currentStream)
        SaveAudio(*currentStream, *index, targetFolder, RealFileSystem());
}

}  // namespace orvkit::tools

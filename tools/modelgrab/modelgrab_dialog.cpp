#include "modelgrab_dialog.h"

#include "formats/loose_asset/asset_types.h"
#include "file_system.h"
#include "art_save.h"

namespace orvkit::tools {

ui::DialogLayout ModelGrabLayout()
{
    return ui::ListWindowLayout("Model Grabber", "&Save art\tCtrl+S");
}

ModelGrabDialogProc::ModelGrabDialogProc()
    : StreamTool({formats::ObjectAssetType}, ItemTextForm::AfterFirstColon)
{
}

void ModelGrabDialogProc::Save(ui::Dialog& dialog)
{
    const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
    if (index && currentStream)
        SaveArt(*currentStream, *index, targetFolder, RealFileSystem());
}

}  // namespace orvkit::tools

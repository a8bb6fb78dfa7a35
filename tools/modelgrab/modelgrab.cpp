// modelgrab: lists the object assets of a stream and saves the art an object reaches as loose
// asset files.
#include "art_save.h"
#include "asset_types.h"
#include "file_system.h"
#include "stream_tool.h"
#include "ui/entry.h"

namespace orvkit::tools {
namespace {

class ModelGrabDialogProc final : public StreamTool {
public:
    ModelGrabDialogProc() : StreamTool({ObjectAssetType}, ItemTextForm::AfterFirstColon) {}

protected:
    void Save(ui::Dialog& dialog) override
    {
        const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
        if (index && currentStream)
            SaveArt(*currentStream, *index, targetFolder, RealFileSystem());
    }
};

} // namespace
} // namespace orvkit::tools

int WindowProgramMain(const char*)
{
    orvkit::tools::ModelGrabDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::ListWindowLayout("Model Grabber", "&Save art\tCtrl+S"),
                          procedure);
    return 0;
}

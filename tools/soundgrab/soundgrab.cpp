// soundgrab: lists the audio assets of a stream and saves one as a loose asset file.
#include "asset_types.h"
#include "file_system.h"
#include "sound_save.h"
#include "stream_tool.h"
#include "ui/entry.h"

namespace orvkit::tools {
namespace {

class SoundGrabDialogProc final : public StreamTool {
public:
    SoundGrabDialogProc() : StreamTool({AudioFileAssetType}, ItemTextForm::AfterFirstColon) {}

protected:
    void Save(ui::Dialog& dialog) override
    {
        const std::optional<std::uint32_t> index = AskSaveTarget(dialog);
        if (index && currentStream)
            SaveAudio(*currentStream, *index, targetFolder, RealFileSystem());
    }
};

} // namespace
} // namespace orvkit::tools

int WindowProgramMain(const char*)
{
    orvkit::tools::SoundGrabDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::ListWindowLayout("Sound Grabber", "&Save audio\tCtrl+S"),
                          procedure);
    return 0;
}

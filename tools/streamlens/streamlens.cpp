// streamlens: browses a stream, previews its textures, saves a texture as a DDS file and an
// audio asset as a WAV file.
#include "streamlens_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::StreamLensDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::StreamLensLayout(), procedure);
    return 0;
}

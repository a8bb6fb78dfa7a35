// soundgrab: lists the audio assets of a stream and saves one as a loose asset file.
#include "soundgrab_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::SoundGrabDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::SoundGrabLayout(), procedure);
    return 0;
}

// modelgrab: lists the object assets of a stream and saves the art an object reaches as loose
// asset files.
#include "modelgrab_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::ModelGrabDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::ModelGrabLayout(), procedure);
    return 0;
}

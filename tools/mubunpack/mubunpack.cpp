// mubunpack: lists the entries of a .mub archive and copies them out, one or all; registers the
// .mub file association for itself at every start.
#include "file_association.h"
#include "mubunpack_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char* commandLine)
{
    orvkit::tools::RegisterMubFileType();
    orvkit::tools::MubUnpackDialogProc procedure(commandLine);
    orvkit::ui::RunDialog(orvkit::tools::MubUnpackLayout(), procedure);
    return 0;
}

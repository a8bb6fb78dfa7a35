// imagedeclare: declares every .tga image of a folder to the mod kit as a texture, with an .xml
// file beside each image. The command line is not read.
#include "imagedeclare_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::ImageDeclareDialogProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::ImageDeclareLayout(), procedure);
    return 0;
}

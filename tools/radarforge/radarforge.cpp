// radarforge: generates the minimap screen for a count of theaters of war into a chosen folder.
// The command line is not read.
#include "radarforge_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::MiniMapDlgProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::RadarForgeLayout(), procedure);
    return 0;
}

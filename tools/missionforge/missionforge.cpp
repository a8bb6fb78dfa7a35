// missionforge: generates the mission-select screen of a theater of war, with the missions
// entered in its dialog, into a chosen folder. The command line is not read.
#include "missionforge_dialog.h"
#include "ui/entry.h"

int WindowProgramMain(const char*)
{
    orvkit::tools::TowDlgProc procedure;
    orvkit::ui::RunDialog(orvkit::tools::MissionForgeLayout(), procedure);
    return 0;
}

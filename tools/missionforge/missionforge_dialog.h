// missionforge's dialog procedure: Add Mission lists a mission, Generate writes the mission-select
// screen of a theater with every mission listed so far, Browse fills the folder field.
#ifndef ORVKIT_MISSIONFORGE_DIALOG_H
#define ORVKIT_MISSIONFORGE_DIALOG_H

#include "generators/mission.h"
#include "ui/dialog.h"

#include <vector>

namespace orvkit::tools {

ui::DialogLayout MissionForgeLayout();

class TowDlgProc final : public ui::DialogProcedure {
public:
    void OnInit(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int command, int notification) override;
    void OnClose(ui::Dialog& dialog) override;

private:
    void Generate(ui::Dialog& dialog);
    void AddMission(ui::Dialog& dialog);

    // Every mission added since the program started, in the order of entry; never shortened.
    std::vector<TowMission> missionList;
};

}  // namespace orvkit::tools

#endif

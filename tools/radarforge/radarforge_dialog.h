// radarforge's dialog procedure: Generate writes the minimap screen for a count of theaters,
// Browse fills the folder field.
#ifndef ORVKIT_RADARFORGE_DIALOG_H
#define ORVKIT_RADARFORGE_DIALOG_H

#include "ui/dialog.h"

namespace orvkit::tools {

ui::DialogLayout RadarForgeLayout();

class MiniMapDlgProc final : public ui::DialogProcedure {
public:
    void OnInit(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int command, int notification) override;
    void OnClose(ui::Dialog& dialog) override;
};

}  // namespace orvkit::tools

#endif

// modelgrab's dialog procedure: the shell's Open, and Save art.
#ifndef ORVKIT_MODELGRAB_DIALOG_H
#define ORVKIT_MODELGRAB_DIALOG_H

#include "stream_tool.h"

namespace orvkit::tools {

ui::DialogLayout ModelGrabLayout();

class ModelGrabDialogProc final : public StreamTool {
public:
    ModelGrabDialogProc();

private:
    void Save(ui::Dialog& dialog);
};

}  // namespace orvkit::tools

#endif

// soundgrab's dialog procedure: the shell's Open, and Save audio.
#ifndef ORVKIT_SOUNDGRAB_DIALOG_H
#define ORVKIT_SOUNDGRAB_DIALOG_H

#include "stream_tool.h"

namespace orvkit::tools {

ui::DialogLayout SoundGrabLayout();

class SoundGrabDialogProc final : public StreamTool {
public:
    SoundGrabDialogProc();

private:
    void Save(ui::Dialog& dialog);
};

}  // namespace orvkit::tools

#endif

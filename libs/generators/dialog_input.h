// What the generator dialogs read from their controls, and how they tell a script that a screen
// was not written.
#ifndef ORVKIT_GENERATORS_DIALOG_INPUT_H
#define ORVKIT_GENERATORS_DIALOG_INPUT_H

#include "ui/dialog.h"

#include <cstdint>
#include <string_view>

namespace orvkit::tools {

// The control's text as a decimal floating-point number narrowed to 32 bits (ParseDialogFloat).
float GetDlgItemFloat(const ui::Dialog& dialog, int control);
// The control's text as an unsigned decimal number (ParseDialogUnsigned).
std::uint32_t GetDlgItemUnsigned(const ui::Dialog& dialog, int control);

// Browse: the library's folder chooser, opening at the current directory (the last output
// folder); the field gets the chosen folder, or empty text when the choice was cancelled.
void BrowseForFolder(ui::Dialog& dialog, int folderControl);

// The generators show no message; where they run on the console, a screen that was refused or
// could not be written is one line on standard error, so that a script can see it.
void ReportNotWritten(std::string_view program, std::string_view why);

}  // namespace orvkit::tools

#endif

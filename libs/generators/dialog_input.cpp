/*
 * Passes control texts to the shared number parsers, puts a chosen folder into its field, and
 * prints failures where there is a console.
 */
#include "generators/dialog_input.h"

#include "generators/mission.h"
#include "orvkit/orvkit.h"

#include <cstdio>
#include <string>

namespace orvkit::tools {

float GetDlgItemFloat(const ui::Dialog& dialog, int control)
{
    return ParseDialogFloat(dialog.ItemText(control));
}

std::uint32_t GetDlgItemUnsigned(const ui::Dialog& dialog, int control)
{
    return ParseDialogUnsigned(dialog.ItemText(control));
}

void BrowseForFolder(ui::Dialog& dialog, int folderControl)
{
    // The chooser empties the buffer before it opens.
    char chosen[260];
    // The size passed is that of the whole array, so the two stay in step if it is resized.
    XBrowseForFolder(static_cast<HWND>(dialog.Window()), nullptr, chosen, sizeof chosen);
    dialog.SetItemText(folderControl, chosen);
}

void ReportNotWritten([[maybe_unused]] std::string_view program,
                      [[maybe_unused]] std::string_view why)
{
#if !defined(_WIN32)
    // Copies both views, which need not end in a zero, into one string that fputs can take. On
    // Windows the body is empty.
    const std::string line = std::string(program) + ": " + std::string(why) + "\n";
    std::fputs(line.c_str(), stderr);
#endif
}

}  // namespace orvkit::tools

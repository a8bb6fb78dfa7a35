/*
 * Turns the dialog's folder, side and count into one call of the minimap generator. The layout
 * gives the input controls the ids by which the code here later reads them, so both must use the
 * same ones. The procedure passes commands on and keeps no state of its own: each press of
 * Generate reads the fields afresh.
 */
#include "radarforge_dialog.h"

#include "generators/dialog_input.h"
#include "generators/screen.h"
#include "generators/side.h"
#include "resource.h"

namespace orvkit::tools {

namespace {

using ui::ControlKind;

void Generate(ui::Dialog& dialog)
{
    const auto side = ChosenSide([&](int button) { return dialog.IsChecked(button); });
    const std::string folder = dialog.ItemText(IDC_FOLDER);
    const std::uint32_t count = GetDlgItemUnsigned(dialog, IDC_COUNT);
    // An empty folder, no chosen side or a zero count ends the step without a message; the test
    // also guards the dereference of side below.
    if (folder.empty() || !side || count == 0)
        return;
    const GenerateResult result = GenerateTowMiniMapUi(count, *side, folder);
    if (result.outcome != Outcome::Written)
        ReportNotWritten("radarforge", result.why);
}

}  // namespace

ui::DialogLayout RadarForgeLayout()
{
    return {
        .dialogResource = IDD_MAIN,
        .caption = "Radar Forge",
        .controls = {{IDC_FOLDER, ControlKind::Edit},
                     {-1, ControlKind::Label, "Folder to output new UI files into:", true},
                     {IDC_BROWSE, ControlKind::Button, "&Browse..."},
                     {IDC_GENERATE, ControlKind::Button, "&Generate"},
                     {IDC_KAVOR, ControlKind::RadioButton, "Kavor"},
                     {IDC_VYRN, ControlKind::RadioButton, "Vyrn"},
                     {IDC_TESHK, ControlKind::RadioButton, "Teshk"},
                     {-1, ControlKind::Label, "Side to generate minimap for:", true},
                     {IDC_COUNT, ControlKind::Edit},
                     {-1, ControlKind::Label, "Number of Theaters Of War:", true}},
    };
}

void MiniMapDlgProc::OnInit(ui::Dialog&) {}

void MiniMapDlgProc::OnCommand(ui::Dialog& dialog, int command, int)
{
    // Every other command, Enter's and Escape's among them, does nothing.
    if (command == IDC_GENERATE)
        Generate(dialog);
    else if (command == IDC_BROWSE)
        BrowseForFolder(dialog, IDC_FOLDER);
}

// Escape does nothing as a command, so closing the window is what ends the dialog, with result 0.
void MiniMapDlgProc::OnClose(ui::Dialog& dialog)
{
    dialog.End(0);
}

}  // namespace orvkit::tools

/*
 * Lays out the mission-select generator's window and turns its fields into generator input.
 * Missions are entered one at a time: AddMission checks the field texts and appends the result to
 * missionList, and Generate later hands the whole list over with the side, the theater number and
 * the folder. The list outlives a generation, so another run with a different side or folder
 * starts from the same missions.
 */
#include "missionforge_dialog.h"

#include "generators/dialog_input.h"
#include "generators/screen.h"
#include "generators/side.h"
#include "resource.h"

namespace orvkit::tools {

using ui::ControlKind;

ui::DialogLayout MissionForgeLayout()
{
    // Labels carry the id -1, as the code never addresses them; the controls it reads or fills
    // have ids from resource.h.
    return {
        .dialogResource = IDD_MAIN,
        .caption = "Mission Forge",
        .controls = {{IDC_FOLDER, ControlKind::Edit},
                     {-1, ControlKind::Label, "Folder to output new UI files into:", true},
                     {IDC_BROWSE, ControlKind::Button, "&Browse..."},
                     {IDC_GENERATE, ControlKind::Button, "&Generate"},
                     {IDC_KAVOR, ControlKind::RadioButton, "Kavor"},
                     {IDC_VYRN, ControlKind::RadioButton, "Vyrn"},
                     {IDC_TESHK, ControlKind::RadioButton, "Teshk"},
                     {-1, ControlKind::Label, "Side to generate theater of war for:", true},
                     {IDC_NUMBER, ControlKind::Edit},
                     {-1, ControlKind::Label, "Theater Of War Number:", true},
                     {IDC_MISSIONS, ControlKind::ListBox},
                     {IDC_ADD_MISSION, ControlKind::Button, "&Add Mission"},
                     {IDC_LEFT, ControlKind::RadioButton, "Left"},
                     {IDC_RIGHT, ControlKind::RadioButton, "Right"},
                     {-1, ControlKind::Label, "Mission Name Position:", true},
                     {-1, ControlKind::Label, "Mission List:", true},
                     {IDC_MISSION_Y, ControlKind::Edit},
                     {-1, ControlKind::Label, "X", true},
                     {-1, ControlKind::Label, "Y", true},
                     {-1, ControlKind::Label, "Mission Frame:", true},
                     {IDC_MISSION_FRAME, ControlKind::Edit},
                     {-1, ControlKind::Label, "Mission Position:", true},
                     {IDC_MISSION_X, ControlKind::Edit},
                     {-1, ControlKind::Label, "Mission Morph Ratio:", true},
                     {IDC_MISSION_RATIO, ControlKind::Edit},
                     {-1, ControlKind::Label, "Mission Depth:", true},
                     {IDC_MISSION_DEPTH, ControlKind::Edit}},
    };
}

void TowDlgProc::OnInit(ui::Dialog&) {}

void TowDlgProc::OnCommand(ui::Dialog& dialog, int command, int)
{
    // Every other command, Enter's and Escape's among them, does nothing.
    if (command == IDC_GENERATE)
        Generate(dialog);
    else if (command == IDC_BROWSE)
        BrowseForFolder(dialog, IDC_FOLDER);
    else if (command == IDC_ADD_MISSION)
        AddMission(dialog);
}

void TowDlgProc::OnClose(ui::Dialog& dialog)
{
    dialog.End(0);
}

void TowDlgProc::Generate(ui::Dialog& dialog)
{
    // ChosenSide knows nothing of the dialog and asks through this callback whether a given radio
    // button is checked. With no side found the result is empty, which the test below turns away.
    const auto side = ChosenSide([&](int button) { return dialog.IsChecked(button); });
    const std::string folder = dialog.ItemText(IDC_FOLDER);
    const std::uint32_t theater = GetDlgItemUnsigned(dialog, IDC_NUMBER);
    // Folder, side and a theater number other than 0 are all required; if one is missing, the
    // click does nothing. An empty mission list is not turned away here.
    if (folder.empty() || !side || theater == 0)
        return;
    const GenerateResult result = GenerateTowUi(theater, *side, folder, missionList);
    // Success is silent; any other outcome is reported with the generator's own reason.
    if (result.outcome != Outcome::Written)
        ReportNotWritten("missionforge", result.why);
}

void TowDlgProc::AddMission(ui::Dialog& dialog)
{
    MissionTexts texts;
    // With neither button checked, namePosition keeps its initial value, and AcceptMission decides
    // on it as on the other texts.
    if (dialog.IsChecked(IDC_LEFT))
        texts.namePosition = "LeftCenter";
    else if (dialog.IsChecked(IDC_RIGHT))
        texts.namePosition = "RightCenter";
    // Named locals, not temporaries, so that the strings live until AcceptMission has read the
    // texts, even if MissionTexts only refers to them.
    const std::string x = dialog.ItemText(IDC_MISSION_X), y = dialog.ItemText(IDC_MISSION_Y),
                      frame = dialog.ItemText(IDC_MISSION_FRAME),
                      depth = dialog.ItemText(IDC_MISSION_DEPTH),
                      ratio = dialog.ItemText(IDC_MISSION_RATIO);
    texts.x = x;
    texts.y = y;
    texts.frame = frame;
    texts.depth = depth;
    texts.morphRatio = ratio;
    const std::optional<TowMission> mission = AcceptMission(texts);
    // A refused entry changes neither the stored list nor the list box. The two are extended
    // together below, so that the box shows what Generate will use.
    if (!mission)
        return;
    missionList.push_back(*mission);
    dialog.ListAdd(IDC_MISSIONS, MissionListLine(*mission));
}

}  // namespace orvkit::tools

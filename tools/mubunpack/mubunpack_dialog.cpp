/*
 * Runs the window that shows one archive's entries and copies them out. A path from the command
 * line or from Open goes to OpenArchive, which closes the previous archive and adds the new one's
 * entry names in index order. Extract uses the selected row's number directly as the entry index,
 * so the rows must stay in the order they were added. All commands share currentArchive, which is
 * null while no archive is open.
 */
#include "mubunpack_dialog.h"

#include "extraction.h"
#include "resource.h"

namespace orvkit::tools {

// The key after each tab is only menu text; the accelerators list is what binds it. The menu and
// the accelerators can share the number 104, because Windows tells resources apart by type as well
// as by id.
ui::DialogLayout MubUnpackLayout()
{
    return {
        .dialogResource = IDD_MAIN,
        .menuResource = IDR_MENU,
        .acceleratorResource = IDR_ACCELERATORS,
        .caption = "MUB Unpacker Tool",
        .menu = {{"&File",
                  {{IDM_OPEN, "&Open .MUB...\tCtrl+O"}, ui::MenuSeparator, {IDM_EXIT, "E&xit"}}},
                 {"&Edit",
                  {{IDM_EXTRACT, "&Extract...\tCtrl-E"}, {IDM_EXTRACT_ALL, "Extract &All..."}}}},
        .accelerators = {{'O', IDM_OPEN}, {'E', IDM_EXTRACT}},
        .controls = {{IDC_ENTRY_LIST, ui::ControlKind::ListBox}},
        .fillingControl = IDC_ENTRY_LIST,
    };
}

std::string ArchivePathFromCommandLine(const char* commandLine)
{
    // Building a std::string from a null pointer is undefined, so null becomes empty text first.
    std::string path = commandLine ? commandLine : "";
    if (!path.empty() && path.back() == '"')
        path.pop_back();
    // Emptiness is tested again because a lone '"' has already been removed by the step above.
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    return path;
}

// The command handlers keep this, which is one reason the class cannot be copied. The path is only
// stored here; opening waits for OnInit, when there is a dialog whose list can be filled.
MubUnpackDialogProc::MubUnpackDialogProc(const char* commandLine)
    : ListWindow(IDC_ENTRY_LIST, IDM_EXIT,
                 {{IDM_OPEN, [this](ui::Dialog& dialog) { Open(dialog); }},
                  {IDM_EXTRACT, [this](ui::Dialog& dialog) { Extract(dialog); }},
                  {IDM_EXTRACT_ALL, [this](ui::Dialog& dialog) { ExtractAll(dialog); }}}),
      commandLineArchive_(ArchivePathFromCommandLine(commandLine))
{
}

// The archive has to be closed here: once the base destructor runs, this class's Release can no
// longer be reached.
MubUnpackDialogProc::~MubUnpackDialogProc()
{
    Release();
}

void MubUnpackDialogProc::OnInit(ui::Dialog& dialog)
{
    ListWindow::OnInit(dialog);
    if (!commandLineArchive_.empty())
        OpenArchive(dialog, commandLineArchive_);
}

void MubUnpackDialogProc::Release()
{
    // Setting null afterwards keeps a second Release, such as the destructor's, from closing the
    // same archive twice.
    MubClose(currentArchive);
    currentArchive = nullptr;
}

// An archive that cannot be opened leaves the tool with none and an empty list.
void MubUnpackDialogProc::OpenArchive(ui::Dialog& dialog, const std::string& path)
{
    Release();
    dialog.ListReset(IDC_ENTRY_LIST);
    currentArchive = MubOpen(path.c_str());
    const unsigned count = MubGetNumElements(currentArchive);
    for (unsigned i = 0; i < count; ++i)
        dialog.ListAdd(IDC_ENTRY_LIST, MubGetFilename(currentArchive, static_cast<int>(i)));
}

void MubUnpackDialogProc::Open(ui::Dialog& dialog)
{
    const std::optional<std::string> path =
        dialog.AskOpenFile({".MUB Files (*.mub)", "*.mub", "Open .MUB File", ".mub"});
    // Without a path, the current archive and its list stay as they are.
    if (path)
        OpenArchive(dialog, *path);
}

void MubUnpackDialogProc::Extract(ui::Dialog& dialog)
{
    const int selection = dialog.ListSelection(IDC_ENTRY_LIST);
    const char* name = MubGetFilename(currentArchive, selection);
    if (!name)
        return;
    const std::optional<std::string> path =
        dialog.AskSaveFile({"All Files (*.*)", "*.*", "Extract file", "", DefaultFileName(name)});
    if (path)
        ExtractEntry(currentArchive, selection, *path);
}

void MubUnpackDialogProc::ExtractAll(ui::Dialog& dialog)
{
    dialog.ShowMessage("Please Select the location to extract the contents of the .mub file to.",
                       "Select Location", ui::MessageIcon::Question);
    char folder[260] = {};
    if (!XBrowseForFolder(static_cast<HWND>(dialog.Window()), nullptr, folder, sizeof folder))
        return;
    // The tools:: prefix is needed: inside this class, the plain name finds the member ExtractAll,
    // which takes a dialog.
    const ExtractionCount count = tools::ExtractAll(currentArchive, folder);
    dialog.ShowMessage(CompletionText(count), "Extraction Complete", ui::MessageIcon::None);
}

}  // namespace orvkit::tools

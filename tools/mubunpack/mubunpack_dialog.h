// The dialog procedure of mubunpack: the list window of one archive's entries, with Open,
// Extract and Extract All.
#ifndef ORVKIT_TOOLS_MUBUNPACK_DIALOG_H
#define ORVKIT_TOOLS_MUBUNPACK_DIALOG_H

#include "orvkit/orvkit.h"
#include "ui/list_window.h"

#include <string>

namespace orvkit::tools {

ui::DialogLayout MubUnpackLayout();

// The archive path that a command line names: a trailing '"' and then a leading '"' are taken
// off, so a path quoted by the file association opens, and anything after a quoted path stays
// part of the name. Empty when there is nothing to open.
std::string ArchivePathFromCommandLine(const char* commandLine);

class MubUnpackDialogProc : public ui::ListWindow {
public:
    // commandLine: the program's, null when it got none.
    explicit MubUnpackDialogProc(const char* commandLine);
    ~MubUnpackDialogProc() override;
    MubUnpackDialogProc(const MubUnpackDialogProc&) = delete;
    MubUnpackDialogProc& operator=(const MubUnpackDialogProc&) = delete;

    void OnInit(ui::Dialog& dialog) override;

protected:
    void Release() override;

private:
    void OpenArchive(ui::Dialog& dialog, const std::string& path);
    void Open(ui::Dialog& dialog);
    void Extract(ui::Dialog& dialog);
    void ExtractAll(ui::Dialog& dialog);

    std::string commandLineArchive_;
    MubFile* currentArchive = nullptr;
};

}  // namespace orvkit::tools

#endif

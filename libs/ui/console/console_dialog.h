// The console stand-in for the window system: the controls' state lives in memory, user actions
// arrive one per line on an input stream, and what the user would see (list contents, labels,
// message boxes, prompts) goes to an output stream.
#ifndef ORVKIT_UI_CONSOLE_DIALOG_H
#define ORVKIT_UI_CONSOLE_DIALOG_H

#include "ui/dialog.h"

#include <iosfwd>
#include <map>
#include <set>

namespace orvkit::ui {

class ConsoleDialog final : public Dialog {
public:
    // The library's folder chooser reads std::cin: a program whose commands ask for a folder
    // gives std::cin here, so that no line is lost between the two.
    ConsoleDialog(const DialogLayout& layout, std::istream& in, std::ostream& out);

    // Runs the dialog until it ends; end of input closes it as the close box would. OnEnded
    // runs before it returns.
    int Run(DialogProcedure& procedure);

    std::string ItemText(int control) const override;
    void SetItemText(int control, const std::string& text) override;
    bool IsChecked(int button) const override;
    void Check(int button, bool checked) override;
    void ListReset(int list) override;
    int ListAdd(int list, const std::string& text) override;
    void ListSetData(int list, int item, std::uint32_t data) override;
    std::uint32_t ListData(int list, int item) const override;
    int ListSelection(int list) const override;
    void EnableMenuItem(int command, bool enabled) override;
    void End(int result) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    std::optional<std::string> AskOpenFile(const FileRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileRequest& request) override;
    void* Window() const override;
    void* ControlWindow(int control) const override;
    void Repaint(int control) override;

private:
    struct ListItem {
        std::string text;
        std::uint32_t data = 0;
    };
    struct ListBox {
        std::vector<ListItem> items;
        int selection = -1;
    };

    void Perform(const std::string& line);
    void Click(int control);
    void Help() const;
    void ShowChangedLists();
    // mustExist: only an existing file is taken; any other answer is refused and asked again.
    std::optional<std::string> AskFile(const char* kind, const FileRequest& request,
                                       bool mustExist);
    const MenuItem* FindMenuItem(const std::string& action) const;
    bool HasControl(int id) const;
    int FirstListBox() const;

    const DialogLayout& layout_;
    std::istream& in_;
    std::ostream& out_;
    DialogProcedure* procedure_ = nullptr;
    std::vector<MenuItem> menuItems_;
    std::map<int, std::string> texts_;
    std::map<int, bool> checks_;
    std::map<int, ListBox> lists_;
    std::set<int> changedLists_;
    std::set<int> grayedCommands_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace orvkit::ui

#endif

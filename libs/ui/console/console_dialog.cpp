/*
 * Runs a dialog over text streams. Run reads a line at a time, Perform turns it into calls on the
 * DialogProcedure, and the procedure calls back into the same object to change texts, checks,
 * lists and menu state. Changed lists are gathered in changedLists_ and printed once the action is
 * over, while texts and messages are printed at once. The layout and both streams are held by
 * reference and must outlive the object.
 */
#include "ui/console/console_dialog.h"

#include "base/ascii.h"
#include "base/native_path.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>

namespace orvkit::ui {

namespace {

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // The last kept position is inclusive, hence the + 1: " ab\r" has first 1 and last 2, so two
    // characters are taken. Dropping '\r' lets CR LF input work.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The action that stands for a menu item: its text without the mnemonic marks, the shortcut
// and the trailing dots, in lower case ("&Open .Manifest...\tCtrl+O" gives "open .manifest").
std::string ActionName(const std::string& menuText)
{
    // Without a tab, find gives npos and the whole text is taken. The shortcut has to go first, as
    // the dots are at the end only once it is cut off.
    std::string name = menuText.substr(0, menuText.find('\t'));
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    return base::FoldedAscii(Trim(name));
}

std::string FirstWord(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

// The entire text must be a number: "3x" stops before the end, and empty or overflowing text sets
// the error. A minus sign passes, so callers check the range.
bool ParseNumber(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

}  // namespace

ConsoleDialog::ConsoleDialog(const DialogLayout& layout, std::istream& in, std::ostream& out)
    : layout_(layout), in_(in), out_(out)
{
    // The pop-ups become one flat list. Leaving out separators also keeps command 0 free to mean
    // "nothing found" in Perform.
    for (const Popup& popup : layout_.menu)
        for (const MenuItem& item : popup.items)
            if (item.command != 0)
                menuItems_.push_back(item);
    for (const Control& control : layout_.controls)
        if (control.kind == ControlKind::ListBox)
            lists_[control.id];
}

int ConsoleDialog::Run(DialogProcedure& procedure)
{
    procedure_ = &procedure;
    out_ << "dialog " << layout_.caption << "\n"
         << "type help to list the actions\n";
    procedure.OnInit(*this);
    ShowChangedLists();
    std::string line;
    // End only sets the flag, so an action that ends the dialog still finishes and its lists are
    // printed. If OnInit ends it, no line is read.
    while (!ended_) {
        out_.flush();
        if (!std::getline(in_, line)) {
            // The loop is left even if OnClose does not call End; the result is then still 0.
            procedure.OnClose(*this);
            ShowChangedLists();
            break;
        }
        Perform(Trim(line));
        ShowChangedLists();
    }
    // Cleared first, so that a Repaint from OnEnded does nothing.
    procedure_ = nullptr;
    procedure.OnEnded();
    out_.flush();
    return result_;
}

// An exact name wins over a first word. With "open .manifest" and "open recent" in the menu,
// "open" matches two first words and gives null. The action must already be in lower case.
const MenuItem* ConsoleDialog::FindMenuItem(const std::string& action) const
{
    const MenuItem* byFirstWord = nullptr;
    int firstWordMatches = 0;
    for (const MenuItem& item : menuItems_) {
        const std::string name = ActionName(item.text);
        if (name == action)
            return &item;
        if (FirstWord(name) == action) {
            byFirstWord = &item;
            ++firstWordMatches;
        }
    }
    return firstWordMatches == 1 ? byFirstWord : nullptr;
}

bool ConsoleDialog::HasControl(int id) const
{
    return std::any_of(layout_.controls.begin(), layout_.controls.end(),
                       [id](const Control& control) { return control.id == id; });
}

// Gives 0 when the layout has no list box, which Help tests for.
int ConsoleDialog::FirstListBox() const
{
    for (const Control& control : layout_.controls)
        if (control.kind == ControlKind::ListBox)
            return control.id;
    return 0;
}

// The built-in words are tested before the menu, so a menu item called "help" or "close" is not
// reached by its name.
void ConsoleDialog::Perform(const std::string& line)
{
    DialogProcedure& procedure = *procedure_;
    const std::string action = base::FoldedAscii(line);
    const std::string verb = FirstWord(action);
    // Cut from the original line, not the folded one, so that typed text keeps its case.
    const std::string rest =
        line.find(' ') == std::string::npos ? "" : Trim(line.substr(line.find(' ') + 1));
    if (action.empty())
        return;
    if (action == "help") {
        Help();
        return;
    }
    if (action == "close") {
        procedure.OnClose(*this);
        return;
    }
    if (action == "enter" || action == "escape") {
        procedure.OnCommand(*this, action == "enter" ? CommandOk : CommandCancel, 0);
        return;
    }
    if (verb == "select" || verb == "double-click") {
        int item;
        auto list = lists_.find(FirstListBox());
        // The order matters: item has no value until ParseNumber succeeds.
        if (list == lists_.end() || !ParseNumber(rest, item) || item < 0 ||
            item >= static_cast<int>(list->second.items.size())) {
            out_ << "no such item: " << rest << "\n";
            return;
        }
        // The selection is stored before the procedure hears of it, so ListSelection already gives
        // the new item. Selecting the same item again sends nothing.
        const bool changed = list->second.selection != item;
        list->second.selection = item;
        if (changed)
            procedure.OnCommand(*this, list->first, ListSelectionChanged);
        // The handler above may have refilled the list. The iterator stays valid because ListReset
        // assigns a new value and does not erase the map entry.
        if (verb == "double-click")
            procedure.OnCommand(*this, list->first, ListDoubleClicked);
        return;
    }
    if (verb == "click" || verb == "type") {
        const std::string target = FirstWord(rest);
        int control;
        if (!ParseNumber(target, control) || !HasControl(control)) {
            out_ << "no such control: " << target << "\n";
            return;
        }
        if (verb == "click") {
            Click(control);
            return;
        }
        // Skips the id and one space: in "1003 Hello" the text starts at index 5. Without text the
        // control is emptied. The procedure is not notified of typing.
        const std::string text = rest.size() > target.size() ? rest.substr(target.size() + 1) : "";
        if (text != ItemText(control))
            SetItemText(control, text);
        return;
    }
    int command = 0;
    std::string shown;
    // Five characters of "ctrl+" and the key at index 5. An accelerator that is not found does not
    // fall back to the menu; it ends as an unknown action.
    if (action.size() == 6 && action.starts_with("ctrl+")) {
        for (const Accelerator& accelerator : layout_.accelerators)
            if (base::FoldAscii(accelerator.key) == action[5])
                command = accelerator.command;
        shown = action;
    } else if (const MenuItem* item = FindMenuItem(action)) {
        command = item->command;
        shown = ActionName(item->text);
    }
    if (command == 0) {
        out_ << "unknown action: " << line << " (help lists the actions)\n";
        return;
    }
    // A grayed menu item sends nothing, from the menu or from its accelerator.
    if (grayedCommands_.count(command)) {
        out_ << "disabled: " << shown << "\n";
        return;
    }
    procedure.OnCommand(*this, command, 0);
}

// An automatic radio button is checked, and the others of its group unchecked, before the
// dialog hears of the click, as the Win32 dialog manager does. A group runs from a control
// that starts one to the next.
void ConsoleDialog::Click(int control)
{
    const std::vector<Control>& controls = layout_.controls;
    const auto clicked =
        std::find_if(controls.begin(), controls.end(), [control](const Control& c) {
            return c.id == control && c.kind == ControlKind::RadioButton;
        });
    // Any other kind of control has no state to change and goes straight to OnCommand.
    if (clicked != controls.end()) {
        auto first = clicked;
        while (first != controls.begin() && !first->startsGroup)
            --first;
        // Starts one past the clicked button, whose own group flag must not end the group. With
        // groups starting at positions 0 and 3, a click on 1 covers 0 to 2.
        auto last = clicked + 1;
        while (last != controls.end() && !last->startsGroup)
            ++last;
        for (auto c = first; c != last; ++c)
            if (c->kind == ControlKind::RadioButton)
                Check(c->id, c == clicked);
    }
    procedure_->OnCommand(*this, control, 0);
}

// Names and shortcuts are printed in the folded form that Perform compares with, so they can be
// typed as shown.
void ConsoleDialog::Help() const
{
    out_ << "actions:\n";
    for (const MenuItem& item : menuItems_) {
        out_ << "  " << ActionName(item.text);
        const std::size_t tab = item.text.find('\t');
        if (tab != std::string::npos)
            out_ << " (" << base::FoldedAscii(item.text.substr(tab + 1)) << ")";
        out_ << "\n";
    }
    if (FirstListBox() != 0)
        out_ << "  select N\n  double-click N\n";
    out_ << "  click ID\n  type ID TEXT\n  enter\n  escape\n  close\n  help\n";
}

void ConsoleDialog::ShowChangedLists()
{
    // The set prints a list once, in order of id, however often the action changed it. The printed
    // positions are those that "select" takes.
    for (int id : changedLists_) {
        const ListBox& list = lists_[id];
        out_ << "list " << id << " (" << list.items.size() << " items)\n";
        for (std::size_t i = 0; i < list.items.size(); ++i)
            out_ << "  " << i << " " << list.items[i].text << "\n";
    }
    changedLists_.clear();
}

std::string ConsoleDialog::ItemText(int control) const
{
    // Text from the layout is not consulted: a control reads as empty until a text is set.
    const auto it = texts_.find(control);
    return it == texts_.end() ? "" : it->second;
}

void ConsoleDialog::SetItemText(int control, const std::string& text)
{
    texts_[control] = text;
    out_ << "text " << control << ": " << text << "\n";
}

bool ConsoleDialog::IsChecked(int button) const
{
    const auto it = checks_.find(button);
    return it != checks_.end() && it->second;
}

void ConsoleDialog::Check(int button, bool checked)
{
    // Changes this button alone; unchecking the rest of a group is left to Click.
    checks_[button] = checked;
}

void ConsoleDialog::ListReset(int list)
{
    // A fresh ListBox also drops the selection back to -1.
    lists_[list] = ListBox{};
    changedLists_.insert(list);
}

int ConsoleDialog::ListAdd(int list, const std::string& text)
{
    ListBox& box = lists_[list];
    box.items.push_back({text, 0});
    changedLists_.insert(list);
    return static_cast<int>(box.items.size()) - 1;
}

void ConsoleDialog::ListSetData(int list, int item, std::uint32_t data)
{
    ListBox& box = lists_[list];
    // A position outside the list is ignored. The data is not printed, so the list is not marked
    // as changed.
    if (item >= 0 && item < static_cast<int>(box.items.size()))
        box.items[item].data = data;
}

std::uint32_t ConsoleDialog::ListData(int list, int item) const
{
    const auto it = lists_.find(list);
    // An unknown list or item gives 0, the same as an item whose data was not set.
    if (it == lists_.end() || item < 0 || item >= static_cast<int>(it->second.items.size()))
        return 0;
    return it->second.items[item].data;
}

int ConsoleDialog::ListSelection(int list) const
{
    const auto it = lists_.find(list);
    return it == lists_.end() ? -1 : it->second.selection;
}

void ConsoleDialog::EnableMenuItem(int command, bool enabled)
{
    // Only disabled commands are stored, so a command is enabled until told otherwise. Click does
    // not look here.
    if (enabled)
        grayedCommands_.erase(command);
    else
        grayedCommands_.insert(command);
}

void ConsoleDialog::End(int result)
{
    ended_ = true;
    result_ = result;
}

void ConsoleDialog::ShowMessage(const std::string& text, const std::string& caption, MessageIcon)
{
    out_ << "message [" << caption << "] ";
    std::size_t start = 0;
    // Each line break is followed by two spaces: "a\nb" prints "a" after the caption and "b"
    // indented below it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out_ << text.substr(start, end - start) << "\n  ";
    out_ << text.substr(start) << "\n";
}

std::optional<std::string> ConsoleDialog::AskFile(const char* kind, const FileRequest& request,
                                                  bool mustExist)
{
    for (;;) {
        out_ << kind << " [" << request.title << "] " << request.filterName;
        if (!request.initialName.empty())
            out_ << " [" << request.initialName << "]";
        out_ << ": " << std::flush;
        std::string answer;
        // The end of the input cancels the prompt, and Run then meets the same end and closes the
        // dialog.
        if (!std::getline(in_, answer)) {
            out_ << "\n";
            return std::nullopt;
        }
        answer = Trim(answer);
        out_ << answer << "\n";
        // Enter takes the name the dialog starts with, as OK does in the Windows dialog.
        if (answer.empty())
            answer = request.initialName;
        // Neither an answer nor an initial name counts as a cancel.
        if (answer.empty())
            return std::nullopt;
        if (!mustExist)
            return answer;
        // The Windows open dialog refuses a name that is no existing file before it returns.
        std::error_code error;
        // With the error_code overload a failing lookup does not throw; its status counts as not
        // existing, so the prompt is repeated.
        const std::filesystem::file_status status =
            std::filesystem::status(base::NativePath(answer), error);
        if (std::filesystem::is_regular_file(status))
            return answer;
        out_ << (std::filesystem::exists(status) ? "not a file: " : "no such file: ") << answer
             << "\n";
    }
}

std::optional<std::string> ConsoleDialog::AskOpenFile(const FileRequest& request)
{
    return AskFile("open file", request, true);
}

std::optional<std::string> ConsoleDialog::AskSaveFile(const FileRequest& request)
{
    return AskFile("save file", request, false);
}

void* ConsoleDialog::Window() const
{
    return nullptr;
}

void* ConsoleDialog::ControlWindow(int) const
{
    return nullptr;
}

void ConsoleDialog::Repaint(int control)
{
    // OnPaint runs inside the caller's own call, so an OnPaint that asks for a Repaint of its
    // control would recurse. Outside Run there is no procedure and nothing happens.
    if (procedure_)
        procedure_->OnPaint(*this, control);
}

int RunDialog(const DialogLayout& layout, DialogProcedure& procedure)
{
    ConsoleDialog dialog(layout, std::cin, std::cout);
    return dialog.Run(procedure);
}

}  // namespace orvkit::ui

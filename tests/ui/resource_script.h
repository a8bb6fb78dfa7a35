// Reads what a window program's resource script says about its dialog, in the terms of the
// dialog layer's layout table, so that a test can compare the two. It knows the statements the
// suite's scripts use: DIALOGEX with STYLE, CAPTION and MENU; CONTROL, LTEXT, RTEXT, CTEXT,
// EDITTEXT, PUSHBUTTON, DEFPUSHBUTTON, AUTORADIOBUTTON and LISTBOX; MENU with POPUP, MENUITEM and
// SEPARATOR; ACCELERATORS with Control and a virtual key. Ids are numbers or names that the
// program's resource header defines.
#ifndef ORVKIT_TESTS_UI_RESOURCE_SCRIPT_H
#define ORVKIT_TESTS_UI_RESOURCE_SCRIPT_H

#include "ui/dialog.h"

#include <map>
#include <stdexcept>
#include <string>

namespace orvkit::ui {

// A statement the reader does not know, or a name no header defines.
class ResourceScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The "#define NAME NUMBER" lines of a resource header.
std::map<std::string, int> ReadResourceHeader(const std::string& text);

struct ResourceScript {
    DialogLayout layout;       // fillingControl stays 0: the script cannot say which control fills
    bool sizingFrame = false;  // WS_THICKFRAME in the dialog's style
};

// Reads the script of a program with one dialog, one menu and at most one accelerator table.
ResourceScript ReadResourceScript(const std::string& text, const std::map<std::string, int>& ids);

}  // namespace orvkit::ui

#endif

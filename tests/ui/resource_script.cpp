/*
 * Turns the text of a resource script into a DialogLayout that can be compared with a program's
 * own table. The text is first cut into tokens, which a recursive descent reader then walks once
 * from front to back, filling one ResourceScript as it goes. Names become numbers through a map
 * read beforehand from the resource header, so the header has to be parsed first. Whatever the
 * reader doesn't understand ends in a ResourceScriptError, so that a comparison can't pass over a
 * statement it has not seen.
 */
#include "resource_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>
#include <vector>

namespace orvkit::ui {

namespace {

// The kind keeps quoted text apart from keywords: a caption that reads "END" is a String and can't
// close a block.
struct Token {
    enum Kind { Word, String, Punct } kind;
    std::string text;
};

std::string Upper(std::string text)
{
    // The character passes through unsigned char because std::toupper is undefined for negative
    // values, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Splits a script into words (names, numbers with their sign), strings (escapes resolved) and
// punctuation; comments and preprocessor lines are dropped.
std::vector<Token> Tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    // True until something other than white space appears on the line, so a # counts as a
    // directive only at the start of one.
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (lineStart && c == '#') {
            // The index stops on the line end itself, so the next round sees it and sets lineStart
            // again.
            i = text.find('\n', i);
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                throw ResourceScriptError("unterminated comment");
            i = end + 2;
        } else if (c == '"') {
            std::string value;
            for (++i;; ++i) {
                if (i >= text.size())
                    throw ResourceScriptError("unterminated string");
                // The doubled quote must be tested before the closing one. In "Mission ""Forge"""
                // the first two pairs each give one quote character, and the single quote left at
                // the end closes the string.
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    value += '"';
                    ++i;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else if (text[i] == '\\' && i + 1 < text.size()) {
                    const char escaped = text[++i];
                    value += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped;
                } else {
                    value += text[i];
                }
            }
            tokens.push_back({Token::String, value});
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
            // A minus sign can begin a word but not continue one: -1 is a single token, while 4-1
            // splits into 4 and -1.
            const std::size_t start = i++;
            while (i < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            tokens.push_back({Token::Word, text.substr(start, i - start)});
        } else {
            tokens.push_back({Token::Punct, std::string(1, c)});
            ++i;
        }
        // A directive or line comment on the last line finds no line end, and the npos it leaves
        // is turned into the end of the text here.
        if (i == std::string::npos)
            i = text.size();
        if (c != '\n' && !std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
    }
    return tokens;
}

// Besides naming what can be read, these words end the statement before them, since a script puts
// no terminator after a control. A new control statement has to be added here and handled in
// ReadControl.
const std::set<std::string> ControlStatements = {"CONTROL",       "LTEXT",           "RTEXT",
                                                 "CTEXT",         "EDITTEXT",        "PUSHBUTTON",
                                                 "DEFPUSHBUTTON", "AUTORADIOBUTTON", "LISTBOX"};
// The same double use for the lines between a dialog's size and its BEGIN. Some of these options
// are recognized just so that their values can be skipped.
const std::set<std::string> DialogOptions = {"STYLE", "EXSTYLE", "CAPTION", "MENU",
                                             "FONT",  "CLASS",   "LANGUAGE"};

class Reader {
public:
    // The tokens are owned here, but the ids are held by reference, so the caller's map must
    // outlive the reader.
    Reader(const std::string& text, const std::map<std::string, int>& ids)
        : tokens_(Tokenize(text)), ids_(ids)
    {
    }

    ResourceScript Read()
    {
        bool haveDialog = false, haveMenu = false;
        while (!AtEnd()) {
            const std::string name = Next().text;
            // A resource starts with its name and then its type, as in "104 MENU". LANGUAGE comes
            // first in its statement, so it has to be caught before the next token is taken for a
            // type.
            if (Upper(name) == "LANGUAGE") {  // LANGUAGE primary, secondary
                Expect(Token::Word);
                Expect(Token::Punct);
                Expect(Token::Word);
                continue;
            }
            const std::string type = Upper(Next().text);
            if (type == "DIALOGEX" || type == "DIALOG") {
                // There is one layout to fill, so a second dialog would mix its controls with
                // those of the first.
                if (haveDialog)
                    throw ResourceScriptError("a second dialog");
                haveDialog = true;
                script_.layout.dialogResource = Id(name);
                Dialog();
            } else if (type == "MENU") {
                if (haveMenu)
                    throw ResourceScriptError("a second menu");
                // The menu's own name is not kept: menuResource is set from the MENU option inside
                // the dialog.
                haveMenu = true;
                Menu();
            } else if (type == "ACCELERATORS") {
                // The stored id doubles as the mark that a table was read.
                if (script_.layout.acceleratorResource != 0)
                    throw ResourceScriptError("a second accelerator table");
                script_.layout.acceleratorResource = Id(name);
                Accelerators();
            } else if (type == "ICON" || type == "RT_MANIFEST") {
                // The file name is consumed so that the next round starts at a resource name.
                Expect(Token::String);
            } else {
                throw ResourceScriptError("unknown resource type " + type);
            }
        }
        // Menu and accelerators may be missing, a dialog may not.
        if (!haveDialog)
            throw ResourceScriptError("no dialog");
        return script_;
    }

private:
    bool AtEnd() const { return at_ >= tokens_.size(); }
    const Token& Peek() const
    {
        // This check also ends the block loops on a script that is cut short: PeekWord gives false
        // at the end, the loop asks for one more token, and the error is thrown here.
        if (AtEnd())
            throw ResourceScriptError("unexpected end of the script");
        return tokens_[at_];
    }
    const Token& Next()
    {
        // The reference stays valid after the step forward, because the token list doesn't change
        // once it is built.
        const Token& token = Peek();
        ++at_;
        return token;
    }
    bool PeekWord(const std::string& word) const
    {
        return !AtEnd() && Peek().kind == Token::Word && Upper(Peek().text) == word;
    }
    std::string Expect(Token::Kind kind)
    {
        const Token& token = Next();
        if (token.kind != kind)
            throw ResourceScriptError("unexpected " + token.text);
        return token.text;
    }
    void ExpectWord(const std::string& word)
    {
        if (Upper(Expect(Token::Word)) != word)
            throw ResourceScriptError("expected " + word);
    }

    int Id(const std::string& text) const
    {
        // Header names come first, then IDC_STATIC, which is known without a header, then plain
        // numbers. A name found in none of these fails as a number and is reported as undefined.
        if (const auto named = ids_.find(text); named != ids_.end())
            return named->second;
        if (text == "IDC_STATIC")
            return -1;
        int value = 0;
        const bool hex = text.starts_with("0x") || text.starts_with("0X");
        // std::from_chars takes no 0x prefix, even in base 16, so it is stepped over: 0x68 is read
        // as 68 in base 16 and gives 104.
        const char* first = text.data() + (hex ? 2 : 0);
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
        // The number must fill the whole word, so 12ab is refused and not read as 12.
        if (error != std::errc() || end != last || first == last)
            throw ResourceScriptError("no resource header defines " + text);
        return value;
    }

    // The tokens up to the next statement, split at commas.
    std::vector<std::vector<Token>> Statement(const std::set<std::string>& starts)
    {
        // Starting with one empty field means that callers can use fields[0] even when the
        // statement has no tokens. Each comma opens a further field, so "7, 17" gives two.
        std::vector<std::vector<Token>> fields(1);
        // Only a Word can end the statement, so a text that happens to read "LISTBOX" stays part
        // of its field.
        while (!AtEnd() && !PeekWord("BEGIN") && !PeekWord("END") &&
               !(Peek().kind == Token::Word && starts.count(Upper(Peek().text)))) {
            const Token& token = Next();
            if (token.kind == Token::Punct && token.text == ",")
                fields.emplace_back();
            else
                fields.back().push_back(token);
        }
        return fields;
    }

    static std::string Text(const std::vector<Token>& field)
    {
        // Exactly one string is accepted; an empty field or a text with something beside it is an
        // error.
        if (field.size() != 1 || field[0].kind != Token::String)
            throw ResourceScriptError("expected a text");
        return field[0].text;
    }
    int FieldId(const std::vector<Token>& field) const
    {
        if (field.size() != 1 || field[0].kind != Token::Word)
            throw ResourceScriptError("expected an id");
        return Id(field[0].text);
    }
    static bool HasStyle(const std::vector<Token>& field, const std::string& style)
    {
        // The style is a flat run of tokens such as WS_POPUP | NOT WS_GROUP, so a name counts as
        // set unless the token right before it is NOT.
        for (std::size_t i = 0; i < field.size(); ++i)
            if (field[i].text == style && !(i > 0 && Upper(field[i - 1].text) == "NOT"))
                return true;
        return false;
    }
    static bool ClearsStyle(const std::vector<Token>& field, const std::string& style)
    {
        // Starts at 1 because the first token has nothing before it. A style that isn't mentioned
        // is neither set nor cleared, which is why this is more than the opposite of HasStyle.
        for (std::size_t i = 1; i < field.size(); ++i)
            if (field[i].text == style && Upper(field[i - 1].text) == "NOT")
                return true;
        return false;
    }

    void Dialog()
    {
        // Reads past the dialog's position and size, up to the first option or BEGIN, and drops
        // them, as the layout has no place for them.
        Statement(DialogOptions);  // x, y, width, height
        while (!PeekWord("BEGIN")) {
            const std::string option = Upper(Expect(Token::Word));
            // Read for each option, known or not, so that the next round begins at a keyword.
            const auto fields = Statement(DialogOptions);
            if (option == "STYLE")
                script_.sizingFrame = HasStyle(fields[0], "WS_THICKFRAME");
            else if (option == "CAPTION")
                script_.layout.caption = Text(fields[0]);
            else if (option == "MENU")
                script_.layout.menuResource = FieldId(fields[0]);
        }
        ExpectWord("BEGIN");
        while (!PeekWord("END")) {
            const std::string statement = Upper(Expect(Token::Word));
            // The check comes before the fields are read, so the error names the statement itself
            // and not some token after it.
            if (!ControlStatements.count(statement))
                throw ResourceScriptError("unknown control statement " + statement);
            script_.layout.controls.push_back(ReadControl(statement, Statement(ControlStatements)));
        }
        ExpectWord("END");
    }

    Control ReadControl(const std::string& statement, const std::vector<std::vector<Token>>& fields)
    {
        if (statement == "CONTROL") {
            // The order is text, id, class, style and then four numbers for position and size,
            // which makes eight fields.
            if (fields.size() < 8)
                throw ResourceScriptError("a CONTROL statement with too few fields");
            const std::string className = Upper(Text(fields[2]));
            const std::vector<Token>& style = fields[3];
            ControlKind kind;
            // One window class covers several kinds, so the style decides: a BUTTON is a radio
            // button with BS_AUTORADIOBUTTON and a push button otherwise, and a STATIC is a
            // preview or a label in the same way.
            if (className == "BUTTON")
                kind = HasStyle(style, "BS_AUTORADIOBUTTON") ? ControlKind::RadioButton
                                                             : ControlKind::Button;
            else if (className == "EDIT")
                kind = ControlKind::Edit;
            else if (className == "LISTBOX")
                kind = ControlKind::ListBox;
            else if (className == "STATIC")
                kind = HasStyle(style, "SS_OWNERDRAW") ? ControlKind::Preview : ControlKind::Label;
            else
                throw ResourceScriptError("unknown control class " + className);
            return {FieldId(fields[1]), kind, Text(fields[0]), HasStyle(style, "WS_GROUP")};
        }
        const bool withText = statement != "EDITTEXT" && statement != "LISTBOX";
        // Text, id and four numbers put the optional style at index 6. EDITTEXT and LISTBOX have
        // no text, so theirs is at 5.
        const std::size_t styleField = withText ? 6 : 5;
        if (fields.size() < styleField)
            throw ResourceScriptError("a " + statement + " statement with too few fields");
        // A named object, because style below is a reference and needs something that lives as
        // long when the field is left out.
        const std::vector<Token> noStyle;
        const std::vector<Token>& style = fields.size() > styleField ? fields[styleField] : noStyle;
        const bool label = statement == "LTEXT" || statement == "RTEXT" || statement == "CTEXT";
        ControlKind kind = ControlKind::Button;
        if (label)
            kind = ControlKind::Label;
        else if (statement == "EDITTEXT")
            kind = ControlKind::Edit;
        else if (statement == "LISTBOX")
            kind = ControlKind::ListBox;
        else if (statement == "AUTORADIOBUTTON")
            kind = ControlKind::RadioButton;
        // Labels start a group unless their style says otherwise.
        const bool group = label ? !ClearsStyle(style, "WS_GROUP") : HasStyle(style, "WS_GROUP");
        return {FieldId(fields[withText ? 1 : 0]), kind, withText ? Text(fields[0]) : "", group};
    }

    void Menu()
    {
        // Two levels are read: popups, and items inside them. A popup within a popup fails at the
        // expected MENUITEM.
        ExpectWord("BEGIN");
        while (!PeekWord("END")) {
            ExpectWord("POPUP");
            Popup popup{Expect(Token::String), {}};
            ExpectWord("BEGIN");
            while (!PeekWord("END")) {
                ExpectWord("MENUITEM");
                // Tested before the fields are read, because a separator has neither text nor id.
                if (PeekWord("SEPARATOR")) {
                    Next();
                    popup.items.push_back(MenuSeparator);
                    continue;
                }
                const auto fields = Statement({"MENUITEM", "POPUP"});
                // A text and an id make two fields. A further one, such as GRAYED, is refused,
                // because MenuItem gets no more than these two here.
                if (fields.size() != 2)
                    throw ResourceScriptError("a menu item with options");
                popup.items.push_back({FieldId(fields[1]), Text(fields[0])});
            }
            ExpectWord("END");
            script_.layout.menu.push_back(popup);
        }
        ExpectWord("END");
    }

    // Entries have no terminator: each starts with its key text.
    void Accelerators()
    {
        ExpectWord("BEGIN");
        while (!PeekWord("END")) {
            const std::string key = Expect(Token::String);
            std::vector<std::string> words;
            // The next key text or END closes the entry. Commas are passed over, so words holds
            // the id first and the flags after it.
            while (!PeekWord("END") && Peek().kind != Token::String) {
                const Token& token = Next();
                if (token.kind == Token::Word)
                    words.push_back(token.text);
            }
            const bool virtualKey = std::count(words.begin(), words.end(), "VIRTKEY") == 1;
            const bool control = std::count(words.begin(), words.end(), "CONTROL") == 1;
            const bool plain =
                std::all_of(words.begin() + 1, words.end(), [](const std::string& w) {
                    return w == "VIRTKEY" || w == "CONTROL" || w == "NOINVERT";
                });
            if (key.size() != 1 || words.empty() || !virtualKey || !control || !plain)
                throw ResourceScriptError("an accelerator other than Ctrl and a key: " + key);
            // The entry "E", IDM_GO, VIRTKEY, CONTROL becomes the key E with the number of IDM_GO;
            // Ctrl is implied, since no other combination gets this far.
            script_.layout.accelerators.push_back({key[0], Id(words[0])});
        }
        ExpectWord("END");
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    // A reference to the caller's map, read by Id and never changed.
    const std::map<std::string, int>& ids_;
    ResourceScript script_;
};

}  // namespace

std::map<std::string, int> ReadResourceHeader(const std::string& text)
{
    std::map<std::string, int> ids;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string directive, name, value;
        // Three words are needed, so an include guard, which has a name but no value, is skipped
        // along with blank lines. Text after the value is not looked at, which lets a trailing
        // comment pass.
        if (!(words >> directive >> name >> value) || directive != "#define")
            continue;
        int number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // Values that are not whole decimal numbers are left out without an error. A script that
        // uses such a name fails later, in Id. If a name is defined twice, the later value stays.
        if (error == std::errc() && end == value.data() + value.size())
            ids[name] = number;
    }
    return ids;
}

ResourceScript ReadResourceScript(const std::string& text, const std::map<std::string, int>& ids)
{
    // The reader lives for this one expression, and so does a temporary map given by the caller,
    // so the reference it holds stays good until the result has been copied out.
    return Reader(text, ids).Read();
}

}  // namespace orvkit::ui

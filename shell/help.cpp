#include "shell/help.h"

#include "foundation/utf8.h"
#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/input.h"
#include "logic/symbols.h"
#include "resources/ids.h"
#include "resources/menu.h"
#include "shell/app.h"
#include "shell/helptexts.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The alphabet's rows as the page reads them.
struct HelpSignRow {
    const char* spelling;
    char kind;
    int code;
    const char* keyText;
    char variant;
    char32_t sign;
};

constexpr HelpSignRow kSignRows[] = {
#define ALPHABET_SYMBOL(spelling, kind, code, token, keyText, keyRule, glyph, variant, sign) \
    {spelling, kind, code, keyText, variant, sign},
#include "logic/alphabet.def"
};

const char* MeaningOf(int code)
{
    for (const HelpSignMeaning& row : HelpSignMeanings())
        if (row.code == code)
            return row.meaning;
    return "";
}

// How the sentence window shows a spelling: each character that is a sign of its own as
// that sign ("?!" as the sign of "?" and then "!").
std::string GlyphOf(std::string_view spelling)
{
    std::string shown;
    for (char c : spelling) {
        char32_t sign = 0;
        for (const HelpSignRow& row : kSignRows)
            if (row.spelling[0] == c && row.spelling[1] == '\0')
                sign = row.sign;
        shown += sign != 0 ? Utf8Encode(sign) : std::string(1, c);
    }
    return shown;
}

// The blocks a predicate takes: its key text's places, "Between(, , )" 3.
int ArgumentCount(const char* keyText)
{
    int count = 1;
    for (const char* c = keyText; *c != '\0'; ++c)
        count += *c == ',';
    return count;
}

std::string LettersOf(char kind)
{
    std::string letters;
    for (const HelpSignRow& row : kSignRows)
        if (row.kind == kind)
            letters += (letters.empty() ? "" : " ") + std::string(row.spelling);
    return letters;
}

// The pages' columns, in dialog units from the text's left: the typing (or argument count)
// and the meaning on the Alphabet page, the command on the Keys page.
constexpr int kAlphabetTabStops[] = {40, 84};
constexpr int kKeysTabStops[] = {88};

HelpPageText AlphabetPage()
{
    const HelpTexts& t = kHelpTexts;
    HelpPageText page{t.alphabetCaption, {t.alphabetIntro, "", t.signsHeading}, {}};
    page.tabStops.assign(std::begin(kAlphabetTabStops), std::end(kAlphabetTabStops));
    for (const HelpSignRow& row : kSignRows) {
        if (row.kind == KindPredicate || row.kind == KindName || row.kind == KindVariable)
            continue;
        std::string line = GlyphOf(row.spelling) + "\t" + t.typeWord + " " + row.spelling;
        if (row.variant != 0)
            line += std::string(" ") + t.orWord + " " + row.variant;
        page.lines.push_back(line + "\t" + MeaningOf(row.code));
    }
    page.lines.push_back("");
    page.lines.push_back(std::string(t.namesLine) + "  " + LettersOf(KindName));
    page.lines.push_back(std::string(t.variablesLine) + "  " + LettersOf(KindVariable));
    page.lines.push_back("");
    page.lines.push_back(t.predicatesHeading);
    for (const HelpSignRow& row : kSignRows)
        if (row.kind == KindPredicate)
            page.lines.push_back(std::string(row.spelling) + "\t" +
                                 std::to_string(ArgumentCount(row.keyText)) + "\t" +
                                 MeaningOf(row.code));
    return page;
}

// A menu text without its "&" marks and the blanks that line up its shortcut.
std::string PlainText(std::string_view text)
{
    std::string plain;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&')
            plain += c;
    while (!plain.empty() && (plain.back() == ' ' || plain.back() == '.'))
        plain.pop_back();
    return plain;
}

// A key as the menu writes one, "Shift+Ctrl+Z": for the second keys, which the items' texts
// do not show.
std::string KeyNameOf(MenuKey key)
{
    std::string name;
    if (key.flags & FSHIFT)
        name += "Shift+";
    if (key.flags & FCONTROL)
        name += "Ctrl+";
    if (key.flags & FALT)
        name += "Alt+";
    if (key.key == VK_BACK)
        return name + "Backspace";
    if (key.key == VK_INSERT)
        return name + "Ins";
    if (key.key == VK_DELETE)
        return name + "Del";
    if (key.key >= VK_F1 && key.key < VK_F1 + 24)
        return name + "F" + std::to_string(key.key - VK_F1 + 1);
    return name + char(key.key);
}

// "F1\tNew World", "Ctrl+Z, Alt+Backspace\tUndo": each menu item with a key, under its
// sub-menu's name when it has one.
std::vector<std::string> MenuKeyLines()
{
    std::vector<std::string> lines;
    std::string popup;  // the open sub-menu of the File menu, or empty
    int depth = 0;
    for (const MenuRow& row : MenuRows()) {
        if (row.flags & MF_POPUP) {
            ++depth;
            popup = depth == 2 ? PlainText(row.text) : std::string();
        } else if (row.text != nullptr && row.key.flags != 0) {
            const std::string_view text = row.text;
            std::string key(text.substr(text.find('\t') + 1));
            if (row.alsoKey.flags != 0)
                key += ", " + KeyNameOf(row.alsoKey);
            lines.push_back(key + "\t" + (popup.empty() ? "" : popup + " ") + PlainText(text));
        }
        if (row.flags & MF_END) {
            --depth;
            popup.clear();
        }
    }
    return lines;
}

HelpPageText KeysPage(const std::string& windowClass)
{
    const HelpKindKeys* rows = nullptr;
    for (const HelpKindKeys& kind : HelpKindKeyRows())
        if (kind.windowClass == nullptr || windowClass == kind.windowClass) {
            rows = &kind;
            break;
        }
    HelpPageText page{std::string(kHelpTexts.keysCaption) + ": " + rows->title, {}, {}};
    page.tabStops.assign(std::begin(kKeysTabStops), std::end(kKeysTabStops));
    page.lines.assign(rows->lines.begin(), rows->lines.end());
    page.lines.push_back("");
    page.lines.push_back(kHelpTexts.menuKeysHeading);
    for (const std::string& line : MenuKeyLines())
        page.lines.push_back(line);
    return page;
}

}  // namespace

HelpPageText HelpPageTextOf(HelpPage page, const std::string& windowClass)
{
    return page == HelpPage::Alphabet ? AlphabetPage() : KeysPage(windowClass);
}

BOOL HELPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* page = reinterpret_cast<const HelpPageText*>(lParam);
        SetWindowText(dialog, page->caption.c_str());
        SendDlgItemMessage(dialog, HELPBOX_LINES, LB_SETTABSTOPS, WPARAM(page->tabStops.size()),
                           LPARAM(page->tabStops.data()));
        for (const std::string& line : page->lines)
            SendDlgItemMessage(dialog, HELPBOX_LINES, LB_ADDSTRING, 0, LPARAM(line.c_str()));
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void HelpShow(HelpPage page)
{
    std::string windowClass;
    if (const HWND active = HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0))) {
        char name[64] = {};
        GetClassName(active, name, sizeof name);
        windowClass = name;
    }
    const HelpPageText text = HelpPageTextOf(page, windowClass);
    DialogBoxParam(AppInstance, HELP_BOX, FrameWnd, HELPDLGPROC, LPARAM(&text));
}

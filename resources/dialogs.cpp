// The dialog templates "AboutBox", "FileBox" and "HelpBox" (dialog units).
#include "resources/resources.h"

#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/win.h"
#include "resources/ids.h"

#include <iterator>

namespace {

// Describes dialogs as constant tables, one array of controls and one template for each, and
// registers their addresses under the names by which they are looked up. The tables have static
// storage, so those addresses stay valid for the whole run. The registering function also takes in
// the print job's dialog, so one call covers all four.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kCentred = kShown | SS_CENTER;
constexpr DWORD kCaption = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

// The text lines start at 0 and are 205 wide, the full width of the dialog, so SS_CENTER centres
// them in it. "#5890" names the icon by number and must change along with ICON_VORNIX.
const DialogItemTemplate AboutItems[] = {
    {STATIC_CLASS, -1, "Vornix 4.1", kCentred, 0, 10, 205, 10},
    {STATIC_CLASS, -1, "#5890", kShown | SS_ICON, 94, 26, 18, 20},
    {STATIC_CLASS, -1, "Worlds of blocks and sentences about them:", kCentred, 0, 58, 205, 8},
    {STATIC_CLASS, -1, "a program for learning the language", kCentred, 0, 70, 205, 8},
    {STATIC_CLASS, -1, "of first-order logic.", kCentred, 0, 82, 205, 8},
    {STATIC_CLASS, -1, "Build a world, write sentences,", kCentred, 0, 102, 205, 8},
    {STATIC_CLASS, -1, "verify them, and play the game", kCentred, 0, 114, 205, 8},
    {STATIC_CLASS, -1, "that shows why each one is true or false.", kCentred, 0, 126, 205, 8},
    {BUTTON_CLASS, IDOK, "OK", kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 78, 170, 48, 14},
};

const DialogTemplate AboutBox = {
    "About", kCaption, 75, 35, 205, 195, 8, "Helv", AboutItems, std::size(AboutItems),
};

// LBS_SORT orders the entries by text, so an entry's index need not be the order in which it was
// added. The Help list leaves it out and keeps its lines as added.
constexpr DWORD kListStyle =
    kShown | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_BORDER | LBS_NOTIFY | LBS_SORT;

// Array order is also tab order, and a label's mnemonic moves the focus to a control after it, so
// each label must stay ahead of its field. SS_NOPREFIX makes an ampersand in a directory name show
// as itself.
const DialogItemTemplate FileItems[] = {
    // In the desktop face the label is wider than its place: clip it rather than wrap it.
    {STATIC_CLASS, -1, "&Filename :", kShown | SS_LEFTNOWORDWRAP, 10, 5, 35, 12},
    {EDIT_CLASS, FILEBOX_EDIT, "", kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 9, 18, 88,
     12},
    {LISTBOX_CLASS, FILEBOX_FILES, "", kListStyle, 11, 36, 87, 84},
    {STATIC_CLASS, -1, "&Directories:", kShown | SS_LEFT, 105, 6, 77, 10},
    {STATIC_CLASS, FILEBOX_DIRECTORY, "c:\\vornix", kShown | SS_LEFT | SS_NOPREFIX, 105, 18, 77,
     10},
    {LISTBOX_CLASS, FILEBOX_DIRECTORIES, "", kListStyle, 106, 36, 87, 84},
    {BUTTON_CLASS, IDOK, "&OK", kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 203, 6, 48, 14},
    {BUTTON_CLASS, IDCANCEL, "&Cancel", kShown | WS_TABSTOP | BS_PUSHBUTTON, 203, 23, 48, 14},
};

const DialogTemplate FileBox = {
    "Save File As", kCaption, 20, 20, 258, 126, 8, "Helv", FileItems, std::size(FileItems),
};

// The Help pages: one line of text a row, its columns at tab stops, scrolled both ways.
const DialogItemTemplate HelpItems[] = {
    {LISTBOX_CLASS, HELPBOX_LINES, "",
     kShown | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_BORDER | LBS_USETABSTOPS, 6, 6, 308, 168},
    {BUTTON_CLASS, IDOK, "OK", kShown | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 136, 180, 48,
     14},
};

// The list spans 6 to 314 of the 320 units, leaving equal margins. A change of width must also
// move the button, centred at 136 + 24 = 160.
const DialogTemplate HelpBox = {
    "Help", kCaption, 30, 20, 320, 200, 8, "Helv", HelpItems, std::size(HelpItems),
};

}  // namespace

BOOL ResourcesRegisterDialogs()
{
    // Each result is stored before they are combined, so a failed registration does not keep the
    // later ones from being tried. Calls joined directly by && would stop at the first failure.
    const BOOL about = RegisterDialogResource("AboutBox", &AboutBox);
    const BOOL file = RegisterDialogResource("FileBox", &FileBox);
    const BOOL help = RegisterDialogResource("HelpBox", &HelpBox);
    const BOOL abort = ResourcesRegisterAbortDialog();
    return about && file && help && abort;
}

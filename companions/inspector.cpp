/*
 * Runs the inspector's window: its procedure turns commands, keys and MDI messages into calls on
 * the two pages, and its creation step fits a square window into the usable area. The controls of
 * both pages are children of one window from the start, so a page switch hides one range of ids
 * and shows the other. BlockPageShown records the result, and painting consults it too. The size
 * variables are set before the window is made, because the layout and the marks are computed from
 * them.
 */
#include "companions/inspector.h"

#include "companions/inspectorblock.h"
#include "companions/inspectorkind.h"
#include "companions/inspectorlayout.h"
#include "companions/inspectorsentence.h"
#include "companions/toolwindow.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "shell/shortcuts.h"
#include "shell/windowkinds.h"

int InspectorWidth = 0;
int InspectorHeight = 0;
short BlockPageShown = 0;

namespace {

// Holds the addresses of the size variables, not their values: CreateInspectorWindow computes the
// size long after this constant is set up.
const ToolWindowKind INSPECTOR_KIND = {CMD_INSPECTOR_TOGGLE, MenuToggle::ShowInspector,
                                       MenuToggle::HideInspector, &InspectorWidth,
                                       &InspectorHeight};

// Measures in the window's own device context with the font it comes with, so the layout follows
// the font of the running system and not fixed widths.
InspectorTextWidths InspectorMeasure(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    auto width = [hdc](const char* text) {
        return int(LOWORD(GetTextExtent(hdc, text, lstrlen(text))));
    };
    InspectorTextWidths t{width("Yes"), width("No"), width(" "), width("X"), width("a  X")};
    ReleaseDC(hwnd, hdc);
    return t;
}

void InspectorCreateControls(HWND hwnd)
{
    for (const InspectorControl& c :
         InspectorLayout(InspectorWidth, InspectorHeight, InspectorMeasure(hwnd)))
        CreateWindow(c.className, c.text.c_str(), WS_CHILD | c.style, c.x, c.y, c.width, c.height,
                     hwnd, HMENU(c.id), AppInstance, nullptr);
    // The order matters: Sentence gets index 0 and Block index 1, the same values as
    // BlockPageShown, so InspectorShowPage can pass its argument straight to CB_SETCURSEL.
    SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_ADDSTRING, 0, LPARAM("Sentence"));
    SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_ADDSTRING, 0, LPARAM("Block"));
    SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_SETCURSEL, 0, 0);
}

void InspectorShowControls(HWND hwnd, int first, int last, int show)
{
    // The test of the handle lets a range contain ids for which no control exists.
    for (int id = first; id <= last; ++id)
        if (HWND control = GetDlgItem(hwnd, id))
            ShowWindow(control, show);
}

// The marks sit in the window itself, partly under the Block page's controls.
void InspectorEraseMarks(HWND hwnd)
{
    const RECT area = InspectorMarksArea(InspectorWidth, InspectorHeight);
    InvalidateRect(hwnd, &area, TRUE);
}

// Does nothing when the page is already up. CB_SETCURSEL sends no CBN_SELCHANGE, so setting the
// list from here cannot come back through InspectorOnPageList.
void InspectorShowPage(HWND hwnd, short blockPage)
{
    if (BlockPageShown == blockPage)
        return;
    BlockPageShown = blockPage;
    const int sentenceShow = blockPage ? SW_HIDE : SW_SHOWNA;
    const int blockShow = blockPage ? SW_SHOWNA : SW_HIDE;
    InspectorShowControls(hwnd, INSPECTOR_SENTENCE_LABEL, INSPECTOR_HEADER_LINE, sentenceShow);
    // IDOK is a standard Windows id apart from the inspector's own range, so it needs a call of
    // its own.
    InspectorShowControls(hwnd, IDOK, IDOK, blockShow);
    InspectorShowControls(hwnd, INSPECTOR_NAMES_FRAME, INSPECTOR_LARGE, blockShow);
    SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_SETCURSEL, blockPage, 0);
    InspectorEraseMarks(hwnd);
}

void InspectorOnPageList(HWND hwnd, WORD notification)
{
    if (notification != CBN_SELCHANGE)
        return;
    const LRESULT choice = SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_GETCURSEL, 0, 0);
    // With nothing selected CB_GETCURSEL gives CB_ERR, which is -1, and the page stays as it is.
    if (choice >= 0)
        InspectorShowPage(hwnd, short(choice % 2));
}

// The whole wParam is the id; a control's notification code travels in the high word of lParam.
// Ids without a case here, such as IDOK and the name boxes, go to the Block page.
LRESULT InspectorOnCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    switch (command) {
    case CMD_INSPECTOR_TOGGLE: ToolToggle(hwnd, INSPECTOR_KIND); return 0;
    case CMD_SHOW_BLOCK_PAGE: InspectorShowPage(hwnd, 1); return 0;
    case CMD_SHOW_SENTENCE_PAGE: InspectorShowPage(hwnd, 0); return 0;
    case INSPECTOR_PAGE_LIST: InspectorOnPageList(hwnd, HIWORD(lParam)); return 0;
    case INSPECTOR_VERIFY: InspectorOnVerify(hwnd); return 0;
    case INSPECTOR_GAME: InspectorOnGame(hwnd); return 0;
    case INSPECTOR_WFF_YES:
    case INSPECTOR_WFF_NO:
    case INSPECTOR_SENTENCE_YES:
    case INSPECTOR_SENTENCE_NO:
    case INSPECTOR_TRUE_YES:
    case INSPECTOR_TRUE_NO: InspectorOnClaimClick(hwnd, command); return 0;
    default: InspectorOnBlockCommand(hwnd, command, lParam); return 0;
    }
}

LRESULT InspectorOnKeyDown(HWND hwnd, WPARAM key, LPARAM lParam)
{
    switch (ShortcutPass(ShortcutWindow::Inspector, key, lParam)) {
    case ShortcutResult::Taken: return 0;
    // The command is sent whether or not the button is enabled, so Ctrl+G also works while Game...
    // is grey.
    case ShortcutResult::Own:  // Ctrl+G: its own Game... button
        SendMessage(hwnd, WM_COMMAND, INSPECTOR_GAME, 0);
        return 0;
    case ShortcutResult::NoTarget: break;
    }
    return DefMDIChildProc(hwnd, WM_KEYDOWN, key, lParam);
}

void InspectorCloseList(HWND hwnd)
{
    SendDlgItemMessage(hwnd, INSPECTOR_PAGE_LIST, CB_SHOWDROPDOWN, 0, 0);
}

}  // namespace

LRESULT ININSPECTORPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        ToolRemoveBoxes(hwnd);
        InspectorClearExchange();
        return 0;
    case WM_DESTROY:
        InspectorDeleteMarkBitmaps();
        InspectorForgetSentence();
        // Cleared only if it still names this window, so that destroying another one would leave a
        // valid handle alone.
        if (InspectorWnd == hwnd)
            InspectorWnd = 0;
        break;
    case WM_SIZE: ToolOnSize(hwnd, INSPECTOR_KIND, wParam, lParam); break;
    case WM_SYSCOMMAND:
        if (ToolOnSysCommand(hwnd, INSPECTOR_KIND, wParam))
            return 0;
        break;
    case WM_MDIACTIVATE:
        if (wParam)
            ToolShow(hwnd, INSPECTOR_KIND);
        break;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        InspectorCloseList(hwnd);
        break;
    case WM_NCLBUTTONDOWN: InspectorCloseList(hwnd); break;
    case WM_PAINT:
        // The default procedure then validates the area and draws no marks, which is how they
        // vanish on the Block page.
        if (BlockPageShown || !WindowListHasMembers(SentenceWindows))
            break;
        InspectorPaintMarks(hwnd);
        return 0;
    case WM_COMMAND: return InspectorOnCommand(hwnd, wParam, lParam);
    case WM_KEYDOWN: return InspectorOnKeyDown(hwnd, wParam, lParam);
    case WM_CHAR: ToolPass(SentenceWindows, WM_CHAR, wParam, lParam); return 0;
    case MSG_CYCLE_WFF_CLAIM:
    case MSG_CYCLE_SENTENCE_CLAIM:
    case MSG_CYCLE_TRUE_CLAIM: InspectorOnCycleClaim(hwnd, message); return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

BOOL RegisterInspectorClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ININSPECTORPROC;
    wc.cbWndExtra = 2;
    wc.hInstance = instance;
    wc.hIcon = WindowKindIcon(instance, InspectorWindowKind);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = INSPECTOR_CLASS;
    if (!RegisterClass(&wc))
        return FALSE;
    // Reached only once the class exists, so a failed registration leaves the links as they were.
    InspectorLinksSet(
        {InspectorPageShowSentence, InspectorPageRepaintMarks, InspectorPageShowAllYes});
    return TRUE;
}

BOOL CreateInspectorWindow(HINSTANCE instance, RECT usable)
{
    // Example with equal aspects: 1920 x 1000 gives a side of 537 at y = 500, which ends at 1037.
    // The 500 left are at least three quarters of 537 (2000 >= 1611), so the side becomes 500. At
    // 2560 x 1000 the side is 716, and 2000 < 2148, so the window keeps its size and moves up to y
    // = 284.
    const long w = usable.right - usable.left, h = usable.bottom - usable.top;
    InspectorWidth = int((28 * w) / 100);
    HDC screen = GetDC(0);
    const long aspectX = GetDeviceCaps(screen, ASPECTX), aspectY = GetDeviceCaps(screen, ASPECTY);
    ReleaseDC(0, screen);
    InspectorHeight = int((aspectX * InspectorWidth) / (aspectY > 0 ? aspectY : 1));
    // Under the keyboard at half the height, but never past the bottom of the usable area
    // (the client area of the maximised frame), where no scroll bar could reach it: shrunk
    // to the room under the keyboard while that leaves most of it, else moved up, and shrunk
    // only when even the whole height is too little.
    long y = h / 2;
    const long room = h;
    // Inverts the ratio used above, so the window stays square on screens whose pixels are not.
    auto squareOfHeight = [&](long height) {
        InspectorHeight = int(height);
        InspectorWidth = int((aspectY * height) / (aspectX > 0 ? aspectX : 1));
    };
    if (y + InspectorHeight > room) {
        if (4 * (room - y) >= 3 * InspectorHeight) {
            squareOfHeight(room - y);
        } else {
            y = std::max(0L, room - InspectorHeight);
            if (InspectorHeight > room)
                squareOfHeight(room);
        }
    }
    MDICREATESTRUCT create = {INSPECTOR_CLASS,
                              INSPECTOR_TITLE,
                              instance,
                              int((2 * w) / 3),
                              int(y),
                              InspectorWidth,
                              InspectorHeight,
                              0,
                              0};
    InspectorWnd = HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
    if (InspectorWnd == 0)
        return FALSE;
    InspectorCreateControls(InspectorWnd);
    InspectorPageSetRow(INSPECTOR_SENTENCE_ROW, FALSE, 2, 2);
    InspectorPageSetRow(INSPECTOR_TRUE_ROW, FALSE, 2, 2);
    // Shown directly: InspectorShowPage would return at once if BlockPageShown were already 0.
    InspectorShowControls(InspectorWnd, INSPECTOR_SENTENCE_LABEL, INSPECTOR_HEADER_LINE,
                          SW_SHOWNA);
    InspectorLoadMarkBitmaps(instance);
    // A window made again after the Block page was up would otherwise keep the old value and paint
    // no marks.
    BlockPageShown = 0;
    return TRUE;
}

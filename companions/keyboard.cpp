/*
 * Runs a tool window of owner-drawn keys that feeds the current sentence window.
 * CreateKeyboardWindow loads the two key pictures, makes the MDI child and fills it with the
 * buttons KeyboardLayout places; RegisterKeyboardClass has to run before it. A button's control id
 * is its key number, which finds its face when it is drawn and is itself the message passed on
 * when it is pressed. Typed characters go to the same sentence window, while key presses are first
 * offered to the shortcuts. Size, system menu and toggling are left to the shared tool functions,
 * which know this window through KEYBOARD_KIND.
 */
#include "companions/keyboard.h"

#include "companions/keyboardkind.h"
#include "companions/keyboardlayout.h"
#include "companions/toolwindow.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/shortcuts.h"
#include "shell/windowkinds.h"

int KeyboardWidth = 0;
int KeyboardHeight = 0;

namespace {

HBITMAP returnBitmap = 0;
HBITMAP deleteBitmap = 0;

constexpr int DELETE_WIDTH = 10, DELETE_HEIGHT = 9;
constexpr int RETURN_WIDTH = 12, RETURN_HEIGHT = 10;

// Holds the addresses of the two sizes, because their values are set later, in
// CreateKeyboardWindow.
const ToolWindowKind KEYBOARD_KIND = {CMD_KEYBOARD_TOGGLE, MenuToggle::ShowKeyboard,
                                      MenuToggle::HideKeyboard, &KeyboardWidth, &KeyboardHeight};

void KeyboardDeleteBitmaps()
{
    if (returnBitmap)
        DeleteObject(returnBitmap);
    if (deleteBitmap)
        DeleteObject(deleteBitmap);
    returnBitmap = deleteBitmap = 0;
}

void KeyboardDrawBitmap(HDC hdc, const RECT& r, HBITMAP bitmap, int width, int height)
{
    HDC memory = CreateCompatibleDC(hdc);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // Centres the picture, any odd pixel going to the right and bottom: on a 54 by 27 key the 10
    // by 9 picture lands at 22, 9.
    const int x = r.left + (r.right - r.left - width) / 2;
    const int y = r.top + (r.bottom - r.top - height) / 2;
    BitBlt(hdc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void KeyboardDrawFace(const DRAWITEMSTRUCT& item)
{
    const KeyboardKey* key = KeyboardKeyFind(int(item.CtlID));
    if (!key)
        return;
    HDC hdc = item.hDC;
    RECT r = item.rcItem;
    // The face is filled without an outline first; the outline follows after the contents, so they
    // can't cover it.
    const HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    RoundRect(hdc, r.left, r.top, r.right, r.bottom, 2, 2);
    SelectObject(hdc, oldPen);
    switch (key->face) {
    case KeyFace::DeleteBitmap:
        KeyboardDrawBitmap(hdc, r, deleteBitmap, DELETE_WIDTH, DELETE_HEIGHT);
        break;
    case KeyFace::ReturnBitmap:
        KeyboardDrawBitmap(hdc, r, returnBitmap, RETURN_WIDTH, RETURN_HEIGHT);
        break;
    case KeyFace::Symbol:
    case KeyFace::Text: {
        const HGDIOBJ oldFont =
            SelectObject(hdc, key->face == KeyFace::Symbol ? SymbolFont : TextFont);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        DrawText(hdc, key->text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SetBkMode(hdc, oldMode);
        SelectObject(hdc, oldFont);
        break;
    }
    }
    // An empty brush leaves the glyph standing while the outline is drawn around it.
    const HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, r.left, r.top, r.right, r.bottom, 2, 2);
    SelectObject(hdc, oldBrush);
}

void KeyboardOnDrawItem(const DRAWITEMSTRUCT& item)
{
    // A full drawing wins over a selection change. A change of focus alone matches neither branch
    // and draws nothing.
    if (item.itemAction & ODA_DRAWENTIRE) {
        KeyboardDrawFace(item);
    } else if (item.itemAction & ODA_SELECT) {
        // Inverting twice restores the face, so the same code serves pressing and releasing. The
        // 2-pixel rim keeps the outline out of it.
        RECT r = item.rcItem;
        InflateRect(&r, -2, -2);
        InvertRect(item.hDC, &r);
    }
}

LRESULT KeyboardOnButton(HWND hwnd, int number)
{
    // The click gave the button the focus; taken back, the next typed keys arrive at this window's
    // procedure.
    SetFocus(hwnd);
    // Stays 0 when ToolPass sets no result.
    LRESULT result = 0;
    ToolPass(SentenceWindows, UINT(number), 0, 0, &result);
    return result;
}

LRESULT KeyboardOnKeyDown(HWND hwnd, WPARAM key, LPARAM lParam)
{
    if (ShortcutPass(ShortcutWindow::Keyboard, key, lParam) == ShortcutResult::Taken)
        return 0;
    return DefMDIChildProc(hwnd, WM_KEYDOWN, key, lParam);
}

LRESULT KeyboardOnCommand(HWND hwnd, WPARAM command)
{
    if (command == CMD_KEYBOARD_TOGGLE) {
        ToolToggle(hwnd, KEYBOARD_KIND);
        return 0;
    }
    // Only ids in the key range become messages to the sentence window; other commands end here
    // with 0.
    if (command >= WPARAM(KEYBOARD_FIRST_BUTTON) && command <= WPARAM(KEYBOARD_LAST_BUTTON))
        return KeyboardOnButton(hwnd, int(command));
    return 0;
}

void KeyboardOnActivate(HWND hwnd)
{
    ToolShow(hwnd, KEYBOARD_KIND);
    ToolPass(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
    ToolPass(WorldWindows, WM_COMMAND, CMD_DROP_SELECTION, 0);
}

void KeyboardCreateButtons(HWND hwnd)
{
    // The real inside: the window lost its sizing border when it was created, so its inside
    // is wider and taller than the window less two sizing frames.
    RECT inside;
    GetClientRect(hwnd, &inside);
    for (const KeyPlace& p : KeyboardLayout(inside.right, inside.bottom))
        CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, p.x, p.y, p.width,
                     p.height, hwnd, HMENU(p.number), AppInstance, nullptr);
}

}  // namespace

LRESULT KBKEYBOARDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: ToolRemoveBoxes(hwnd); return 0;
    case WM_DESTROY:
        KeyboardDeleteBitmaps();
        // Cleared only for the window it names, so destroying another of this class leaves it
        // alone.
        if (KeyboardWnd == hwnd)
            KeyboardWnd = 0;
        return 0;
    // Goes on to DefMDIChildProc, which needs WM_SIZE for its own MDI bookkeeping.
    case WM_SIZE: ToolOnSize(hwnd, KEYBOARD_KIND, wParam, lParam); break;
    case WM_SYSCOMMAND:
        if (ToolOnSysCommand(hwnd, KEYBOARD_KIND, wParam))
            return 0;
        break;
    case WM_DRAWITEM:
        KeyboardOnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: return KeyboardOnCommand(hwnd, wParam);
    case WM_KEYDOWN: return KeyboardOnKeyDown(hwnd, wParam, lParam);
    case WM_CHAR: ToolPass(SentenceWindows, WM_CHAR, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); break;
    case WM_MDIACTIVATE:
        if (wParam)
            KeyboardOnActivate(hwnd);
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

BOOL RegisterKeyboardClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = KBKEYBOARDPROC;
    wc.hInstance = instance;
    wc.hIcon = WindowKindIcon(instance, KeyboardWindowKind);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(GRAY_BRUSH);
    wc.lpszClassName = KEYBOARD_CLASS;
    return RegisterClass(&wc);
}

BOOL CreateKeyboardWindow(HINSTANCE instance, RECT usable)
{
    // The window takes 28 percent of the usable width from two thirds across, and half the height:
    // 640 wide gives a width of 179 at x 426.
    const long w = usable.right - usable.left, h = usable.bottom - usable.top;
    // Frees the pictures of an earlier call before the handles are overwritten.
    KeyboardDeleteBitmaps();
    returnBitmap = LoadBitmap(instance, KEYBOARD_RETURN);
    deleteBitmap = LoadBitmap(instance, KEYBOARD_DELETE);
    KeyboardWidth = int((28 * w) / 100);
    KeyboardHeight = int(h / 2);
    MDICREATESTRUCT create = {KEYBOARD_CLASS,
                              KEYBOARD_TITLE,
                              instance,
                              int((2 * w) / 3),
                              0,
                              KeyboardWidth,
                              KeyboardHeight,
                              0,
                              0};
    KeyboardWnd = HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
    if (KeyboardWnd == 0)
        return FALSE;
    KeyboardCreateButtons(KeyboardWnd);
    return TRUE;
}

/*
 * Runs a world window from creation to destruction and routes its messages. Messages enter at
 * WORLDWNDPROC and pass to WorldOnMessage, which answers some itself and hands the others to
 * DocDispatch, with WorldOnViewMessage as the handler that gets the locked view. Creation hangs
 * the World and the view block on the window's DOC_MODEL and DOC_BLOCK slots, and destruction
 * takes them down again. The windows share the WorldWindows list, DocWindowCount and the Sel
 * variables of the single selection, so activating, resizing or destroying one window must keep
 * these in step.
 */
#include "world/window/worldwindow.h"

#include "foundation/win/msgbox.h"
#include <cstring>

#include "resources/ids.h"
#include "resources/menu.h"
#include "sentences/registries.h"
#include "shell/app.h"
#include "shell/docclass.h"
#include "shell/docclose.h"
#include "shell/docpalette.h"
#include "shell/docwindows.h"
#include "shell/undomenu.h"
#include "shell/saveprompt.h"
#include "world/viewgeom.h"
#include "world/window/worldcommands.h"
#include "world/window/worlddata.h"
#include "world/window/worldhistory.h"
#include "world/window/worlddraw.h"
#include "world/window/worldkeys.h"
#include "world/window/worldkind.h"
#include "world/window/worldmouse.h"
#include "world/window/worldselection.h"

namespace {

constexpr int kResourceSlack = 25;  // a window this close to its minimum size stays open

// Lets the document block code, which knows only a void pointer, free the GDI regions a view owns.
void WorldViewRelease(void* view) { FreeAllRegions(static_cast<WorldView*>(view)); }

// DOC_BLOCK is filled only after everything that can refuse the window, so a zero there tells
// WorldOnDestroy that there is nothing to undo.
LRESULT WorldOnCreate(HWND hwnd)
{
    SetWindowWord(hwnd, DOC_MODIFIED, 0);
    SetWindowWord(hwnd, DOC_UNTITLED, 1);
    HGLOBAL block = DocBlockCreate(sizeof(WorldView), WorldViewRelease);
    if (block == 0) {
        MessageBox(0, "Failed to allocate memory for the requested world window.", "Error",
                   MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
        return -1;  // a window without its view record is refused
    }
    World* world = WorldCreate();
    SetWindowLong(hwnd, DOC_MODEL, reinterpret_cast<LONG>(world));
    RegisterWorld(world);

    auto* view = static_cast<WorldView*>(DocBlockLock(block));
    view->blockCount = 0;
    view->view3D = 1;
    view->showLabels = 1;
    // A new window takes its view and label flags from the window at the head of the list. This
    // must come before WindowListPush, while the head is still another window.
    if (WindowListHasMembers(WorldWindows)) {
        WorldViewLock head(WorldWindows);
        if (head.get() != nullptr) {
            view->view3D = head.get()->view3D;
            view->showLabels = head.get()->showLabels;
        }
    }
    // Index 0 is a real square, so a letter that no block bears needs a mark of its own.
    for (int16_t& square : view->nameSquare)
        square = kNoNameSquare;
    DocBlockUnlock(block);

    SetWindowLong(hwnd, DOC_BLOCK, LONG(block));
    WindowListPush(hwnd, &WorldWindows);
    ViewSharedCamera();
    WorldHistoryStart(hwnd);
    ++DocWindowCount;
    return 0;
}

LRESULT WorldOnDestroy(HWND hwnd)
{
    if (DocBlockOf(hwnd) == 0)
        return 0;  // refused at creation: never counted, listed or registered
    // Read before the removal changes the head. The sentence window is told afterwards, when the
    // list no longer holds this window.
    const bool wasHead = WorldWindows == hwnd;
    WindowListRemove(hwnd, &WorldWindows);
    if (wasHead)
        WorldTellSentenceWindow(MSG_CURRENT_WORLD_CHANGED);
    // A selection must not outlive its window: the inspector would apply its edit, and the
    // next window's commands would read the square, in a window that never had that block.
    if (SelActive && SelWindow == hwnd) {
        SelActive = 0;
        SelResetEditState();
        WorldTellInspector(CMD_SELECTION_CHANGED, 0);
    }
    WorldHistoryFree(hwnd);
    World* world = WorldWindowWorld(hwnd);
    if (world != nullptr) {
        // The registry lets go of the world while it is still whole; WorldDestroy then frees its
        // blocks.
        UnregisterWorld(world);
        WorldDestroy(world);
        SetWindowLong(hwnd, DOC_MODEL, 0);
    }
    // The handle is saved and the slot cleared first, so a lookup during the destruction finds no
    // block.
    const HGLOBAL block = DocBlockOf(hwnd);
    SetWindowLong(hwnd, DOC_BLOCK, 0);
    DocBlockDestroy(block);
    --DocWindowCount;
    return 0;
}

int16_t WorldTextHeight(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    ReleaseDC(hwnd, hdc);
    return int16_t(metrics.tmHeight);
}

LRESULT WorldOnSize(HWND hwnd, WorldViewLock& lock, WPARAM kind, int width, int height)
{
    WorldView* view = lock.get();
    // A minimised window keeps the layout and regions of its last real size.
    if (kind == SIZE_MINIMIZED || view == nullptr)
        return DefMDIChildProc(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(width), WORD(height)));
    WorldLayout(view, int16_t(width), int16_t(height), WorldTextHeight(hwnd));
    ComputeIconPoints(view);
    // The regions are built from the layout and icon points just computed. In a tiny window a
    // failure is tolerated, as it need not mean that resources are short.
    if (!RebuildAllRegions(view) && WorldWindowAboveMinimum(width, height)) {
        WorldWindowCloseWithWarning(
            hwnd, lock,
            "The active window has been closed.  You may want to consider closing other "
            "windows or applications before continuing.",
            "Warning: System Resources possibly low");
        // The window and its view are gone by now, so neither may be touched, not even by the
        // default procedure.
        return 0;
    }
    // The rebuild replaces the outlines, so the selection's region and boxes are fetched again.
    if (SelActive && SelWindow == hwnd)
        SelTrackSquare(view);
    return DefMDIChildProc(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(width), WORD(height)));
}

LRESULT WorldOnClose(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero keeps the window open on WM_CLOSE and refuses the end of the session on
    // WM_QUERYENDSESSION.
    if (!ConfirmCloseDocument(hwnd, TRUE))
        return 0;
    if (message == WM_CLOSE) {
        DocWindowDestroy(hwnd);
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT WorldOnMdiActivate(HWND hwnd, const WorldView* view, bool activated)
{
    if (!activated) {
        PrevSelSquare = SelSquare;
        return 0;
    }
    // The list is updated before the sentence window hears of it, so that it finds this window as
    // the current world.
    WindowListTouch(hwnd, &WorldWindows);
    WorldTellSentenceWindow(MSG_CURRENT_WORLD_CHANGED);
    // Activation ends the selection in whichever window holds it, this one included.
    if (SelActive) {
        if (IsWindow(SelWindow))
            SendMessage(SelWindow, WM_COMMAND, CMD_DROP_SELECTION, 0);
        SelResetEditState();
        WorldTellInspector(CMD_SELECTION_CHANGED, 0);
    }
    if (view != nullptr)
        WorldSetMenuItems(view);
    UndoItemsUpdate();
    return 0;
}

LRESULT WorldOnChar(HWND hwnd, WPARAM character, LPARAM lParam)
{
    // Typing in a world window goes to the sentence window at the head of its list.
    if (WindowListHasMembers(SentenceWindows))
        SendMessage(SentenceWindows, WM_CHAR, character, lParam);
    return DefMDIChildProc(hwnd, WM_CHAR, character, lParam);
}

// The second press of a double click arrives here instead of as WM_LBUTTONDOWN, so it does not
// reach WorldOnLButtonDown.
LRESULT WorldOnLButtonDblClk()
{
    if (SelActive)
        WorldTellInspector(CMD_SHOW_BLOCK_PAGE, SelActive);
    return 0;
}

// The cast keeps the sign when the mouse is captured outside the client area: a low word of 0xFFFB
// gives -5, not 65531.
int MouseX(LPARAM lParam) { return int16_t(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return int16_t(HIWORD(lParam)); }

// The messages that work on the view, with the view locked.
std::optional<LRESULT> WorldOnViewMessage(HWND hwnd, WorldViewLock& lock, UINT message,
                                          WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: return WorldOnSize(hwnd, lock, wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_MDIACTIVATE: return WorldOnMdiActivate(hwnd, lock.get(), wParam != 0);
    default: break;
    }
    // The two messages above cope with a missing view themselves; those below need one.
    WorldView* view = lock.get();
    if (view == nullptr)
        return std::nullopt;
    switch (message) {
    case WM_KEYDOWN: return WorldOnKeyDown(hwnd, view, wParam, lParam);
    case WM_COMMAND: return WorldOnCommand(hwnd, view, wParam, lParam);
    case MSG_UNDO_STATE: return WorldUndoState(hwnd);
    default: return std::nullopt;
    }
}

}  // namespace

bool WorldWindowAboveMinimum(int width, int height)
{
    // Both sides must exceed the limit. With a system minimum width of 112, a width of 137 fails
    // and 138 passes.
    return width > GetSystemMetrics(SM_CXMIN) + kResourceSlack &&
           height > GetSystemMetrics(SM_CYMIN) + kResourceSlack;
}

void WorldWindowCloseWithWarning(HWND hwnd, WorldViewLock& lock, LPCSTR text, LPCSTR caption)
{
    // WM_MDIDESTROY leads to WorldOnDestroy, which destroys the view block, so the lock must go
    // first. Callers must not use the view or the window after this returns.
    lock.Release();
    SendMessage(GetParent(hwnd), WM_MDIDESTROY, hwnd, 0);
    MessageBox(0, text, caption, MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
}

BOOL RegisterWorldClass(HINSTANCE instance)
{
    DeleteFaceColours();
    if (!CreateFaceColours())
        return FALSE;
    // The layout depends on the client size, so every resize repaints the whole window; without
    // CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive.
    return DocClassRegister(instance, WorldWindowKind, WORLDWNDPROC,
                            CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, GetStockObject(BLACK_BRUSH));
}

void WorldTellSentenceWindow(UINT message)
{
    // SendMessage returns only after the receiver has acted, so callers must bring shared state up
    // to date first.
    if (WindowListHasMembers(SentenceWindows))
        SendMessage(SentenceWindows, message, 0, 0);
}

void WorldTellInspector(WPARAM command, LPARAM lParam)
{
    if (InspectorWnd != 0 && IsWindow(InspectorWnd))
        SendMessage(InspectorWnd, WM_COMMAND, command, lParam);
}

void WorldMarkEdited(HWND hwnd)
{
    DocSetModified(hwnd);
    WorldTellSentenceWindow(MSG_WORLD_CONTENTS_CHANGED);
}

void WorldSetMenuItems(const WorldView* view)
{
    // Each toggle names what the user can switch to, not the present state: a 3-D view offers
    // View2D.
    MenuSetToggle(MainMenu, view->view3D ? MenuToggle::View2D : MenuToggle::View3D);
    MenuSetToggle(MainMenu, view->showLabels ? MenuToggle::HideLabels : MenuToggle::ShowLabels);
}

void SelNamesFromSquare(const WorldView* view, int square)
{
    // The square's own flags are tested first, because a letter it bears also has an entry in
    // nameSquare and would otherwise count as another block's.
    for (int k = 0; k < kBlockMaxNames; ++k) {
        if (view->squares[square].nameFlags[k])
            SelNames[k] = kSelNameBorne;
        else if (view->nameSquare[k] != kNoNameSquare)
            SelNames[k] = kSelNameOther;
        else
            SelNames[k] = kSelNameFree;
    }
}

// SelRegion borrows the view's outline handle rather than copying it, so this must run again
// whenever the outlines are rebuilt. The view must be that of the window holding the selection.
void SelTrackSquare(const WorldView* view)
{
    SelRegion = view->squares[SelSquare].outline;
    SelBox = RECT{};
    GetRgnBox(SelRegion, &SelBox);
    SelLabelBox = LabelRect(SelRegion, view->textHeight);
}

namespace {

LRESULT WorldOnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CREATE comes before there is a view to lock, and WM_DESTROY frees it, so neither may go
    // through DocDispatch.
    switch (message) {
    case WM_CREATE: return WorldOnCreate(hwnd);
    case WM_DESTROY: return WorldOnDestroy(hwnd);
    case WM_PAINT: PaintWorld(hwnd); return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return WorldOnClose(hwnd, message, wParam, lParam);
    case WM_CHAR: return WorldOnChar(hwnd, wParam, lParam);
    case WM_LBUTTONDBLCLK: return WorldOnLButtonDblClk();
    case WM_QUERYNEWPALETTE: return DocOnQueryNewPalette(hwnd, WorldPalette());
    case WM_PALETTECHANGED: return DocOnPaletteChanged(hwnd, WorldPalette(), wParam, lParam);
    case WM_LBUTTONDOWN: return WorldOnLButtonDown(hwnd, wParam, MouseX(lParam), MouseY(lParam));
    case WM_MOUSEMOVE: return WorldOnMouseMove(hwnd, wParam, MouseX(lParam), MouseY(lParam));
    case WM_LBUTTONUP: return WorldOnLButtonUp(hwnd, wParam, MouseX(lParam), MouseY(lParam));
    default: break;
    }
    return DocDispatch(hwnd, message, wParam, lParam, WorldOnViewMessage);
}

}  // namespace

// What may change the blocks is noted in the history afterwards.
LRESULT WORLDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The choice rests on the message number alone, so the history is also called when the handler
    // changed nothing.
    if (!WorldHistoryMayEdit(message))
        return WorldOnMessage(hwnd, message, wParam, lParam);
    const LRESULT result = WorldOnMessage(hwnd, message, wParam, lParam);
    WorldHistoryNote(hwnd);
    return result;
}

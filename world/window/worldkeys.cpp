// The world window's keyboard shortcuts. The rows are tried in a fixed order and the first
// that matches acts; a key whose condition fails (Ctrl+T with nothing selected) goes on to
// the later rows and in the end to the current sentence window.
#include "world/window/worldwindow.h"

#include "shell/docwindows.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldmessages.h"
#include "world/window/worldmouse.h"
#include "world/window/worldselection.h"

namespace {

bool KeyDown(int key) { return GetKeyState(key) < 0; }

void WorldSendPress(HWND hwnd, WPARAM kind)
{
    HWND client = GetParent(hwnd);
    if (SendMessage(client, WM_MDIGETACTIVE, 0, 0) != LRESULT(hwnd))
        SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
    SendMessage(hwnd, WM_LBUTTONDOWN, kind, 0);
}

void WorldGiveLetter(HWND hwnd, WorldView* view, int letter)
{
    if (view->nameSquare[letter] != kNoNameSquare)
        return;
    view->nameSquare[letter] = SelSquare;
    view->squares[SelSquare].nameFlags[letter] = 1;
    ApplyNameFlags(hwnd, view, SelSquare);
    WorldMarkEdited(hwnd);
}

// The highest letter goes first; a block without letters goes itself.
void WorldTakeLetterOrBlock(HWND hwnd, WorldView* view)
{
    SquareView* sq = &view->squares[SelSquare];
    int letter = 5;
    while (letter >= 0 && !sq->nameFlags[letter])
        --letter;
    if (letter >= 0) {
        view->nameSquare[letter] = kNoNameSquare;
        sq->nameFlags[letter] = 0;
        ApplyNameFlags(hwnd, view, SelSquare);
    } else {
        DeleteSelectedBlock(hwnd, view);
    }
    WorldMarkEdited(hwnd);
}

void WorldSendEdit(HWND hwnd)
{
    WorldTellInspector(kCmdSelectionChanged, SelActive);
    SendMessage(hwnd, WM_COMMAND, kCmdApplyBlockEdit, 0);
}

short SizeOfKey(WPARAM key)
{
    switch (key) {
    case 'S': return kSizeSmall;
    case 'M': return kSizeMedium;
    case 'L': return kSizeLarge;
    default: return 0;
    }
}

short ShapeOfKey(WPARAM key)
{
    switch (key) {
    case 'T': return kShapeTet;
    case 'C': return kShapeCube;
    case 'D': return kShapeDodec;
    default: return 0;
    }
}

UINT ClaimMessageOfKey(WPARAM key)
{
    switch (key) {
    case 'W': return kMsgCycleWffClaim;
    case 'S': return kMsgCycleSentenceClaim;
    case 'T': return kMsgCycleTrueClaim;
    default: return 0;
    }
}

bool IsArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// Every row but the last; false when none of them took the key.
bool WorldKeyAct(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam)
{
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    if (!ctrl)
        return false;
    if (shift && key >= 'A' && key <= 'F' && SelActive) {
        WorldGiveLetter(hwnd, view, int(key - 'A'));
        return true;
    }
    if (key == 'H' || key == 'N') {
        WorldSendPress(hwnd, key == 'H' ? kPressSelectNext : kPressAddTet);
        return true;
    }
    if (IsArrow(key) && SelActive) {
        SendMessage(hwnd, WM_COMMAND, kCmdMoveSelectedBlock, LPARAM(key));
        return true;
    }
    if ((key == VK_DELETE || key == VK_BACK) && SelActive) {
        WorldTakeLetterOrBlock(hwnd, view);
        return true;
    }
    if (shift && ClaimMessageOfKey(key) != 0) {
        if (InspectorWnd != 0 && IsWindow(InspectorWnd))
            SendMessage(InspectorWnd, ClaimMessageOfKey(key), 0, 0);
        return true;
    }
    if (ShapeOfKey(key) != 0 && SelActive) {
        SelShape = ShapeOfKey(key);
        WorldSendEdit(hwnd);
        return true;
    }
    if (SizeOfKey(key) != 0 && SelActive) {
        if (SizeOfKey(key) <= SelMaxSize)
            SelSize = SizeOfKey(key);
        WorldSendEdit(hwnd);
        return true;
    }
    if (key == 'G') {
        if (InspectorWnd != 0 && IsWindow(InspectorWnd))
            SendMessage(InspectorWnd, WM_KEYDOWN, key, lParam);
        return true;
    }
    if (key == 'V') {
        WorldTellSentenceWindow(kMsgVerifySentence);
        return true;
    }
    return false;
}

}  // namespace

LRESULT WorldOnKeyDown(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam)
{
    if (WorldKeyAct(hwnd, view, key, lParam))
        return 0;
    if (WindowListHasMembers(SentenceWindows))
        return SendMessage(SentenceWindows, WM_KEYDOWN, key, lParam);
    return DefMDIChildProc(hwnd, WM_KEYDOWN, key, lParam);
}

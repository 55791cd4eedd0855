// The world window's own keyboard shortcuts, one table of rows, tried after the program-wide
// ones it passes on (shell/shortcuts.cpp: the claim cycles, Ctrl+G, Ctrl+V). The rows are
// tried in their order and the first that matches acts; a key whose condition fails (Ctrl+T
// with nothing selected) goes on to the later rows and in the end to the current sentence
// window.
#include "world/window/worldkeys.h"

#include "shell/docwindows.h"
#include "shell/shortcuts.h"
#include "world/window/worldcommands.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "resources/ids.h"
#include "world/window/worldmouse.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"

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
    int letter = kBlockMaxNames - 1;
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
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
    SendMessage(hwnd, WM_COMMAND, CMD_APPLY_BLOCK_EDIT, 0);
}

// What a row does: the key, its lParam and the row's value.
using WorldKeyAction = void (*)(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam, int value);

void KeyGiveLetter(HWND hwnd, WorldView* view, WPARAM key, LPARAM, int)
{
    WorldGiveLetter(hwnd, view, int(key - 'A'));
}

void KeyPress(HWND hwnd, WorldView*, WPARAM, LPARAM, int kind) { WorldSendPress(hwnd, kind); }

void KeyMoveSelected(HWND hwnd, WorldView*, WPARAM key, LPARAM, int)
{
    SendMessage(hwnd, WM_COMMAND, CMD_MOVE_SELECTED_BLOCK, LPARAM(key));
}

void KeyTakeLetterOrBlock(HWND hwnd, WorldView* view, WPARAM, LPARAM, int)
{
    WorldTakeLetterOrBlock(hwnd, view);
}

void KeySetShape(HWND hwnd, WorldView*, WPARAM, LPARAM, int shape)
{
    SelShape = short(shape);
    WorldSendEdit(hwnd);
}

// A size the block may not take is not set, but the edit is still sent.
void KeySetSize(HWND hwnd, WorldView*, WPARAM, LPARAM, int size)
{
    if (size <= SelMaxSize)
        SelSize = short(size);
    WorldSendEdit(hwnd);
}

// Every row wants Ctrl down.
struct WorldKeyRow {
    WPARAM first;  // the keys first to last
    WPARAM last;
    bool shift;      // Shift must be down too; otherwise it may be either
    bool selection;  // only while a block is selected
    WorldKeyAction act;
    int value;
};

const WorldKeyRow kWorldKeys[] = {
    {'A', 'F', true, true, KeyGiveLetter, 0},
    {'H', 'H', false, false, KeyPress, kPressSelectNext},
    {'N', 'N', false, false, KeyPress, kPressAddTet},
    {VK_LEFT, VK_LEFT, false, true, KeyMoveSelected, 0},
    {VK_UP, VK_UP, false, true, KeyMoveSelected, 0},
    {VK_RIGHT, VK_RIGHT, false, true, KeyMoveSelected, 0},
    {VK_DOWN, VK_DOWN, false, true, KeyMoveSelected, 0},
    {VK_DELETE, VK_DELETE, false, true, KeyTakeLetterOrBlock, 0},
    {VK_BACK, VK_BACK, false, true, KeyTakeLetterOrBlock, 0},
    {'T', 'T', false, true, KeySetShape, kShapeTet},
    {'C', 'C', false, true, KeySetShape, kShapeCube},
    {'D', 'D', false, true, KeySetShape, kShapeDodec},
    {'S', 'S', false, true, KeySetSize, kSizeSmall},
    {'M', 'M', false, true, KeySetSize, kSizeMedium},
    {'L', 'L', false, true, KeySetSize, kSizeLarge},
};

// The first row that matches acts; false when none took the key.
bool WorldKeyAct(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam)
{
    if (!KeyDown(VK_CONTROL))
        return false;
    const bool shift = KeyDown(VK_SHIFT);
    for (const WorldKeyRow& row : kWorldKeys) {
        if (key < row.first || key > row.last || (row.shift && !shift) ||
            (row.selection && !SelActive))
            continue;
        row.act(hwnd, view, key, lParam, row.value);
        return true;
    }
    return false;
}

}  // namespace

LRESULT WorldOnKeyDown(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam)
{
    switch (ShortcutPass(ShortcutWindow::World, key, lParam)) {
    case ShortcutResult::Taken: return 0;
    case ShortcutResult::NoTarget: return DefMDIChildProc(hwnd, WM_KEYDOWN, key, lParam);
    case ShortcutResult::Own: break;
    }
    if (WorldKeyAct(hwnd, view, key, lParam))
        return 0;
    if (WindowListHasMembers(SentenceWindows))
        return SendMessage(SentenceWindows, WM_KEYDOWN, key, lParam);
    return DefMDIChildProc(hwnd, WM_KEYDOWN, key, lParam);
}

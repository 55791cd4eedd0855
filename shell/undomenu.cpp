/*
 * Keeps the Edit menu's Undo and Redo items in step with the window they would act on: the target
 * is picked first, asked for its state by message, and each item is then set from one bit of the
 * answer.
 */
#include "shell/undomenu.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

namespace {

bool IsEditedKind(HWND hwnd)
{
    char name[64] = "";
    GetClassName(hwnd, name, sizeof name);
    return lstrcmpi(name, WORLD_CLASS) == 0 || lstrcmpi(name, SENTENCE_CLASS) == 0;
}

void ItemEnable(UINT id, bool enabled)
{
    EnableMenuItem(MainMenu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

}  // namespace

HWND UndoTarget()
{
    const HWND active =
        MdiClientWnd ? HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0)) : HWND(0);
    if (active != 0 && IsWindow(active) && IsEditedKind(active))
        return active;
    return WindowListHasMembers(SentenceWindows) ? SentenceWindows : HWND(0);
}

void UndoItemsUpdate()
{
    if (MainMenu == 0)
        return;
    const HWND target = UndoTarget();
    // Having no target counts as state 0, which greys both items; an answer of 3 enables both.
    const LRESULT state = target ? SendMessage(target, MSG_UNDO_STATE, 0, 0) : 0;
    ItemEnable(CMD_UNDO, state & 1);
    ItemEnable(CMD_REDO, state & 2);
}

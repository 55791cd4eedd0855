// Closing: the active window (Close), every document window (Close All), and the frame
// itself (Exit and the end of the session), each stopped by a window that refuses.
#include "shell/frameclose.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

namespace {

// Room for 29 characters and the closing null; GetClassName cuts a longer name short, and a tool
// class would then no longer match.
constexpr int kClassNameRead = 30;

bool AnyDocumentOpen()
{
    return WindowListHasMembers(WorldWindows) || WindowListHasMembers(SentenceWindows) ||
           WindowListHasMembers(GameWindows);
}

bool ToolShown(HWND tool) { return tool && IsWindowVisible(tool); }

// A tool window is only hidden, through its own toggle command.
bool ToolHide(HWND active, HWND tool, WPARAM toggle)
{
    // The result says whether the active window is this tool, not whether anything was hidden, so
    // FrameCloseActive never goes on to destroy a tool.
    if (active != tool)
        return false;
    // The command is a toggle: sent to a hidden tool it would show it.
    if (ToolShown(tool))
        SendMessage(tool, WM_COMMAND, toggle, 0);
    return true;
}

bool IsToolClass(HWND window)
{
    char name[kClassNameRead];
    GetClassName(window, name, sizeof name);
    return lstrcmpi(name, KEYBOARD_CLASS) == 0 || lstrcmpi(name, INSPECTOR_CLASS) == 0;
}

void ToolDestroy(HWND tool)
{
    if (tool && IsWindow(tool))
        SendMessage(GetParent(tool), WM_MDIDESTROY, tool, 0);
}

}  // namespace

void FrameCloseActive()
{
    if (!AnyDocumentOpen() && !ToolShown(KeyboardWnd) && !ToolShown(InspectorWnd))
        return;
    const auto active = HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0));
    if (!active)
        return;
    if (ToolHide(active, KeyboardWnd, CMD_KEYBOARD_TOGGLE) ||
        ToolHide(active, InspectorWnd, CMD_INSPECTOR_TOGGLE))
        return;
    SendMessage(GetParent(active), WM_MDIRESTORE, active, 0);
    // The child is asked as at a session's end; zero means it refuses and stays open.
    if (SendMessage(active, WM_QUERYENDSESSION, 0, 0))
        SendMessage(GetParent(active), WM_MDIDESTROY, active, 0);
}

BOOL CLOSEENUMPROC(HWND window, LPARAM)
{
    if (GetWindow(window, GW_OWNER))
        return TRUE;  // an icon title
    if (IsToolClass(window))
        return TRUE;
    if (IsZoomed(window))
        SendMessage(GetParent(window), WM_MDIRESTORE, window, 0);
    // FALSE ends the enumeration, so the windows not yet reached stay open as well.
    if (!SendMessage(window, WM_QUERYENDSESSION, 0, 0))
        return FALSE;
    SendMessage(GetParent(window), WM_MDIDESTROY, window, 0);
    return TRUE;
}

LRESULT FrameOnClose(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted: the documents have answered before the check below.
    SendMessage(frame, WM_COMMAND, CMD_CLOSE_ALL, 0);
    // Zero also refuses the session's end when that was the question.
    if (AnyDocumentOpen())
        return 0;
    // Close All skips the tools, so they go here, once no document can still stop the exit.
    ToolDestroy(KeyboardWnd);
    ToolDestroy(InspectorWnd);
    return DefFrameProc(frame, MdiClientWnd, message, wParam, lParam);
}

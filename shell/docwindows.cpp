// The three lists of document windows, threaded through each window's PrevWindow and
// NextWindow words.
#include "shell/docwindows.h"

#include "shell/globallist.h"

// Each global of docwindows.h once, with its value before start-up: defined from this list,
// and set back to it by DocWindowsReset.
#define DOC_WINDOWS_GLOBALS(X)  \
    X(HWND, WorldWindows, 0)    \
    X(HWND, SentenceWindows, 0) \
    X(HWND, GameWindows, 0)     \
    X(HWND, KeyboardWnd, 0)     \
    X(HWND, InspectorWnd, 0)    \
    X(short, DocWindowCount, 0)

GLOBAL_LIST_DEFINE(DOC_WINDOWS_GLOBALS)

void DocWindowsReset() { GLOBAL_LIST_RESET(DOC_WINDOWS_GLOBALS) }

namespace {

HWND LinkPrev(HWND window) { return GetWindowWord(window, DOC_PREV); }
HWND LinkNext(HWND window) { return GetWindowWord(window, DOC_NEXT); }
void LinkSetPrev(HWND window, HWND prev) { SetWindowWord(window, DOC_PREV, prev); }
void LinkSetNext(HWND window, HWND next) { SetWindowWord(window, DOC_NEXT, next); }

}  // namespace

void WindowListPush(HWND window, HWND* head)
{
    if (WindowListHasMembers(*head)) {
        LinkSetPrev(*head, window);
        LinkSetNext(window, *head);
    } else {
        LinkSetNext(window, 0);
    }
    LinkSetPrev(window, 0);
    *head = window;
}

void WindowListTouch(HWND window, HWND* head)
{
    if (window == *head)
        return;
    const HWND prev = LinkPrev(window);
    const HWND next = LinkNext(window);
    if (next)
        LinkSetPrev(next, prev);
    if (prev)
        LinkSetNext(prev, next);
    WindowListPush(window, head);
}

void WindowListRemove(HWND window, HWND* head)
{
    WindowListTouch(window, head);
    const HWND next = LinkNext(window);
    if (next)
        LinkSetPrev(next, 0);
    LinkSetPrev(window, 0);
    LinkSetNext(window, 0);
    *head = next;
}

void DocSetModified(HWND window) { SetWindowWord(window, DOC_MODIFIED, 1); }

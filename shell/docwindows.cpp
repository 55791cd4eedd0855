// The three lists of document windows, threaded through each window's PrevWindow and
// NextWindow words.
#include "shell/docwindows.h"

HWND WorldWindows = 0;
HWND SentenceWindows = 0;
HWND GameWindows = 0;
HWND KeyboardWnd = 0;
HWND InspectorWnd = 0;
short DocWindowCount = 0;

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

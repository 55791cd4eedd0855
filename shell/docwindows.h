// The registry of open document windows: three lists, most recently activated first,
// threaded through the windows' extra data; the two tool windows; and the count of document
// windows open together. The heads are what every window means by the current world,
// sentence or game window.
#pragma once

#include "foundation/win/win.h"

extern HWND WorldWindows;
extern HWND SentenceWindows;
extern HWND GameWindows;
extern HWND KeyboardWnd;
extern HWND InspectorWnd;
extern short DocWindowCount;

// The lists and the tools forgotten and the count 0, as before start-up (AppStateReset).
void DocWindowsReset();

// Window extra data of every world, sentence and game window class, by byte offset.
constexpr int DOC_BLOCK = 0;     // 32 bits: the movable document memory block
constexpr int DOC_UNTITLED = 4;  // 16 bits: 1 until a Save As gives the document a name
constexpr int DOC_MODIFIED = 6;  // 16 bits: changed since created, opened or saved
constexpr int DOC_PREV = 8;      // 16 bits: the neighbour nearer the head
constexpr int DOC_NEXT = 10;     // 16 bits: the neighbour farther from the head
constexpr int DOC_MODEL = 12;    // the model (a pointer, kept whole by the long calls)
constexpr int DOC_EXTRA_BYTES = 16;

// The document changed since it was created, opened or saved (DOC_MODIFIED := 1).
void DocSetModified(HWND window);

void WindowListPush(HWND window, HWND* head);
void WindowListTouch(HWND window, HWND* head);
void WindowListRemove(HWND window, HWND* head);

// True when the list has members: its head is a live window.
inline bool WindowListHasMembers(HWND head) { return head != 0 && IsWindow(head); }

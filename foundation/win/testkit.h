// The test kit of the window layer: drives windows on Qt's offscreen platform (or any other)
// the way a user would. Rules:
// - Input goes in where the desktop's does (the window system's event path), so capture,
//   focus, keyboard state, double clicks and accelerators behave as for a user.
// - Nothing runs by itself: TestKitRunUntilIdle pumps the queue as the program's own loop
//   does (TranslateMDISysAccel, then TranslateAccelerator, then TranslateMessage and
//   DispatchMessage) until no message, paint or due timer is left.
// - TestKitReset destroys every window and clears the queue, timers, caret, capture and
//   focus, so each test starts from nothing; classes and resources stay registered.
// - Modal loops (message boxes, dialogs) call TestKitModalHook when they start, so a test
//   can see what is shown and answer it. The hook and its setter belong to the layer itself
//   (the program links them and never sets a hook); the rest of the kit is a library of its
//   own, vornix_testkit, linked by tests only.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <vector>

// A frame of class "TestKit Frame" with an MDI client of its own window menu (a pop-up of
// the frame's menu bar, "&Window", with one item "&Arrange Icons" 5840), first child 5870.
// frameProc 0: DefFrameProc with that client; otherwise frameProc gets every message after
// WM_CREATE and passes the rest to DefFrameProc(hwnd, TestKitMdiClient(), ...). Shown,
// 800 x 600.
HWND TestKitStartFrame(WNDPROC frameProc = nullptr);
HWND TestKitFrame();
HWND TestKitMdiClient();
HMENU TestKitWindowMenu();
// A class registered once per name (later calls change the procedure), for windows the
// test writes.
BOOL TestKitRegisterClass(LPCSTR name, WNDPROC proc, UINT style = 0, int extraBytes = 0,
                          HBRUSH background = 0);
// WM_MDICREATE of the client.
HWND TestKitCreateChild(LPCSTR className, LPCSTR title, int x, int y, int width, int height,
                        DWORD style = 0);
// Moves the window to (x, y) at the outer size that leaves its client area clientWidth by
// clientHeight, whatever its frame and caption take.
void TestKitSizeForClient(HWND hwnd, int x, int y, int clientWidth, int clientHeight);
// The loop's accelerator table (0: none), offered for the frame.
void TestKitSetAccelerators(HACCEL table);

// Runs the queue until nothing is left. Returns the number of messages dispatched.
int TestKitRunUntilIdle();
// Runs it for at least `milliseconds` of real time (timers need it).
void TestKitRunFor(int milliseconds);

// Mouse input at a client point of hwnd. button: 1 left, 2 right, 3 middle. keys: MK_SHIFT,
// MK_CONTROL (the modifiers held). The point may lie outside the window.
void TestKitMousePress(HWND hwnd, int button, int x, int y, UINT keys = 0);
void TestKitMouseRelease(HWND hwnd, int button, int x, int y, UINT keys = 0);
void TestKitMouseMove(HWND hwnd, int x, int y, UINT keys = 0);
void TestKitMouseClick(HWND hwnd, int button, int x, int y, UINT keys = 0);
void TestKitMouseDoubleClick(HWND hwnd, int button, int x, int y, UINT keys = 0);
// A click on a part of the window's frame: HTCAPTION, HTMINBUTTON, HTMAXBUTTON, HTCLOSE,
// HTSYSMENU, HTBOTTOMRIGHT ... (window.h). Dragging moves (dx, dy) before the release.
void TestKitNonClientClick(HWND hwnd, int hitTest);
void TestKitNonClientDoubleClick(HWND hwnd, int hitTest);
void TestKitNonClientDrag(HWND hwnd, int hitTest, int dx, int dy);

// Opens the window's system menu with a click on its system-menu box and chooses the item of
// that SC_* command with a click (a grey item does nothing; the menu closes). FALSE when no
// menu opened or it has no such item. The second one only tells whether the item is enabled.
BOOL TestKitChooseSystemMenuItem(HWND hwnd, WPARAM command);
BOOL TestKitSystemMenuItemEnabled(HWND hwnd, WPARAM command);

// Chooses the item of the frame's menu bar as a click on it does (a grey item does nothing).
// FALSE when the menu bar has no such item.
BOOL TestKitChooseMenuItem(HWND frame, UINT command);

// Keys go to the window that has the keyboard focus, as from the desktop. modifiers: any of
// TESTKIT_SHIFT, TESTKIT_CTRL, TESTKIT_ALT (pressed before and released after the key).
constexpr UINT TESTKIT_SHIFT = 0x01;
constexpr UINT TESTKIT_CTRL = 0x02;
constexpr UINT TESTKIT_ALT = 0x04;
void TestKitKeyPress(UINT virtualKey, UINT modifiers = 0);
void TestKitKeyRelease(UINT virtualKey, UINT modifiers = 0);
void TestKitKeyClick(UINT virtualKey, UINT modifiers = 0);
// Printable characters, each a key click; UTF-8 letters beyond ASCII as their own keys.
void TestKitType(LPCSTR text);

// What the window shows: a pixel of its part of the backing store (client coordinates), or
// CLR_INVALID; where a sibling covers the window, the sibling's pixel.
// On a screen of several device pixels per logical pixel, the first of the point's.
COLORREF TestKitPixel(HWND hwnd, int x, int y);
// The pixels TestKitPixel reads in the client rectangle (0, 0)-(width, height), row by row
// into `pixels` (width * height of them), the store made ready once for all of them.
void TestKitPixels(HWND hwnd, int width, int height, COLORREF* pixels);
// A pixel of the window's part of the backing store in its own (device) pixels, and how many
// of those make one logical pixel (0 while the store is not made).
COLORREF TestKitImagePixel(HWND hwnd, int x, int y);
// The pixel at client (x, y) as the desktop was last shown it: the top-level window's
// backing store, which changes only where the layer asked for the window to be shown again
// (and carries the caret where it blinks on).
COLORREF TestKitShownPixel(HWND hwnd, int x, int y);
// From now on, gathers the parts of the window's client area that the desktop is asked to
// show again (whatever keeps the pixels), its child windows' included; TestKitWasShown
// tells whether the client point was among them. One window is watched at a time.
void TestKitWatchShown(HWND hwnd);
BOOL TestKitWasShown(int x, int y);
int TestKitImageScale(HWND hwnd);
// The bytes of pixels a top-level window keeps in an image of its own beside the backing
// store Qt shows (0 where its store is Qt's own).
DWORD TestKitStoreOwnBytes(HWND hwnd);
// The window as on the screen (frame, children and caret included) as a PNG file.
BOOL TestKitSaveScreenshot(HWND hwnd, LPCSTR path);
// The same picture's pixel at a point of the window's client area, caret included.
COLORREF TestKitScreenPixel(HWND hwnd, int x, int y);
// An SVG document drawn into a white image of width x height pixels, its view box scaled to
// fill it; the pixels row by row into `pixels` (width * height of them). FALSE when the
// document cannot be read.
BOOL TestKitRenderSvg(LPCSTR svg, int width, int height, COLORREF* pixels);
// A PNG file's size and pixels, row by row; FALSE when it cannot be read as one.
BOOL TestKitReadPng(LPCSTR path, int* width, int* height, std::vector<COLORREF>* pixels);
// The frame's title as the desktop shows it (with a maximised child's title joined).
int TestKitFrameTitle(LPSTR buffer, int size);
// A top-level window's title as the desktop shows it, in UTF-8.
int TestKitShownTitle(HWND hwnd, LPSTR buffer, int size);

void TestKitReset();

// Modal loops. kind: what starts; hwnd: the dialog (0 for a message box); the text, caption
// and flags of a message box. The hook answers nonzero to end the loop at once with that
// result, or 0 to let it run (after posting input, for example).
constexpr int TESTKIT_MESSAGEBOX = 1;
constexpr int TESTKIT_DIALOG = 2;
using TestKitModalCallback = int (*)(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags);
void TestKitSetModalHook(TestKitModalCallback hook);  // null: none
// Called by each modal loop as it starts; 0 when no hook is set.
int TestKitModalHook(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags);

// Message boxes of the window layer. Rules:
// - MessageBox shows the desktop's own message box (its icons, buttons and keys: Enter
//   presses the default button, Escape the Cancel button where there is one) and blocks in
//   the layer's nested loop on the one queue (modal.h) until a button is chosen, so other
//   windows keep painting and timers keep firing meanwhile. It returns the button's IDOK to
//   IDNO, or 0 when the box could not be shown.
// - The owner's top-level window is disabled while the box is up; with MB_TASKMODAL or
//   MB_SYSTEMMODAL every top-level window of the program is. A system-modal box also stays
//   on top of other windows.
// - Text and caption are 8-bit Latin-1 and appear exactly as given: "\n" breaks a line, and
//   "&" and "<" are plain characters. A null caption shows "Error".
// - The test kit's hook (testkit.h) is called as the box starts, with its text, caption and
//   flags; a nonzero answer ends the box at once with that value.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

// Buttons (the low four bits of the flags).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;

// Icons.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;

// The default button: the first unless one of these is given.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

// Modality.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_MODEMASK = 0x3000;

// The buttons a box returns (also the usual OK and Cancel of dialogs).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// Nonzero while a message box is up (the number of nested boxes).
int MessageBoxDepth();
// Presses a button of the innermost box as the user's click would (IDOK ... IDNO); FALSE when
// no box is up or it has no such button. For tests that let a box run.
BOOL MessageBoxPressButton(int id);

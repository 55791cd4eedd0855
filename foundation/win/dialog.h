// Dialog boxes. Rules:
// - A dialog comes from a template, one of the program's resource tables registered by name
//   (or number, MAKEINTRESOURCE) before it is used. Positions and sizes are in dialog units:
//   x / 4 and y / 8 of the average character width and the height of the dialog's font (for
//   a proportional font the average of the 52 letters, rounded, as the original system
//   measures it). The size is that of the client area; the position is relative to the
//   owner's client area (the screen when there is no owner), kept on the screen.
// - "Helv", "MS Sans Serif" and "System" are the desktop's sans-serif face.
// - The controls are created in template order, which is also the Tab order; each gets the
//   dialog's font. WM_INITDIALOG follows (wParam the first control with WS_TABSTOP, lParam
//   the creation parameter); when the procedure answers nonzero, that control gets the
//   focus.
// - The dialog procedure gets each message first and answers nonzero when it handled it;
//   otherwise the dialog's default handling runs (focus kept across activation, WM_CLOSE as
//   IDCANCEL, the background). For messages that return a value the procedure sets it with
//   SetWindowLong (DWL_MSGRESULT) and answers nonzero.
// - DialogBox and DialogBoxParam are modal (modal.h): the owner is disabled, the one queue
//   runs, with IsDialogMessage, until EndDialog, and the call returns EndDialog's value
//   (-1 when the template is unknown, the dialog or one of its controls cannot be made, or
//   the dialog is destroyed without EndDialog). The test kit's hook gets TESTKIT_DIALOG and
//   the dialog, shown and initialised; a nonzero answer is DialogBox's result.
// - CreateDialog makes a modeless dialog, shown only when its template style has WS_VISIBLE;
//   the program's loop offers it messages with IsDialogMessage and destroys it with
//   DestroyWindow.
// - IsDialogMessage takes every message for the dialog and its controls (and dispatches
//   it): Tab and Shift+Tab move between the controls with WS_TABSTOP, the arrows within a
//   group (WS_GROUP starts one; a radio button reached so is clicked), Enter presses the
//   focused push button or else the default one (IDOK when there is none), Escape sends
//   IDCANCEL, and Alt with a mnemonic letter (or the letter alone where the focus does not
//   take characters) goes to the control whose text marks it with "&" (a static: to the
//   next control).
#pragma once

#include "foundation/win/msgbox.h"  // IDOK, IDCANCEL, ... name the standard buttons too
#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <cstddef>

// Dialog styles (the low word of the template's style).
constexpr DWORD DS_ABSALIGN = 0x0001;  // the position is in screen coordinates
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;  // accepted; the template's font is always used
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;

// Per-dialog storage for SetWindowLong and GetWindowLong.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_USER = 4;

// Dialog-manager messages.
constexpr UINT DM_GETDEFID = 0x01E0;  // -> MAKELONG(id, DC_HASDEFID), or 0
constexpr UINT DM_SETDEFID = 0x01E1;  // wParam: the default push button's identifier
constexpr WORD DC_HASDEFID = 0x534B;

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// One control of a template. className: "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX",
// "SCROLLBAR" or a class the program registered. WS_CHILD is added to the style; include
// WS_VISIBLE, WS_TABSTOP and WS_GROUP as wanted.
struct DialogItemTemplate {
    const char* className;
    int id;
    const char* text;
    DWORD style;
    int x;  // dialog units
    int y;
    int cx;
    int cy;
};

// A dialog: caption, style (WS_POPUP | WS_CAPTION | DS_MODALFRAME | ...), position and size
// of the client area in dialog units, font (point size and face), and its controls.
struct DialogTemplate {
    const char* caption;
    DWORD style;
    int x;
    int y;
    int cx;
    int cy;
    int pointSize;
    const char* faceName;
    const DialogItemTemplate* items;
    size_t itemCount;
};

// The tables are copied; names compare without regard to case.
BOOL RegisterDialogResource(LPCSTR name, const DialogTemplate* dialog);

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner,
                           DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM param);
// Ends a modal dialog with `result` (the loop stops after the message being handled); hides
// a modeless one.
BOOL EndDialog(HWND dialog, int result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dialog, int id);
// Into a buffer of `size` bytes, at most size - 1 characters and the terminating zero.
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);  // BM_SETCHECK
UINT IsDlgButtonChecked(HWND dialog, int id);          // BM_GETCHECK: 0, 1 or 2
// Checks `check` and unchecks the other buttons from first to last.
void CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Converts a rectangle from dialog units to the dialog's pixels.
void MapDialogRect(HWND dialog, RECT* rect);

// Standard controls: windows of the built-in classes "BUTTON", "STATIC", "EDIT", "LISTBOX",
// "COMBOBOX" and "SCROLLBAR", made with CreateWindow (always WS_CHILD) or from a dialog
// template (dialog.h). Rules:
// - A control tells its parent what happens with WM_COMMAND: wParam its identifier, lParam
//   MAKELPARAM(control, notification code). A scroll bar sends WM_VSCROLL (SBS_VERT) or
//   WM_HSCROLL instead: wParam the SB_* code, lParam MAKELPARAM(position, scroll bar).
// - Controls draw themselves in the desktop's style, text in the font given with WM_SETFONT
//   (the system font until then). A disabled control takes no input and draws greyed.
// - A control's background is the parent's answer to WM_CTLCOLOR (wParam the DC, lParam
//   MAKELPARAM(control, CTLCOLOR_*)) when that is a brush, else the parent's class brush.
// - Buttons never change their check state by themselves: a click only sends BN_CLICKED,
//   and the program sets the state with BM_SETCHECK (CheckDlgButton). A check state is 0
//   (unchecked), 1 (checked) or, for BS_3STATE, 2 (greyed).
// - An owner-drawn button (BS_OWNERDRAW) draws nothing itself: its parent gets WM_DRAWITEM
//   with a DC on the button, the item rectangle (the button's client area), the action
//   (ODA_DRAWENTIRE to paint it whole, ODA_SELECT when it is pressed or released, ODA_FOCUS
//   when it gains or loses the focus) and the state (ODS_SELECTED while pressed, ODS_FOCUS,
//   ODS_DISABLED). Presses and releases always come in pairs.
// - Clicking a button, edit, list box or combo box gives it the keyboard focus; a scroll bar
//   takes the focus only with WS_TABSTOP; a static never does. WM_GETDLGCODE tells the
//   dialog manager which keys a control keeps for itself.
// - Programmatic changes (BM_SETCHECK, LB_SETCURSEL, CB_SETCURSEL, SetScrollPos) notify
//   nobody; WM_SETTEXT on an edit sends EN_UPDATE and EN_CHANGE, as typing does.
// - Message numbers lie between the layer's own and WM_USER, so they never meet a
//   program's messages. Indexes in wParam are 16-bit: -1 is 0xFFFF.
// - Texts are 8-bit strings. LB_GETTEXT and CB_GETLBTEXT have no buffer size: the buffer
//   must hold LB_GETTEXTLEN (CB_GETLBTEXTLEN) + 1 bytes.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

inline constexpr const char* BUTTON_CLASS = "BUTTON";
inline constexpr const char* STATIC_CLASS = "STATIC";
inline constexpr const char* EDIT_CLASS = "EDIT";
inline constexpr const char* LISTBOX_CLASS = "LISTBOX";
inline constexpr const char* COMBOBOX_CLASS = "COMBOBOX";
inline constexpr const char* SCROLLBAR_CLASS = "SCROLLBAR";

// WM_CTLCOLOR kinds (high word of lParam)
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// WM_GETDLGCODE answers (lParam: the MSG being considered, or 0)
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;  // an edit: Tab into it selects all
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- Buttons --------------------------------------------------------------------------------
// Kinds (the low four bits of the style) and flags.
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;  // Enter in its dialog presses it
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;    // checked, unchecked or greyed
constexpr DWORD BS_GROUPBOX = 0x07;  // a frame with a title; takes no input
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr DWORD BS_TYPEMASK = 0x0F;
constexpr DWORD BS_LEFTTEXT = 0x20;  // check boxes and radio buttons: text at the left

constexpr UINT BM_GETCHECK = 0x0100;
constexpr UINT BM_SETCHECK = 0x0101;  // wParam: 0, 1, or 2 (BS_3STATE only)
constexpr UINT BM_GETSTATE = 0x0102;  // the check state | BST_PUSHED | BST_FOCUS
constexpr UINT BM_SETSTATE = 0x0103;  // wParam: pressed look on or off
constexpr UINT BM_SETSTYLE = 0x0104;  // wParam: new kind and flags; lParam: redraw
constexpr UINT BM_CLICK = 0x0105;     // as a click by the user: BN_CLICKED
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WPARAM BST_INDETERMINATE = 2;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

constexpr WORD BN_CLICKED = 0;

// WM_DRAWITEM (lParam: DRAWITEMSTRUCT*; wParam: the control's identifier).
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;  // valid only while WM_DRAWITEM is handled
    RECT rcItem;
    DWORD itemData;
};

// ---- Statics --------------------------------------------------------------------------------
// Kinds (the low four bits of the style) and flags. Text kinds break lines at blanks.
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;  // text "#5890": icon 5890, else the icon's name; 32 x 32
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;  // one line, left-aligned
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_TYPEMASK = 0x0F;
constexpr DWORD SS_NOPREFIX = 0x80;  // "&" is drawn, not taken for a mnemonic

constexpr UINT STM_SETICON = 0x0110;  // wParam: HICON; -> the previous one
constexpr UINT STM_GETICON = 0x0111;

// ---- Edits (one line) -----------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // scrolls sideways; without it the text must fit
constexpr DWORD ES_NOHIDESEL = 0x0100;    // shows the selection also without the focus
constexpr DWORD ES_READONLY = 0x0800;

constexpr UINT EM_GETSEL = 0x0120;      // -> MAKELONG(start, end)
constexpr UINT EM_SETSEL = 0x0121;      // lParam: MAKELPARAM(start, end); end -1: to the end
constexpr UINT EM_REPLACESEL = 0x0122;  // lParam: the text put in place of the selection
constexpr UINT EM_LIMITTEXT = 0x0123;   // wParam: most characters the user types (0: 30000)
constexpr UINT EM_GETMODIFY = 0x0124;   // nonzero after the user changed the text
constexpr UINT EM_SETMODIFY = 0x0125;   // wParam: the flag

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;   // after the change is shown
constexpr WORD EN_UPDATE = 0x0400;   // before it is shown
constexpr WORD EN_MAXTEXT = 0x0501;  // typing was refused at the limit
constexpr WORD EN_HSCROLL = 0x0601;  // the text scrolled sideways

// ---- List boxes -----------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;  // sends LBN_* to the parent
constexpr DWORD LBS_SORT = 0x0002;    // LB_ADDSTRING keeps the items in order, any case
// Tab characters in the items move to the next tab stop: every 32 dialog units (of the list
// box's font) until LB_SETTABSTOPS sets others. Without the style a tab is drawn as is.
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = 0x0140;     // lParam: text; -> its index
constexpr UINT LB_INSERTSTRING = 0x0141;  // wParam: index (-1: the end)
constexpr UINT LB_DELETESTRING = 0x0142;  // -> the number left
constexpr UINT LB_RESETCONTENT = 0x0143;
constexpr UINT LB_SETCURSEL = 0x0144;  // wParam: index, -1 for none
constexpr UINT LB_GETCURSEL = 0x0145;  // -> index or LB_ERR
constexpr UINT LB_GETTEXT = 0x0146;    // wParam: index; lParam: buffer; -> length
constexpr UINT LB_GETTEXTLEN = 0x0147;
constexpr UINT LB_GETCOUNT = 0x0148;
constexpr UINT LB_FINDSTRING = 0x0149;  // wParam: start after (-1: all); the prefix, any case
constexpr UINT LB_FINDSTRINGEXACT = 0x014A;
constexpr UINT LB_SELECTSTRING = 0x014B;  // as LB_FINDSTRING, then select it
constexpr UINT LB_GETTOPINDEX = 0x014C;
constexpr UINT LB_SETTOPINDEX = 0x014D;
constexpr UINT LB_GETITEMDATA = 0x014E;
constexpr UINT LB_SETITEMDATA = 0x014F;  // lParam: the value
constexpr UINT LB_GETITEMHEIGHT = 0x0150;
constexpr UINT LB_GETITEMRECT = 0x0151;  // lParam: RECT*, client coordinates
// wParam: the number of stops; lParam: const int*, the stops in dialog units from the text's
// left. 0 stops: the default again; 1: a stop every that many units; more: those stops, in
// increasing order, then every 32 units after the last. -> TRUE, or FALSE for a list box
// without LBS_USETABSTOPS or stops that do not increase (the old ones stay).
constexpr UINT LB_SETTABSTOPS = 0x0152;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;

// With LBS_NOTIFY: LBN_SELCHANGE whenever the user moves the selection (mouse or keys),
// LBN_DBLCLK for a double click on an item, LBN_SETFOCUS and LBN_KILLFOCUS.
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- Combo boxes (drop-down lists) ----------------------------------------------------------
// The window's height from CreateWindow is the height with the list dropped; the closed box
// is as high as one line of its font. A click on the box (or F4, Alt+Down) drops the list
// (CBN_DROPDOWN); a click on an item closes it (CBN_CLOSEUP) and, when the choice changed,
// sends CBN_SELCHANGE; a click elsewhere, Escape or losing the focus closes it without a
// choice. The arrow keys choose at once, dropped or not.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

constexpr UINT CB_ADDSTRING = 0x0180;
constexpr UINT CB_INSERTSTRING = 0x0181;
constexpr UINT CB_DELETESTRING = 0x0182;
constexpr UINT CB_RESETCONTENT = 0x0183;
constexpr UINT CB_SETCURSEL = 0x0184;
constexpr UINT CB_GETCURSEL = 0x0185;
constexpr UINT CB_GETLBTEXT = 0x0186;
constexpr UINT CB_GETLBTEXTLEN = 0x0187;
constexpr UINT CB_GETCOUNT = 0x0188;
constexpr UINT CB_FINDSTRING = 0x0189;
constexpr UINT CB_SELECTSTRING = 0x018A;
constexpr UINT CB_SHOWDROPDOWN = 0x018B;  // wParam: drop the list (1) or close it (0)
constexpr UINT CB_GETDROPPEDSTATE = 0x018C;
constexpr UINT CB_GETITEMDATA = 0x018D;
constexpr UINT CB_SETITEMDATA = 0x018E;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;

constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;

// ---- Scroll bars ----------------------------------------------------------------------------
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// WM_VSCROLL / WM_HSCROLL codes. A press on an arrow or beside the thumb sends its code and
// repeats it while the button is held; the release sends SB_ENDSCROLL. Dragging the thumb
// sends SB_THUMBTRACK with each new position and, at the release, SB_THUMBPOSITION with the
// last one; the scroll bar's own position changes only through SetScrollPos.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// The bar argument of the functions below. Only scroll bar controls exist (SB_CTL); for
// SB_HORZ and SB_VERT the functions do nothing and answer 0.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;

constexpr UINT SBM_SETPOS = 0x01C0;  // wParam: position; lParam: redraw; -> the previous
constexpr UINT SBM_GETPOS = 0x01C1;
constexpr UINT SBM_SETRANGE = 0x01C2;  // lParam: MAKELPARAM(minimum, maximum) (signed)
constexpr UINT SBM_GETRANGE = 0x01C3;  // -> MAKELONG(minimum, maximum)

// An empty range (minimum = maximum) shows no thumb. The position is kept inside the range.
// SetScrollPos returns the previous position.
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);

// Inside the window layer only: what the standard controls share. Rules:
// - Each control keeps its state in its window record (classData), made at WM_NCCREATE and
//   freed with the record; ControlData finds it (null for a window of another class).
// - Frames, bevels, indicators, arrows and thumbs are drawn with the desktop's QStyle on the
//   window's image through a DcPainter; text is drawn with the layer's own text calls in the
//   control's font, so what is measured is what is shown.
// - Controls never paint outside WM_PAINT and the DCs they get themselves.
#pragma once

#include "foundation/win/controls.h"
#include "foundation/win/gdi.h"
#include "foundation/win/window_qt.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <string>

// Registers the control classes and the dialog class (once).
void ControlClassesEnsureBuiltin();

// What every control keeps.
struct ControlBase {
    virtual ~ControlBase() = default;
    HFONT font = 0;  // 0: the system font
};

template <class T>
T* ControlData(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    return w ? dynamic_cast<T*>(static_cast<ControlBase*>(w->classData)) : nullptr;
}

// For WM_NCCREATE: gives the window a fresh state of type T.
template <class T>
T* ControlAttach(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return nullptr;
    if (w->classData && w->freeClassData)
        w->freeClassData(w->classData);
    auto* data = new T();
    w->classData = static_cast<ControlBase*>(data);
    w->freeClassData = [](void* p) { delete static_cast<ControlBase*>(p); };
    return data;
}

// WM_SETFONT and WM_GETFONT for any control; other messages give false.
bool ControlHandleFont(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
HFONT ControlFont(HWND hwnd);  // the font to draw with (the system font when none was set)

// WM_COMMAND (id, MAKELPARAM(control, code)) to the parent.
LRESULT ControlNotify(HWND control, WORD code);
// Fills the control's client area (or `rect`) with its background (see controls.h).
void ControlEraseBackground(HWND control, HDC hdc, WORD ctlColorKind, const RECT* rect);
HBRUSH ControlBackgroundBrush(HWND control, HDC hdc, WORD ctlColorKind);
// Selects the control's font, a transparent background and the text colour (grey when the
// control is disabled).
void ControlPrepareText(HWND control, HDC hdc);

// The style's drawing state of a control: enabled, focus, the palette and the rectangle.
void ControlInitStyleOption(HWND control, QStyleOption* option, const QRect& rect);
QStyle* ControlStyle();

// A painter on a DC's image in the DC's device pixels, clipped to its visible region. The
// layer's own drawing calls on that DC wait until it goes out of scope.
class DcPainter {
public:
    explicit DcPainter(HDC hdc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;
    bool active() const { return painter_.isActive(); }
    QPainter* operator->() { return &painter_; }
    QPainter& painter() { return painter_; }

private:
    QPainter painter_;
};

QRect ControlQRect(const RECT& r);
RECT ControlRect(const QRect& r);

// The text a window keeps (its title), as a string.
std::string ControlText(HWND hwnd);

// Window procedures of the classes, registered by ControlClassesEnsureBuiltin.
LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr const char* COMBOLIST_CLASS = "ComboLBox";
inline constexpr const char* DIALOG_CLASS = "Dialog";

// The dialog manager hears of focus changes inside a dialog (the default push button's look
// follows the focus).
void DialogNoteFocus(HWND control);

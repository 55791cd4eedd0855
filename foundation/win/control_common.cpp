// What the standard controls share: fonts, notifications, backgrounds, text colours and
// drawing with the desktop's style on a DC's image.
#include "foundation/win/control_qt.h"

#include "foundation/win/gdi_qt.h"
#include "foundation/win/sysinfo.h"

#include <QApplication>

// Gives the controls' window procedures their common handling of fonts, notifications, colours and
// drawing, starting from the control's handle. ControlHandleFont keeps the font in the ControlBase
// part of a control's data, and ControlFont reads it back for text and style metrics.
// ControlNotify and ControlBackgroundBrush call the parent with SendMessage, so its code runs
// before they return. DcPainter opens a Qt painter on a DC's image, which lets style drawing and
// GDI calls share one picture.
bool ControlHandleFont(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* data = ControlData<ControlBase>(hwnd);
    if (!data)
        return false;
    if (message == WM_SETFONT) {
        data->font = HFONT(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        *result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        *result = data->font;
        return true;
    }
    return false;
}

// Falls back to the system font until WM_SETFONT has supplied one.
HFONT ControlFont(HWND hwnd)
{
    auto* data = ControlData<ControlBase>(hwnd);
    return data && data->font ? data->font : HFONT(GetStockObject(SYSTEM_FONT));
}

LRESULT ControlNotify(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    // The 16-bit layout: the control's handle in the low word of lParam, the code in the high
    // word.
    return SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(control)),
                       MAKELPARAM(control, code));
}

// The parent's answer to WM_CTLCOLOR wins, and 0 means it has none.
HBRUSH ControlBackgroundBrush(HWND control, HDC hdc, WORD ctlColorKind)
{
    HWND parent = GetParent(control);
    if (!parent)
        return GetSysColorBrush(COLOR_WINDOW);
    LRESULT answer =
        SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(control, ctlColorKind));
    if (answer)
        return HBRUSH(answer);
    // Text to be typed or chosen stands on the window colour; the rest blends in.
    if (ctlColorKind == CTLCOLOR_EDIT || ctlColorKind == CTLCOLOR_LISTBOX)
        return GetSysColorBrush(COLOR_WINDOW);
    if (HBRUSH own = GetClassWord(parent, GCW_HBRBACKGROUND))
        return own;
    return GetSysColorBrush(COLOR_WINDOW);
}

void ControlEraseBackground(HWND control, HDC hdc, WORD ctlColorKind, const RECT* rect)
{
    RECT all;
    GetClientRect(control, &all);
    FillRect(hdc, rect ? rect : &all, ControlBackgroundBrush(control, hdc, ctlColorKind));
}

void ControlPrepareText(HWND control, HDC hdc)
{
    SelectObject(hdc, ControlFont(control));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

QStyle* ControlStyle() { return QApplication::style(); }

void ControlInitStyleOption(HWND control, QStyleOption* option, const QRect& rect)
{
    option->rect = rect;
    option->direction = Qt::LeftToRight;
    option->palette = QApplication::palette();
    option->state = QStyle::State_Active;
    if (IsWindowEnabled(control)) {
        option->state |= QStyle::State_Enabled;
    } else {
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (GetFocus() == control)
        option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option->fontMetrics = QFontMetrics(FontToQt(ControlFont(control)));
}

DcPainter::DcPainter(HDC hdc)
{
    QImage* image = DcImage(hdc);
    // The painter then stays inactive, so callers test active() before drawing.
    if (!image || image->isNull())
        return;
    painter_.begin(image);
    // From the image's pixels to the control's logical ones.
    painter_.scale(1 / image->devicePixelRatio(), 1 / image->devicePixelRatio());
    // Order matters: the scale above cancels the image's pixel ratio, so origin and clip are in
    // image pixels. Only then does the DC's scale apply: at a scale of 2, x = 10 lands 20 pixels
    // from the origin.
    painter_.translate(DcImageOrigin(hdc));
    painter_.setClipRegion(DcVisibleRegion(hdc));
    painter_.scale(DcImageScale(hdc), DcImageScale(hdc));
}

DcPainter::~DcPainter()
{
    if (painter_.isActive())
        painter_.end();
}

QRect ControlQRect(const RECT& r)
{
    // RECT excludes its right and bottom edges, QRect's corners are included: 0 to 150 becomes 0
    // to 149, still 150 wide.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT ControlRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

std::string ControlText(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    return w ? w->title : std::string();
}

// The "STATIC" class: left, centred and right-aligned text, filled and framed rectangles,
// and icons.
#include "foundation/win/control_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/sysinfo.h"

#include <cstdlib>

namespace {

// Paints static controls and keeps the icon of those that show one. StaticWndProc offers each
// message to the shared font handling first, then answers it itself or passes it to DefWindowProc.
// The icon handle lives in data attached at WM_NCCREATE, before WM_CREATE looks up an icon from
// the text; painting and the STM messages use that same handle. Style and text are read from the
// window at each use, so changed text needs only a redraw, plus a new lookup for icons.
struct StaticData : ControlBase {
    HICON icon = 0;
};

DWORD Kind(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)) & SS_TYPEMASK; }

// "#5890" names icon 5890; any other text is the icon's name.
HICON IconNamed(HWND hwnd, const std::string& name)
{
    if (name.empty())
        return 0;
    HINSTANCE instance = GetWindowWord(hwnd, GWW_HINSTANCE);
    // "#5890" parses to its end and lies within 1 to 65535, so it loads by number. "#12ab", "#0"
    // and "#70000" fail the test and are looked up as names, with the "#" included.
    if (name[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(name.c_str() + 1, &end, 10);
        if (end && *end == 0 && number > 0 && number < 0x10000)
            return LoadIcon(instance, MAKEINTRESOURCE(unsigned(number)));
    }
    return LoadIcon(instance, name.c_str());
}

UINT TextFormat(HWND hwnd)
{
    UINT format = DT_EXPANDTABS;
    switch (Kind(hwnd)) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // SS_NOPREFIX lies outside the type mask, so it combines with any of the kinds above.
    if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

int ShapeColour(DWORD kind)
{
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BTNSHADOW;
    default: return COLOR_WINDOW;
    }
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    auto* s = ControlData<StaticData>(hwnd);
    // EndPaint is called on this early way out too, to match BeginPaint.
    if (!hdc || !s) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    const DWORD kind = Kind(hwnd);
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    // The fill covers the whole client area, so these kinds need no background first. The others
    // erase it here, because WM_ERASEBKGND is answered without painting.
    case SS_WHITERECT: FillRect(hdc, &rc, GetSysColorBrush(ShapeColour(kind))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        ControlEraseBackground(hwnd, hdc, CTLCOLOR_STATIC, nullptr);
        FrameRect(hdc, &rc, GetSysColorBrush(ShapeColour(kind)));
        break;
    case SS_ICON:
        ControlEraseBackground(hwnd, hdc, CTLCOLOR_STATIC, nullptr);
        if (s->icon)
            DrawIcon(hdc, 0, 0, s->icon);
        break;
    default: {
        ControlEraseBackground(hwnd, hdc, CTLCOLOR_STATIC, nullptr);
        ControlPrepareText(hwnd, hdc);
        std::string text = ControlText(hwnd);
        DrawText(hdc, text.c_str(), -1, &rc, TextFormat(hwnd));
        break;
    }
    }
    EndPaint(hwnd, &ps);
}

void RedrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// Must run after the text is stored. A name that finds no icon clears the old one and leaves the
// size alone; a found icon resizes the control to the system icon size, in place.
void TakeIcon(HWND hwnd)
{
    auto* s = ControlData<StaticData>(hwnd);
    if (!s || Kind(hwnd) != SS_ICON)
        return;
    s->icon = IconNamed(hwnd, ControlText(hwnd));
    if (s->icon)
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_NCCREATE:
        ControlAttach<StaticData>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: TakeIcon(hwnd); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        // The default handling stores the text, which the icon lookup and the redraw then read.
        result = DefWindowProc(hwnd, message, wParam, lParam);
        TakeIcon(hwnd);
        RedrawNow(hwnd);
        return result;
    case WM_ENABLE: RedrawNow(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_GETICON: {
        auto* s = ControlData<StaticData>(hwnd);
        return s ? s->icon : 0;
    }
    case STM_SETICON: {
        auto* s = ControlData<StaticData>(hwnd);
        if (!s)
            return 0;
        // The previous handle goes back to the caller and is not destroyed here. Unlike TakeIcon,
        // this leaves the control's size as it is.
        HICON old = s->icon;
        s->icon = HICON(wParam);
        RedrawNow(hwnd);
        return old;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

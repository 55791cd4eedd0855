// Cursors and icons: the system's, and the program's own from XPM pictures.
#include "foundation/win/input_qt.h"

#include "foundation/win/gdi_qt.h"
#include "foundation/win/resourcekey.h"
#include "foundation/win/window_qt.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <map>
#include <string>
#include <vector>

namespace {

// Turns resource names into cursor and icon handles and shows them through Qt, on window widgets
// or on a DC's image. Registering copies a program's XPM text into a map; loading finds it by
// name, or picks a Qt stock picture when the instance is null, then appends the result to a vector
// and answers its index as the handle. Name maps remember the handles, so a program's picture has
// to be registered before it is loaded. The cursor set last and a noted window, which receives it
// when nothing has the capture, are shared by the functions at the end.
struct CursorEntry {
    QCursor cursor;
};
struct IconEntry {
    QIcon icon;
};

// The placeholder keeps 0 free to mean no handle, so the first cursor loaded gets 1. Erasing an
// entry would shift every later handle.
std::vector<CursorEntry> cursors(1);  // index 0: no cursor
std::vector<IconEntry> icons(1);
// Keys here start with "app:" or "sys:", so a program's resource and a system one with the same
// name or number do not share a handle.
std::map<std::string, HCURSOR> cursorByName;
std::map<std::string, HICON> iconByName;
std::map<std::string, std::pair<std::vector<std::string>, QPoint>> cursorResources;
std::map<std::string, std::vector<std::vector<std::string>>> iconResources;
HCURSOR current = 0;
HWND mouseWindow = 0;

// Copies the picture so the caller's array need not outlive the call. An empty result means a null
// array or a header without four numbers. The array must really hold the lines its header
// promises: "32 32 4 1" means 1 + 4 + 32 = 37 strings are read.
std::vector<std::string> CopyXpm(const char* const* xpm)
{
    // The header line gives the number of colour and pixel lines that follow it.
    int w = 0, h = 0, colours = 0, perPixel = 0;
    std::vector<std::string> lines;
    if (!xpm || std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &colours, &perPixel) != 4)
        return lines;
    for (int i = 0; i < 1 + colours + h; ++i)
        lines.emplace_back(xpm[i]);
    return lines;
}

QPixmap PixmapFromLines(const std::vector<std::string>& lines)
{
    // These pointers borrow the strings in `lines`, which is enough because QPixmap parses the XPM
    // inside its constructor.
    std::vector<const char*> ptrs;
    for (auto& l : lines)
        ptrs.push_back(l.c_str());
    return ptrs.empty() ? QPixmap() : QPixmap(ptrs.data());
}

Qt::CursorShape SystemShape(uintptr_t id)
{
    switch (id) {
    case 0x7F01: return Qt::IBeamCursor;
    case 0x7F02: return Qt::WaitCursor;
    case 0x7F03: return Qt::CrossCursor;
    case 0x7F04: return Qt::UpArrowCursor;
    case 0x7F05: return Qt::SizeAllCursor;
    case 0x7F06: return Qt::SizeFDiagCursor;
    case 0x7F07: return Qt::SizeBDiagCursor;
    case 0x7F08: return Qt::SizeHorCursor;
    case 0x7F09: return Qt::SizeVerCursor;
    // An unlisted number gives the arrow, so loading a system cursor by number does not fail.
    default: return Qt::ArrowCursor;
    }
}

QStyle::StandardPixmap SystemIcon(uintptr_t id)
{
    switch (id) {
    case 0x7F81: return QStyle::SP_MessageBoxCritical;
    case 0x7F82: return QStyle::SP_MessageBoxQuestion;
    case 0x7F83: return QStyle::SP_MessageBoxWarning;
    case 0x7F84: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_DesktopIcon;
    }
}

}  // namespace

BOOL RegisterCursorResource(LPCSTR name, const char* const* xpm, int hotX, int hotY)
{
    auto lines = CopyXpm(xpm);
    if (!name || lines.empty())
        return FALSE;
    // Registering a name again replaces the picture, but a handle already loaded under that name
    // keeps the old one.
    cursorResources[ResourceKey(name)] = {lines, QPoint(hotX, hotY)};
    return TRUE;
}

BOOL RegisterIconResource(LPCSTR name, const char* const* const* xpmSizes, int count)
{
    if (!name || !xpmSizes || count <= 0)
        return FALSE;
    // The sizes are gathered first and stored only when all of them could be read, so one bad
    // picture leaves an earlier registration untouched.
    std::vector<std::vector<std::string>> sizes;
    for (int i = 0; i < count; ++i) {
        auto lines = CopyXpm(xpmSizes[i]);
        if (lines.empty())
            return FALSE;
        sizes.push_back(lines);
    }
    iconResources[ResourceKey(name)] = sizes;
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return 0;
    std::string key = (instance ? "app:" : "sys:") + ResourceKey(name);
    if (auto it = cursorByName.find(key); it != cursorByName.end())
        return it->second;
    QCursor cursor;
    if (!instance) {
        if (!IS_INTRESOURCE(name))
            return 0;
        cursor = QCursor(SystemShape(uintptr_t(name)));
    } else {
        auto it = cursorResources.find(ResourceKey(name));
        if (it == cursorResources.end())
            return 0;
        QPixmap pixmap = PixmapFromLines(it->second.first);
        cursor = QCursor(pixmap, it->second.second.x(), it->second.second.y());
    }
    cursors.push_back(CursorEntry{cursor});
    HCURSOR h = HCURSOR(cursors.size() - 1);
    cursorByName[key] = h;
    return h;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return 0;
    std::string key = (instance ? "app:" : "sys:") + ResourceKey(name);
    if (auto it = iconByName.find(key); it != iconByName.end())
        return it->second;
    QIcon icon;
    if (!instance) {
        if (!IS_INTRESOURCE(name))
            return 0;
        icon = QApplication::style()->standardIcon(SystemIcon(uintptr_t(name)));
    } else {
        auto it = iconResources.find(ResourceKey(name));
        if (it == iconResources.end())
            return 0;
        // All sizes go into one QIcon, which chooses among them when IconPixmap asks for a size.
        for (auto& lines : it->second)
            icon.addPixmap(PixmapFromLines(lines));
    }
    icons.push_back(IconEntry{icon});
    HICON h = HICON(icons.size() - 1);
    iconByName[key] = h;
    return h;
}

// Handle 0 and handles out of range give a blank cursor, so SetCursor(0) hides the pointer over
// the target window.
QCursor CursorToQt(HCURSOR cursor)
{
    if (cursor == 0 || cursor >= cursors.size())
        return QCursor(Qt::BlankCursor);
    return cursors[cursor].cursor;
}

QPixmap IconPixmap(HICON icon, int size)
{
    QIcon i = icon && icon < icons.size()
                  ? icons[icon].icon
                  : QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    // QIcon does not enlarge a picture, so an icon with only a small size comes out smaller than
    // asked.
    return i.pixmap(size, size);
}

void CursorNoteMouseWindow(HWND hwnd) { mouseWindow = hwnd; }

void CursorApplyTo(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // A class without a cursor leaves both the widget and `current` as they are, so a cursor set
    // by the program stays.
    if (!w || !w->client || !w->cls->wc.hCursor)
        return;
    current = w->cls->wc.hCursor;
    w->client->setCursor(CursorToQt(current));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = current;
    current = cursor;
    // The window with the capture goes first, since it gets the mouse input wherever the pointer
    // is. With no target window the new cursor is only recorded.
    HWND target = GetCapture() ? GetCapture() : mouseWindow;
    if (WindowRecord* w = WindowGet(target); w && w->client)
        w->client->setCursor(CursorToQt(cursor));
    return old;
}

HCURSOR GetCursor() { return current; }

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    QImage* image = DcImage(hdc);
    if (!image)
        return FALSE;
    QPainter p(image);
    const qreal scale = image->devicePixelRatio();
    // QPainter already scales by the image's pixel ratio; this cancels it, so with a ratio of 2
    // one unit is again one image pixel.
    p.scale(1 / scale, 1 / scale);  // image pixels
    // The clip is given in image pixels and so must be set before the DC's own origin and scale
    // are applied.
    p.setClipRegion(DcVisibleRegion(hdc).translated(DcImageOrigin(hdc)));
    p.translate(DcImageOrigin(hdc));
    // From here x and y are in the DC's units: with origin (10, 20) and scale 2, the point (5, 5)
    // lands on image pixel (20, 30).
    p.scale(DcImageScale(hdc), DcImageScale(hdc));
    p.drawPixmap(QPoint(x, y), IconPixmap(icon, 32));
    return TRUE;
}

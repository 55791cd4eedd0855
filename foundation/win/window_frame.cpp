// The frame and caption that the layer draws for child windows (MDI children): borders,
// title, system box and the minimise, maximise and close buttons; hit-testing them; moving
// and sizing with the mouse; the system menu.
#include "foundation/win/input_qt.h"
#include "foundation/win/mdi.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <QMenu>
#include <QPainter>

namespace {

// The colour is read afresh at each call, so a changed system colour shows at the next paint.
QColor Sys(int index)
{
    COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared. A plain nonzero
// test would give a caption to a window that has WS_BORDER alone.
bool HasCaption(const WindowRecord* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

QRect CaptionRect(const WindowRecord* w)
{
    // The top margin already includes the caption height, so the caption starts that far above the
    // client area. With a border of 4, a caption of 20 and a window 200 wide, the result is at (4,
    // 4), 192 by 20.
    QMargins m = WindowNcMargins(w);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    return QRect(m.left(), m.top() - caption, w->rect.width() - m.left() - m.right(), caption);
}

void DrawBevel(QPainter& p, const QRect& r, bool sunken)
{
    p.fillRect(r, Sys(COLOR_BTNFACE));
    p.setPen(Sys(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The second pair of lines also takes the two corners it shares with the first pair.
    p.setPen(Sys(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void DrawGlyph(QPainter& p, const QRect& r, int hit, bool zoomed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Sys(COLOR_BTNTEXT));
    QPoint c = r.center();
    // s is half the width of a triangle and about its full height; a face 17 high gives 4. The
    // floor of 2 keeps the glyph visible on very small buttons.
    int s = std::max(2, r.height() / 4);
    auto triangle = [&](int dy, bool up) {
        QPoint pts[3] = {QPoint(c.x() - s, c.y() + dy + (up ? s / 2 : -s / 2)),
                         QPoint(c.x() + s, c.y() + dy + (up ? s / 2 : -s / 2)),
                         QPoint(c.x(), c.y() + dy + (up ? -s / 2 : s / 2))};
        p.drawPolygon(pts, 3);
    };
    switch (hit) {
    case HTMINBUTTON: triangle(0, false); break;
    case HTMAXBUTTON:
        if (zoomed) {
            // The two arrows move apart by s / 2 + 1. With s = 4 they span -5 to -1 and 1 to 5
            // around the centre, so they do not touch.
            triangle(-s / 2 - 1, true);
            triangle(s / 2 + 1, false);
        } else {
            triangle(0, true);
        }
        break;
    case HTCLOSE:
        // Lines need a pen; the NoPen set for the filled triangles would leave the cross undrawn.
        p.setPen(QPen(Sys(COLOR_BTNTEXT), 2));
        p.drawLine(c + QPoint(-s, -s), c + QPoint(s, s));
        p.drawLine(c + QPoint(-s, s), c + QPoint(s, -s));
        break;
    case HTSYSMENU: p.fillRect(QRect(r.left() + 3, c.y() - 1, r.width() - 6, 3), Qt::white); break;
    default: break;
    }
}

}  // namespace

// An empty rectangle means the window has no such button. Hit-testing and painting both rely on
// that: it contains no point, and the painter skips it.
QRect WindowNcButtonRect(const WindowRecord* w, int hit)
{
    if (!HasCaption(w) || !(w->style & WS_SYSMENU))
        return QRect();
    QRect cap = CaptionRect(w);
    int size = cap.height();
    if (hit == HTSYSMENU)
        return QRect(cap.left(), cap.top(), size, size);
    // QRect::right() is the last pixel inside, hence the + 1. Buttons are squares packed from the
    // right, and an absent one takes no slot. With a right edge of 196 and a size of 20, close
    // starts at 176, maximise at 156 and minimise at 136, or at 156 without a maximise box.
    int right = cap.right() + 1;
    int slot = 0;
    for (int h : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        bool present = h == HTCLOSE || (h == HTMAXBUTTON && (w->style & WS_MAXIMIZEBOX)) ||
                       (h == HTMINBUTTON && (w->style & WS_MINIMIZEBOX));
        if (!present)
            continue;
        ++slot;
        if (h == hit)
            return QRect(right - slot * size, cap.top(), size, size);
    }
    return QRect();
}

bool WindowIsActiveCaption(const WindowRecord* w)
{
    // The MDI client is asked by message, so its window procedure runs within this call. Windows
    // that are not MDI children count as active.
    if (WindowIsMdiChild(w))
        return SendMessage(w->parent, WM_MDIGETACTIVE, 0, 0) == w->handle;
    return true;
}

// p is relative to the window's outer top left corner, not to the client area. The first match
// wins, so the order of the tests matters.
int WindowNcHitTest(const WindowRecord* w, QPoint p)
{
    QRect all(QPoint(0, 0), w->rect.size());
    if (!all.contains(p))
        return HTNOWHERE;
    // This must come before the client test: a minimised child has no margins, so its whole area
    // would otherwise answer HTCLIENT.
    if (w->style & WS_MINIMIZE)
        return HTCAPTION;
    QMargins m = WindowNcMargins(w);
    if (all.marginsRemoved(m).contains(p))
        return HTCLIENT;
    for (int hit : {HTSYSMENU, HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
        if (WindowNcButtonRect(w, hit).contains(p))
            return hit;
    if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        int b = m.left();
        // Corners reach along each edge by the border plus a caption height, which makes them
        // easier to grab. With a border of 4 and a caption of 20, (10, 2) is top left but (30, 2)
        // is plain top. The corners are therefore tested before the single edges.
        int corner = GetSystemMetrics(SM_CYCAPTION) + b;
        bool left = p.x() < b, right = p.x() >= all.width() - b;
        bool top = p.y() < b, bottom = p.y() >= all.height() - b;
        bool nearLeft = p.x() < corner, nearRight = p.x() >= all.width() - corner;
        bool nearTop = p.y() < corner, nearBottom = p.y() >= all.height() - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    if (HasCaption(w) && CaptionRect(w).contains(p))
        return HTCAPTION;
    return HTBORDER;
}

void WindowPaintNonClient(const WindowRecord* w, QPainter& p)
{
    QRect all(QPoint(0, 0), w->rect.size());
    bool active = WindowIsActiveCaption(w);
    if (w->style & WS_MINIMIZE) {
        QPixmap icon = IconPixmap(w->cls->wc.hIcon, GetSystemMetrics(SM_CXICON));
        QRect r(QPoint(0, 0), icon.size());
        r.moveCenter(all.center());
        if (active)
            p.fillRect(all, Sys(COLOR_HIGHLIGHT));
        p.drawPixmap(r.topLeft(), icon);
        return;
    }
    QMargins m = WindowNcMargins(w);
    if (m.isNull())
        return;
    QRegion frame = QRegion(all).subtracted(QRegion(all.marginsRemoved(m)));
    // Without the clip, the fill and the outlines below would cover the client area, since they
    // are drawn on the full rectangle.
    p.setClipRegion(frame);
    p.fillRect(all, Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    p.setPen(Sys(COLOR_WINDOWFRAME));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    // The second outline runs on the innermost pixel of the border: with a border of 4 it is inset
    // by 3. The -1 adjustments are there because drawRect with a thin pen reaches one pixel past
    // the rectangle's width and height.
    if (m.left() > 1)
        p.drawRect(
            all.marginsRemoved(QMargins(m.left() - 1, m.left() - 1, m.left() - 1, m.left() - 1))
                .adjusted(0, 0, -1, -1));
    if (!HasCaption(w))
        return;
    QRect cap = CaptionRect(w);
    p.fillRect(cap, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.setPen(Sys(COLOR_WINDOWFRAME));
    p.drawLine(cap.bottomLeft(), cap.bottomRight());
    QRect text = cap;
    for (int hit : {HTSYSMENU, HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        QRect b = WindowNcButtonRect(w, hit);
        if (b.isNull())
            continue;
        // The larger inset at the bottom keeps the button off the line just drawn under the
        // caption.
        QRect face = b.adjusted(1, 1, -1, -2);
        if (hit == HTSYSMENU) {
            p.fillRect(face, Sys(COLOR_BTNSHADOW));
            text.setLeft(b.right() + 1);
        } else {
            DrawBevel(p, face, false);
            // The title ends before the leftmost button; std::min gives that in whatever order the
            // buttons come.
            text.setRight(std::min(text.right(), b.left() - 1));
        }
        DrawGlyph(p, face, hit, w->style & WS_MAXIMIZE);
    }
    p.setPen(Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    QFontMetrics fm(p.font());
    QString title =
        fm.elidedText(QString::fromUtf8(w->title.c_str()), Qt::ElideRight, text.width() - 4);
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void WindowNcTrackMove(WindowRecord* w, QPoint global)
{
    // The distance is taken from the start of the drag and applied to the starting rectangle, not
    // to the current one. Rounding and clamping therefore do not add up, and moving the mouse back
    // brings the old size back.
    QPoint d = global - w->tracking.startGlobal;
    QRect r = w->tracking.startRect;
    int minW = GetSystemMetrics(SM_CXMIN), minH = GetSystemMetrics(SM_CYMIN);
    switch (w->tracking.hit) {
    case HTCAPTION: r.translate(d); break;
    // The dragged edge is clamped against the opposite one, which stays put. With right at 299 and
    // minW at 100, left stops at 199 however far the mouse goes. The other edges and corners work
    // the same way.
    case HTLEFT: r.setLeft(std::min(r.left() + d.x(), r.right() - minW)); break;
    case HTRIGHT: r.setRight(std::max(r.right() + d.x(), r.left() + minW)); break;
    case HTTOP: r.setTop(std::min(r.top() + d.y(), r.bottom() - minH)); break;
    case HTBOTTOM: r.setBottom(std::max(r.bottom() + d.y(), r.top() + minH)); break;
    case HTTOPLEFT:
        r.setLeft(std::min(r.left() + d.x(), r.right() - minW));
        r.setTop(std::min(r.top() + d.y(), r.bottom() - minH));
        break;
    case HTTOPRIGHT:
        r.setRight(std::max(r.right() + d.x(), r.left() + minW));
        r.setTop(std::min(r.top() + d.y(), r.bottom() - minH));
        break;
    case HTBOTTOMLEFT:
        r.setLeft(std::min(r.left() + d.x(), r.right() - minW));
        r.setBottom(std::max(r.bottom() + d.y(), r.top() + minH));
        break;
    case HTBOTTOMRIGHT:
        r.setRight(std::max(r.right() + d.x(), r.left() + minW));
        r.setBottom(std::max(r.bottom() + d.y(), r.top() + minH));
        break;
    default: return;
    }
    // WindowSetRect can send WM_MOVE and WM_SIZE, whose handlers may destroy the window, so w is
    // not used after it.
    if (r != w->rect)
        WindowSetRect(w, r);
}

// With HTNOWHERE, WindowNcTrackMove falls into its default case and changes nothing.
void WindowNcTrackEnd(WindowRecord* w) { w->tracking.hit = HTNOWHERE; }

void WindowShowSystemMenu(HWND hwnd, QPoint global)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    // popup() returns at once, so the menu must outlive this function; it deletes itself when it
    // closes.
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    bool iconic = w->style & WS_MINIMIZE, zoomed = w->style & WS_MAXIMIZE;
    auto add = [&](const char* text, WPARAM command, bool enabled) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setEnabled(enabled);
        a->setData(QVariant::fromValue(qulonglong(command)));
        // The handler keeps the handle, not the record, because the window may be gone when an
        // item is chosen. The command is posted, so it runs from the message loop and not inside
        // the menu's signal.
        QObject::connect(a, &QAction::triggered, menu,
                         [hwnd, command] { PostMessage(hwnd, WM_SYSCOMMAND, command, 0); });
    };
    add("&Restore", SC_RESTORE, iconic || zoomed);
    add("&Move", SC_MOVE, false);
    add("&Size", SC_SIZE, false);
    // These two items follow systemMenuBoxes, while the caption buttons follow the style bits.
    add("Mi&nimize", SC_MINIMIZE, (w->systemMenuBoxes & WS_MINIMIZEBOX) && !iconic);
    add("Ma&ximize", SC_MAXIMIZE, (w->systemMenuBoxes & WS_MAXIMIZEBOX) && !zoomed);
    menu->addSeparator();
    // The text after the tab is a label in the shortcut column; it does not bind the key.
    add(WindowIsMdiChild(w) ? "&Close\tCtrl+F4" : "&Close\tAlt+F4", SC_CLOSE, true);
    if (WindowIsMdiChild(w))
        add("Nex&t\tCtrl+F6", SC_NEXTWINDOW, true);
    menu->popup(global);
}

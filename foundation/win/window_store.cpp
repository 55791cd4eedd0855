// The backing store: one image for each top-level window, holding the client pixels of that
// window and of every child window inside it, as a screen holds them. A window draws only
// into its visible part (its client area less its children and the siblings above it and
// above its ancestors); what was covered, hidden or moved is not kept but invalidated when
// it comes into view, so the window paints it again.
#include "foundation/win/window_qt.h"

#include <QPainter>

#include <algorithm>

namespace {

// A top-level window owns the store and keeps its pixels while hidden; a child's show only
// while it and every window around it are on the screen.
bool Shown(const WindowRecord* w)
{
    return w && w->client && (!WindowIsChild(w) || w->client->isVisible());
}

// The client's top-left in its parent's client coordinates.
QPoint ClientOffsetInParent(const WindowRecord* w)
{
    const QMargins m = WindowNcMargins(w);
    return w->rect.topLeft() + QPoint(m.left(), m.top());
}

// Adds the part of area (client coordinates) that lies in each window of the tree to its
// update region, with erasing.
void InvalidateArea(WindowRecord* w, const QRegion& area)
{
    const QRegion add = area.intersected(QRect(QPoint(0, 0), WindowClientSize(w)));
    if (add.isEmpty())
        return;
    w->update += add;
    w->updateErase = true;
    for (HWND h : w->children) {
        WindowRecord* c = WindowGet(h);
        if (!c)
            continue;
        const QRegion inChild = add.intersected(c->rect).translated(-ClientOffsetInParent(c));
        InvalidateArea(c, inChild);
    }
}

}  // namespace

WindowRecord* WindowStoreOwner(WindowRecord* w)
{
    while (w && WindowIsChild(w)) {
        WindowRecord* parent = WindowGet(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w;
}

QPoint WindowStoreOffset(const WindowRecord* w)
{
    QPoint at(0, 0);
    while (w && WindowIsChild(w)) {
        at += ClientOffsetInParent(w);
        w = WindowGet(w->parent);
    }
    return at;
}

QImage* WindowStoreImage(WindowRecord* w)
{
    WindowRecord* owner = WindowStoreOwner(w);
    if (!owner)
        return nullptr;
    const int scale = WindowImageScale(owner);
    const QSize size = WindowClientSize(owner);
    if (owner->image.isNull() || owner->image.size() != size * scale) {
        // Made at the size the window has when it first draws, not through every size of its
        // creation and layout.
        QImage image(size * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(QColor(255, 255, 255));
        if (!owner->image.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, owner->image);
        }
        owner->image = image;
    }
    return &owner->image;
}

QRegion WindowVisibleRegion(const WindowRecord* w)
{
    if (!Shown(w))
        return QRegion();
    // In the client coordinates of the window being walked, then moved to w's own.
    QRegion visible(QRect(QPoint(0, 0), WindowClientSize(w)));
    for (HWND h : w->children)
        if (const WindowRecord* c = WindowGet(h); c && c->outer && c->outer->isVisible())
            visible -= QRegion(c->rect);
    const WindowRecord* at = w;
    while (WindowIsChild(at)) {
        const WindowRecord* parent = WindowGet(at->parent);
        if (!parent)
            break;
        visible.translate(ClientOffsetInParent(at));
        visible &= QRegion(QRect(QPoint(0, 0), WindowClientSize(parent)));
        for (HWND h : parent->children) {
            if (h == at->handle)
                break;  // the rest lie below
            if (const WindowRecord* s = WindowGet(h); s && s->outer && s->outer->isVisible())
                visible -= QRegion(s->rect);
        }
        at = parent;
    }
    return visible.translated(-WindowStoreOffset(w));
}

void WindowInvalidateTree(WindowRecord* w)
{
    if (w)
        InvalidateArea(w, QRect(QPoint(0, 0), WindowClientSize(w)));
}

void WindowExposeInParent(WindowRecord* w, const QRect& outer)
{
    if (!w || !WindowIsChild(w))
        return;
    if (WindowRecord* parent = WindowGet(w->parent))
        InvalidateArea(parent, QRegion(outer));
}

void WindowStoreFollowLayout(WindowRecord* w)
{
    if (!WindowIsChild(w))
        return;
    const QRect placed(WindowStoreOffset(w), WindowClientSize(w));
    if (w->storePlaced && placed == w->storePlace)
        return;
    const bool wasPlaced = w->storePlaced;
    const QRect old = w->storePlace;
    const QRect oldOuter = w->storeOuter;
    w->storePlaced = true;
    w->storePlace = placed;
    w->storeOuter = w->rect;
    if (!wasPlaced || old.topLeft() != placed.topLeft()) {
        if (wasPlaced)
            WindowExposeInParent(w, oldOuter);
        WindowInvalidateTree(w);
        return;
    }
    // Where it stays, what it painted stays: only the new strips are painted, all of it when
    // the class asks to be redrawn after a change of width or height.
    const UINT cs = w->cls ? w->cls->wc.style : 0;
    const bool all = ((cs & CS_HREDRAW) && old.width() != placed.width()) ||
                     ((cs & CS_VREDRAW) && old.height() != placed.height());
    const QRegion full(QRect(QPoint(0, 0), placed.size()));
    InvalidateArea(w, all ? full : full - QRegion(QRect(QPoint(0, 0), old.size())));
    if (WindowRecord* parent = WindowGet(w->parent))
        InvalidateArea(parent, QRegion(oldOuter) - QRegion(w->rect));
    if (all && w->client)
        w->client->update();
}

void WindowStackChild(WindowRecord* w, bool top)
{
    WindowRecord* parent = WindowGet(w->parent);
    if (!parent)
        return;
    const QRegion before = WindowVisibleRegion(w);
    auto& order = parent->children;
    order.erase(std::remove(order.begin(), order.end(), w->handle), order.end());
    order.insert(top ? order.begin() : order.end(), w->handle);
    if (w->outer) {
        if (top)
            w->outer->raise();
        else
            w->outer->lower();
    }
    if (top)
        InvalidateArea(w, WindowVisibleRegion(w) - before);
    else if (!before.isEmpty())
        WindowExposeInParent(w, w->rect);
}

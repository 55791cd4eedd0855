// The backing store: one image for each top-level window, holding the client pixels of that
// window and of every child window inside it, as a screen holds them. A window draws only
// into its visible part (its client area less its children and the siblings above it and
// above its ancestors); what was covered, hidden or moved is not kept but invalidated when
// it comes into view, so the window paints it again. Where Qt's own backing store of the
// top-level widget is an image that can hold them, the store is a view into its pixels, so
// that they are kept once: the program draws straight into what Qt shows, and the client
// widgets paint nothing over it but the caret. Elsewhere (a hidden window, a platform whose
// backing store is no such image) the window keeps an image of its own, shown by the client
// widgets.
#include "foundation/win/window_qt.h"

#include "foundation/win/input_qt.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace {

// A top-level window owns the store, and what it draws while hidden (before it is first
// shown, say) goes into an image of its own; a child's pixels show only while it and every
// window around it are on the screen.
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

namespace {

// The pixels of the Qt backing store of a shown top-level window's widget, when they can
// hold the store: an RGB32 image at the widget's size in image pixels. Otherwise null, and
// the window keeps an image of its own beside Qt's.
QImage* QtStoreImage(WindowRecord* top, int scale, bool mayResize)
{
    QWidget* widget = top->outer;
    if (!widget || !widget->isVisible())
        return nullptr;
    QBackingStore* store = widget->backingStore();
    if (!store)
        return nullptr;
    if (store->size() != widget->size()) {
        if (!mayResize)
            return nullptr;
        store->resize(widget->size());
    }
    QPaintDevice* device = store->paintDevice();
    if (!device && mayResize) {
        // At a scale factor the image is made at the first painting.
        store->beginPaint(QRegion());
        store->endPaint();
        device = store->paintDevice();
    }
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Opaque 32-bit pixels; on X the premultiplied kind, its alpha always full.
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        image->size() != widget->size() * scale)
        return nullptr;
    return image;
}

// The client's part of Qt's pixels, as an image that shares them.
QImage ViewOf(const QImage& qt, const WindowRecord* top, QSize size, int scale)
{
    const QMargins m = WindowNcMargins(top);
    const QRect part(QPoint(m.left(), m.top()) * scale, size * scale);
    if (!QRect(QPoint(0, 0), qt.size()).contains(part) || part.isEmpty())
        return QImage();
    // Made from the const pixels so that the platform's image is not detached.
    auto* bits = const_cast<uchar*>(qt.constBits()) + qsizetype(part.y()) * qt.bytesPerLine() +
                 qsizetype(part.x()) * 4;
    QImage view(bits, part.width(), part.height(), qt.bytesPerLine(), qt.format());
    view.setDevicePixelRatio(scale);
    return view;
}

}  // namespace

QImage* WindowStoreImage(WindowRecord* w)
{
    WindowRecord* owner = WindowStoreOwner(w);
    if (!owner)
        return nullptr;
    CaretLeaveStore(owner);
    const int scale = WindowImageScale(owner);
    const QSize size = WindowClientSize(owner);
    // What the store holds is kept where it still fits when Qt's pixels are made anew.
    QImage kept;
    if (!owner->imageShared)
        kept = owner->image;
    else if (QtStoreImage(owner, scale, false) == nullptr)
        kept = owner->image.copy();
    if (QImage* qt = QtStoreImage(owner, scale, true)) {
        QImage view = ViewOf(*qt, owner, size, scale);
        if (!view.isNull()) {
            if (owner->imageShared && owner->image.constBits() == view.constBits() &&
                owner->image.size() == view.size() &&
                owner->image.bytesPerLine() == view.bytesPerLine())
                return &owner->image;
            const bool samePixels = owner->imageShared && owner->sharedBits == qt->constBits();
            if (!samePixels) {
                QPainter p(&view);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
                if (!kept.isNull()) {
                    kept.setDevicePixelRatio(scale);
                    p.drawImage(0, 0, kept);
                }
            }
            // Pixels lost behind the store's back, or the client moved in Qt's image.
            if (owner->imageShared && (samePixels || kept.isNull()))
                WindowInvalidateTree(owner);
            CaretForgetStore(owner);
            owner->image = view;
            owner->imageShared = true;
            owner->sharedBits = qt->constBits();
            return &owner->image;
        }
    }
    if (owner->imageShared) {
        // Qt's pixels cannot hold the store now: it keeps an image of its own.
        CaretForgetStore(owner);
        owner->image = kept.isNull() ? owner->image.copy() : kept;
        owner->image.setDevicePixelRatio(scale);
        owner->imageShared = false;
        owner->sharedBits = nullptr;
    }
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

void WindowStoreDrop(WindowRecord* top)
{
    if (!top || WindowIsChild(top))
        return;
    CaretForgetStore(top);
    top->image = QImage();
    top->imageShared = false;
    top->sharedBits = nullptr;
}

void WindowStorePaint(WindowRecord* w, QPainter& p, const QRegion& region)
{
    WindowRecord* owner = WindowStoreOwner(w);
    if (owner && owner->imageShared && owner->outer) {
        QBackingStore* store = owner->outer->backingStore();
        QPaintEngine* engine = p.paintEngine();
        if (store && engine && engine->paintDevice() == store->paintDevice()) {
            // Qt paints into the very pixels of the store: they are there already, as long as
            // Qt's image is still the one the store shares.
            const QImage* qt = QtStoreImage(owner, WindowImageScale(owner), false);
            if (qt && qt->constBits() == owner->sharedBits) {
                CaretDrawInStore(w->handle, region);
                return;
            }
            WindowStoreDrop(owner);
            WindowInvalidateTree(owner);
        }
    }
    if (!owner || owner->image.isNull()) {
        for (const QRect& r : region)
            p.fillRect(r, Qt::white);
        return;
    }
    if (owner->imageShared)
        CaretLeaveStore(owner);
    const QImage& store = owner->image;
    const qreal scale = store.devicePixelRatio();
    const QPoint at = WindowStoreOffset(w);
    for (const QRect& r : region)
        p.drawImage(QRectF(r), store,
                    QRectF((r.x() + at.x()) * scale, (r.y() + at.y()) * scale, r.width() * scale,
                           r.height() * scale));
    CaretPaint(w->handle, p);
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
    // The caret's pixels are taken out where they are before any others move.
    CaretLeaveStore(WindowStoreOwner(w));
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
    CaretLeaveStore(WindowStoreOwner(w));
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

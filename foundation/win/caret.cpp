// The program's one caret: drawn by its owner's client widget over the image, inverting, and
// blinking on a timer of its own.
#include "foundation/win/input_qt.h"

#include "foundation/win/window_qt.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Keeps a single caret and shows it by inverting pixels, either through a painter (CaretPaint) or
// straight in the image of a store that windows share (CaretDrawInStore). A timer flips the blink
// phase and requests a repaint of the caret's rectangle; moving, showing and hiding request
// repaints too. Inverting twice restores the pixels, so drawnIn and drawn must match what is
// inverted in the store at that moment. A caret starts hidden, so CreateCaret has to be followed
// by ShowCaret before anything appears.
struct Caret {
    HWND owner = 0;
    QSize size;
    bool grey = false;
    QPoint pos;
    // Hides nest: a shown caret hidden twice goes 0, 1, 2 and needs two ShowCaret calls to return.
    int hideCount = 1;
    bool on = true;  // blink phase
    // Where the caret is inverted into a shared store's pixels now (that store's client
    // coordinates), and the top-level window of that store.
    HWND drawnIn = 0;
    QRegion drawn;
};

std::unique_ptr<Caret> caret;
// 0 means the blink time follows the desktop's setting.
UINT blinkTime = 0;

QTimer& Blinker()
{
    static QTimer* timer = [] {
        auto* t = new QTimer;
        QObject::connect(t, &QTimer::timeout, [] {
            if (!caret)
                return;
            caret->on = !caret->on;
            if (WindowRecord* w = WindowGet(caret->owner)) {
                QRect r(caret->pos, caret->size);
                WindowRefresh(w, &r);
            }
        });
        return t;
    }();
    return *timer;
}

void Refresh()
{
    if (!caret)
        return;
    if (WindowRecord* w = WindowGet(caret->owner)) {
        QRect r(caret->pos, caret->size);
        WindowRefresh(w, &r);
    }
}

// Each change shows the caret lit at once and starts the blink from there.
void Restart()
{
    if (!caret)
        return;
    caret->on = true;
    Blinker().start(int(GetCaretBlinkTime()));
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!WindowGet(hwnd))
        return FALSE;
    // A caret of any window is replaced, and its inverted pixels are restored first.
    DestroyCaret();
    caret = std::make_unique<Caret>();
    caret->owner = hwnd;
    caret->grey = bitmap == 1;
    caret->size = QSize(width > 0 ? width : 1, height > 0 ? height : 1);
    Restart();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!caret)
        return FALSE;
    // Must come before the reset: restoring the pixels needs the caret's drawn region and its grey
    // flag.
    CaretLeaveStore(WindowGet(caret->drawnIn));
    Refresh();
    caret.reset();
    Blinker().stop();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!caret)
        return FALSE;
    // Requests a repaint of the old rectangle; the second call, after the move, covers the new
    // one.
    Refresh();
    caret->pos = QPoint(x, y);
    Restart();
    Refresh();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!caret || !point)
        return FALSE;
    *point = POINT{caret->pos.x(), caret->pos.y()};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    // Refusing at 0 keeps the count from going negative, where a later HideCaret would not hide.
    if (!caret || (hwnd && hwnd != caret->owner) || caret->hideCount == 0)
        return FALSE;
    if (--caret->hideCount == 0) {
        Restart();
        Refresh();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!caret || (hwnd && hwnd != caret->owner))
        return FALSE;
    if (caret->hideCount++ == 0)
        Refresh();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    if (blinkTime)
        return blinkTime;
    // The flash time covers a full on and off cycle while the timer fires once per phase, so 1000
    // gives 500.
    int flash = QGuiApplication::styleHints()->cursorFlashTime();
    return flash > 0 ? UINT(flash / 2) : 530;
}

void SetCaretBlinkTime(UINT milliseconds)
{
    blinkTime = milliseconds;
    if (caret)
        Restart();
}

bool CaretIsShownIn(HWND hwnd) { return caret && caret->owner == hwnd && caret->hideCount == 0; }

void CaretPaint(HWND hwnd, QPainter& painter)
{
    if (!CaretIsShownIn(hwnd) || !caret->on)
        return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(caret->pos, caret->size),
                     caret->grey ? QColor(128, 128, 128) : QColor(255, 255, 255));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// The top byte is zero, so alpha survives: 0xFFFFFFFF becomes 0xFF000000, and the same XOR brings
// it back.
QRgb CaretXor() { return caret && caret->grey ? 0x808080u : 0xFFFFFFu; }

// Inverts the area (store client coordinates) of a store's pixels, whatever the scale.
void InvertInStore(WindowRecord* top, const QRegion& area, QRgb bits)
{
    QImage& image = top->image;
    const int scale = std::max(1, int(image.devicePixelRatio()));
    for (const QRect& logical : area) {
        // At scale 2 a caret 1 by 16 at (10, 5) covers 2 by 32 pixels from (20, 10); clipping
        // keeps the writes inside the image.
        const QRect r =
            QRect(logical.topLeft() * scale, logical.size() * scale).intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] ^= bits;
        }
    }
}

}  // namespace

void CaretDrawInStore(HWND hwnd, const QRegion& painted)
{
    WindowRecord* w = WindowGet(hwnd);
    WindowRecord* top = WindowStoreOwner(w);
    if (!caret || caret->owner != hwnd || !top || !top->imageShared)
        return;
    if (caret->drawnIn && caret->drawnIn != top->handle)
        return;  // still in the store of the window it was in, taken out there
    // The offset turns the window's client coordinates into the store's; `painted` is in the
    // window's own.
    const QPoint offset = WindowStoreOffset(w);
    const QRect box(caret->pos, caret->size);
    const QRegion area = CaretIsShownIn(hwnd) && caret->on
                             ? (WindowVisibleRegion(w) & box).translated(offset)
                             : QRegion();
    // Already as wanted; inverting again would erase the caret.
    if (caret->drawn == area && (caret->drawnIn != 0) == !area.isEmpty())
        return;
    const QRegion changed = (area | caret->drawn).translated(-offset);
    // Old and new areas may overlap: pixels in both are inverted twice and so stay inverted.
    if (caret->drawnIn)
        InvertInStore(top, caret->drawn, CaretXor());
    InvertInStore(top, area, CaretXor());
    caret->drawnIn = area.isEmpty() ? 0 : top->handle;
    caret->drawn = area;
    // What this painting does not cover reaches the screen with the next one.
    if (!(changed - painted).isEmpty()) {
        const QRect all = changed.boundingRect();
        WindowRefresh(w, &all);
    }
}

void CaretLeaveStore(const WindowRecord* owner)
{
    if (!caret || !owner || caret->drawnIn != owner->handle)
        return;
    WindowRecord* top = WindowGet(owner->handle);
    if (top && top->imageShared)
        InvertInStore(top, caret->drawn, CaretXor());
    caret->drawnIn = 0;
    caret->drawn = QRegion();
    Refresh();
}

// Leaves the pixels alone, unlike CaretLeaveStore, so it suits only a store whose pixels no longer
// hold the inverted caret.
void CaretForgetStore(const WindowRecord* owner)
{
    if (caret && owner && caret->drawnIn == owner->handle) {
        caret->drawnIn = 0;
        caret->drawn = QRegion();
        Refresh();
    }
}

void CaretWindowDestroyed(HWND hwnd)
{
    if (caret && caret->owner == hwnd) {
        // The store may belong to another window that lives on, so the caret is taken out of it
        // first.
        CaretLeaveStore(WindowGet(caret->drawnIn));
        caret.reset();
        Blinker().stop();
    }
}

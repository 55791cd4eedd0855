// The test kit: input through the window system's event path (QTest on the window's
// QWindow), the program's loop, and read-back of what windows show.
#include "foundation/win/testkit.h"

#include "foundation/utf8.h"
#include "foundation/win/gdi.h"
#include "foundation/win/input_qt.h"
#include "foundation/win/mdi_qt.h"
#include "foundation/win/menu.h"
#include "foundation/win/menu_qt.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstring>

namespace {

// The handles outlive their windows, so TestKitFrame and TestKitMdiClient ask IsWindow before
// giving one out; TestKitReset clears them.
HWND frame = 0;
HWND client = 0;
HMENU windowMenu = 0;
HACCEL accelerators = 0;
std::vector<std::pair<std::string, WNDPROC>> testProcs;

// Creates the MDI client while the frame itself is being created, so client is set by the time
// CreateWindow returns in TestKitStartFrame. Answering -1 makes the creation of the frame fail.
LRESULT TESTKITFRAMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT ccs{windowMenu, 5870};
        client = CreateWindow(MDICLIENT_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                              0, 0, 0, hwnd, 1, 1, &ccs);
        return client ? 0 : -1;
    }
    return DefFrameProc(hwnd, client, message, wParam, lParam);
}

// Input goes in at the QWindow, which belongs to the top-level widget; the result is null until
// that one has a native window.
QWindow* WindowOf(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

// The point in the top-level QWindow for a client point of hwnd.
bool Locate(HWND hwnd, int x, int y, QWindow** window, QPoint* at)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->client)
        return false;
    QWidget* top = w->client->window();
    *window = WindowOf(w->client);
    *at = w->client->mapTo(top, QPoint(x, y));
    // False also when the top-level has no native window yet; the callers then send nothing and
    // report nothing.
    return *window != nullptr;
}

// 2 is right, 3 is middle, and any other number counts as left.
Qt::MouseButton Button(int button)
{
    return button == 2 ? Qt::RightButton : button == 3 ? Qt::MiddleButton : Qt::LeftButton;
}

// Takes the MK_ flags of mouse messages; key events use the TESTKIT_ flags and KeyMods instead.
Qt::KeyboardModifiers Mods(UINT keys)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    return m;
}

Qt::KeyboardModifiers KeyMods(UINT modifiers)
{
    Qt::KeyboardModifiers m;
    if (modifiers & TESTKIT_SHIFT)
        m |= Qt::ShiftModifier;
    if (modifiers & TESTKIT_CTRL)
        m |= Qt::ControlModifier;
    if (modifiers & TESTKIT_ALT)
        m |= Qt::AltModifier;
    return m;
}

// Where keys go: the window with the layer's focus, else the test frame, else whatever window Qt
// has focused. A focus window whose top-level has no QWindow gives null, without trying the other
// two.
QWindow* KeyWindow()
{
    HWND f = GetFocus();
    WindowRecord* w = WindowGet(f);
    if (w && w->client)
        return WindowOf(w->client);
    if (WindowRecord* fr = WindowGet(frame); fr && fr->outer)
        return WindowOf(fr->outer);
    return QGuiApplication::focusWindow();
}

// The text that goes with a key event. Ctrl and Alt combinations carry none, so they arrive as
// keys and not as typed characters.
QString KeyText(UINT vk, UINT modifiers)
{
    if (modifiers & (TESTKIT_CTRL | TESTKIT_ALT))
        return QString();
    char c = InputCharForVirtualKey(vk, modifiers & TESTKIT_SHIFT);
    // Escape, backspace and tab are sent as bare keys; Enter alone among the control characters
    // tested here keeps its text, "\r".
    if (!c || c == 0x1B || c == '\b' || c == '\t' || c == '\r')
        return c == '\r' ? QStringLiteral("\r") : QString();
    return QString(QChar::fromLatin1(c));
}

// A point inside the named part of the window, in the coordinates of its outer widget. Caption
// buttons are tried first; a null rectangle means that hit is no button of this window.
QPoint NonClientPoint(WindowRecord* w, int hit)
{
    QRect b = WindowNcButtonRect(w, hit);
    if (!b.isNull())
        return b.center();
    QMargins m = WindowNcMargins(w);
    QRect r(QPoint(0, 0), w->rect.size());
    switch (hit) {
    // Halfway down the top margin: a margin of 24 gives y = 12. At least 1, which keeps the point
    // off row 0, the one used for HTTOP.
    case HTCAPTION: return QPoint(r.width() / 2, std::max(1, m.top() / 2));
    case HTLEFT: return QPoint(0, r.height() / 2);
    // Pixels run from 0 to width - 1, so a window 300 wide is hit at x = 299.
    case HTRIGHT: return QPoint(r.width() - 1, r.height() / 2);
    case HTTOP: return QPoint(r.width() / 2, 0);
    case HTBOTTOM: return QPoint(r.width() / 2, r.height() - 1);
    case HTBOTTOMRIGHT: return QPoint(r.width() - 1, r.height() - 1);
    case HTTOPLEFT: return QPoint(0, 0);
    default: return r.center();
    }
}

// Like Locate, but maps from the outer widget, because the frame parts lie outside the client
// widget.
bool NonClientLocate(HWND hwnd, int hit, QWindow** window, QPoint* at)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->outer)
        return false;
    QWidget* top = w->outer->window();
    *window = WindowOf(w->outer);
    *at = w->outer->mapTo(top, NonClientPoint(w, hit));
    return *window != nullptr;
}

}  // namespace

// A frame that still exists is returned as it is, and frameProc is then ignored; call TestKitReset
// first to get a fresh one.
HWND TestKitStartFrame(WNDPROC frameProc)
{
    if (IsWindow(frame))
        return frame;
    // The class outlives TestKitReset, so it is registered once per process and not once per
    // frame.
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = TESTKITFRAMEPROC;
        wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = "TestKit Frame";
        RegisterClass(&wc);
    }
    // A handle left from an earlier frame must not reach DefFrameProc in messages that come before
    // WM_CREATE.
    client = 0;
    HMENU bar = CreateMenu();
    // Has to exist before CreateWindow below, since the frame hands it to the MDI client during
    // WM_CREATE.
    windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, 5840, "&Arrange Icons");
    AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
    frame = CreateWindow("TestKit Frame", "TestKit", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                         800, 600, 0, bar, 1, nullptr);
    // Swapped in after creation, so TESTKITFRAMEPROC still handles WM_CREATE and makes the MDI
    // client. A test's own procedure gets the messages from ShowWindow on and has to pass the rest
    // to DefFrameProc itself.
    if (WindowRecord* w = WindowGet(frame); w && frameProc)
        w->proc = frameProc;
    ShowWindow(frame, SW_SHOWNORMAL);
    TestKitRunUntilIdle();
    return frame;
}

HWND TestKitFrame() { return IsWindow(frame) ? frame : 0; }
HWND TestKitMdiClient() { return IsWindow(client) ? client : 0; }
HMENU TestKitWindowMenu() { return windowMenu; }

BOOL TestKitRegisterClass(LPCSTR name, WNDPROC proc, UINT style, int extraBytes, HBRUSH background)
{
    // A class already known by this name is changed in place, so several tests can use one name
    // with different procedures.
    if (ClassRecord* c = ClassFind(name)) {
        c->wc.lpfnWndProc = proc;
        c->wc.style = style;
        c->wc.cbWndExtra = extraBytes;
        c->wc.hbrBackground = background;
        return TRUE;
    }
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

// Starts the frame when there is no MDI client. SendMessage returns after the child is created, so
// the structure may live on the stack; the result is the child's handle.
HWND TestKitCreateChild(LPCSTR className, LPCSTR title, int x, int y, int width, int height,
                        DWORD style)
{
    if (!TestKitMdiClient())
        TestKitStartFrame();
    MDICREATESTRUCT mcs{className, title, 1, x, y, width, height, style, 0};
    return HWND(SendMessage(client, WM_MDICREATE, 0, LPARAM(&mcs)));
}

void TestKitSizeForClient(HWND hwnd, int x, int y, int clientWidth, int clientHeight)
{
    RECT outer;
    RECT inner;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &inner);
    // What the frame adds, measured at the present size. With an outer width of 308 and a client
    // width of 300 it adds 8, so a client width of 200 needs a window 208 wide. The client
    // rectangle starts at 0, 0, so its right and bottom are its size.
    const int frameWidth = (outer.right - outer.left) - inner.right;
    const int frameHeight = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(hwnd, x, y, clientWidth + frameWidth, clientHeight + frameHeight, TRUE);
}

void TestKitSetAccelerators(HACCEL table) { accelerators = table; }

// The program's message loop, run until the queue is empty. Returns the number of messages taken,
// those used up as accelerators included, WM_QUIT not.
int TestKitRunUntilIdle()
{
    int count = 0;
    MSG msg;
    // The bound ends the run even if a window keeps posting messages to itself.
    for (int guard = 0; guard < 100000; ++guard) {
        // Qt's events go first in every round, since handling them can put new messages into the
        // queue.
        QApplication::processEvents();
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return count;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));  // left for the test to see
            return count;
        }
        ++count;
        // MDI keys come first, then the test's own table. A message either of them takes must not
        // be dispatched as well, or the key would act twice.
        if (client && TranslateMDISysAccel(client, &msg))
            continue;
        if (accelerators && frame && TranslateAccelerator(frame, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return count;
}

// The time is checked between rounds, so a slow handler can make the run longer than asked.
void TestKitRunFor(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        TestKitRunUntilIdle();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // Takes the messages that the last processEvents may have left.
    TestKitRunUntilIdle();
}

// x and y are client coordinates of hwnd. The mouse functions do not run the program's loop; a
// test calls TestKitRunUntilIdle to have queued messages handled.
void TestKitMousePress(HWND hwnd, int button, int x, int y, UINT keys)
{
    QWindow* window;
    QPoint at;
    if (Locate(hwnd, x, y, &window, &at))
        QTest::mousePress(window, Button(button), Mods(keys), at);
}

void TestKitMouseRelease(HWND hwnd, int button, int x, int y, UINT keys)
{
    QWindow* window;
    QPoint at;
    if (Locate(hwnd, x, y, &window, &at))
        QTest::mouseRelease(window, Button(button), Mods(keys), at);
}

// The key flags are ignored, because QTest::mouseMove takes no modifiers.
void TestKitMouseMove(HWND hwnd, int x, int y, UINT)
{
    QWindow* window;
    QPoint at;
    if (Locate(hwnd, x, y, &window, &at))
        QTest::mouseMove(window, at);
}

void TestKitMouseClick(HWND hwnd, int button, int x, int y, UINT keys)
{
    QWindow* window;
    QPoint at;
    if (Locate(hwnd, x, y, &window, &at))
        QTest::mouseClick(window, Button(button), Mods(keys), at);
}

void TestKitMouseDoubleClick(HWND hwnd, int button, int x, int y, UINT keys)
{
    QWindow* window;
    QPoint at;
    if (Locate(hwnd, x, y, &window, &at))
        QTest::mouseDClick(window, Button(button), Mods(keys), at);
}

void TestKitNonClientClick(HWND hwnd, int hitTest)
{
    QWindow* window;
    QPoint at;
    if (NonClientLocate(hwnd, hitTest, &window, &at))
        QTest::mouseClick(window, Qt::LeftButton, Qt::KeyboardModifiers(), at);
}

void TestKitNonClientDoubleClick(HWND hwnd, int hitTest)
{
    QWindow* window;
    QPoint at;
    if (NonClientLocate(hwnd, hitTest, &window, &at))
        QTest::mouseDClick(window, Qt::LeftButton, Qt::KeyboardModifiers(), at);
}

void TestKitNonClientDrag(HWND hwnd, int hitTest, int dx, int dy)
{
    QWindow* window;
    QPoint at;
    if (!NonClientLocate(hwnd, hitTest, &window, &at))
        return;
    QTest::mousePress(window, Qt::LeftButton, Qt::KeyboardModifiers(), at);
    TestKitRunUntilIdle();  // DefWindowProc takes up the press
    // Two moves, so the drag passes through a point on the way: dx = 7 goes to 3, then 7. The
    // release is at the end point and adds no further movement.
    QTest::mouseMove(window, at + QPoint(dx / 2, dy / 2));
    QTest::mouseMove(window, at + QPoint(dx, dy));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::KeyboardModifiers(), at + QPoint(dx, dy));
}

// TRUE says that the item was found, not that it ran: a disabled one is left alone, as it would be
// under a user's click.
BOOL TestKitChooseMenuItem(HWND frameWindow, UINT command)
{
    QAction* a = MenuActionFor(frameWindow, command);
    if (!a)
        return FALSE;
    if (a->isEnabled())
        a->trigger();
    return TRUE;
}

// The modifiers travel as flags on the event; no separate press of Shift, Ctrl or Alt is sent.
void TestKitKeyPress(UINT vk, UINT modifiers)
{
    if (QWindow* w = KeyWindow())
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key(InputQtKeyFromVirtual(vk)),
                            KeyText(vk, modifiers), KeyMods(modifiers));
}

void TestKitKeyRelease(UINT vk, UINT modifiers)
{
    if (QWindow* w = KeyWindow())
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key(InputQtKeyFromVirtual(vk)),
                            KeyText(vk, modifiers), KeyMods(modifiers));
}

// Press and release each look up the target window, so a press that moves the focus sends its
// release to the new window.
void TestKitKeyClick(UINT vk, UINT modifiers)
{
    TestKitKeyPress(vk, modifiers);
    TestKitKeyRelease(vk, modifiers);
}

// A character beyond ASCII, typed as a keyboard of its language would: its key and its text.
void TypeOtherCharacter(char32_t code)
{
    QWindow* w = KeyWindow();
    if (!w)
        return;
    const QString text = QString::fromUcs4(&code, 1);
    // Qt's key codes for Latin letters are those of the capitals: é (U+00E9) is sent as key 0xC9
    // with the text "é". Where the capital form is longer, as "SS" for ß, its first character is
    // the key.
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(text.toUpper().toUcs4().value(0)), text,
                        Qt::NoModifier);
}

// Reads text as UTF-8 and sends a press and release for each character. The loop is not run in
// between.
void TestKitType(LPCSTR text)
{
    const size_t length = text ? std::strlen(text) : 0;
    for (const char* p = text; p && *p; ++p) {
        if (BYTE(*p) >= 0x80) {
            const int sequence = Utf8SequenceLength(p, length - size_t(p - text));
            // A byte that starts no valid sequence is skipped. Otherwise the step below leaves p
            // on the last byte of the character, and the loop's own ++p moves past it.
            if (sequence > 1) {
                TypeOtherCharacter(Utf8Decode(p, sequence));
                p += sequence - 1;
            }
            continue;
        }
        char c = *p;
        // Searches backwards from character to key: the first virtual key that gives c, plain or
        // with Shift, is sent. If the key for 'a' gives 'A' only with Shift, 'A' goes out with
        // TESTKIT_SHIFT. A character no key gives is dropped.
        for (UINT vk = 0; vk < 256; ++vk) {
            UINT mods = 0;
            if (InputCharForVirtualKey(vk, false) == c) {
                mods = 0;
            } else if (InputCharForVirtualKey(vk, true) == c) {
                mods = TESTKIT_SHIFT;
            } else {
                continue;
            }
            // A key without a Qt code cannot be sent, so the search goes on for another that gives
            // the same character.
            if (!InputQtKeyFromVirtual(vk))
                continue;
            // Looked up for each character, since the one before may have moved the focus. With no
            // window left, the rest of the text is dropped.
            QWindow* w = KeyWindow();
            if (!w)
                return;
            // Letters are typed with their own case as the text, as a keyboard does.
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(InputQtKeyFromVirtual(vk)),
                                QString(QChar::fromLatin1(c)), KeyMods(mods));
            break;
        }
    }
}

namespace {

// The window's part of its backing store, made ready once for a run of pixel reads: the
// pixels as drawn, without the caret.
struct StoreView {
    // Null when the window has no store to read; every pixel is then CLR_INVALID.
    WindowRecord* owner = nullptr;
    QSize client;   // in image pixels
    QPoint offset;  // of the window's part, in image pixels
};

StoreView StoreViewOf(WindowRecord* w, int scale)
{
    StoreView view;
    view.owner = WindowStoreOwner(w);
    // Called for what it does to the owner's image; the result is not needed. Doing it here, once
    // per view, spares TestKitPixels a call for each pixel.
    if (view.owner && !view.owner->image.isNull())
        WindowStoreImage(view.owner);
    // A client area of 100 x 50 at scale 2 covers 200 x 100 image pixels.
    view.client = WindowClientSize(w) * scale;
    view.offset = WindowStoreOffset(w) * scale;
    return view;
}

// The pixel at image pixel (x, y) of the window's part of its backing store.
COLORREF StoreViewPixel(const StoreView& view, int x, int y)
{
    // Checked against the window's own part first: the image belongs to the owner and may be
    // larger, so a point past the window's edge could otherwise read pixels of something else.
    if (x < 0 || y < 0 || x >= view.client.width() || y >= view.client.height())
        return CLR_INVALID;
    const QPoint at = view.offset + QPoint(x, y);
    if (!view.owner || !view.owner->image.valid(at))
        return CLR_INVALID;
    QRgb p = view.owner->image.pixel(at);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

COLORREF StorePixel(WindowRecord* w, int x, int y, int scale)
{
    return StoreViewPixel(StoreViewOf(w, scale), x, y);
}

// Image pixels per client pixel, or 0 when there is no image, which the callers test before
// reading.
int StoreScale(WindowRecord* w)
{
    const WindowRecord* owner = WindowStoreOwner(w);
    return owner && !owner->image.isNull() ? int(owner->image.devicePixelRatio()) : 0;
}

}  // namespace

// Reads the top left image pixel of the client pixel: (3, 4) at scale 2 is image pixel (6, 8).
COLORREF TestKitPixel(HWND hwnd, int x, int y)
{
    WindowRecord* w = WindowGet(hwnd);
    const int scale = StoreScale(w);
    return w && scale ? StorePixel(w, x * scale, y * scale, scale) : CLR_INVALID;
}

// Fills pixels row by row and needs room for width * height values. Points outside the window, or
// a window without an image, give CLR_INVALID, so every entry is written.
void TestKitPixels(HWND hwnd, int width, int height, COLORREF* pixels)
{
    WindowRecord* w = WindowGet(hwnd);
    const int scale = StoreScale(w);
    StoreView view;
    if (w && scale)
        view = StoreViewOf(w, scale);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *pixels++ = w && scale ? StoreViewPixel(view, x * scale, y * scale) : CLR_INVALID;
}

// x and y are image pixels here and are not multiplied, so at scale 2 a test can look at each of
// the four pixels behind one client pixel.
COLORREF TestKitImagePixel(HWND hwnd, int x, int y)
{
    WindowRecord* w = WindowGet(hwnd);
    const int scale = StoreScale(w);
    return w && scale ? StorePixel(w, x, y, scale) : CLR_INVALID;
}

// Reads what Qt last painted into the top-level's backing store and causes no repaint, so a
// missing update shows up. TestKitScreenPixel renders the widget anew and would hide it.
COLORREF TestKitShownPixel(HWND hwnd, int x, int y)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->client)
        return CLR_INVALID;
    QWidget* top = w->client->window();
    QBackingStore* store = top->backingStore();
    // Works where Qt paints into a QImage in memory; with another kind of paint device the answer
    // is CLR_INVALID.
    const QImage* shown = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!shown)
        return CLR_INVALID;
    const QPoint at = w->client->mapTo(top, QPoint(x, y)) * shown->devicePixelRatio();
    if (!shown->rect().contains(at))
        return CLR_INVALID;
    const QRgb rgb = shown->pixel(at);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

namespace {

// Collects the regions of the paint events of a window's client widget and of its child
// windows' ones, in the window's client coordinates: what Qt shows again.
class ShownWatch : public QObject {
public:
    using QObject::QObject;
    QRegion shown;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The parent is the client widget being watched, and all regions are kept in its
        // coordinates: a child at (10, 20) that paints its top left 5 x 5 adds the same square at
        // (10, 20).
        auto* root = static_cast<QWidget*>(parent());
        if (event->type() == QEvent::Paint)
            shown += static_cast<QPaintEvent*>(event)->region().translated(
                static_cast<QWidget*>(object)->mapTo(root, QPoint(0, 0)));
        // The event goes on to the widget, so watching does not stop it from painting.
        return false;
    }
};

// The watch is a child of the client widget and dies with it; the QPointer then turns null instead
// of dangling.
QPointer<ShownWatch> shownWatch;

// Goes down through all levels of child windows. Children created after the call are not watched.
void ShownWatchInstall(WindowRecord* w)
{
    if (w->client)
        w->client->installEventFilter(shownWatch);
    for (HWND c : w->children)
        if (WindowRecord* child = WindowGet(c))
            ShownWatchInstall(child);
}

}  // namespace

void TestKitWatchShown(HWND hwnd)
{
    // Starts over: the old watch goes with all it collected, even if hwnd turns out to have no
    // client widget. TestKitWasShown then answers FALSE.
    delete shownWatch.data();
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->client)
        return;
    shownWatch = new ShownWatch(w->client);
    ShownWatchInstall(w);
}

BOOL TestKitWasShown(int x, int y)
{
    return shownWatch && shownWatch->shown.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int TestKitImageScale(HWND hwnd) { return StoreScale(WindowGet(hwnd)); }

// Renders the outer widget, so the window's frame is in the picture along with its client area.
BOOL TestKitSaveScreenshot(HWND hwnd, LPCSTR path)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->outer || !path)
        return FALSE;
    return w->outer->grab().save(QString::fromLocal8Bit(path), "PNG");
}

COLORREF TestKitScreenPixel(HWND hwnd, int x, int y)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->client)
        return CLR_INVALID;
    QImage shot = w->client->grab().toImage();
    // The grabbed image has the screen's pixel ratio, so the client point is scaled to match, by
    // at least 1.
    const int scale = std::max(1, int(std::lround(shot.devicePixelRatio())));
    if (!shot.valid(x * scale, y * scale))
        return CLR_INVALID;
    QRgb p = shot.pixel(x * scale, y * scale);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The size of the owner's image, so a child window reports its owner's store. 0 when there is no
// owner or its image is marked as shared.
DWORD TestKitStoreOwnBytes(HWND hwnd)
{
    const WindowRecord* top = WindowStoreOwner(WindowGet(hwnd));
    return top && !top->imageShared ? DWORD(top->image.sizeInBytes()) : 0;
}

int TestKitFrameTitle(LPSTR buffer, int size) { return TestKitShownTitle(frame, buffer, size); }

// Reads the title from the widget, as the user sees it. Copies UTF-8 bytes, at most size - 1, and
// a zero: "TestKit" with size 5 gives "Test" and returns 4.
int TestKitShownTitle(HWND hwnd, LPSTR buffer, int size)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !w->outer || !buffer || size <= 0)
        return 0;
    std::string t = w->outer->windowTitle().toStdString();
    size_t n = std::min(t.size(), size_t(size - 1));
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return int(n);
}

void TestKitReset()
{
    ReleaseCapture();
    DestroyCaret();
    // Children go with their top-level window. Each handle is looked up just before use, since
    // destroying one window may have taken later ones in the list with it.
    for (HWND h : WindowAllHandles())
        if (WindowRecord* w = WindowGet(h); w && !WindowIsChild(w))
            DestroyWindow(h);
    frame = 0;
    client = 0;
    accelerators = 0;
    TestKitSetModalHook(nullptr);
    SetFocus(0);
    TimerResetAll();
    // Emptied twice: events still waiting in Qt can put new messages into the queue while the
    // desktop is pumped, and those must not reach the next test.
    QueueReset();
    QueuePumpDesktop(false);
    QueueReset();
    SetCaretBlinkTime(0);
}

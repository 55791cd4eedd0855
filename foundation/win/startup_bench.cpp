// Start-up benchmark: time from starting a process to its first painted frame, for a small
// MDI program on the window layer and for a bare Qt main window started the same way. Each
// is started several times as a child process of this one; the child prints "painted" once
// its window has been painted, and the time runs from the start of the process to that line.
// Prints the median of each and their ratio. Run it on any platform (offscreen, xcb).
//   startup_bench [RUNS]
#include "foundation/win/win.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// ---- The layer's program ----------------------------------------------------------------

HWND benchClient = 0;
bool painted = false;

LRESULT BENCHCHILDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    TextOut(hdc, 4, 4, "Hello", 5);
    EndPaint(hwnd, &ps);
    if (!painted) {
        painted = true;
        PostQuitMessage(0);
    }
    return 0;
}

LRESULT BENCHFRAMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 0), 5870};
        benchClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                   1, INSTANCE_THIS, &ccs);
        return 0;
    }
    return DefFrameProc(hwnd, benchClient, message, wParam, lParam);
}

int LayerMain(HINSTANCE instance, HINSTANCE, LPCSTR, int)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BENCHFRAMEPROC;
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = "Bench Frame";
    RegisterClass(&wc);
    wc.lpfnWndProc = BENCHCHILDPROC;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Bench Child";
    RegisterClass(&wc);
    HMENU bar = CreateMenu();
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, 5840, "&Arrange Icons");
    AppendMenu(bar, MF_POPUP, window, "&Window");
    HWND frame = CreateWindow("Bench Frame", "Bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, bar,
                              instance, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    MDICREATESTRUCT mcs{"Bench Child", "Child", instance, 10, 10, 300, 200, 0, 0};
    SendMessage(benchClient, WM_MDICREATE, 0, LPARAM(&mcs));
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The painted image reaches the screen with the desktop's next flush.
    QCoreApplication::processEvents();
    std::printf("painted\n");
    std::fflush(stdout);
    return 0;
}

// ---- The bare Qt program ----------------------------------------------------------------

class PaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(4, 16, QStringLiteral("Hello"));
        if (!done) {
            done = true;
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
    }
    bool done = false;
};

int QtMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Window"))->addAction(QStringLiteral("&Arrange"));
    window.setCentralWidget(new PaintedWidget);
    window.resize(640, 480);
    window.show();
    return app.exec();
}

// ---- The harness ------------------------------------------------------------------------

double TimeOne(const char* self, const char* mode)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
    if (!child.waitForStarted(5000))
        return -1;
    while (!child.canReadLine())
        if (!child.waitForReadyRead(10000))
            return -1;
    double ms = double(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(5000);
    return child.readLine().trimmed() == "painted" ? ms : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-layer") == 0) {
        std::string name = "vornix-startup-bench-" + std::to_string(getpid());
        char instance[128];
        std::snprintf(instance, sizeof instance, "--instance=%s", name.c_str());
        char* args[] = {argv[0], instance, nullptr};
        return WinRunProgram(2, args, "vornix-startup-bench", LayerMain);
    }
    if (argc > 1 && std::strcmp(argv[1], "--child-qt") == 0)
        return QtMain(argc, argv);
    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> layer, qt;
    for (int i = 0; i < runs; ++i) {
        // Alternate, so both see the same warm caches.
        qt.push_back(TimeOne(argv[0], "--child-qt"));
        layer.push_back(TimeOne(argv[0], "--child-layer"));
    }
    if (std::count(layer.begin(), layer.end(), -1.0) || std::count(qt.begin(), qt.end(), -1.0)) {
        std::fprintf(stderr, "startup_bench: a child did not report its first paint\n");
        return 1;
    }
    double l = Median(layer), q = Median(qt);
    std::printf("platform %s, %d runs each, median time from process start to first paint:\n",
                qEnvironmentVariable("QT_QPA_PLATFORM", "(default)").toLatin1().constData(), runs);
    std::printf("  bare Qt main window      %7.1f ms\n", q);
    std::printf("  MDI program on the layer %7.1f ms\n", l);
    std::printf("  ratio layer / Qt         %7.2f\n", l / q);
    return 0;
}

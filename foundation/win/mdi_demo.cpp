// A tiny MDI program on the window layer: a frame with a menu, an MDI client and one child
// that paints. Used by the smoke test on a real display and by the one-copy test.
//   --smoke    closes itself (File > Exit through the queue) once the child has painted, and
//              fails with exit code 2 if that has not happened within ten seconds
//   --stay     keeps running until closed; prints "ready" once the child has painted
// A second copy started with the same --instance brings the first to the top, restores it
// when it is minimised, prints "previous" and exits 0 (3 when the first cannot be found).
// WM_COPYDATA that reaches the frame is printed as "copydata <number> <bytes>".
#include "foundation/win/win.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* FRAME_CLASS = "Vornix Demo Frame";
constexpr const char* CHILD_CLASS = "Vornix Demo Child";
constexpr UINT CMD_EXIT = 100;
constexpr UINT TIMER_GIVE_UP = 1;

HWND frameWnd = 0;
HWND clientWnd = 0;
bool smoke = false;
bool stay = false;
bool reported = false;

LRESULT CHILDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    RECT block{r.right / 4, r.bottom / 4, r.right * 3 / 4, r.bottom * 3 / 4};
    FillRect(hdc, &block, brush);
    DeleteObject(brush);
    TextOut(hdc, 4, 4, "Hello", 5);
    EndPaint(hwnd, &ps);
    if (!reported) {
        reported = true;
        std::printf("ready\n");
        std::fflush(stdout);
        if (smoke)
            PostMessage(frameWnd, WM_COMMAND, CMD_EXIT, 0);
    }
    return 0;
}

LRESULT FRAMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), 5870};
        clientWnd = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                                 0, 0, 0, hwnd, 1, INSTANCE_THIS, &ccs);
        return clientWnd ? 0 : -1;
    }
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::printf("copydata %u %.*s\n", unsigned(data->dwData), int(data->cbData),
                    static_cast<const char*>(data->lpData));
        std::fflush(stdout);
        return 1;
    }
    case WM_COMMAND:
        if (wParam == CMD_EXIT) {
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == TIMER_GIVE_UP) {
            std::fprintf(stderr, "mdi_demo: the child did not paint\n");
            PostQuitMessage(2);
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefFrameProc(hwnd, clientWnd, message, wParam, lParam);
}

int DemoMain(HINSTANCE instance, HINSTANCE previous, LPCSTR, int show)
{
    if (previous) {
        HWND running = FindWindow(FRAME_CLASS, nullptr);
        if (!running || !BringWindowToTop(running))
            return 3;
        if (IsIconic(running))
            ShowWindow(running, SW_RESTORE);
        std::printf("previous\n");
        return 0;
    }
    static const MenuTemplateItem menu[] = {
        {MF_POPUP, 0, "&File"},
        {MF_STRING | MF_END, CMD_EXIT, "E&xit\tF10"},
        {MF_POPUP | MF_END, 0, "&Window"},
        {MF_STRING | MF_END, 5840, "&Arrange Icons"},
    };
    static const ACCEL keys[] = {{FVIRTKEY, WORD(VK_F10), WORD(CMD_EXIT)}};
    RegisterMenuResource("DemoMenu", menu, std::size(menu));
    RegisterAcceleratorResource("DemoMenu", keys, std::size(keys));
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FRAMEPROC;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = FRAME_CLASS;
    if (!RegisterClass(&wc))
        return 1;
    wc.lpfnWndProc = CHILDPROC;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = CHILD_CLASS;
    if (!RegisterClass(&wc))
        return 1;
    HMENU bar = LoadMenu(instance, "DemoMenu");
    HACCEL accel = LoadAccelerators(instance, "DemoMenu");
    frameWnd = CreateWindow(FRAME_CLASS, "Vornix Demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, 0, 640, 480, 0, bar, instance, nullptr);
    if (!frameWnd)
        return 1;
    ShowWindow(frameWnd, show);
    UpdateWindow(frameWnd);
    MDICREATESTRUCT mcs{CHILD_CLASS, "Child", instance, 10, 10, 300, 200, 0, 0};
    if (!SendMessage(clientWnd, WM_MDICREATE, 0, LPARAM(&mcs)))
        return 1;
    if (smoke)
        SetTimer(frameWnd, TIMER_GIVE_UP, 10000, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (TranslateMDISysAccel(clientWnd, &msg) || TranslateAccelerator(frameWnd, accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
        stay = stay || std::strcmp(argv[i], "--stay") == 0;
    }
    return WinRunProgram(argc, argv, "vornix-mdi-demo", DemoMain);
}

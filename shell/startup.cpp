/*
 * Brings the program up and runs its message loop. StartupRun enters the loop only when
 * StartupInit returns TRUE; a failure, or another running copy, ends the program before it.
 * StartupInit fills the shell's shared handles and measurements step by step, and later steps read
 * what earlier ones set, so their order matters. Files given to StartupSetFiles must arrive before
 * StartupInit runs, which passes them to the running copy or opens them last. The decisions about
 * version, colours, font and frame take plain values, apart from the system calls that supply
 * them.
 */
#include "shell/startup.h"

#include "foundation/win/dialog.h"
#include "foundation/win/msgbox.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/about.h"
#include "shell/frame.h"
#include "shell/openfile.h"
#include "shell/undomenu.h"

#include <algorithm>
#include <vector>

namespace {

// GetSubMenu counts from 0, so a menu added before Windows would move this number.
constexpr int kWindowsMenuPosition = 3;  // File, Edit, Display, Windows

std::vector<std::string> StartupFiles;

short StartupPaletteOf(HDC screen)
{
    return StartupIsPaletteDevice(GetDeviceCaps(screen, RASTERCAPS),
                                  GetDeviceCaps(screen, SIZEPALETTE),
                                  GetDeviceCaps(screen, NUMCOLORS));
}

void StartupReadMachine()
{
    PreWin95 = StartupIsPreWin95(GetVersion());
    const HDC screen = GetDC(0);
    PaletteDevice = StartupPaletteOf(screen);
    ReleaseDC(0, screen);
}

// The running copy comes forward instead of a second one starting, with this copy's files.
// It takes them from the moment it listens, even while its About box is up and its frame
// does not exist yet; it opens them once it has opened its own windows. With its files
// taken, this copy ends quietly whether or not the frame could be brought forward yet.
void StartupActivatePrevious()
{
    BOOL handed = FALSE;
    // The receiver window is tried first and the frame only if that did not take the files, so
    // they are not handed over twice.
    if (!StartupFiles.empty())
        if (const HWND receiver = FindWindow(RECEIVER_CLASS, nullptr))
            handed = OpenFilesHandOver(receiver, StartupFiles);
    const HWND running = FindWindow(FRAME_CLASS, nullptr);
    if (running && !handed && !StartupFiles.empty())
        handed = OpenFilesHandOver(running, StartupFiles);
    if (running && BringWindowToTop(running)) {
        // Bringing a minimized window to the top leaves it minimized, so it is restored as well.
        if (IsIconic(running))
            ShowWindow(running, SW_RESTORE);
        return;
    }
    // Reached when no frame came forward. Without files nothing can have been handed over, so the
    // user is told why no window appears.
    if (!handed)
        MessageBox(0, "Application is active", APP_CAPTION, MB_OK | MB_SYSTEMMODAL | MB_ICONSTOP);
}

BOOL StartupRegisterClasses(HINSTANCE instance, std::span<const WindowKind> kinds)
{
    if (!ResourcesRegister() || !FrameRegisterClass(instance))
        return FALSE;
    for (const WindowKind& kind : kinds)
        if (!kind.registerClass(instance))
            return FALSE;
    return TRUE;
}

BOOL StartupCreateFrame(HINSTANCE instance, int show)
{
    FrameWnd = CreateWindow(FRAME_CLASS, APP_CAPTION, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                            MainMenu, instance, nullptr);
    // The MDI client has to exist by the time CreateWindow returns, because the document and tool
    // windows are created inside it.
    if (!FrameWnd || !MdiClientWnd)
        return FALSE;
    ShowWindow(FrameWnd, StartupFrameShow(show));
    UpdateWindow(FrameWnd);
    return TRUE;
}

void StartupCreateFonts()
{
    const int height = StartupFontHeight(UsableHeight());
    TextFont = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          PreWin95 ? "Helvetica" : "Arial");
    SymbolFont =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    SystemFont = HFONT(GetStockObject(SYSTEM_FONT));
}

// Inspector, keyboard, world, sentence: of those kinds that exist.
BOOL StartupOpenWindows(HINSTANCE instance, std::span<const WindowKind> kinds)
{
    std::vector<const WindowKind*> opened;
    // An open order of 0 or a missing opener leaves a kind out here, though its class is
    // registered.
    for (const WindowKind& kind : kinds)
        if (kind.openOrder > 0 && kind.open)
            opened.push_back(&kind);
    // The stable sort keeps kinds of equal order as they stand in the list. Pointers are sorted
    // because the span is read-only.
    std::stable_sort(opened.begin(), opened.end(), [](const WindowKind* a, const WindowKind* b) {
        return a->openOrder < b->openOrder;
    });
    for (const WindowKind* kind : opened)
        if (!kind->open(instance, UsableArea))
            return FALSE;
    return TRUE;
}

}  // namespace

void StartupSetFiles(std::vector<std::string> files) { StartupFiles = std::move(files); }

short StartupIsPreWin95(DWORD version)
{
    // GetVersion puts the major number in the lowest byte and the minor in the next: 0x0A03 is
    // 3.10 and gives 1, 0x5F03 is 3.95 and gives 0.
    const int major = version & 0xFF;
    const int minor = (version >> 8) & 0xFF;
    return major <= 3 && minor < 95 ? 1 : 0;
}

short StartupIsPaletteDevice(int rasterCaps, int sizePalette, int numColors)
{
    short palette = 0;
    if (rasterCaps & RC_PALETTE)
        palette = sizePalette >= 256 ? 1 : 0;
    // Also tried when a palette exists but is too small. A palette of 16 with 20 colours gives 0;
    // -1, reported for devices with too many colours to count, gives 1.
    if (!palette)
        palette = numColors >= 256 || numColors == -1 ? 1 : 0;
    return palette;
}

int StartupFontHeight(int usableHeight)
{
    // A positive height measures the whole character cell, a negative one the characters without
    // internal leading. A height of 701 gives 17, 700 gives -13 and 500 gives -11.
    if (usableHeight > 700)
        return 17;
    if (usableHeight > 500)
        return -13;
    return -11;
}

int StartupFrameShow(int show)
{
    // Only a start minimized without activation is respected; SW_SHOWNORMAL, for one, becomes
    // maximized.
    return show == SW_SHOWMINNOACTIVE ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED;
}

RECT StartupUsableArea()
{
    // The full-screen height leaves out the caption, so it is added back for the bottom edge. With
    // caption 20, menu 20 and height 740 the area runs from 40 to 760.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    return {0, caption + GetSystemMetrics(SM_CYMENU), GetSystemMetrics(SM_CXFULLSCREEN),
            caption + GetSystemMetrics(SM_CYFULLSCREEN)};
}

BOOL StartupInit(HINSTANCE instance, HINSTANCE previous, int show,
                 std::span<const WindowKind> kinds, HACCEL* accelerators)
{
    AppInstance = instance;
    WindowKindsUse(kinds);
    StartupReadMachine();
    if (previous) {
        StartupActivatePrevious();
        return FALSE;
    }
    if (!StartupRegisterClasses(instance, kinds)) {
        MessageBox(0, "Error initializing program--aborting.", APP_CAPTION, MB_OK);
        return FALSE;
    }
    // The menu is loaded before the frame because CreateWindow takes it as an argument.
    MainMenu = LoadMenu(instance, VORNIX_MENU);
    WindowsMenu = GetSubMenu(MainMenu, kWindowsMenuPosition);
    *accelerators = LoadAccelerators(instance, VORNIX_MENU);
    OpenFilesReceiverCreate(instance);
    DialogBox(instance, ABOUT_BOX, 0, ABOUTSTARTUPDLGPROC);
    if (!StartupCreateFrame(instance, show))
        return FALSE;
    // Set before the windows open, since each opener is given this area.
    UsableArea = StartupUsableArea();
    StartupCreateFonts();
    if (!StartupOpenWindows(instance, kinds))
        return FALSE;
    OpenFilesStart(StartupFiles);
    return TRUE;
}

void StartupDispatchMessage(MSG* msg, HACCEL accelerators)
{
    // Undo's keys go by the grey state of their items, which follows the active window.
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
        UndoItemsUpdate();
    // The MDI keys are tried before the program's own accelerators. A message that either takes
    // must not be dispatched too, or the key would act twice.
    if (TranslateMDISysAccel(MdiClientWnd, msg) ||
        TranslateAccelerator(FrameWnd, accelerators, msg))
        return;
    TranslateMessage(msg);
    DispatchMessage(msg);
}

int StartupMessageLoop(HACCEL accelerators)
{
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        StartupDispatchMessage(&msg, accelerators);
    // GetMessage has returned 0 for WM_QUIT, whose wParam carries the exit code.
    return msg.wParam;
}

int StartupRun(HINSTANCE instance, HINSTANCE previous, int show, std::span<const WindowKind> kinds)
{
    HACCEL accelerators = 0;
    if (!StartupInit(instance, previous, show, kinds, &accelerators))
        return 0;
    return StartupMessageLoop(accelerators);
}

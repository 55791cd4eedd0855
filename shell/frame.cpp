/*
 * Builds the main window's class and sorts its messages: creation makes the MDI client,
 * destruction releases shared resources, and closing, commands and handed-over files go to their
 * own modules. Messages not taken here end in DefFrameProc with MdiClientWnd, which keeps the MDI
 * behaviour working. The class must be registered before a frame is created, and WindowsMenu must
 * be set by then too.
 */
#include "shell/frame.h"
#include "shell/frameclose.h"
#include "shell/framecommands.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/windowkinds.h"
#include "shell/undomenu.h"

namespace {

constexpr int MDI_CLIENT_ID = 1;

LRESULT FrameOnCreate(HWND frame)
{
    // The client adds its open children to WindowsMenu, numbered upwards from CMD_FIRST_CHILD, so
    // ids from there on must stay clear of the frame's own commands.
    CLIENTCREATESTRUCT client = {WindowsMenu, CMD_FIRST_CHILD};
    // The zero size is temporary: DefFrameProc fits the client to the frame on WM_SIZE.
    MdiClientWnd = CreateWindow(MDICLIENT_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, 0, 0, frame, HMENU(MDI_CLIENT_ID), AppInstance, &client);
    return 0;
}

// The classes release their shared drawing objects in registration order (sentence first,
// then the game class, which also deletes the world windows' brushes and palette).
void FrameOnDestroy()
{
    for (const WindowKind& kind : WindowKindsInUse())
        if (kind.cleanup)
            kind.cleanup();
    DeleteObject(TextFont);
    DeleteObject(SymbolFont);
    OpenFilesReceiverDestroy();
    OpenFilesForget();
    PostQuitMessage(0);
}

}  // namespace

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return FrameOnCreate(hwnd);
    case WM_DESTROY: FrameOnDestroy(); return 0;
    case WM_CLOSE:
    // Both messages ask the same question, and the message is passed along so that DefFrameProc
    // gives the answer that fits it.
    case WM_QUERYENDSESSION: return FrameOnClose(hwnd, message, wParam, lParam);
    case WM_COMMAND: return FrameOnCommand(hwnd, wParam, lParam);
    case WM_COPYDATA: return OpenFilesReceive(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case MSG_OPEN_NEXT: OpenFilesNext(); return 0;
    case WM_INITMENUPOPUP:
        // The Edit menu's state is the current sentence window's, read as the menu opens.
        if (SentenceWindows != 0)
            SendMessage(SentenceWindows, WM_INITMENUPOPUP, wParam, lParam);
        UndoItemsUpdate();
        return DefFrameProc(hwnd, MdiClientWnd, message, wParam, lParam);
    default: return DefFrameProc(hwnd, MdiClientWnd, message, wParam, lParam);
    }
}

BOOL FrameRegisterClass(HINSTANCE instance)
{
    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FRAMEWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(ICON_VORNIX));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = FRAME_CLASS;
    return RegisterClass(&wc);
}

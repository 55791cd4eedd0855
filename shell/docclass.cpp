/*
 * Builds and registers the window class of a document kind, reserving the extra bytes where each
 * window keeps its document data and list links.
 */
#include "shell/docclass.h"

#include "shell/docwindows.h"
#include "shell/windowkinds.h"

BOOL DocClassRegister(HINSTANCE instance, const WindowKind& kind, WNDPROC proc, UINT style,
                      HBRUSH background)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = DOC_EXTRA_BYTES;
    wc.hInstance = instance;
    wc.hIcon = WindowKindIcon(instance, kind);
    // A class cursor would be put back at each mouse move.
    wc.hCursor = 0;
    wc.hbrBackground = background;
    wc.lpszClassName = kind.className;
    return RegisterClass(&wc);
}

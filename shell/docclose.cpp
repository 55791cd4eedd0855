/*
 * Closes a document window by messages to its parent, the MDI client.
 */
#include "shell/docclose.h"

void DocWindowDestroy(HWND hwnd)
{
    HWND client = GetParent(hwnd);
    if (IsZoomed(hwnd))
        SendMessage(client, WM_MDIRESTORE, hwnd, 0);
    SendMessage(client, WM_MDIDESTROY, hwnd, 0);
}

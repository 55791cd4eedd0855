// The clipboard of the window layer: the desktop's own clipboard, so text moves between this
// program and others. Rules:
// - One window at a time has the clipboard open (OpenClipboard ... CloseClipboard); emptying
//   it and setting or getting data need it open. Whether text is there can be asked anytime.
// - Plain text only: CF_TEXT, a movable global block (memory.h) holding UTF-8 text ending in
//   a zero, as every other text of the layer. CF_OEMTEXT is the same text under another name (this platform has no
//   OEM character set). Line ends pass as they are, with no translation.
// - SetClipboardData hands the block to the clipboard: the program neither frees nor uses it
//   afterwards. GetClipboardData's block also belongs to the clipboard; the program may lock
//   and read it until it closes the clipboard, and never frees it.
// - Text that another program put on the desktop's clipboard arrives as its UTF-8 bytes;
//   a byte of ours outside a UTF-8 sequence goes out as a replacement mark.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;

BOOL OpenClipboard(HWND owner);  // FALSE while it is open already
BOOL CloseClipboard();
BOOL EmptyClipboard();  // also clears the desktop's clipboard
// The block itself on success, 0 for other formats or when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);  // 0 when there is no text
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetOpenClipboardWindow();

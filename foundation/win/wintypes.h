// Basic types of the window layer. Handles are small integers into the layer's tables
// (0 = none), so they fit the 16-bit places the window code packs them into, and a stale
// handle is detected instead of dangling. Message parameters follow the 16-bit conventions:
// wParam is a word; lParam is wide enough for a pointer, and its low and high words carry
// packed pairs (a control and a notification code, x and y).
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = intptr_t;  // window longs and lParam hold pointers too
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;

using HANDLE = uint16_t;
using HWND = uint16_t;
using HINSTANCE = uint16_t;
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HGDIOBJ = uint16_t;  // pens, brushes, fonts, regions, bitmaps, palettes share one table
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HRGN = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HDC = uint16_t;
using HLOCAL = uint16_t;
using HGLOBAL = uint16_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct POINT {
    int x;
    int y;
};

struct SIZE {
    int cx;
    int cy;
};

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};

// The data of WM_COPYDATA: a number the receiver reads as it likes, and bytes.
struct COPYDATASTRUCT {
    DWORD dwData;
    DWORD cbData;
    const void* lpData;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(LPARAM l) { return WORD(uintptr_t(l) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM l) { return WORD((uintptr_t(l) >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return LPARAM(DWORD(low) | (DWORD(high) << 16));
}
constexpr LONG MAKELONG(WORD low, WORD high) { return LONG(DWORD(low) | (DWORD(high) << 16)); }
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
// A palette-relative colour: the nearest entry of the selected palette.
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }

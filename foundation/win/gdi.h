// Drawing services of the window layer: device contexts, pens, brushes, bitmaps, mapping
// modes, palettes and device capabilities (regions in gdiregion.h, text in gdifont.h).
// Rules:
// - A device context (DC) is painter-like: it holds the selected pen, brush, font, bitmap,
//   palette and clip region, the colours, modes and mapping, and a stack of saved states
//   (SaveDC/RestoreDC, or DcStateSaver in C++).
// - Coordinates given to drawing calls are logical; the mapping mode turns them into device
//   pixels. Clip regions are in device pixels.
// - Rectangles exclude their right and bottom edge: Rectangle, FillRect and CreateRectRgn
//   of (0, 0, 10, 10) touch pixels 0 to 9. LineTo does not draw its last point. Pens and
//   region fills are never antialiased, so inverting twice restores every pixel.
// - Colours are RGB values, or palette-relative (PALETTEINDEX, PALETTERGB) resolved through
//   the palette selected into the DC when they are drawn.
// - Objects share one table of small handles; a deleted handle is refused, not followed. An
//   object selected into a DC (or held in one of its saved states) cannot be deleted.
// - Windows' own DCs (BeginPaint, GetDC) come from the window half of the layer.
#pragma once

#include "foundation/win/gdifont.h"
#include "foundation/win/gdiregion.h"
#include "foundation/win/wintypes.h"

// Stock objects (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// Pen styles (CreatePen). Width 0 means one pixel whatever the mapping.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;  // the whole width lies inside the figure's rectangle

// Binary raster operations for pens and shape interiors (SetROP2): the value minus one is
// the truth table of the result over pen bits 1100 and destination bits 1010.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations (BitBlt, PatBlt): bits 16 to 23 hold the truth table of the
// result over pattern bits 11110000, source bits 11001100 and destination bits 10101010.
constexpr DWORD RopCode(int table) { return DWORD(table & 0xFF) << 16; }
constexpr DWORD SRCCOPY = RopCode(0xCC);
constexpr DWORD SRCPAINT = RopCode(0xEE);
constexpr DWORD SRCAND = RopCode(0x88);
constexpr DWORD SRCINVERT = RopCode(0x66);
constexpr DWORD SRCERASE = RopCode(0x44);
constexpr DWORD NOTSRCCOPY = RopCode(0x33);
constexpr DWORD NOTSRCERASE = RopCode(0x11);
constexpr DWORD MERGECOPY = RopCode(0xC0);
constexpr DWORD MERGEPAINT = RopCode(0xBB);
constexpr DWORD PATCOPY = RopCode(0xF0);
constexpr DWORD PATPAINT = RopCode(0xFB);
constexpr DWORD PATINVERT = RopCode(0x5A);
constexpr DWORD DSTINVERT = RopCode(0x55);
constexpr DWORD BLACKNESS = RopCode(0x00);
constexpr DWORD WHITENESS = RopCode(0xFF);

// Mapping modes (SetMapMode). MM_TEXT: one logical unit is one pixel, y grows downwards.
// MM_ISOTROPIC: window and viewport extents, with one scale for both axes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Device capabilities (GetDeviceCaps).
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;  // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;  // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;  // -1 on a true-colour device
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int RASTERCAPS = 38;
// TECHNOLOGY values
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
// RASTERCAPS bits
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_STRETCHBLT = 0x0800;

// Background modes (SetBkMode): TRANSPARENT leaves the ground behind text and dashed lines.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// Room for the largest palette, so a LOGPALETTE can live on the stack or in a struct.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;  // BS_SOLID or BS_NULL
    COLORREF lbColor;
    int lbHatch;
};
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);  // a memory DC holding a 1 x 1 monochrome bitmap
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                   // returns the new depth of the state stack (1 = first)
BOOL RestoreDC(HDC hdc, int savedDC);  // a depth from SaveDC, or -1 for the latest
int GetDeviceCaps(HDC hdc, int index);

// Restores a DC's state when it goes out of scope.
class DcStateSaver {
public:
    explicit DcStateSaver(HDC hdc) : dc_(hdc), depth_(SaveDC(hdc)) {}
    ~DcStateSaver()
    {
        if (depth_ > 0)
            RestoreDC(dc_, depth_);
    }
    DcStateSaver(const DcStateSaver&) = delete;
    DcStateSaver& operator=(const DcStateSaver&) = delete;

private:
    HDC dc_;
    int depth_;
};

// Objects.
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(int object);
// Returns the object of the same kind that was selected before, or 0 on failure. Selecting
// a region sets the clip region to a copy of it and returns the region kind instead.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);  // LOGPEN, LOGBRUSH, LOGFONT, BITMAP

// Bitmaps. A monochrome bitmap copied to a colour DC takes the DC's text colour for its
// black pixels and the background colour for its white ones.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// The program's own bitmaps: XPM pictures registered by name, or by number given as
// MAKEINTRESOURCE, before LoadBitmap asks for them (instance 0 or the program's). Each
// LoadBitmap makes a new bitmap that the caller deletes.
BOOL RegisterBitmapResource(const char* name, const char* const* xpm);
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);

// Colours and modes; each setter returns the previous value.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);  // the colour set, or -1
COLORREF GetPixel(HDC hdc, int x, int y);                   // CLR_INVALID outside
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Lines and shapes. Outlines use the pen, interiors the brush.
DWORD MoveTo(HDC hdc, int x, int y);  // previous position, x in the low word, y in the high
BOOL LineTo(HDC hdc, int x, int y);
DWORD GetCurrentPosition(HDC hdc);
BOOL Polygon(HDC hdc, const POINT* points, int count);  // alternate fill
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);  // one logical unit wide
void InvertRect(HDC hdc, const RECT* rect);
// Moves the pixels of `scroll` (the whole DC when null) by (dx, dy), keeping the result
// inside `clip` (the whole DC when null). The uncovered part becomes `update` (a region
// given by the caller, may be 0) and its box `updateBox` (may be null), in device pixels.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateBox);

// Mapping. The setters return the previous extents or origin, x in the low word and y in
// the high word. In MM_ISOTROPIC the viewport extent is shrunk on one axis to keep one
// scale for both.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportExt(HDC hdc);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// Palettes. The screen is a true-colour device: a realized palette changes no system
// colours, so RealizePalette reports 0 entries changed and UpdateColors has nothing to do.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC hdc);
int UpdateColors(HDC hdc);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);

// Shared inside the drawing services only: the object table, the DC records and the raster
// primitives every drawing call ends in. Everything here works in device pixels unless a
// name says logical.
#pragma once

#include "foundation/win/gdi.h"
#include "foundation/win/gdi_qt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

// ---- objects ----

struct PenData {
    int style = PS_SOLID;
    int width = 0;
    COLORREF colour = 0;
};

struct BrushData {
    bool null = false;
    COLORREF colour = 0;
};

// A font made for one device resolution and one size in device pixels.
struct RealizedFont {
    QFont font;
    TEXTMETRIC metrics{};
    std::array<int, 256> widths{};
    std::array<QString, 256> glyphs;  // what each byte shows on its own
    // What each byte shows as one character of its own, for the calls that take text a
    // byte at a time (GetCharWidth, ExtTextOut): a text font's byte above 0x9F is its
    // Latin-1 letter there, so a sentence's own bytes keep their one-byte drawing.
    std::array<QString, 256> byteLetters;
    // Their widths, measured when first asked for (FontByteWidth): -1 until then.
    mutable std::array<int, 256> byteWidths{};
    bool symbol = false;  // bytes are Symbol codes, else UTF-8 text
    int scale = 1;        // image pixels per logical pixel: widths and heights are multiples
    std::optional<QFontMetricsF> exact;
    mutable std::unordered_map<char32_t, int> codeWidths;  // characters of several bytes
};

// One character of a run of text: where its bytes start, how many, what it shows and its
// whole-pixel width. A Symbol font has one per byte; a text font one per UTF-8 sequence,
// a byte outside one showing the replacement mark.
struct TextChar {
    int at;
    int bytes;
    QString glyph;
    int width;
};
std::vector<TextChar> FontChars(const RealizedFont& font, const char* text, int count);
int FontByteWidth(const RealizedFont& font, BYTE code);  // of byteLetters[code]
int FontRunWidth(const RealizedFont& font, const char* text, int count);

struct FontData {
    LOGFONT log{};
    bool stock = false;  // heights of stock fonts are device pixels at 96 dots per inch
    std::map<std::pair<int, int>, std::unique_ptr<RealizedFont>> realized;  // (dpi, height)
};

struct BitmapData {
    QImage image;  // Format_RGB32
    bool mono = false;
};

struct PaletteData {
    std::vector<PALETTEENTRY> entries;
};

using GdiObjectData = std::variant<PenData, BrushData, FontData, QRegion, BitmapData, PaletteData>;

struct GdiObject {
    GdiObjectData data;
    bool stock = false;
};

HGDIOBJ GdiObjectAdd(GdiObjectData data, bool stock = false);
GdiObject* GdiObjectFind(HGDIOBJ handle);
template <typename T>
T* GdiObjectGet(HGDIOBJ handle)
{
    GdiObject* object = GdiObjectFind(handle);
    return object ? std::get_if<T>(&object->data) : nullptr;
}
void GdiObjectRemove(HGDIOBJ handle);
HBITMAP GdiDefaultBitmap();  // the 1 x 1 monochrome bitmap of a new memory DC
const std::vector<PALETTEENTRY>& GdiDefaultPaletteEntries();

// ---- device contexts ----

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;
    HPALETTE palette = 0;
    bool hasClip = false;
    QRegion clip;  // device pixels
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT windowExt{1, 1};
    POINT viewportOrg{0, 0};
    POINT viewportExt{1, 1};
    POINT requestedViewportExt{1, 1};
    POINT position{0, 0};
};

struct Dc {
    DcKind kind = DcKind::Screen;
    QImage* image = nullptr;  // Screen: the window's image
    // Image pixels per logical pixel: a window's image has the screen's device pixel ratio
    // (1 for memory bitmaps and printers). Device coordinates are image pixels; the
    // program's coordinates, also its "device" ones (LPtoDP), stay logical.
    int scale = 1;
    QPoint origin;
    bool hasVisible = false;
    QRegion visible;
    QPainter* painter = nullptr;  // Printer: the caller's open painter
    DcState state;
    std::vector<DcState> saved;
    std::function<void()> releaseHook;
    // What was drawn on the image, in device pixels, so that ReleaseDC shows only that
    // again: a fill or an inversion adds its area; any other access to the image may draw
    // anywhere and sets drawnAnywhere.
    mutable QRect drawn;
    mutable bool drawnAnywhere = false;
};

Dc* DcFind(HDC hdc);
std::vector<HDC> DcAll();
HDC DcAdd(std::unique_ptr<Dc> dc);
QImage* DcTargetImage(const Dc& dc);     // the image drawn on, null for a painter DC
QRect DcDeviceBounds(const Dc& dc);      // the device's pixels, in device coordinates
QRegion DcDrawableRegion(const Dc& dc);  // bounds, visible region and clip region together
int DcDeviceDpiX(const Dc& dc);
int DcDeviceDpiY(const Dc& dc);
bool DcIsMonochrome(const Dc& dc);
bool DcObjectInUse(HGDIOBJ object);   // selected in any DC or in a saved state
HDC DcHoldingBitmap(HBITMAP bitmap);  // the memory DC that has it selected (or saved), or 0
// The image drawn on, for drawing only inside `area` (device pixels, within the drawable);
// DcTargetImage counts as drawing anywhere.
QImage* DcTargetImageFor(const Dc& dc, const QRegion& area);

// ---- mapping ----

QPoint DcToDevice(const Dc& dc, int x, int y);
QPoint DcToLogical(const Dc& dc, int x, int y);
QRect DcRectToDevice(const Dc& dc, int left, int top, int right, int bottom);  // normalised
QRegion DcRegionToDevice(const Dc& dc, const QRegion& logical);
int DcWidthToDevice(const Dc& dc, int width);    // pen widths: at least one pixel
int DcHeightToDevice(const Dc& dc, int height);  // font heights, keeping the sign
bool DcMappingIsIdentityScale(const Dc& dc);
void DcMappingAdjust(DcState& state, int dpiX, int dpiY);

// ---- colours ----

QRgb DcResolveColour(const Dc& dc, COLORREF colour);

// ---- raster primitives ----

// Paints `area` (device pixels) in `colour` combined with the destination by a binary
// raster operation, clipped to what the DC may draw.
void RasterFillRegion(Dc& dc, const QRegion& area, QRgb colour, int rop2 = R2_COPYPEN);
void RasterInvertRegion(Dc& dc, const QRegion& area);
// A one-pixel line without its last point; dashed styles skip pixels (or paint them in the
// background colour when the background mode is OPAQUE).
void RasterLine(Dc& dc, QPoint from, QPoint to, QRgb colour, int rop2, int style);
// A wide pen's stroke along the points, with round ends and joins.
QRegion RasterWideStroke(const std::vector<QPoint>& points, bool closed, int width);
// The pixels of a rectangle with corners rounded by an ellipse of radii (rx, ry), sampled
// at pixel positions so the figure touches all four sides of the rectangle; an ellipse is
// the case rx = width / 2, ry = height / 2.
QRegion RasterRoundRectRegion(const QRect& r, double rx, double ry);
int RasterRop2(int rop2, int pen, int dest);  // on the 24 colour bits
bool RasterImageReady(QImage* image);         // a 32-bit image, converted to one when needed

// Runs `draw` with a painter on the DC's device, clipped to what the DC may draw, without
// antialiasing, in device pixels.
void DcWithPainter(Dc& dc, const std::function<void(QPainter&)>& draw);

// ---- fonts ----

const RealizedFont& FontRealize(HFONT font, const Dc& dc);
HFONT DcCurrentFont(const Dc& dc);

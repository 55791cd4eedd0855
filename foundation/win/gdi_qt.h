// Inside the window layer only: how the drawing services meet Qt. Rules:
// - A DC draws on a QImage (a window's part of its top-level window's backing store, or a
//   bitmap selected into a memory DC) or through a QPainter that its creator keeps open on another device (a printer page).
// - On a QImage, device pixel (0, 0) of the DC is the image pixel `origin`, and nothing is
//   drawn outside the DC's visible region (device pixels, for a paint: the update region).
//   Backing images should be QImage::Format_RGB32; pixels are changed exactly (no
//   antialiasing except in glyphs), so XOR drawing can be undone.
// - A DC opens a QPainter on its image only for the length of one call, so several DCs on
//   one window (BeginPaint and GetDC together) can be used in turn.
// - The DC's device decides its capabilities: a QImage DC of kind Screen reports the
//   primary screen (size, resolution, true colour); a painter DC reports the painter's
//   device (its pixels and resolution), so fonts and metrics follow a printer's resolution.
#pragma once

#include "foundation/win/gdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include <functional>

enum class DcKind { Screen, Memory, Printer };

// A screen DC on a window's part of a backing store, from origin on and within visible. The
// image must outlive the DC. An image with a
// device pixel ratio (a whole number) has that many pixels per logical pixel; origin and
// visible region are logical.
HDC DcCreateOnImage(QImage* image, QPoint origin, const QRegion& visible);
// A DC drawing through an open painter (kind Printer for a printer or PDF page). The
// painter and its device must outlive the DC.
HDC DcCreateOnPainter(QPainter* painter, DcKind kind);
// Frees a DC made by either function above (also DeleteDC does); its selected objects
// stay alive, as the caller still owns them.
BOOL DcRelease(HDC hdc);
// Called once when the DC is freed (by DcRelease or DeleteDC), for example to end a print job.
void DcSetReleaseHook(HDC hdc, std::function<void()> hook);
QRegion DcVisibleRegion(HDC hdc);  // image pixels
QImage* DcImage(HDC hdc);          // null for a painter DC
QPoint DcImageOrigin(HDC hdc);     // image pixels
int DcImageScale(HDC hdc);         // image pixels per logical pixel
// What a screen DC has drawn so far, in logical pixels (empty: nothing); false when it may
// have drawn anywhere.
bool DcDrawnBounds(HDC hdc, QRect* logical);
// A logical region in pixels of an image with `scale` pixels per logical pixel.
QRegion DcScaleRegion(const QRegion& region, int scale);

// Regions.
QRegion RegionToQt(HRGN region);  // empty for an invalid handle
bool RegionSetFromQt(HRGN region, const QRegion& value);

// Bitmaps.
QImage* BitmapImage(HBITMAP bitmap);  // RGB32; a monochrome bitmap holds only black and white
bool BitmapIsMonochrome(HBITMAP bitmap);
HBITMAP BitmapFromImage(const QImage& image, bool monochrome);
// Monochrome when the picture uses only black and white (transparent pixels count as white).
HBITMAP BitmapFromXpm(const char* const* xpm);

// Fonts. FontToQt gives the face, size in pixels, as the font is drawn on the device (the
// screen when null) in MM_TEXT; FontDecode turns bytes into the characters it shows.
QFont FontToQt(HFONT font, const QPaintDevice* device = nullptr);
QString FontDecode(HFONT font, const char* text, int count);

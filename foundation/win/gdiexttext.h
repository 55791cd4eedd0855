// Text with the caller's own character advances, in one call: ExtTextOut draws the bytes of
// a string each at the x that the advances before it give, so a line whose characters come
// from a width table of the program's own (or whose other characters are drawn in another
// font, left blank here) costs one call rather than one per character. Rules:
// - x, y and the advances are logical units; the reference point follows SetTextAlign's
//   vertical part (top, baseline or bottom); the horizontal part and TA_UPDATECP are not
//   used.
// - Each byte is one character: a text font's byte above 0x9F shows its Latin-1 letter (the
//   program's own one-byte texts, such as sentences), where TextOut reads UTF-8; bytes of
//   a Symbol font show their Symbol glyphs as TextOut's do.
// - advances null: each byte advances by its GetCharWidth width in the current font.
// - ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED keeps the text
//   inside rect. Without either, rect may be null. The background mode is not used for the
//   glyphs: only ETO_OPAQUE paints ground.
#pragma once

#include "foundation/win/wintypes.h"

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
                UINT count, const int* advances);

// Fonts and text of the window layer. Rules:
// - Text is 8-bit. A text font (any character set but SYMBOL_CHARSET) shows the bytes as the
//   file system keeps names, UTF-8: a well-formed sequence is one character, measured and
//   drawn whole, and any other byte above 0x7F a replacement mark of its own (which is also
//   what that byte shows alone). The calls that take text a byte at a time, GetCharWidth and
//   ExtTextOut, take each byte as one character, a byte above 0x9F its Latin-1 letter, so
//   the program's own one-byte texts (sentences) keep their drawing. A font of SYMBOL_CHARSET shows
//   each byte as a glyph of the Symbol encoding (0x22 for-all, 0x24 exists, 0xAB double
//   arrow, 0xAE right arrow, 0xB9 not-equal, 0xD8 not, 0xD9 and, 0xDA or, Greek letters,
//   ...), drawn with a Unicode font that has them.
// - Faces are found through fontconfig: "Arial" and "Helvetica" become a metric-compatible
//   free sans-serif face.
// - CreateFont's height is in logical units: positive is the cell height (ascent plus
//   descent), negative the character height (cell height less internal leading), 0 a
//   default size. The font is made for the device of the DC it is selected into, so its
//   metrics on a printer are in the printer's pixels.
// - Every character has a whole-pixel advance width; a string is drawn and measured as the
//   sum of its characters' widths, without kerning, so GetTextExtent of a string equals the
//   sum of GetTextExtent of its characters and the width of what TextOut draws.
#pragma once

#include "foundation/win/wintypes.h"

// Weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

// Precision and quality: accepted and kept, the font is always an outline font.
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;

// Pitch (low two bits) and family (high four bits).
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int lfHeight;
    int lfWidth;  // 0 = the face's own proportions
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

// In device pixels of the DC's device, as the logical units of MM_TEXT.
struct TEXTMETRIC {
    int tmHeight;  // ascent + descent
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;  // tmHeight less the character (em) height
    int tmExternalLeading;  // extra space the face asks for between lines
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;  // the family bits; bit 0 set for a variable pitch font
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set when the font is NOT fixed pitch

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* font);

// Text alignment (SetTextAlign): the reference point of TextOut.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;  // draw at, and advance, the current position
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
UINT SetTextAlign(HDC hdc, UINT align);

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// The width in the low word and the height in the high word, in logical units.
DWORD GetTextExtent(HDC hdc, const char* text, int count);
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
int GetTextFace(HDC hdc, int size, char* face);  // the face actually used; returns length

// DrawText formats. Without DT_SINGLELINE the text breaks at line feeds (and, with
// DT_WORDBREAK, at blanks to fit the rectangle's width). Without DT_NOPREFIX an "&" is not
// drawn and underlines the next character ("&&" draws one "&").
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // single line only
constexpr UINT DT_BOTTOM = 0x0008;   // single line only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;  // only measure: sets the rectangle's right and bottom
constexpr UINT DT_NOPREFIX = 0x0800;
// Returns the height of the drawn text; count -1 means up to the terminating zero.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);

// The Unicode character shown for a byte of the Symbol encoding (0 when the code has none).
char16_t SymbolCharToUnicode(BYTE code);

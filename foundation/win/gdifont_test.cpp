/*
 * Drives the font, text and DrawText calls on test canvases and checks them against one another,
 * against Qt's own metrics and against the pixels that changed. A typical test creates a font,
 * selects it into the canvas DC, measures and perhaps draws, then puts a stock font back and
 * deletes its own. The measuring helper takes no font, so its result depends on what the DC has
 * selected at that moment. Expected sizes are largely computed at run time, because the installed
 * substitute faces decide the actual pixel counts.
 */
#include "foundation/win/gdifont.h"

#include "foundation/win/gditesting.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The height goes through with its sign, so MakeFont(17) asks for a 17-pixel cell and
// MakeFont(-17) for a 17-pixel character height. The caller owns the handle and deletes it once no
// DC has it selected. Pitch and family can be joined with | because they occupy different bits of
// the byte.
HFONT MakeFont(int height, const char* face = "Arial", BYTE charSet = ANSI_CHARSET,
               BYTE family = FF_SWISS)
{
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | family, face);
}

// Measures any font without disturbing the DC: the font is selected only for the call and the
// previous one put back. A test can therefore take the metrics of one font while another stays
// selected, and delete the measured one straight afterwards.
TEXTMETRIC Metrics(HDC dc, HFONT font)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return tm;
}

// Uses the font now selected in the DC, so select first. The count handed on is in bytes up to the
// terminating zero, not in characters: a two-byte UTF-8 letter counts as 2.
int Width(HDC dc, const char* text)
{
    SIZE size{};
    GetTextExtentPoint(dc, text, int(std::strlen(text)), &size);
    return size.cx;
}

// Each named face comes out as one of its metric-compatible free substitutes. Which one
// fontconfig prefers depends on what the desktop has installed: with the URW fonts (which
// come with the print system) "Helvetica" is Nimbus Sans, otherwise Liberation Sans.
TEST(Fonts, FacesComeThroughFontconfig)
{
    struct Case {
        const char* face;
        std::vector<std::string> substitutes;
    } cases[] = {
        {"Arial", {"Liberation Sans", "Arimo"}},
        {"Helvetica", {"Liberation Sans", "Nimbus Sans", "Nimbus Sans L", "TeX Gyre Heros"}},
    };
    TestCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const HFONT font = MakeFont(-13, c.face);
        SelectObject(canvas.dc, font);
        char actual[LF_FACESIZE];
        GetTextFace(canvas.dc, sizeof actual, actual);
        std::string family = actual;
        // A name without a bracket makes find return npos, and substr then keeps the whole name.
        family = family.substr(0, family.find(" ["));  // the foundry, where fontconfig names one
        EXPECT_NE(std::find(c.substitutes.begin(), c.substitutes.end(), family),
                  c.substitutes.end())
            << actual;
        // The stock font goes in first so that the DC no longer holds the font when it is deleted.
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(Fonts, PositiveHeightIsTheCellAndNegativeTheCharacterHeight)
{
    TestCanvas canvas;
    for (int height : {11, 13, 17, 24, 40}) {
        SCOPED_TRACE(height);
        const HFONT cell = MakeFont(height);
        const TEXTMETRIC tm = Metrics(canvas.dc, cell);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // Whole-pixel em sizes step the cell by a pixel or two: the largest that fits.
        EXPECT_LE(tm.tmHeight, height);
        // For a height of 24, cells of 22, 23 and 24 pass.
        EXPECT_GE(tm.tmHeight, height - 2);
        EXPECT_GT(tm.tmInternalLeading, 0);

        // With -13 the cell less its internal leading must be exactly 13, so the cell itself comes
        // out larger than 13.
        const HFONT character = MakeFont(-height);
        const TEXTMETRIC neg = Metrics(canvas.dc, character);
        EXPECT_EQ(neg.tmHeight - neg.tmInternalLeading, height);
        EXPECT_GT(neg.tmHeight, height);
        // Asking for that cell height gives back the same font.
        const HFONT back = MakeFont(neg.tmHeight);
        // Equal leading on top of equal height shows that the em size came back too. If the next
        // em size had the same cell, the largest-fit rule would pick it and the leading would be
        // one pixel less.
        const TEXTMETRIC again = Metrics(canvas.dc, back);
        EXPECT_EQ(again.tmHeight, neg.tmHeight);
        EXPECT_EQ(again.tmInternalLeading, neg.tmInternalLeading);
        EXPECT_GT(neg.tmAveCharWidth, 0);
        EXPECT_GE(neg.tmMaxCharWidth, neg.tmAveCharWidth);
        for (HFONT f : {cell, character, back})
            DeleteObject(f);
    }
}

// A cell height gives the largest em size whose cell fits, found in a few probes whose cells
// are kept per face: every cell, asked for in an order that reaches the kept probes from
// above and below, gives what a scan of every em size from the smallest gives.
TEST(Fonts, CellHeightGivesTheLargestEmSizeThatFits)
{
    struct Face {
        const char* name;
        BYTE charSet;
        BYTE family;
        int weight;
    } faces[] = {
        {"Arial", ANSI_CHARSET, FF_SWISS, FW_NORMAL},
        {"Arial", ANSI_CHARSET, FF_SWISS, FW_BOLD},
        {"", ANSI_CHARSET, FF_SWISS, FW_NORMAL},
        {"Symbol", SYMBOL_CHARSET, FF_DECORATIVE, FW_NORMAL},
        {"Courier New", ANSI_CHARSET, FF_MODERN, FW_NORMAL},
        {"Times New Roman", ANSI_CHARSET, FF_ROMAN, FW_NORMAL},
    };
    TestCanvas canvas;
    for (const Face& face : faces) {
        // The weight is part of the trace because Arial occurs twice in the table.
        SCOPED_TRACE(std::string(face.name) + " " + std::to_string(face.weight));
        const auto make = [&](int height) {
            return CreateFont(height, 0, 0, 0, face.weight, 0, 0, 0, face.charSet,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              VARIABLE_PITCH | face.family, face.name);
        };
        // The cell of every em size, each realized on its own from a character height.
        std::vector<int> cells{0};
        // cells[em] is the cell height of em size em; the 0 already at index 0 only keeps index
        // and size in step. A negative height names the em size directly, so these values do not
        // depend on the search under test.
        for (int em = 1; em <= 64; ++em) {
            const HFONT font = make(-em);
            cells.push_back(Metrics(canvas.dc, font).tmHeight);
            DeleteObject(font);
        }
        // Neighbours of earlier requests come later in the list, such as 16 after 17 and 41 after
        // 40, so a kept probe that is off by one em would show. 70 lies above the other requests
        // and needs the table to reach past it.
        for (int cell : {17, 16, 40, 9, 18, 41, 15, 6, 64, 33, 12, 11, 24, 13, 23, 70}) {
            SCOPED_TRACE(cell);
            // Walks up until the first em size whose cell is too tall. If em 14 had a cell of 16
            // and em 15 one of 18, a request for 17 would stop at 15 and leave 14. Size 1 is the
            // floor and is not compared with the request.
            int expected = 1;
            for (int em = 2; em < int(cells.size()) && cells[size_t(em)] <= cell; ++em)
                expected = em;
            // Reaching 64 would mean that the scan ran out of table before it met a cell that is
            // too tall, and a larger em size might still fit.
            ASSERT_LT(expected, 64);
            const HFONT font = make(cell);
            const TEXTMETRIC tm = Metrics(canvas.dc, font);
            EXPECT_EQ(tm.tmHeight, cells[size_t(expected)]);
            // The cell height alone cannot tell apart two em sizes that share a cell; the pixel
            // size can.
            EXPECT_EQ(FontToQt(font).pixelSize(), expected);
            DeleteObject(font);
        }
    }
}

TEST(Fonts, WeightAndPitchReachTheMetrics)
{
    TestCanvas canvas;
    const HFONT bold = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  VARIABLE_PITCH | FF_SWISS, "Arial");
    const HFONT normal = MakeFont(-16);
    SelectObject(canvas.dc, bold);
    // Width has no font argument, so each font is selected before its word is measured.
    const int boldWidth = Width(canvas.dc, "Medium");
    SelectObject(canvas.dc, normal);
    EXPECT_GT(boldWidth, Width(canvas.dc, "Medium"));
    EXPECT_EQ(Metrics(canvas.dc, bold).tmWeight, FW_BOLD);
    // The mask is needed because the same byte also carries the family bits.
    EXPECT_EQ(Metrics(canvas.dc, normal).tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(bold);
    DeleteObject(normal);
}

TEST(Text, ExtentIsTheSumOfTheCharactersAndWhatIsDrawn)
{
    TestCanvas canvas(200, 40);
    const HFONT font = MakeFont(17);
    SelectObject(canvas.dc, font);
    const char* text = "LeftOf(a, b) & T  99.";
    int sum = 0;
    for (const char* p = text; *p; ++p) {
        // One byte makes a whole character here because the text is plain ASCII; a UTF-8 sequence
        // cut up like this would measure as replacement marks. Kerning between any two characters
        // would make the full width differ from this sum.
        const char one[2] = {*p, 0};
        sum += Width(canvas.dc, one);
    }
    const int width = Width(canvas.dc, text);
    EXPECT_EQ(width, sum);
    const DWORD packed = GetTextExtent(canvas.dc, text, int(std::strlen(text)));
    EXPECT_EQ(int(LOWORD(packed)), width);
    EXPECT_EQ(int(HIWORD(packed)), Metrics(canvas.dc, font).tmHeight);
    // The range includes both ends, so 'a' to 'c' fills three entries, with 'a' at index 0.
    int widths[3];
    GetCharWidth(canvas.dc, 'a', 'c', widths);
    EXPECT_EQ(widths[0], Width(canvas.dc, "a"));

    // An opaque background covers exactly the text's extent and cell height.
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    TextOut(canvas.dc, 7, 5, text, int(std::strlen(text)));
    const TEXTMETRIC tm = Metrics(canvas.dc, font);
    // Equality works in both directions: the background must fill the whole box and no glyph may
    // leave ink outside it. This relies on the DC starting in OPAQUE mode.
    EXPECT_EQ(canvas.Changed().boundingRect(), QRect(7, 5, width, tm.tmHeight));
    // The pixel value has red in its high byte, whereas the COLORREF of the same red has it in the
    // low byte.
    EXPECT_EQ(canvas.At(7, 5), 0xFF0000u);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, TransparentTextLeavesTheGroundAndAlignmentMovesTheReference)
{
    TestCanvas canvas(200, 40);
    const HFONT font = MakeFont(-13);
    SelectObject(canvas.dc, font);
    // Without this the background box would be painted, and the changed area would be the text's
    // extent instead of its ink.
    SetBkMode(canvas.dc, TRANSPARENT);
    const int width = Width(canvas.dc, "99.");
    // The x of 100 now names the right edge, so the text occupies the columns from 100 - width up
    // to 99.
    SetTextAlign(canvas.dc, TA_RIGHT | TA_TOP);
    TextOut(canvas.dc, 100, 5, "99.", 3);
    const QRect ink = canvas.Changed().boundingRect();
    EXPECT_FALSE(ink.isEmpty());
    // Column 99 is the last one inside the extent; this bound and the next leave a glyph one pixel
    // of overhang on either side.
    EXPECT_LE(ink.right(), 100);
    EXPECT_GE(ink.left(), 100 - width - 1);
    // Row 4 is directly above the cell, which starts at y 5, and the column is about the middle of
    // the text.
    EXPECT_TRUE(canvas.Ground(100 - width / 2, 4)) << "nothing above the cell";
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(SymbolFont, BytesMapToTheGlyphsOfTheSymbolEncoding)
{
    struct Case {
        BYTE code;
        char16_t unicode;
        const char* name;
    };
    // Codes in the ASCII range are not all ASCII characters: 0x41 is Alpha, while 0x28 and 0x3D
    // keep their usual meaning. A code without a glyph must give 0, not a replacement character.
    const Case cases[] = {
        {0x22, u'\u2200', "for all"},
        {0x24, u'\u2203', "exists"},
        {0xAB, u'\u2194', "double arrow"},
        {0xAE, u'\u2192', "right arrow"},
        {0xB9, u'\u2260', "not equal"},
        {0xD8, u'\u00AC', "not"},
        {0xD9, u'\u22C0', "and, drawn as the n-ary and"},
        {0xDA, u'\u22C1', "or, drawn as the n-ary or"},
        {0x41, u'\u0391', "Alpha"},
        {0x61, u'\u03B1', "alpha"},
        {0x70, u'\u03C0', "pi"},
        {0x57, u'\u03A9', "Omega"},
        {0x28, u'(', "parenthesis"},
        {0x3D, u'=', "equals"},
        {0xA3, u'\u2264', "less or equal"},
        {0xCE, u'\u2208', "element of"},
        {0x7F, 0, "no glyph"},
        {0xFF, 0, "no glyph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SymbolCharToUnicode(c.code), c.unicode);
    }
}

TEST(SymbolFont, WidthsAreThoseOfTheDrawnGlyphs)
{
    TestCanvas canvas(100, 40);
    const HFONT symbol = MakeFont(-16, "Symbol", SYMBOL_CHARSET, FF_DECORATIVE);
    const HFONT text = MakeFont(-16);
    SelectObject(canvas.dc, symbol);
    // Qt measures the same font independently, so Width is compared with a second source and not
    // with itself.
    const QFont drawn = FontToQt(symbol);
    EXPECT_EQ(drawn.pixelSize(), 16);
    const QFontMetricsF metrics(drawn);
    for (const char* glyph : {"\xD9", "\xDA", "\xAE", "\xAB", "\x22", "\x24", "\xB9", "\xD8"}) {
        // The cast to BYTE comes first because a plain char may be signed: "\xD9" could otherwise
        // become -39 instead of 217.
        SCOPED_TRACE(int(BYTE(glyph[0])));
        const QString unicode = QString(QChar(SymbolCharToUnicode(BYTE(glyph[0]))));
        // Rounds to the nearest whole pixel: an advance of 7.4 becomes 7 and one of 7.5 becomes 8.
        const int advance = int(std::lround(metrics.horizontalAdvance(unicode)));
        EXPECT_EQ(Width(canvas.dc, glyph), advance);
        EXPECT_GT(Width(canvas.dc, glyph), 0);
    }
    // The escape \x22 ends before the x, which is not a hex digit, so these are two bytes and two
    // glyphs: for-all, and the Greek letter at the code of 'x'.
    EXPECT_EQ(FontDecode(symbol, "\x22x", 2), QString::fromUtf16(u"\u2200\u03BE"));
    // The two bytes form one UTF-8 character: 0xC3 contributes 0xC0 and 0x99 contributes 0x19,
    // together U+00D9. A Symbol font would take them as two separate codes.
    EXPECT_EQ(FontDecode(text, "\xC3\x99", 2), QString::fromUtf16(u"\u00D9"));

    // The glyph is drawn: ink appears within its extent.
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 10, 10, "\xAE", 1);
    const QRect ink = canvas.Changed().boundingRect();
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + Width(canvas.dc, "\xAE"));
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(symbol);
    DeleteObject(text);
}

// The and and or signs cannot be taken for letters at any size the program draws: beside
// the text font's v, V and A of the same height, they reach as high as the capitals and
// below the baseline, which none of these letters does.
TEST(SymbolFont, AndAndOrStandOutFromTheLettersTheyResemble)
{
    for (const int height : {-10, -12, -13, -16, -20, -27, -40, -80}) {
        SCOPED_TRACE(height);
        const HFONT symbol = MakeFont(height, "Symbol", SYMBOL_CHARSET, FF_DECORATIVE);
        const HFONT text = MakeFont(height);
        // Returns the box of the pixels one glyph marks. Each call has a canvas of its own, so
        // nothing from an earlier glyph is counted, and the baseline is at y 120 each time, so
        // boxes from different fonts can be compared directly. The font is deselected before
        // returning, which lets the loop delete it later.
        auto ink = [&](HFONT font, const char* glyph) {
            TestCanvas canvas(200, 200);
            SelectObject(canvas.dc, font);
            SetBkMode(canvas.dc, TRANSPARENT);
            SetTextAlign(canvas.dc, TA_BASELINE | TA_LEFT);
            // Leaves 120 rows above and 80 below the baseline, room for the largest height in the
            // list.
            TextOut(canvas.dc, 20, 120, glyph, 1);
            SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
            return canvas.Changed().boundingRect();
        };
        const QRect v = ink(text, "v"), capitalV = ink(text, "V"), capitalA = ink(text, "A");
        ASSERT_FALSE(v.isEmpty());
        // The bottom row of v serves as the baseline below, so the comparisons mean nothing unless
        // v and V agree on it.
        ASSERT_EQ(v.bottom(), capitalV.bottom());  // both stand on the baseline
        for (const char* sign : {"\xD9", "\xDA"}) {
            SCOPED_TRACE(sign[0] == '\xD9' ? "and" : "or");
            const QRect drawn = ink(symbol, sign);
            ASSERT_FALSE(drawn.isEmpty());
            // Y grows downwards, so a smaller top is a higher one: the sign must reach at least as
            // high as the taller of the two capitals.
            EXPECT_LE(drawn.top(), std::min(capitalV.top(), capitalA.top()));
            EXPECT_GT(drawn.bottom(), v.bottom());
            // The required excess grows with the size but is never under two pixels: at -10 the
            // division gives 1 and 2 is used, at -27 it gives 3, at -80 it gives 10.
            EXPECT_GE(drawn.height(), capitalV.height() + std::max(2, -height / 8));
        }
        DeleteObject(symbol);
        DeleteObject(text);
    }
}

// Text fonts show the file system's bytes as UTF-8: a sequence is one character, measured
// and drawn whole; a byte outside a sequence is a replacement mark of its own.
TEST(Text, BytesAreShownAsUtf8WithReplacementMarksForTheRest)
{
    TestCanvas canvas(200, 40);
    const HFONT text = MakeFont(-16);
    SelectObject(canvas.dc, text);
    const QFontMetricsF metrics(FontToQt(text));
    // The expected width of one character, rounded by itself as the layer does.
    auto advance = [&](const QString& s) {
        return int(std::lround(metrics.horizontalAdvance(s)));
    };
    struct Case {
        const char* bytes;
        const char16_t* shown;
    };
    // "bung" is a literal of its own because b is a hex digit and would be read as part of the
    // escape before it. In "caf\xE9" the last byte announces a longer sequence that never comes,
    // so it shows one mark; "\xE2\x88" is two bytes of a three-byte sequence and shows two.
    const Case cases[] = {
        {"\xC3\xBC"
         "bung",
         u"\u00FC"
         "bung"},
        {"\xCE\xA3\xCF\x8D", u"\u03A3\u03CD"},
        {"caf\xE9", u"caf\uFFFD"},      // Latin-1, not UTF-8
        {"\xE2\x88", u"\uFFFD\uFFFD"},  // a sequence cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString shown = QString::fromUtf16(c.shown);
        EXPECT_EQ(FontDecode(text, c.bytes, -1), shown);
        // Adds up rounded widths instead of rounding the total: three characters of 7.4 make 21,
        // not 22. Taking one QChar at a time is enough because every character in the table fits
        // in a single UTF-16 unit.
        int sum = 0;
        for (QChar ch : shown)
            sum += advance(QString(ch));
        EXPECT_EQ(Width(canvas.dc, c.bytes), sum);
    }
    // The range 0 to 255 includes both ends and needs all 256 entries.
    int widths[256];
    GetCharWidth(canvas.dc, 0, 255, widths);
    // GetCharWidth takes each byte as one character: 0xE9 is its Latin-1 letter there.
    EXPECT_EQ(widths[0xE9], advance(QString(QChar(0xE9)))) << "a byte as one character";
    EXPECT_EQ(widths[uint8_t('a')], advance("a"));
    SetBkMode(canvas.dc, TRANSPARENT);
    // The count is in bytes: 2 for this single letter.
    TextOut(canvas.dc, 10, 10, "\xCE\xA3", 2);
    const QRect ink = canvas.Changed().boundingRect();
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), 10 + Width(canvas.dc, "\xCE\xA3"));
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(text);
}

TEST(DrawText, AlignsASingleLineInItsRectangle)
{
    struct Case {
        const char* name;
        UINT format;
        int horizontal;  // 0 left, 1 centre, 2 right
        int vertical;    // 0 top, 1 centre, 2 bottom
    };
    const Case cases[] = {
        {"left top", DT_SINGLELINE | DT_LEFT | DT_TOP, 0, 0},
        {"centre", DT_SINGLELINE | DT_CENTER, 1, 0},
        {"right", DT_SINGLELINE | DT_RIGHT, 2, 0},
        {"centre both ways", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 1, 1},
        {"centre bottom", DT_SINGLELINE | DT_CENTER | DT_BOTTOM, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas(200, 80);
        const HFONT font = MakeFont(-13);
        SelectObject(canvas.dc, font);
        SetBkColor(canvas.dc, RGB(0, 0, 255));
        // The trailing blank counts towards the width, so right-aligned and centred text is placed
        // with it included.
        const int width = Width(canvas.dc, "a,c ");
        const int height = Metrics(canvas.dc, font).tmHeight;
        RECT r{20, 10, 100, 60};
        const int drawnHeight = DrawText(canvas.dc, "a,c ", -1, &r, c.format);
        // The result is the text's own height in each case, also when it is centred or at the
        // bottom, and not the distance from the top of the rectangle.
        EXPECT_EQ(drawnHeight, height);
        // The rectangle is 80 wide and 50 high, as its right and bottom edges are exclusive. A
        // width of 23 centred gives 20 + 57 / 2 = 48; the odd pixel left over falls on the right.
        const int left = c.horizontal == 0   ? 20
                         : c.horizontal == 1 ? 20 + (80 - width) / 2
                                             : 100 - width;
        const int top = c.vertical == 0   ? 10
                        : c.vertical == 1 ? 10 + (50 - height) / 2
                                          : 60 - height;
        // The opaque background makes the full extent visible, including the blank at the end,
        // which has no ink.
        EXPECT_EQ(canvas.Changed().boundingRect(), QRect(left, top, width, height));
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(DrawText, ClipsToTheRectangleUnlessAskedNotTo)
{
    TestCanvas canvas(200, 40);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT r{10, 5, 30, 25};
    DrawText(canvas.dc, "Verifying in NEW0.WLD", -1, &r, DT_SINGLELINE);
    const QRect ink = canvas.Changed().boundingRect();
    EXPECT_TRUE(QRect(10, 5, 20, 20).contains(ink));
    // The right edge of 30 is exclusive, so 29 is the last column allowed. Equality shows that the
    // text was cut there and did not merely end earlier.
    EXPECT_EQ(ink.right(), 29);

    TestCanvas free(200, 40);
    SetBkColor(free.dc, RGB(0, 0, 255));
    // Reuses r, which relies on the first call leaving the rectangle unchanged when DT_CALCRECT is
    // not given.
    DrawText(free.dc, "Verifying in NEW0.WLD", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.Changed().boundingRect().right(), 30);
}

TEST(DrawText, MeasuresLinesAndDropsPrefixes)
{
    TestCanvas canvas(200, 100);
    // No font is selected in this test, so the expected line height rests on SYSTEM_FONT being the
    // one a new DC uses.
    const int line = Metrics(canvas.dc, GetStockObject(SYSTEM_FONT)).tmHeight;
    RECT r{0, 0, 0, 0};
    // The empty rectangle does not limit the text: without DT_WORDBREAK only the line feed breaks
    // it. The rectangle's right then comes from the wider of the two lines.
    EXPECT_EQ(DrawText(canvas.dc, "one\ntwo, three", -1, &r, DT_CALCRECT), 2 * line);
    EXPECT_EQ(r.bottom, 2 * line);
    EXPECT_EQ(r.right, Width(canvas.dc, "two, three"));
    EXPECT_REGION(canvas.Changed(), QRegion()) << "measuring draws nothing";

    RECT p{0, 0, 0, 0};
    DrawText(canvas.dc, "&File", -1, &p, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(p.right, Width(canvas.dc, "File"));
    RECT q{0, 0, 0, 0};
    DrawText(canvas.dc, "&File", -1, &q, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(q.right, Width(canvas.dc, "&File"));

    // One pixel too few for "Tet Cube" puts each word on its own line, three in all. At exactly
    // that width, as in the next case, the two words share a line and the blank before "Dodec"
    // does not count against it, giving two.
    RECT narrow{0, 0, Width(canvas.dc, "Tet Cube") - 1, 0};
    EXPECT_EQ(DrawText(canvas.dc, "Tet Cube Dodec", -1, &narrow, DT_CALCRECT | DT_WORDBREAK),
              3 * line);
    RECT wide{0, 0, Width(canvas.dc, "Tet Cube"), 0};
    EXPECT_EQ(DrawText(canvas.dc, "Tet Cube Dodec", -1, &wide, DT_CALCRECT | DT_WORDBREAK),
              2 * line);
}

TEST(DrawText, BreaksLinesMeasuredAsDrawnWithoutPrefixes)
{
    TestCanvas canvas(200, 100);
    const int line = Metrics(canvas.dc, GetStockObject(SYSTEM_FONT)).tmHeight;
    struct Case {
        const char* text;
        const char* drawn;
        int extra;  // pixels beyond the drawn width
        int lines;
    };
    // Each width is that of the text as drawn. If the breaking code counted the undrawn "&"
    // characters, the labels with an extra of 0 would be too wide and break at a blank. With one
    // pixel less, "Filename :" really does not fit and breaks at its only blank.
    const Case cases[] = {
        {"&Filename :", "Filename :", 0, 1},
        {"&Filename :", "Filename :", -1, 2},
        {"Save &As && Go", "Save As & Go", 0, 1},
        {"A&&B &C", "A&B C", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.extra));
        RECT r{0, 0, Width(canvas.dc, c.drawn) + c.extra, 0};
        EXPECT_EQ(DrawText(canvas.dc, c.text, -1, &r, DT_CALCRECT | DT_WORDBREAK), c.lines * line);
    }
    // Drawn in a box exactly as wide as its text, the label stays on one line.
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    // Room for three lines, so a wrongly broken label would show its second line instead of having
    // it clipped away.
    RECT box{0, 0, Width(canvas.dc, "Filename :"), 3 * line};
    DrawText(canvas.dc, "&Filename :", -1, &box, DT_WORDBREAK);
    EXPECT_EQ(canvas.Changed().boundingRect().height(), line);
}

// Shows that one font handle follows the device it is measured on, using a page image of 8.5 by 11
// inches in place of a printer.
TEST(Fonts, PrinterFontsAreMadeInThePrintersPixels)
{
    QImage page(1700, 2200, QImage::Format_RGB32);  // 200 dots per inch
    // 7874 dots per metre times 0.0254 is 199.9996, which rounds to the 200 asserted below. The
    // resolution is set before the painter opens on the page.
    page.setDotsPerMeterX(7874);
    page.setDotsPerMeterY(7874);
    QPainter painter(&page);
    const HDC printer = DcCreateOnPainter(&painter, DcKind::Printer);
    TestCanvas screen;
    const int dpi = GetDeviceCaps(printer, LOGPIXELSY);
    ASSERT_EQ(dpi, 200);
    // A fifth of an inch: 200 / 5 asks for a cell of 40 printer pixels, and the result may again
    // fall up to two short.
    const HFONT font = MakeFont(dpi / 5, "Arial");
    const TEXTMETRIC tm = Metrics(printer, font);
    EXPECT_LE(tm.tmHeight, 40);
    EXPECT_GE(tm.tmHeight, 38);
    // The device's default font keeps its physical size.
    const TEXTMETRIC printed = Metrics(printer, GetStockObject(DEVICE_DEFAULT_FONT));
    const TEXTMETRIC shown = Metrics(screen.dc, GetStockObject(DEVICE_DEFAULT_FONT));
    const int screenDpi = GetDeviceCaps(screen.dc, LOGPIXELSY);
    // Compares inches, not pixels: a 16-pixel cell at 96 dots per inch is 0.167 inch and needs
    // about 33 pixels at 200. The casts keep the divisions from being whole-number ones, which
    // would give 0 for a cell under an inch.
    EXPECT_NEAR(double(printed.tmHeight) / dpi, double(shown.tmHeight) / screenDpi, 0.02);

    // Text on the page covers its extent in the printer's pixels.
    page.fill(0xFFFFFFFFu);
    SelectObject(printer, font);
    SetBkColor(printer, RGB(255, 0, 0));
    TextOut(printer, 100, 50, "T  99.", 6);
    const int width = Width(printer, "T  99.");
    // The width must have grown with the printer's resolution as well, not just the height.
    EXPECT_GT(width, 2 * tm.tmHeight);
    // Ends painting before the pixels are read. The DC draws through this painter, so nothing may
    // be drawn on it from here on.
    painter.end();
    QRect ink;
    // Joins every pixel that is not white into one bounding box; the mask drops the alpha byte.
    // The scanned corner must be large enough for the text, which starts at (100, 50), plus a
    // margin where stray ink would show.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            if ((page.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                ink |= QRect(x, y, 1, 1);
    EXPECT_EQ(ink, QRect(100, 50, width, tm.tmHeight));
    // The font leaves the DC and the DC is released before the font is deleted.
    SelectObject(printer, GetStockObject(DEVICE_DEFAULT_FONT));
    DcRelease(printer);
    DeleteObject(font);
}

}  // namespace

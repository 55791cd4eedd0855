/*
 * Checks ExtTextOut mostly against TextOut: two canvases get the same font and text, one in a
 * single ExtTextOut call and the other through TextOut, and their images must match pixel for
 * pixel. The background mode is transparent on both, since TextOut would otherwise paint ground
 * that ExtTextOut leaves alone. Where such a test also asks that something changed, it keeps two
 * blank canvases from passing as equal.
 */
#include "foundation/win/gdiexttext.h"

#include "foundation/win/gdi.h"
#include "foundation/win/gdifont.h"
#include "foundation/win/gditesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

HFONT SansFont()
{
    return CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                      VARIABLE_PITCH | FF_SWISS, "Arial");
}

TEST(ExtTextOut, EachByteLandsWhereItsAdvancesPutIt)
{
    const char* text = "Cube(a) & b";
    const int count = int(std::strlen(text));
    // One advance per byte, 11 in all, since ExtTextOut reads as many as count says. They are
    // uneven, so a wrong or shifted one moves a letter: C lands at 5, u at 18, b at 27.
    const int advances[] = {13, 9, 11, 10, 7, 12, 6, 5, 14, 6, 10};
    TestCanvas one(240, 40);
    TestCanvas each(240, 40);
    HFONT font = SansFont();
    for (HDC dc : {one.dc, each.dc}) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ASSERT_TRUE(ExtTextOut(one.dc, 5, 8, 0, nullptr, text, UINT(count), advances));
    int x = 5;
    for (int i = 0; i < count; ++i) {
        TextOut(each.dc, x, 8, text + i, 1);
        x += advances[i];
    }
    EXPECT_TRUE(one.image == each.image);
    EXPECT_FALSE(one.Changed().isEmpty());
    DeleteObject(font);
}

TEST(ExtTextOut, SymbolGlyphsLandAsOneTextOutPerCharacterPutsThem)
{
    // The array has no closing zero, so its length must be passed as 5 and not measured with
    // strlen.
    const char text[] = {'\x22', ' ', '\xD8', '\xAE', '\xD9'};  // for all, not, arrow, and
    const int advances[] = {12, 5, 11, 17, 10};
    HFONT font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    TestCanvas one(120, 40);
    TestCanvas each(120, 40);
    for (HDC dc : {one.dc, each.dc}) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ExtTextOut(one.dc, 4, 6, 0, nullptr, text, 5, advances);
    int x = 4;
    for (int i = 0; i < 5; ++i) {
        TextOut(each.dc, x, 6, text + i, 1);
        x += advances[i];
    }
    EXPECT_TRUE(one.image == each.image);
    EXPECT_FALSE(one.Changed().isEmpty());
    DeleteObject(font);
}

TEST(ExtTextOut, WithoutAdvancesItDrawsAsTextOut)
{
    TestCanvas one(200, 40);
    TestCanvas plain(200, 40);
    HFONT font = SansFont();
    SelectObject(one.dc, font);
    SelectObject(plain.dc, font);
    SetBkMode(one.dc, TRANSPARENT);
    SetBkMode(plain.dc, TRANSPARENT);
    // Null advances move each byte on by its own width in the font, which has to add up to the
    // spacing of TextOut.
    ExtTextOut(one.dc, 3, 4, 0, nullptr, "Tet(b)", 6, nullptr);
    TextOut(plain.dc, 3, 4, "Tet(b)", 6);
    EXPECT_TRUE(one.image == plain.image);
    DeleteObject(font);
}

TEST(ExtTextOut, OpaqueFillsTheRectangleAndClippedKeepsInsideIt)
{
    TestCanvas canvas(100, 40);
    HFONT font = SansFont();
    SelectObject(canvas.dc, font);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    const RECT r{10, 5, 30, 25};
    // Six wide letters overrun the 20 pixels of the rectangle, so the clip has to cut them.
    ExtTextOut(canvas.dc, 10, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
    EXPECT_EQ(canvas.At(11, 6), 0x0000FFu);
    QRegion outside = canvas.Changed() - QRegion(10, 5, 20, 20);
    EXPECT_TRUE(outside.isEmpty());
    // Opaque filling needs a rectangle, so a null one is refused before anything is drawn.
    EXPECT_FALSE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, nullptr, "a", 1, nullptr));
    DeleteObject(font);
}

}  // namespace

namespace {

// A byte above 0x9F is its Latin-1 letter here, where TextOut reads UTF-8: ExtTextOut of
// "caf\xE9" draws what TextOut of "café" in UTF-8 draws, and GetCharWidth measures it so.
TEST(ExtTextOut, AByteAboveTheControlsIsItsLatin1Letter)
{
    HFONT font = SansFont();
    TestCanvas one(120, 40);
    TestCanvas utf8(120, 40);
    int widths[256];
    for (HDC dc : {one.dc, utf8.dc}) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ASSERT_TRUE(GetCharWidth(one.dc, 0, 255, widths));
    SIZE letter{};
    // The length counts bytes, so this one letter takes 2; the texts below are 4 and 5 bytes long
    // for the same four letters.
    GetTextExtentPoint(utf8.dc, "\xC3\xA9", 2, &letter);
    EXPECT_EQ(widths[0xE9], letter.cx);
    EXPECT_EQ(widths[0x85], 0);  // a C1 control shows nothing
    ExtTextOut(one.dc, 4, 6, 0, nullptr, "caf\xE9", 4, nullptr);
    TextOut(utf8.dc, 4, 6, "caf\xC3\xA9", 5);
    EXPECT_TRUE(one.image == utf8.image);
    EXPECT_FALSE(one.Changed().isEmpty());
    DeleteObject(font);
}

}  // namespace

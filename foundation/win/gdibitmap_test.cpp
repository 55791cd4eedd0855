/*
 * Checks block transfers, raster operations and bitmap creation by drawing and reading pixels
 * back. The transfer tests share one path: a bitmap is selected into a memory DC, BitBlt copies it
 * to a TestCanvas, and At, Ground or Changed tell what arrived. The remaining tests look at the
 * handles and images directly, for XPM pictures and registered resources. Clean-up order matters
 * throughout: a bitmap can be deleted only after the memory DC that holds it is gone.
 */
#include "foundation/win/gdi.h"

#include "foundation/win/gditesting.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 16 x 2 monochrome picture: row 0 alternates black and white by column, row 1 is white.
const BYTE CheckerBits[] = {0x55, 0x55, 0xFF, 0xFF};

TEST(Bitmaps, MonochromeTakesTheTextAndBackgroundColours)
{
    TestCanvas canvas;
    const HBITMAP bitmap = CreateBitmap(16, 2, 1, 1, CheckerBits);
    const HDC memory = CreateCompatibleDC(canvas.dc);
    // SelectObject returns the bitmap held before, here the 1 x 1 monochrome default of a new
    // memory DC.
    const HBITMAP first = SelectObject(memory, bitmap);
    BITMAP info{};
    ASSERT_EQ(GetObject(first, sizeof info, &info), int(sizeof info)) << "the DC's first bitmap";
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // The colours are set on the destination, because that is where BlockTransfer looks them up
    // when it expands monochrome pixels.
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(canvas.dc, 4, 5, 16, 2, memory, 0, 0, SRCCOPY));
    // 0x55 is 01010101, so even columns are 0 bits and take the red text colour, odd ones the blue
    // background. Row 1 is all ones and so all blue.
    for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(canvas.At(4 + x, 5), x % 2 == 0 ? 0xFF0000u : 0x0000FFu);
        EXPECT_EQ(canvas.At(4 + x, 6), 0x0000FFu);
    }
    // Columns 3 and 20 lie just outside the copied columns 4 to 19.
    EXPECT_TRUE(canvas.Ground(3, 5));
    EXPECT_TRUE(canvas.Ground(20, 5));
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(Bitmaps, RasterOperationsCombineSourcePatternAndDestination)
{
    // The lowest bytes 0x33, 0xA5 and 0x0F contain all eight combinations of source, destination
    // and pattern bits, so an error in one bit of the table changes the result.
    const QRgb s = 0x00F0CC33u;  // source
    const QRgb d = 0x003C5AA5u;  // destination
    const QRgb p = 0x000FF00Fu;  // pattern: the destination's brush
    struct Case {
        const char* name;
        DWORD rop;
        QRgb expected;
    };
    // Complements set the top byte too, so those expectations are cut to the 24 colour bits.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCERASE", SRCERASE, s & ~d & 0xFFFFFFu},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFFFFFFu},
        {"NOTSRCERASE", NOTSRCERASE, ~(s | d) & 0xFFFFFFu},
        {"MERGECOPY", MERGECOPY, p & s},
        {"MERGEPAINT", MERGEPAINT, (~s | d) & 0xFFFFFFu},
        {"PATCOPY", PATCOPY, p},
        {"PATINVERT", PATINVERT, p ^ d},
        {"PATPAINT", PATPAINT, (p | ~s | d) & 0xFFFFFFu},
        {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFFu},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas(8, 8, 0xFF000000u | d);
        const HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 4, 4);
        const HDC memory = CreateCompatibleDC(canvas.dc);
        SelectObject(memory, bitmap);
        const HBRUSH source = CreateSolidBrush(RGB(qRed(s), qGreen(s), qBlue(s)));
        const RECT all{0, 0, 4, 4};
        FillRect(memory, &all, source);
        const HBRUSH pattern = CreateSolidBrush(RGB(qRed(p), qGreen(p), qBlue(p)));
        SelectObject(canvas.dc, pattern);
        // The copy covers 2 to 5 on both axes: (3, 3) is inside it, and (1, 1) must keep the
        // destination's colour.
        ASSERT_TRUE(BitBlt(canvas.dc, 2, 2, 4, 4, memory, 0, 0, c.rop));
        EXPECT_EQ(canvas.At(3, 3), c.expected);
        EXPECT_EQ(canvas.At(1, 1), d);
        // The pattern brush is still selected in the canvas and the bitmap in the memory DC. Both
        // have to be let go first, or the DeleteObject calls below would fail.
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteDC(memory);
        for (HGDIOBJ o : {HGDIOBJ(bitmap), source, pattern})
            EXPECT_TRUE(DeleteObject(o));
    }
}

// SRCCOPY's table depends on the source, so PatBlt returns before drawing; PATCOPY's depends on
// the brush alone.
TEST(Bitmaps, PatBltRefusesOperationsThatNeedASource)
{
    TestCanvas canvas;
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 4, 4, SRCCOPY));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 4, 4, PATCOPY));
    EXPECT_REGION(canvas.Changed(), QRegion(0, 0, 4, 4));
}

TEST(Bitmaps, ABitmapIsInOneMemoryDcAtATime)
{
    const HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    const HDC first = CreateCompatibleDC(0);
    const HDC second = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(first, bitmap), 0);
    // The second DC is refused while the first holds the bitmap. Deleting the first DC drops its
    // state and with it the hold.
    EXPECT_EQ(SelectObject(second, bitmap), 0);
    EXPECT_FALSE(DeleteObject(bitmap)) << "selected";
    DeleteDC(first);
    EXPECT_NE(SelectObject(second, bitmap), 0);
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(Bitmaps, MemoryDcDrawingIsCopiedToTheScreen)
{
    TestCanvas canvas;
    const HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 10, 10);
    const HDC memory = CreateCompatibleDC(canvas.dc);
    SelectObject(memory, bitmap);
    EXPECT_EQ(GetDeviceCaps(memory, NUMCOLORS), -1);
    // A new bitmap is black, so it is whitened first; otherwise the black ellipse could not be
    // told from its surroundings.
    PatBlt(memory, 0, 0, 10, 10, WHITENESS);
    SelectObject(memory, GetStockObject(BLACK_BRUSH));
    Ellipse(memory, 0, 0, 10, 10);
    BitBlt(canvas.dc, 20, 30, 10, 10, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(25, 35), 0u);
    EXPECT_TRUE(canvas.Ground(20, 30));
    const HRGN ellipse = CreateEllipticRgn(20, 30, 30, 40);
    // The white corners are copied as well but match the canvas's ground, so the changed region is
    // just the ellipse.
    EXPECT_REGION(canvas.Changed(), RegionToQt(ellipse));
    DeleteObject(ellipse);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// "Return" arrow, black on white; the transparent pixel counts as white.
const char* const ReturnXpm[] = {
    "6 4 3 1", "  c None", ". c #000000", "# c #FFFFFF", "    . ", "#   . ", " .... ", "  .   ",
};

// Two pixels, red then green; either one is enough to make the bitmap a colour one.
const char* const ColourXpm[] = {"2 1 2 1", "r c #FF0000", "g c #00FF00", "rg"};

TEST(Bitmaps, XpmPicturesBecomeMonochromeWhenBlackAndWhite)
{
    const HBITMAP mono = BitmapFromXpm(ReturnXpm);
    ASSERT_NE(mono, 0);
    EXPECT_TRUE(BitmapIsMonochrome(mono));
    EXPECT_EQ(BitmapImage(mono)->size(), QSize(6, 4));
    // Column 4 of row 0 is a "." and thus black, while column 0 is transparent and must come out
    // white.
    EXPECT_EQ(BitmapImage(mono)->pixel(4, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(BitmapImage(mono)->pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    const HBITMAP colour = BitmapFromXpm(ColourXpm);
    EXPECT_FALSE(BitmapIsMonochrome(colour));
    EXPECT_EQ(BitmapImage(colour)->pixel(1, 0) & 0xFFFFFFu, 0x00FF00u);
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(Bitmaps, LoadBitmapGivesANewBitmapOfARegisteredPicture)
{
    ASSERT_TRUE(RegisterBitmapResource("TestReturn", ReturnXpm));
    // A number passed in place of a name; 77 is never read as an address.
    ASSERT_TRUE(RegisterBitmapResource(reinterpret_cast<const char*>(uintptr_t(77)), ColourXpm));
    const HBITMAP a = LoadBitmap(0, "TestReturn");
    const HBITMAP b = LoadBitmap(0, "TestReturn");
    ASSERT_NE(a, 0);
    // Two loads of one name must give separate bitmaps, so that deleting one leaves the other
    // usable.
    EXPECT_NE(a, b);
    EXPECT_TRUE(BitmapIsMonochrome(a));
    const HBITMAP c = LoadBitmap(0, reinterpret_cast<const char*>(uintptr_t(77)));
    ASSERT_NE(c, 0);
    EXPECT_FALSE(BitmapIsMonochrome(c));
    EXPECT_EQ(LoadBitmap(0, "NoSuchBitmap"), 0);
    for (HBITMAP h : {a, b, c})
        DeleteObject(h);
}

}  // namespace

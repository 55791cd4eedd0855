/*
 * Checks mapping modes, palette colours and device capabilities through the public drawing calls.
 * Most tests draw on a TestCanvas, which owns a DC and reports the pixels that changed; the last
 * one draws through a painter on a page image. Expected values are worked out by hand from the
 * extents, origins and palette entries that the test sets. The mapping mode is chosen before the
 * extents, because MM_TEXT ignores them.
 */
#include "foundation/win/gdi.h"

#include "foundation/win/gditesting.h"

#include <gtest/gtest.h>

namespace {

TEST(Mapping, IsotropicKeepsOneScaleForBothAxes)
{
    struct Case {
        const char* name;
        POINT window;
        POINT viewport;
        POINT effective;
    };
    // Assuming equal dpi on both axes, the smaller viewport to window ratio wins. In the wide case
    // the ratios are 1000 / 400 = 2.5 and 2000 / 100 = 20, so y shrinks to 2.5 * 100 = 250.
    const Case cases[] = {
        {"tall picture on a page: height decides", {100, 300}, {1000, 2000}, {667, 2000}},
        {"wide picture on a page: width decides", {400, 100}, {1000, 2000}, {1000, 250}},
        {"already in proportion", {50, 100}, {200, 400}, {200, 400}},
        {"flipped y keeps its sign", {100, 100}, {300, -500}, {300, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        SetMapMode(canvas.dc, MM_ISOTROPIC);
        SetWindowExt(canvas.dc, c.window.x, c.window.y);
        SetViewportExt(canvas.dc, c.viewport.x, c.viewport.y);
        const DWORD ext = GetViewportExt(canvas.dc);
        // The extents come back packed in 16-bit words, so the cast to short is what recovers
        // -300.
        EXPECT_EQ(short(LOWORD(ext)), c.effective.x);
        EXPECT_EQ(short(HIWORD(ext)), c.effective.y);
        // With both origins at zero, the window extent taken as a point must land exactly on the
        // effective viewport extent.
        POINT corner{c.window.x, c.window.y};
        LPtoDP(canvas.dc, &corner, 1);
        EXPECT_EQ(corner.x, c.effective.x);
        EXPECT_EQ(corner.y, c.effective.y);
    }
}

TEST(Mapping, ViewportOriginShiftsAndDrawingScales)
{
    TestCanvas canvas(64, 64);
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    SetWindowExt(canvas.dc, 10, 30);
    // The ratios are 2 and 64 / 30, about 2.13, so the effective y extent drops to 60. The point
    // (3, 5) then maps to (3 * 2 + 4, 5 * 2 + 6) = (10, 16).
    SetViewportExt(canvas.dc, 20, 64);  // 2 pixels a unit
    SetViewportOrg(canvas.dc, 4, 6);
    POINT p{3, 5};
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 16);
    DPtoLP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 5);
    const HRGN region = CreateRectRgn(0, 0, 5, 3);
    FillRgn(canvas.dc, region, GetStockObject(BLACK_BRUSH));
    // The 5 x 3 region doubles to 10 x 6 and starts at the viewport origin.
    EXPECT_REGION(canvas.Changed(), QRegion(4, 6, 10, 6));
    DeleteObject(region);
}

TEST(Mapping, TextModeIgnoresExtents)
{
    TestCanvas canvas;
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    SetWindowExt(canvas.dc, 10, 10);
    SetViewportExt(canvas.dc, 100, 100);
    // Only the extents are ignored in MM_TEXT; the window origin still shifts, so (7, 9) becomes
    // (2, 4).
    SetWindowOrg(canvas.dc, 5, 5);
    POINT p{7, 9};
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 4);
}

TEST(Palettes, PaletteRelativeColoursComeFromTheSelectedPalette)
{
    TestCanvas canvas;
    LOGPALETTE log{};
    log.palVersion = 0x300;
    log.palNumEntries = 3;
    log.palPalEntry[0] = {95, 63, 191, 0};
    log.palPalEntry[1] = {127, 127, 255, 0};
    log.palPalEntry[2] = {63, 159, 95, 0};
    const HPALETTE palette = CreatePalette(&log);
    ASSERT_NE(palette, 0);
    // The brushes keep the tagged colour, not a resolved one, so the same two handles show
    // different colours once another palette is selected.
    const HBRUSH indexed = CreateSolidBrush(PALETTEINDEX(1));
    const HBRUSH nearest = CreateSolidBrush(PALETTERGB(60, 160, 90));
    const RECT a{0, 0, 4, 4};
    const RECT b{4, 0, 8, 4};

    // Without the program's palette, index 1 is the default palette's dark red and a
    // PALETTERGB colour is shown as it is.
    FillRect(canvas.dc, &a, indexed);
    FillRect(canvas.dc, &b, nearest);
    EXPECT_EQ(canvas.At(0, 0), 0x800000u);
    EXPECT_EQ(canvas.At(4, 0), 0x3CA05Au);

    EXPECT_EQ(SelectPalette(canvas.dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc), 0u) << "a true-colour screen changes no entries";
    EXPECT_TRUE(UpdateColors(canvas.dc));
    FillRect(canvas.dc, &a, indexed);
    FillRect(canvas.dc, &b, nearest);
    EXPECT_EQ(canvas.At(0, 0), 0x7F7FFFu);
    // The nearest entry to (60, 160, 90) is entry 2, (63, 159, 95), which is 0x3F9F5F.
    EXPECT_EQ(canvas.At(4, 0), 0x3F9F5Fu);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(90, 60, 200)), 0u);

    // DeleteObject refuses an object that a DC still uses, so the palette is deselected first.
    SelectPalette(canvas.dc, GetStockObject(DEFAULT_PALETTE), FALSE);
    for (HGDIOBJ o : {HGDIOBJ(palette), indexed, nearest})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(DeviceCaps, TheScreenIsATrueColourDisplay)
{
    TestCanvas canvas;
    EXPECT_EQ(GetDeviceCaps(canvas.dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GT(GetDeviceCaps(canvas.dc, HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(canvas.dc, VERTRES), 0);
    EXPECT_GT(GetDeviceCaps(canvas.dc, LOGPIXELSY), 0);
    // Square pixels: a width scaled by ASPECTX / ASPECTY stays the same on the screen.
    const int x = GetDeviceCaps(canvas.dc, ASPECTX);
    const int y = GetDeviceCaps(canvas.dc, ASPECTY);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX) * x, GetDeviceCaps(canvas.dc, LOGPIXELSY) * y);
    const HDC memory = CreateCompatibleDC(canvas.dc);
    EXPECT_EQ(GetDeviceCaps(memory, NUMCOLORS), 2) << "holds its first, monochrome bitmap";
    DeleteDC(memory);
}

TEST(DeviceCaps, APainterDcReportsItsDevice)
{
    QImage page(850, 1100, QImage::Format_RGB32);  // a letter page at 100 dots per inch
    // 3937 dots per metre is 100 dots per inch, the value LOGPIXELSY must report.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(0xFFFFFFFFu);
    QPainter painter(&page);
    const HDC dc = DcCreateOnPainter(&painter, DcKind::Printer);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 850);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1100);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 100);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, 400, 3 * 100);  // a wide window: its width fills the page
    SetViewportExt(dc, 850, 1100);
    SetViewportOrg(dc, 0, 1100 / 5);
    // The region is 400 * 2.125 = 850 pixels wide and 21.25, rounded to 21, high. From the origin
    // at row 220 it covers rows 220 to 240, so rows 219 and 241 stay white.
    const HRGN region = CreateRectRgn(0, 0, 400, 10);  // 2.125 pixels a unit
    FillRgn(dc, region, GetStockObject(BLACK_BRUSH));
    painter.end();
    EXPECT_EQ(page.pixel(849, 220) & 0xFFFFFFu, 0u);
    EXPECT_EQ(page.pixel(0, 219) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(page.pixel(0, 240) & 0xFFFFFFu, 0u);
    EXPECT_EQ(page.pixel(0, 241) & 0xFFFFFFu, 0xFFFFFFu);
    DcRelease(dc);
    DeleteObject(region);
}

}  // namespace

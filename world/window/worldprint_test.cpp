/*
 * Prints world windows to a PDF file, renders the sheet back to pixels and checks the ink. The
 * fixture gives each test its own directory and file and measures the PDF device once. SheetPixel
 * repeats the page mapping of PrintWorldPage, so a change to that mapping has to be made here too.
 * Cancelling is tested with a helper window whose queued message presses the Cancel button while
 * the job runs.
 */
#include "world/window/worldprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/win/dialog.h"
#include "foundation/win/msgbox.h"
#include "foundation/win/print.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/pdftesting.h"
#include "shell/printjob.h"
#include "world/window/worldselection.h"
#include "world/window/worldtesting.h"

namespace {

// The PDF device's printable area and where it lies on the sheet, in its pixels.
struct PdfDevice {
    int horzRes = 0;
    int vertRes = 0;
    int dpi = 0;
    POINT offset{};
};

// Opens a DC only to ask for its measures. The printing offset matters because device coordinates
// start at the printable area, while a rendered image starts at the edge of the sheet.
PdfDevice PdfDeviceOf(const std::string& path)
{
    PdfDevice device;
    HDC dc = CreateDC("PDF", "Vornix PDF", path.c_str(), nullptr);
    device.horzRes = GetDeviceCaps(dc, HORZRES);
    device.vertRes = GetDeviceCaps(dc, VERTRES);
    device.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &device.offset);
    DeleteDC(dc);
    return device;
}

// A window that presses the Cancel button of the running job's dialog when it is sent its
// message, and notes what it saw then.
bool frameWasDisabled = false;
std::string dialogTitle;

LRESULT CancellerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER + 1)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Noted before the click, while the job is still running; the test reads both values after the
    // job is over.
    frameWasDisabled = !IsWindowEnabled(FrameWnd);
    char title[128] = "";
    GetDlgItemText(AbortDialogWnd, ABORT_DIALOG_TITLE, title, sizeof title);
    dialogTitle = title;
    HWND cancel = GetDlgItem(AbortDialogWnd, IDCANCEL);
    RECT r;
    GetClientRect(cancel, &r);
    TestKitMouseClick(cancel, 1, r.right / 2, r.bottom / 2);
    return 0;
}

class WorldPrintTest : public WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vornix-worldprint-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        pdf = dir + "/WORLD.PDF";
        PdfPrinterUse(pdf);
        device = PdfDeviceOf(pdf);
        TestKitRegisterClass("TestCanceller", CancellerProc);
    }
    void TearDown() override
    {
        PdfPrinterRelease();
        WorldWindowTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Looks only for the file, so a test that prints twice to the same path must delete the first
    // page itself.
    bool Printed() const { return access(pdf.c_str(), F_OK) == 0; }

    // The sheet's pixel of a logical point of the window's client area.
    POINT SheetPixel(const WorldView* view, double x, double y) const
    {
        // The same choice as the isotropic mapping. A 600 by 400 window on a 2400 by 3000 area
        // gives min(4, 3000 / 1200) = 2.5.
        const double scale = std::min(double(device.horzRes) / view->clientWidth,
                                      double(device.vertRes) / (3.0 * view->clientHeight));
        // Device pixels to rendered pixels: a 300 dpi device rendered at 150 dpi gives 0.5.
        const double toSheet = double(kRenderDpi) / device.dpi;
        // vertRes / 5 stays an integer division, as in PrintWorldPage, so both round alike.
        return POINT{int((device.offset.x + x * scale) * toSheet),
                     int((device.offset.y + device.vertRes / 5 + y * scale) * toSheet)};
    }

    std::string dir;
    std::string pdf;
    PdfDevice device;
};

TEST_F(WorldPrintTest, WithoutAPrinterTheOnlyEffectIsAMessage)
{
    // Removes the default printer entry, so the job has no device to open.
    WriteProfileString("windows", "device", nullptr);
    HWND w = NewWorldWindow();
    Command(w, CMD_PRINT_WORLD);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot print window");
    EXPECT_EQ(captions[0], "Error");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
    // A job that fails to start must leave the frame enabled and no abort dialog behind.
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);
    EXPECT_FALSE(Printed());
}

TEST_F(WorldPrintTest, AWorldPrintsInGreysUnderItsHeader)
{
    HWND w = NewWorldWindow("C:\\WORLDS\\GREYS.WLD");
    PutBlock(w, 2, 2, kShapeCube, kSizeLarge, "a");
    PutBlock(w, 5, 5, kShapeTet, kSizeLarge);
    PutBlock(w, 6, 1, kShapeDodec, kSizeMedium);
    Click(w, PointInBlock(w, Sq(2, 2)));  // selected: still printed in its own greys
    ASSERT_TRUE(SelActive);
    Command(w, CMD_PRINT_WORLD);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(Printed());
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);

    const std::string text = PdfText(pdf);
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%m/%d/%y", std::localtime(&now));
    EXPECT_NE(text.find("C:\\WORLDS\\GREYS.WLD"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find(date), std::string::npos) << text;

    PageImage page;
    ASSERT_TRUE(RenderPage(pdf, dir + "/page", &page));
    // One counter per grey level, so the checks below can ask for each face grey exactly.
    int greys[256] = {};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const COLORREF c = page.At(x, y);
            ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
                << "colour at " << x << "," << y;
            ++greys[GetRValue(c)];
        }
    for (int grey : {128, 192, 224, 64, 96, 160})  // Cube, Tet and Dodec faces
        EXPECT_GT(greys[grey], 0) << grey;
    EXPECT_GT(greys[0], 0);  // grid lines and text

    // Nothing between the header line and the picture, which starts a fifth down the page.
    const WorldView* view = View(w);
    // A fifth of an inch below the printable top, in rendered pixels. With offset 75, 300 dpi and
    // a 150 dpi rendering this is (75 + 60) * 150 / 300 = 67.
    const int headerBottom = (device.offset.y + device.dpi / 5) * kRenderDpi / device.dpi;
    const int boardTop = SheetPixel(view, 0, 0).y;
    for (int y = headerBottom; y < boardTop; ++y)
        for (int x = 0; x < page.width; ++x)
            ASSERT_TRUE(page.White(x, y)) << x << "," << y;
    // The blank band alone would also pass on a page without a header, so ink is required above
    // it.
    bool headerInk = false;
    for (int y = device.offset.y * kRenderDpi / device.dpi; y < headerBottom; ++y)
        for (int x = 0; x < page.width; ++x)
            headerInk = headerInk || !page.White(x, y);
    EXPECT_TRUE(headerInk);
}

TEST_F(WorldPrintTest, A2DWorldWithoutLabelsPrintsTheGridAndLightGreyOutlines)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 1, 1, kShapeDodec, kSizeMedium, "b");
    PutBlock(w, 5, 6, kShapeTet, kSizeSmall, "c");
    Command(w, CMD_VIEW_2D);
    Command(w, CMD_HIDE_LABELS);
    Command(w, CMD_PRINT_WORLD);
    ASSERT_TRUE(Printed());
    PageImage page;
    ASSERT_TRUE(RenderPage(pdf, dir + "/page", &page));
    const WorldView* view = View(w);
    const POINT topLeft = SheetPixel(view, view->board2D.left, view->board2D.top);
    int light = 0;
    // Starts two pixels early so that rounding cannot leave the top grid line out, yet stays below
    // the header.
    for (int y = topLeft.y - 2; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const COLORREF c = page.At(x, y);
            // With labels hidden and the flat view on, only paper, black lines and the one block
            // fill may appear; a face grey such as 128 would mean the 3D branch ran.
            ASSERT_TRUE(c == RGB(255, 255, 255) || c == 0 || c == RGB(192, 192, 192))
                << std::hex << c << " at " << std::dec << x << "," << y;
            light += c == RGB(192, 192, 192) ? 1 : 0;
        }
    EXPECT_GT(light, 0);
    // The board's corner lines are where the mapping puts them.
    const POINT bottomRight = SheetPixel(view, view->board2D.right, view->board2D.bottom);
    // The probes lie a few pixels along each edge from the corner, so they test the lines
    // themselves and not just the point where two meet.
    EXPECT_TRUE(page.BlackNear(topLeft.x + 4, topLeft.y));
    EXPECT_TRUE(page.BlackNear(topLeft.x, topLeft.y + 4));
    EXPECT_TRUE(page.BlackNear(bottomRight.x - 4, bottomRight.y));
    EXPECT_TRUE(page.BlackNear(bottomRight.x, bottomRight.y - 4));
    // White just outside the corner shows that the grid ends there.
    EXPECT_TRUE(page.White(bottomRight.x + 3, bottomRight.y + 3));
    EXPECT_TRUE(page.White(topLeft.x + 6, topLeft.y + 6));  // inside the first cell
}

TEST_F(WorldPrintTest, WideWindowsFitThePageWidthAndTallOnesThreeHeights)
{
    struct Case {
        int width;
        int height;
        const char* why;
    };
    // Each case makes a different side the limit on an upright page: 900 by 250 maps an extent of
    // 900 by 750, bound by the width, and 300 by 600 one of 300 by 1800, bound by the height.
    const Case cases[] = {{900, 250, "wide"}, {300, 600, "tall"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Otherwise the page of the previous case would satisfy Printed.
        std::remove(pdf.c_str());
        HWND w = NewWorldWindow("NEW0.WLD", c.width, c.height);
        Command(w, CMD_PRINT_WORLD);
        ASSERT_TRUE(Printed());
        PageImage page;
        ASSERT_TRUE(RenderPage(pdf, dir + "/page", &page));
        const WorldView* view = View(w);
        // Start values beyond any coordinate, so the first grid point replaces all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const FloatPoint& p : view->gridPoints) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The ink below the header is the board's grid: its box is the mapped grid's box.
        const int headerBottom = (device.offset.y + device.dpi / 5) * kRenderDpi / device.dpi;
        // Starts inside out, so the first inked pixel sets all four sides; a blank page leaves it
        // so and fails the comparisons below.
        RECT ink{page.width, page.height, -1, -1};
        for (int y = headerBottom; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                if (!page.White(x, y))
                    ink = RECT{std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                               std::max<int>(ink.right, x), std::max<int>(ink.bottom, y)};
        const POINT a = SheetPixel(view, minX, minY);
        const POINT b = SheetPixel(view, maxX, maxY);
        // Two pixels of slack cover the truncation in both mappings and the thickness of the
        // lines.
        EXPECT_NEAR(ink.left, a.x, 2);
        EXPECT_NEAR(ink.top, a.y, 2);
        EXPECT_NEAR(ink.right, b.x, 2);
        EXPECT_NEAR(ink.bottom, b.y, 2);
        // Closes this window so that the next case starts without it.
        SendMessage(TestKitMdiClient(), WM_MDIDESTROY, w, 0);
    }
}

TEST_F(WorldPrintTest, CancellingGivesNoPage)
{
    HWND w = NewWorldWindow("CANCEL.WLD");
    PutBlock(w, 3, 3, kShapeCube, kSizeMedium);
    HWND canceller =
        CreateWindow("TestCanceller", "", WS_POPUP, 0, 0, 1, 1, 0, 0, INSTANCE_THIS, nullptr);
    // Both are globals that outlive a test, so old values could pass for new ones.
    frameWasDisabled = false;
    dialogTitle.clear();
    // Waiting in the queue until the job's abort procedure takes it.
    PostMessage(canceller, WM_USER + 1, 0, 0);
    // Sent directly because Command would also run the queue to idle before the state is checked.
    SendMessage(w, WM_COMMAND, CMD_PRINT_WORLD, 0);
    EXPECT_TRUE(frameWasDisabled);
    EXPECT_EQ(dialogTitle, "CANCEL.WLD");
    EXPECT_EQ(UserAbort, 1);
    EXPECT_FALSE(Printed());
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);
    EXPECT_TRUE(boxes.empty());
    TestKitRunUntilIdle();

    // The next job starts afresh and prints.
    Command(w, CMD_PRINT_WORLD);
    // The flag left at 1 by the cancelled job must not stop this one.
    EXPECT_EQ(UserAbort, 0);
    EXPECT_TRUE(Printed());
}

}  // namespace

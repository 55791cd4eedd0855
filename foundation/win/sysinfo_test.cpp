// System information, as start-up reads it, and the program's own icons.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <string>
#include <vector>

namespace {

// GetVersion packs both numbers into one value: 0x5F03 gives 3 from the low byte and 0x5F, which
// is 95, from the byte above it.
TEST(SysInfoTest, TheVersionIsNewEnoughForTheArialFace)
{
    DWORD v = GetVersion();
    int major = v & 0xFF, minor = (v >> 8) & 0xFF;
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 95);
    // With 3 and 95 the first half holds, so the minor number alone decides: 95 < 95 is false.
    bool preWin95 = major <= 3 && minor < 95;
    EXPECT_FALSE(preWin95);
}

TEST(SysInfoTest, ScreenMetricsComeFromTheDesktop)
{
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
    EXPECT_LE(GetSystemMetrics(SM_CXFULLSCREEN), screen.width());
    // The height must be strictly smaller, because a maximised window still has its caption above
    // the client area; the width may equal the screen's.
    EXPECT_LT(GetSystemMetrics(SM_CYFULLSCREEN), screen.height());
    for (int index :
         {SM_CYCAPTION, SM_CYMENU, SM_CXFRAME, SM_CYFRAME, SM_CXVSCROLL, SM_CXMIN, SM_CYMIN}) {
        SCOPED_TRACE(index);
        EXPECT_GT(GetSystemMetrics(index), 0);
    }
    // The usable area of start-up: a caption and a menu bar above a full-screen client.
    int top = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
    // The caption height is in both sums and cancels out, so the check really says that the
    // full-screen client is taller than one menu line.
    int bottom = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFULLSCREEN);
    EXPECT_GT(bottom - top, 0);
}

// Start-up asks the desktop's DC whether the screen is a palette device.
TEST(SysInfoTest, TheDesktopDcReportsATrueColourScreen)
{
    HDC screen = GetDC(0);
    ASSERT_NE(screen, 0);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
    EXPECT_EQ(ReleaseDC(0, screen), 0) << "released once only";
}

// The standard control classes exist before any dialog has been made.
TEST(SysInfoTest, AButtonCanBeCreatedBeforeAnyDialog)
{
    // Without this, TestKitStartFrame would hand back a frame left by an earlier test instead of
    // making a new one.
    TestKitReset();
    HWND frame = TestKitStartFrame();
    HWND button =
        CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, frame, 1, 0, nullptr);
    EXPECT_NE(button, 0);
    char name[16] = "";
    GetClassName(button, name, sizeof name);
    EXPECT_STREQ(name, "BUTTON");
    TestKitReset();
}

TEST(SysInfoTest, SystemColoursAndTheirBrushes)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    HBRUSH b = GetSysColorBrush(COLOR_APPWORKSPACE);
    ASSERT_TRUE(b);
    // The same handle must come back each time: the brush is shared, so the test does not delete
    // it.
    EXPECT_EQ(GetSysColorBrush(COLOR_APPWORKSPACE), b);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(b, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_APPWORKSPACE));
    // COLOR_COUNT is 21, one past the last index, COLOR_BTNHIGHLIGHT, so there is no brush for it.
    EXPECT_EQ(GetSysColorBrush(COLOR_COUNT), 0);
}

TEST(SysInfoTest, MessageBeepIsHeard)
{
    // The counter runs from the start of the program, so only the difference says anything about
    // this beep.
    int before = MessageBeepCount();
    MessageBeep(0);
    EXPECT_EQ(MessageBeepCount(), before + 1);
}

TEST(SysInfoTest, ProgramIconsComeFromXpmAndDrawIntoAWindow)
{
    TestKitReset();
    // An XPM header gives width, height, number of colours and characters per pixel; here one
    // colour, red, is written as r.
    static const char* const small[] = {"2 2 1 1", "r c #FF0000", "rr", "rr"};
    // The big image holds only pointers into these strings, so rows must stay alive and unchanged
    // while big is in use. The loop below therefore takes each row by reference; a copy would
    // leave dangling pointers.
    std::vector<std::string> rows(32, std::string(32, 'r'));
    std::vector<const char*> big{"32 32 1 1", "r c #FF0000"};
    for (auto& r : rows)
        big.push_back(r.c_str());
    const char* const* sizes[] = {small, big.data()};
    ASSERT_TRUE(RegisterIconResource(MAKEINTRESOURCE(5891), sizes, 2));
    HICON icon = LoadIcon(1, MAKEINTRESOURCE(5891));
    ASSERT_TRUE(icon);
    // A second load gives the same handle, and an identifier that was not registered gives 0.
    EXPECT_EQ(LoadIcon(1, MAKEINTRESOURCE(5891)), icon);
    EXPECT_EQ(LoadIcon(1, MAKEINTRESOURCE(5999)), 0);
    EXPECT_TRUE(LoadIcon(0, IDI_APPLICATION));
    TestKitRegisterClass("IconHost", DefWindowProc, 0, 0, GetStockObject(WHITE_BRUSH));
    HWND h = CreateWindow("IconHost", "", WS_OVERLAPPED, 0, 0, 80, 80, 0, 0, 1, nullptr);
    HDC dc = GetDC(h);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, icon));
    ReleaseDC(h, dc);
    EXPECT_EQ(TestKitPixel(h, 10, 10), RGB(255, 0, 0));
    // Drawn at 10, a 32-pixel icon covers 10 to 41, and 42 is the first pixel beyond it. Red at 41
    // shows that the 32 x 32 image was used, since the 2 x 2 one would end at 11.
    EXPECT_EQ(TestKitPixel(h, 41, 41), RGB(255, 0, 0));
    EXPECT_NE(TestKitPixel(h, 42, 42), RGB(255, 0, 0));
    TestKitReset();
}

}  // namespace

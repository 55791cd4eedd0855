// A message box stands over its owner, but never off the screen.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// Checks where MessageBox puts its box by measuring it while it is open. Each test registers a
// class, installs a modal hook, creates an owner window and calls MessageBox; the hook stores the
// visible box's frame in one shared rectangle and returns IDOK. The test then compares that
// rectangle with the screen's available area or with the owner's rectangle, so the hook must be in
// place before the first box opens.
QRect gBoxSeen;

int NoteBoxGeometry(int, HWND, LPCSTR, LPCSTR, UINT)
{
    // The hook's arguments are ignored and the box is looked up among Qt's top-level widgets. The
    // frame geometry counts the title bar and borders too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            gBoxSeen = box->frameGeometry();
    return IDOK;
}

TEST(MessageBoxPlace, ABoxOverAWindowAtTheScreensEdgeStaysOnTheScreen)
{
    TestKitReset();
    TestKitRegisterClass("MsgBoxPlace Window", DefWindowProc);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* where;
        int x, y;
    } cases[] = {
        {"left edge", desk.left(), desk.top() + 100},
        {"top left corner", desk.left(), desk.top()},
        {"right edge", desk.right() - 60, desk.top() + 100},
    };
    TestKitSetModalHook(NoteBoxGeometry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HWND small = CreateWindow("MsgBoxPlace Window", "small", WS_POPUP | WS_VISIBLE, c.x, c.y,
                                  60, 40, 0, 0, 0, nullptr);
        // Cleared for each case, so a box the hook missed fails the validity check instead of
        // passing with the previous case's rectangle.
        gBoxSeen = QRect();
        MessageBox(small, "Invalid filename, with a long explanation that makes the box wide.",
                   "Vornix", MB_OK | MB_ICONEXCLAMATION);
        ASSERT_TRUE(gBoxSeen.isValid());
        EXPECT_TRUE(desk.contains(gBoxSeen.topLeft())) << gBoxSeen.x() << "," << gBoxSeen.y();
        EXPECT_LE(gBoxSeen.right(), desk.right());
        DestroyWindow(small);
    }
    TestKitSetModalHook(nullptr);
    TestKitReset();
}

TEST(MessageBoxPlace, ABoxStandsCentredOverItsOwner)
{
    TestKitReset();
    TestKitRegisterClass("MsgBoxPlace Window", DefWindowProc);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    TestKitSetModalHook(NoteBoxGeometry);
    // Room all round: the box's centre is the owner's, whatever their sizes.
    for (int width : {80, 400, 900}) {
        SCOPED_TRACE(width);
        // The 30 pixels keep the owner's centre off the screen's centre, so a box centred on the
        // screen would miss by far more than the tolerance of 2. With a centre at 959 and a width
        // of 400, x is 959 - 200 + 30 = 789.
        const int x = desk.center().x() - width / 2 + 30;
        const int y = desk.center().y() - 100;
        HWND owner = CreateWindow("MsgBoxPlace Window", "owner", WS_POPUP | WS_VISIBLE, x, y,
                                  width, 200, 0, 0, 0, nullptr);
        RECT r;
        GetWindowRect(owner, &r);
        gBoxSeen = QRect();
        MessageBox(owner,
                   "Invalid filename\n\nCheck to ensure that the filename has no more "
                   "than 8 characters followed by a period and a 3-character extension.",
                   "Vornix", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        ASSERT_TRUE(gBoxSeen.isValid());
        EXPECT_NEAR(gBoxSeen.center().x(), (r.left + r.right) / 2, 2);
        EXPECT_NEAR(gBoxSeen.center().y(), (r.top + r.bottom) / 2, 2);
        EXPECT_TRUE(desk.contains(gBoxSeen));
        DestroyWindow(owner);
    }
    TestKitSetModalHook(nullptr);
    TestKitReset();
}

}  // namespace

// A message box stands over its owner, but never off the screen.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

QRect gBoxSeen;

int NoteBoxGeometry(int, HWND, LPCSTR, LPCSTR, UINT)
{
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
        HWND small = CreateWindow("MsgBoxPlace Window", "small", WS_POPUP | WS_VISIBLE, c.x,
                                  c.y, 60, 40, 0, 0, 0, nullptr);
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

}  // namespace

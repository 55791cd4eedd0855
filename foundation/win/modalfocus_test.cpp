// After a message box or a modal dialog has gone, the keys go where they went before it.
#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

namespace {

// Checks that the keyboard focus returns to an MDI child after a message box or a dialog has
// closed. SetUp builds the frame and the child and gives the child the focus; each test then has
// the modal hook answer the box and reads GetFocus once the queue is idle. The child's window
// procedure notes here which window last received WM_SETFOCUS.
HWND gFocusSeen;

LRESULT MODALFOCUSCHILDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS)
        gFocusSeen = hwnd;
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// TRUE for WM_INITDIALOG is the usual way to let the dialog set its own first focus.
BOOL MODALFOCUSDLGPROC(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ModalFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        TestKitStartFrame();
        TestKitRegisterClass("ModalFocus Child", MODALFOCUSCHILDPROC);
        child = TestKitCreateChild("ModalFocus Child", "A", 0, 0, 200, 150);
        TestKitRunUntilIdle();
        SetFocus(child);
        TestKitRunUntilIdle();
        // Without this starting point the later comparisons would prove nothing, so a failure here
        // stops the test.
        ASSERT_EQ(GetFocus(), child);
    }
    void TearDown() override
    {
        TestKitSetModalHook(nullptr);
        TestKitReset();
    }
    HWND child = 0;
};

TEST_F(ModalFocusTest, MessageBoxGivesTheFocusBack)
{
    struct Case {
        const char* what;
        HWND owner;
        UINT flags;
    } cases[] = {
        {"owned by the child", 0, MB_OK},
        {"task-modal without an owner", 0, MB_OK | MB_TASKMODAL},
        {"system-modal", 0, MB_YESNO | MB_SYSTEMMODAL},
    };
    cases[0].owner = child;
    // The Yes/No box gets IDOK too: MessageBox returns a hook's answer without matching it against
    // its buttons.
    TestKitSetModalHook([](int, HWND, LPCSTR, LPCSTR, UINT) { return int(IDOK); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox(c.owner, "Sorry.", "Vornix", c.flags);
        TestKitRunUntilIdle();
        EXPECT_EQ(GetFocus(), child);
        EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
    }
}

TEST_F(ModalFocusTest, DialogGivesTheFocusBack)
{
    static const DialogItemTemplate items[] = {
        {"BUTTON", IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 40,
         14},
    };
    static const DialogTemplate dialog = {
        "Test", WS_POPUP | WS_CAPTION, 0, 0, 100, 40, 8, "Helv", items, 1};
    TestKitSetModalHook([](int, HWND, LPCSTR, LPCSTR, UINT) { return int(IDOK); });
    gFocusSeen = 0;
    EXPECT_EQ(DialogBoxIndirectParam(0, &dialog, TestKitFrame(), MODALFOCUSDLGPROC, 0), IDOK);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetFocus(), child);
}

}  // namespace

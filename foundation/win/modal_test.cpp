// The nested modal loop: which windows it shuts out and lets in again, the test kit's hook,
// the end flag, the modal window going away, and WM_QUIT passed on to the outer loop.
#include "foundation/win/control_testing.h"
#include "foundation/win/modal.h"

namespace {

// Calls ModalRun on test windows and checks how it ends and which windows are enabled during and
// after it. The tests act inside the call in two ways: through a modal hook, whose nonzero answer
// ends the run before any message is read, or through an idle script, whose steps run from within
// the loop. Each test sets the shared done flag to false before ModalRun, because a value left
// true by an earlier test would end the loop at once.
class ModalTest : public ControlTest {
protected:
    HWND TopLevel(LPCSTR title)
    {
        TestKitRegisterClass("ModalTest Window", DefWindowProc);
        return CreateWindow("ModalTest Window", title, WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, 0, 0,
                            INSTANCE_THIS, nullptr);
    }
};

bool done;
HWND modalWindow;

TEST_F(ModalTest, OwnerIsShutOutAndLetInAgain)
{
    HWND modal = TopLevel("modal");
    HWND other = TopLevel("other");
    // Static, because a lambda without captures can still use static locals, and the results are
    // read after ModalRun has returned.
    static bool frameEnabled;
    static bool otherEnabled;
    static bool modalEnabled;
    static HWND other_;
    other_ = other;
    modalWindow = modal;
    TestKitSetModalHook([](int, HWND hwnd, LPCSTR, LPCSTR, UINT) {
        EXPECT_EQ(hwnd, modalWindow);
        frameEnabled = IsWindowEnabled(TestKitFrame());
        otherEnabled = IsWindowEnabled(other_);
        modalEnabled = IsWindowEnabled(modalWindow);
        EXPECT_EQ(ModalDepth(), 1);
        // Ends the run with ModalEnd::Hook and comes back unchanged as hookAnswer.
        return 3;
    });
    ModalRequest request;
    request.modal = modal;
    request.owner = parent;  // an MDI child: its frame is shut out
    request.hookKind = TESTKIT_DIALOG;
    done = false;
    const ModalResult r = ModalRun(request, &done);
    EXPECT_EQ(r.end, ModalEnd::Hook);
    EXPECT_EQ(r.hookAnswer, 3);
    EXPECT_FALSE(frameEnabled);
    EXPECT_TRUE(otherEnabled);
    EXPECT_TRUE(modalEnabled);
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
    EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(ModalTest, TaskModalShutsOutEveryOtherWindowAndLeavesDisabledOnesDisabled)
{
    HWND modal = TopLevel("modal");
    static HWND other;
    static HWND off;
    other = TopLevel("other");
    off = TopLevel("off");
    // Disabled beforehand, so ModalDisableWindows leaves it off its list and ModalEnableWindows
    // does not touch it.
    EnableWindow(off, FALSE);
    static bool otherEnabled;
    TestKitSetModalHook([](int, HWND, LPCSTR, LPCSTR, UINT) {
        otherEnabled = IsWindowEnabled(other);
        return 1;
    });
    ModalRequest request;
    request.modal = modal;
    request.taskModal = true;
    done = false;
    ModalRun(request, &done);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
    EXPECT_FALSE(IsWindowEnabled(off));
    EXPECT_TRUE(IsWindowEnabled(modal));
}

TEST_F(ModalTest, TheLoopRunsUntilTheFlagIsSet)
{
    HWND modal = TopLevel("modal");
    static int steps;
    steps = 0;
    IdleScriptStart({[] { ++steps; }, [] { ++steps; },
                     [] {
                         ++steps;
                         done = true;
                         // Posts WM_NULL for no window; without a message the loop could stay in
                         // GetMessage although done is true.
                         ModalWake(0);
                     }});
    ModalRequest request;
    request.modal = modal;
    request.owner = TestKitFrame();
    done = false;
    const ModalResult r = ModalRun(request, &done);
    EXPECT_EQ(r.end, ModalEnd::Done);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(ModalTest, TheLoopEndsWhenItsWindowGoesAway)
{
    modalWindow = TopLevel("modal");
    // The flag stays false here; the loop notices the loss through IsWindow at the top of its next
    // round.
    IdleScriptStart({[] { DestroyWindow(modalWindow); }});
    ModalRequest request;
    request.modal = modalWindow;
    request.owner = TestKitFrame();
    done = false;
    EXPECT_EQ(ModalRun(request, &done).end, ModalEnd::Destroyed);
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(ModalTest, QuitEndsTheLoopAndReachesTheOuterLoop)
{
    HWND modal = TopLevel("modal");
    IdleScriptStart({[] { PostQuitMessage(4); }});
    ModalRequest request;
    request.modal = modal;
    request.owner = TestKitFrame();
    done = false;
    EXPECT_EQ(ModalRun(request, &done).end, ModalEnd::Quit);
    MSG msg{};
    // Zero means WM_QUIT was read: the modal loop took the first one and posted another with the
    // same code.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(ModalTest, TheFilterSeesMessagesFirst)
{
    HWND modal = TopLevel("modal");
    static int filtered;
    filtered = 0;
    IdleScriptStart({[] { PostMessage(TestKitFrame(), WM_USER + 7, 0, 0); },
                     [] {
                         done = true;
                         ModalWake(0);
                     }});
    ModalRequest request;
    request.modal = modal;
    request.filter = [](MSG* msg) {
        // Other messages are passed on, so the WM_NULL from ModalWake is dispatched as usual and
        // not counted.
        if (msg->message != WM_USER + 7)
            return false;
        ++filtered;
        return true;
    };
    done = false;
    ModalRun(request, &done);
    EXPECT_EQ(filtered, 1);
}

}  // namespace

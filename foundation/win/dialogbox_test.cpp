// A dialog that refuses its OK with a message box of its own goes on afterwards: the user
// answers the box, then presses Cancel, and the dialog's loop takes that press and ends,
// whoever owns the dialog and whether the box was answered by a person or by the hook. And
// when a message box has gone, the desktop is asked to give the keys back to the window that
// had them.
#include "foundation/win/control_testing.h"
#include "foundation/win/window_qt.h"

#include <string>

namespace {

const DialogItemTemplate askItems[] = {
    {EDIT_CLASS, 5875, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 9, 18,
     88, 12},
    {BUTTON_CLASS, IDOK, "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 103, 6, 48, 14},
    {BUTTON_CLASS, IDCANCEL, "&Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 103, 23, 48, 14},
};
const DialogTemplate askBox{"Save File As",
                            WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                            20,
                            20,
                            160,
                            40,
                            8,
                            "Helv",
                            askItems,
                            std::size(askItems)};

int boxes;
UINT boxFlags;
HWND dialogShown;

BOOL ASKINGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        dialogShown = dialog;
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (wParam == IDOK) {
        ++boxes;
        MessageBox(dialog, "Invalid filename", "Vornix", boxFlags);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

void ClickButton(int id)
{
    HWND button = GetDlgItem(dialogShown, id);
    ASSERT_TRUE(button);
    RECT r;
    GetClientRect(button, &r);
    TestKitMouseClick(button, 1, r.right / 2, r.bottom / 2);
}

class DialogBoxTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        RegisterDialogResource("AskBox", &askBox);
        boxes = 0;
        dialogShown = 0;
    }
    void TearDown() override
    {
        TestKitSetModalHook(nullptr);
        ControlTest::TearDown();
    }
};

TEST_F(DialogBoxTest, CancelEndsTheDialogAfterItsOwnMessageBox)
{
    struct Case {
        const char* name;
        bool byHook;  // the hook answers the box at once; otherwise its OK button is pressed
        UINT flags;
        bool ownedByChild;  // the dialog's owner is the MDI child, else the frame
    };
    const Case cases[] = {
        {"answered by the hook, application-modal", true, MB_OK, false},
        {"answered by the hook, task-modal", true, MB_OK | MB_TASKMODAL, false},
        {"OK pressed, application-modal", false, MB_OK, false},
        {"OK pressed, task-modal", false, MB_OK | MB_TASKMODAL, false},
        {"OK pressed, owned by the MDI child", false, MB_OK | MB_ICONEXCLAMATION, true},
        {"answered by the hook, owned by the MDI child", true, MB_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes = 0;
        boxFlags = c.flags;
        static bool byHook;
        static int focusAfterBox;
        static bool boxGone;
        static bool desktopActive;
        desktopActive = false;
        byHook = c.byHook;
        focusAfterBox = 0;
        boxGone = false;
        TestKitSetModalHook([](int kind, HWND, LPCSTR, LPCSTR, UINT) {
            return kind == TESTKIT_MESSAGEBOX && byHook ? IDOK : 0;
        });
        std::vector<std::function<void()>> steps{[] { ClickButton(IDOK); }};
        if (!c.byHook)
            steps.push_back([] { MessageBoxPressButton(IDOK); });
        steps.push_back([] {
            boxGone = MessageBoxDepth() == 0;
            focusAfterBox = GetDlgCtrlID(GetFocus());
            desktopActive = QApplication::activeWindow() == WindowOuterWidget(dialogShown);
            ClickButton(IDCANCEL);
        });
        IdleScriptStart(steps);
        HWND owner = c.ownedByChild ? parent : TestKitFrame();
        EXPECT_EQ(DialogBox(INSTANCE_THIS, "AskBox", owner, ASKINGPROC), IDCANCEL);
        EXPECT_TRUE(IdleScriptFinished());
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(boxGone);
        EXPECT_EQ(focusAfterBox, IDOK) << "the button pressed keeps the focus";
        EXPECT_TRUE(desktopActive) << "the desktop sends the keys to the dialog again";
        EXPECT_FALSE(IsWindow(dialogShown));
        EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
        EXPECT_EQ(GetActiveWindow(), TestKitFrame());
    }
}

TEST_F(DialogBoxTest, AfterAMessageBoxTheDesktopGivesTheKeysBack)
{
    for (HWND owner : {HWND(0), parent}) {
        SCOPED_TRACE(owner ? "owned by the MDI child" : "without an owner");
        ASSERT_EQ(GetActiveWindow(), TestKitFrame());
        IdleScriptStart({[] { MessageBoxPressButton(IDOK); }});
        EXPECT_EQ(MessageBox(owner, "Sorry", "Vornix", MB_OK | MB_TASKMODAL), IDOK);
        TestKitRunUntilIdle();
        EXPECT_EQ(GetActiveWindow(), TestKitFrame());
        EXPECT_EQ(QApplication::activeWindow(), WindowOuterWidget(TestKitFrame()));
    }
}

}  // namespace

// Message boxes: the buttons of each set and what each returns, the box's text, caption and
// icon exactly as given, the keys, the test kit's hook, the owner shut out, and the queue
// running meanwhile (painting and timers).
#include "foundation/win/msgbox.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The box the user sees now.
QMessageBox* ShownBox()
{
    // MessageBox builds its box without a Qt parent, so the box is among the top-level widgets.
    // With two boxes up, the result is whichever Qt lists first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Holds copies of the strings, so a record stays valid after the box and its arguments have gone.
struct HookCall {
    int kind;
    HWND hwnd;
    std::string text;
    std::string caption;
    UINT flags;
};
std::vector<HookCall> hookCalls;
// The hook itself is a plain function and cannot capture; through this object each test can supply
// a lambda that uses its local variables.
std::function<int()> answer;  // what the hook does once it has noted the call

int RECORDINGHOOK(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags)
{
    // A null pointer is recorded as a marker, because a std::string must not be built from null.
    hookCalls.push_back({kind, hwnd, text ? text : "<null>", caption ? caption : "<null>", flags});
    // Zero, also when no answer is set, lets the box go on into its message loop; any other value
    // ends it as the result.
    return answer ? answer() : 0;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        hookCalls.clear();
        answer = nullptr;
        TestKitSetModalHook(RECORDINGHOOK);
    }
    void TearDown() override
    {
        // The lambdas mostly refer to locals of the test body, which have gone by now, so the
        // object is emptied before the reset.
        answer = nullptr;
        TestKitReset();
    }
};

// The hook runs while the box is already shown, so it can press the button itself. The click makes
// the box emit finished, which sets the done flag; the hook's 0 then sends ModalRun into its loop,
// which sees the flag before it waits for a message, and BoxAnswer turns the clicked button into
// its id.
TEST_F(MessageBoxTest, EachButtonOfEachSetIsReturned)
{
    struct Case {
        const char* name;
        UINT flags;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"OK", MB_OK, {IDOK}},
        {"OK, Cancel", MB_OKCANCEL, {IDOK, IDCANCEL}},
        {"Yes, No", MB_YESNO, {IDYES, IDNO}},
        {"Yes, No, Cancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {"Retry, Cancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    const int all[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};
    for (const Case& c : cases) {
        for (int chosen : c.buttons) {
            SCOPED_TRACE(std::string(c.name) + ", pressing " + std::to_string(chosen));
            answer = [&] {
                QMessageBox* box = ShownBox();
                EXPECT_NE(box, nullptr);
                if (box) {
                    EXPECT_EQ(box->buttons().size(), qsizetype(c.buttons.size()));
                }
                // Tries every id outside the set before the real press: for MB_YESNO, five of the
                // seven ids must be refused.
                for (int id : all) {
                    const bool inSet =
                        std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
                    if (!inSet) {
                        EXPECT_FALSE(MessageBoxPressButton(id)) << id;
                    }
                }
                EXPECT_TRUE(MessageBoxPressButton(chosen));
                return 0;
            };
            EXPECT_EQ(MessageBox(0, "Question", "Vornix", c.flags), chosen);
            EXPECT_EQ(ShownBox(), nullptr);
        }
    }
    // Type 6 is not below kButtonSetCount, so MessageBox returns 0 before it builds a box or
    // reaches the hook. That matters here, because answer still refers to loop variables that no
    // longer exist.
    EXPECT_EQ(MessageBox(0, "bad", "Vornix", 0x0006), 0);
    EXPECT_FALSE(MessageBoxPressButton(IDOK));
}

// The result comes straight from the hook, not from a click: a nonzero answer ends the run as
// ModalEnd::Hook and is returned as it is. The title and text are read from the box while the hook
// runs, since the box is destroyed before MessageBox returns.
TEST_F(MessageBoxTest, TheHookSeesTheBoxAndItsAnswerEndsIt)
{
    struct Case {
        const char* text;
        const char* caption;
        UINT flags;
        int answer;
    };
    const Case cases[] = {
        {"Sorry, you cannot have more than \n99 sentences.", "Vornix", MB_ICONHAND | MB_TASKMODAL,
         IDOK},
        {"NEW0.WLD has been changed.  Save file before closing?", "Vornix",
         MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL, IDNO},
        {"Failed to allocate enough memory to copy the selected text to the clipboard.", "Error",
         MB_ICONEXCLAMATION | MB_SYSTEMMODAL, IDOK},
        {"Formula is not a sentence.\nFree variables: x, y.", "Sentence #2",
         MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so that the size of 1 below proves one hook call per box.
        hookCalls.clear();
        QString shownText, shownTitle;
        answer = [&] {
            if (QMessageBox* box = ShownBox()) {
                shownText = box->text();
                shownTitle = box->windowTitle();
            }
            return c.answer;
        };
        EXPECT_EQ(MessageBox(0, c.text, c.caption, c.flags), c.answer);
        ASSERT_EQ(hookCalls.size(), 1u);
        EXPECT_EQ(hookCalls[0].kind, TESTKIT_MESSAGEBOX);
        // MessageBox leaves the request's modal window unset, so the hook gets 0 instead of a
        // handle.
        EXPECT_EQ(hookCalls[0].hwnd, HWND(0));
        EXPECT_EQ(hookCalls[0].text, c.text);
        EXPECT_EQ(hookCalls[0].caption, c.caption);
        EXPECT_EQ(hookCalls[0].flags, c.flags);
        EXPECT_EQ(shownText, QString::fromUtf8(c.text));
        EXPECT_EQ(shownTitle, QString::fromUtf8(c.caption));
        EXPECT_EQ(ShownBox(), nullptr);
    }
}

TEST_F(MessageBoxTest, TextCaptionAndIconAppearAsGiven)
{
    struct Case {
        const char* name;
        const char* text;
        const char* caption;
        UINT flags;
        QString title;
        QMessageBox::Icon icon;
    };
    // The UTF-8 file name is split after \xBC because a hex escape takes in every hex digit that
    // follows, and the b of the next piece would be one.
    const Case cases[] = {
        {"line breaks", "Low memory\n\nTry closing other windows.", "Error", MB_ICONEXCLAMATION,
         "Error", QMessageBox::Warning},
        {"marks stay plain", "A & B <b>bold</b>", "Vornix", MB_ICONASTERISK, "Vornix",
         QMessageBox::Information},
        {"file names as UTF-8",
         "/tmp/\xC3\xBC"
         "bung/\xCE\xA3.wld\nis already open.",
         "Vornix", MB_ICONQUESTION, "Vornix", QMessageBox::Question},
        {"bytes that are no UTF-8 show replacement marks", "caf\xE9.wld", "Vornix",
         MB_ICONQUESTION, "Vornix", QMessageBox::Question},
        {"stop icon", "Cannot print window", "Error", MB_ICONSTOP, "Error", QMessageBox::Critical},
        {"no caption, no icon", "plain", nullptr, MB_OK, "Error", QMessageBox::NoIcon},
    };
    // The expected text below is built with fromUtf8 as well, so this pins down the conversion
    // itself: the byte E9 opens a longer sequence that the text does not complete, and one U+FFFD
    // takes its place.
    EXPECT_EQ(QString::fromUtf8("caf\xE9"), QString::fromUtf16(u"caf\uFFFD"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points to the box only while the hook runs. Afterwards the box is gone, so the pointer
        // may be compared with null but not followed; the values are copied out for that reason.
        QMessageBox* seen = nullptr;
        QString text, title, shownText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Starts with a value other than the expected one, so PlainText can only have come from
        // the box.
        Qt::TextFormat format = Qt::AutoText;
        answer = [&] {
            seen = ShownBox();
            if (seen) {
                text = seen->text();
                title = seen->windowTitle();
                icon = seen->icon();
                format = seen->textFormat();
            }
            return IDOK;
        };
        MessageBox(0, c.text, c.caption, c.flags);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    struct Case {
        const char* name;
        UINT flags;
        Qt::Key key;
        int expected;
    };
    // The default button is an index taken from the flags: MB_DEFBUTTON2 is 0x0100, shifted right
    // by 8 gives 1, the second button. In the last case MB_DEFBUTTON3 gives 2, but OK and Cancel
    // are only two buttons, so index 0 is used and Enter returns IDOK.
    const Case cases[] = {
        {"Enter on OK", MB_OK, Qt::Key_Return, IDOK},
        {"Escape on OK", MB_OK, Qt::Key_Escape, IDOK},
        {"Enter, first button by default", MB_YESNOCANCEL, Qt::Key_Return, IDYES},
        {"Enter, second button default", MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        {"Enter, third button default", MB_YESNOCANCEL | MB_DEFBUTTON3, Qt::Key_Return, IDCANCEL},
        {"Escape is Cancel", MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Escape, IDCANCEL},
        {"Escape on OK, Cancel", MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
        {"a default beyond the buttons is the first", MB_OKCANCEL | MB_DEFBUTTON3, Qt::Key_Return,
         IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = [&] {
            QMessageBox* box = ShownBox();
            EXPECT_NE(box, nullptr);
            if (box)
                QTest::keyClick(box, c.key);
            // Zero leaves the result to the key; a nonzero value would replace the button's
            // answer.
            return 0;
        };
        EXPECT_EQ(MessageBox(0, "Keys", "Vornix", c.flags), c.expected);
    }
}

LRESULT PLAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageBoxTest, TheOwnerOrTheWholeTaskIsShutOutMeanwhile)
{
    TestKitRegisterClass("Box Owner", PLAINPROC);
    HWND owner =
        CreateWindow("Box Owner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    HWND other = CreateWindow("Box Owner", "other", WS_OVERLAPPEDWINDOW, 300, 0, 200, 100, 0, 0, 1,
                              nullptr);
    HWND ownerChild =
        CreateWindow("Box Owner", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner, 0, 1, nullptr);
    ShowWindow(owner, SW_SHOW);
    ShowWindow(other, SW_SHOW);
    struct Case {
        const char* name;
        HWND owner;
        UINT flags;
        bool ownerEnabled;
        bool otherEnabled;
    };
    // The two flags are the states expected while the box is up. The child as owner must give the
    // same result as the owner window, because its top-level window is the one disabled.
    const Case cases[] = {
        {"application-modal: the owner", owner, MB_OK, false, true},
        {"owned by a child: its top-level window", ownerChild, MB_OK, false, true},
        {"task-modal: every window", owner, MB_OK | MB_TASKMODAL, false, false},
        {"task-modal without owner", 0, MB_OK | MB_TASKMODAL, false, false},
        {"system-modal", owner, MB_OK | MB_SYSTEMMODAL, false, false},
        {"no owner, application-modal: nothing", 0, MB_OK, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ownerEnabled = true, otherEnabled = true;
        answer = [&] {
            // Read inside the hook, which is called after the windows are disabled and before they
            // are enabled again.
            ownerEnabled = IsWindowEnabled(owner);
            otherEnabled = IsWindowEnabled(other);
            return IDOK;
        };
        EXPECT_EQ(MessageBox(c.owner, "Shut out", "Vornix", c.flags), IDOK);
        EXPECT_EQ(ownerEnabled, c.ownerEnabled);
        EXPECT_EQ(otherEnabled, c.otherEnabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowEnabled(other));
    }
    // A window that was disabled before stays disabled after.
    EnableWindow(other, FALSE);
    // The loop's last lambda refers to variables that have gone, so a new one must be set before
    // the next box.
    answer = [] { return IDOK; };
    MessageBox(owner, "Shut out", "Vornix", MB_OK | MB_TASKMODAL);
    EXPECT_FALSE(IsWindowEnabled(other));
}

// These counters are global because the window procedure cannot capture anything; the test sets
// ticks and paintsDuringBox back to 0 before use.
int ticks = 0;
int paintsDuringBox = 0;
int boxDepthAtTick = 0;

LRESULT BUSYPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the window's update region; without it WM_PAINT would keep coming
        // back.
        BeginPaint(hwnd, &ps);
        if (MessageBoxDepth() > 0)
            ++paintsDuringBox;
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        boxDepthAtTick = MessageBoxDepth();
        // Two ticks pass with the box up before the third presses No, which shows that the timer
        // fires repeatedly inside the loop. The comparison is with exactly 3, so later ticks press
        // nothing.
        if (++ticks == 3)
            MessageBoxPressButton(IDNO);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

TEST_F(MessageBoxTest, OtherWindowsPaintAndTimersFireWhileTheBoxIsUp)
{
    ticks = 0;
    paintsDuringBox = 0;
    TestKitRegisterClass("Busy", BUSYPROC);
    HWND busy =
        CreateWindow("Busy", "busy", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    ShowWindow(busy, SW_SHOW);
    // Works off the first paint, so that the paint counted later comes from the InvalidateRect in
    // the hook.
    TestKitRunUntilIdle();
    // Paint and timer are only requested here; both messages are delivered once the hook has
    // returned 0 and the loop runs.
    answer = [busy] {
        InvalidateRect(busy, nullptr, TRUE);
        SetTimer(busy, 42, 5, nullptr);
        return 0;
    };
    EXPECT_EQ(MessageBox(0, "Wait", "Vornix", MB_YESNO), IDNO);
    KillTimer(busy, 42);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(boxDepthAtTick, 1);
    EXPECT_GE(paintsDuringBox, 1);
    EXPECT_EQ(MessageBoxDepth(), 0);
}

TEST_F(MessageBoxTest, BoxesNestAndTheInnerAnswersFirst)
{
    std::vector<int> order;
    int depth = 0;
    answer = [&] {
        // Counts hook calls, not open boxes. Call 1 is for the outer box and opens the inner one,
        // whose hook is call 2 and runs this same lambda again while call 1 is still in progress;
        // answer must therefore not be replaced in here.
        if (++depth == 1) {
            order.push_back(MessageBox(0, "inner", "Vornix", MB_OKCANCEL));
            EXPECT_EQ(MessageBoxDepth(), 1);
            // The inner box has been taken off the list by now, so the press reaches the outer
            // box. Its set contains Yes; the inner one's did not.
            EXPECT_TRUE(MessageBoxPressButton(IDYES));
            return 0;
        }
        EXPECT_EQ(MessageBoxDepth(), 2);
        return IDCANCEL;
    };
    order.push_back(MessageBox(0, "outer", "Vornix", MB_YESNO));
    // The inner result is stored during the outer box's hook, before the outer MessageBox returns,
    // hence IDCANCEL first.
    EXPECT_EQ(order, (std::vector<int>{IDCANCEL, IDYES}));
}

TEST_F(MessageBoxTest, QuittingEndsTheBoxAndReachesTheProgramsLoop)
{
    struct Case {
        UINT flags;
        int expected;
    };
    const Case cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The quit message is already waiting when the loop starts. It ends the run as
        // ModalEnd::Quit with no button clicked, so MessageBox returns the set's closeAnswer, for
        // example IDNO for MB_YESNO.
        answer = [] {
            PostQuitMessage(3);
            return 0;
        };
        EXPECT_EQ(MessageBox(0, "Quit", "Vornix", c.flags), c.expected);
        MSG msg{};
        // PeekMessage returns nonzero for WM_QUIT too, unlike GetMessage, and does not block if
        // the message was not posted again.
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_QUIT);
        EXPECT_EQ(msg.wParam, 3);
        TestKitReset();
        // Follows the order of SetUp, the reset first and then the hook, so each case starts from
        // the same state.
        TestKitSetModalHook(RECORDINGHOOK);
    }
}

}  // namespace

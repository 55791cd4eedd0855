// Mouse and keyboard input through the desktop's event path: client coordinates and flags,
// double clicks, capture, focus, keyboard state as of each message, characters, the caret
// and cursors.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives windows with simulated mouse and keyboard input and checks what their window procedure
// receives. INPUTPROC appends each input or focus message to the shared list seen, together with
// the key state at that moment; the tests queue input, let the message loop run until idle, and
// then pick out one window's messages with Of. Queuing several events before running the loop is
// deliberate in some tests, because it shows whether state belongs to the message or to the
// present moment. The last tests check the caret by its pixels and cursors by their handles.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool shift;
    bool ctrl;
    bool inputWaits;  // GetInputState as the message is handled
};
std::vector<Seen> seen;
// When set, INPUTPROC takes the capture on a left press and gives it up on the release. SetUp
// clears it, so a test that wants capture must set it first.
bool captureOnPress = false;

// Keeps paint, timer and posted messages out of seen, so tests can count exact entries.
bool IsInput(UINT m)
{
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           m == WM_SETFOCUS || m == WM_KILLFOCUS;
}

LRESULT INPUTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the capture calls and DefWindowProc below, so the entry shows the state the
    // message arrived with.
    if (IsInput(message))
        seen.push_back({hwnd, message, wParam, lParam, GetKeyState(VK_SHIFT) < 0,
                        GetKeyState(VK_CONTROL) < 0, GetInputState() != FALSE});
    if (message == WM_LBUTTONDOWN && captureOnPress)
        SetCapture(hwnd);
    if (message == WM_LBUTTONUP && captureOnPress)
        ReleaseCapture();
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages of one window in order of arrival, with both ends of the range included. It works
// on ranges of message numbers, so neighbouring messages that fall between first and last come
// along too.
std::vector<Seen> Of(HWND hwnd, UINT first, UINT last)
{
    std::vector<Seen> out;
    for (auto& s : seen)
        if (s.hwnd == hwnd && s.message >= first && s.message <= last)
            out.push_back(s);
    return out;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        seen.clear();
        captureOnPress = false;
        TestKitRegisterClass("Input", INPUTPROC, 0, 0, GetStockObject(WHITE_BRUSH));
        TestKitRegisterClass("InputDbl", INPUTPROC, CS_DBLCLKS, 0, GetStockObject(WHITE_BRUSH));
        // The children differ in class, and only left has CS_DBLCLKS. They lie apart, left at x 0
        // to 99 and right at x 200 to 299 of top, so a point 250 across from left's origin falls
        // in right.
        top = CreateWindow("Input", "Top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        left = CreateWindow("InputDbl", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, HMENU(1),
                            1, nullptr);
        right = CreateWindow("Input", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 100, top, HMENU(2),
                             1, nullptr);
        ShowWindow(top, SW_SHOW);
        // Showing the windows can bring focus and mouse messages of its own; they are run off and
        // cleared so that each test starts with an empty list.
        TestKitRunUntilIdle();
        seen.clear();
    }
    void TearDown() override { TestKitReset(); }
    HWND top = 0, left = 0, right = 0;
};

TEST_F(InputTest, MouseMessagesCarryClientPointsAndFlags)
{
    TestKitMousePress(right, 1, 10, 20, MK_SHIFT);
    TestKitMouseRelease(right, 1, 10, 20, MK_SHIFT);
    TestKitRunUntilIdle();
    auto got = Of(right, WM_LBUTTONDOWN, WM_LBUTTONUP);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(got[1].message, WM_LBUTTONUP);
    // The flags tell which buttons are still held after the event, so the release no longer has
    // MK_LBUTTON, while Shift remains.
    EXPECT_EQ(got[1].wParam, MK_SHIFT);
    EXPECT_TRUE(Of(left, WM_MOUSEFIRST, WM_MOUSELAST).empty());
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAsk)
{
    struct Case {
        const char* name;
        HWND* window;
        // Exactly four messages per double click: a second press followed by a separate double
        // click message would make five and fail.
        std::vector<UINT> expected;
    } cases[] = {
        {"CS_DBLCLKS", &left, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"plain", &right, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        TestKitMouseDoubleClick(*c.window, 1, 5, 5);
        TestKitRunUntilIdle();
        std::vector<UINT> got;
        // The range starts above WM_MOUSEMOVE, so moves that the double click causes do not
        // disturb the comparison.
        for (auto& s : Of(*c.window, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK))
            got.push_back(s.message);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InputTest, CaptureKeepsMovesComingOutsideTheWindow)
{
    // The press has to be handled before the moves are sent, since it is INPUTPROC that calls
    // SetCapture; hence the run of the loop after each step.
    captureOnPress = true;
    TestKitMousePress(left, 1, 50, 50);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCapture(), left);
    // Over the other child, and outside the top-level window altogether.
    TestKitMouseMove(left, 250, 50);
    TestKitRunUntilIdle();
    TestKitMouseMove(left, 150, -40);
    TestKitRunUntilIdle();
    TestKitMouseRelease(left, 1, 150, -40);
    TestKitRunUntilIdle();
    std::vector<Seen> moves;
    // Moves without the button held are left out, because they do not belong to the drag.
    for (auto& m : Of(left, WM_MOUSEMOVE, WM_MOUSEMOVE))
        if (m.wParam & MK_LBUTTON)
            moves.push_back(m);
    ASSERT_GE(moves.size(), 2u);
    // Points are relative to left although the mouse is over right: 250 is not reduced by right's
    // offset of 200. The cast to int16_t turns the word 0xFFD8 back into -40.
    EXPECT_EQ(int16_t(LOWORD(moves[0].lParam)), 250);
    EXPECT_EQ(int16_t(HIWORD(moves.back().lParam)), -40);
    EXPECT_EQ(Of(left, WM_LBUTTONUP, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(Of(right, WM_MOUSEFIRST, WM_MOUSELAST).empty());
    // INPUTPROC released the capture on WM_LBUTTONUP, so the move that follows must reach the
    // window under the mouse again.
    EXPECT_EQ(GetCapture(), 0);
    TestKitMouseMove(right, 10, 10);
    TestKitRunUntilIdle();
    EXPECT_FALSE(Of(right, WM_MOUSEMOVE, WM_MOUSEMOVE).empty());
}

TEST_F(InputTest, HeldButtonKeepsMovesWithTheWindowItWentDownIn)
{
    // captureOnPress is still false, so no window calls SetCapture; the held button alone must
    // keep the moves with left.
    TestKitMousePress(left, 1, 50, 50);
    TestKitMouseMove(left, 250, 60);
    TestKitMouseRelease(left, 1, 250, 60);
    TestKitRunUntilIdle();
    auto moves = Of(left, WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(int16_t(LOWORD(moves.back().lParam)), 250);
    EXPECT_TRUE(Of(right, WM_MOUSEMOVE, WM_LBUTTONUP).empty());
}

TEST_F(InputTest, FocusMessagesNameTheOtherWindow)
{
    SetFocus(left);
    seen.clear();
    EXPECT_EQ(SetFocus(right), left);
    // Focus messages are sent, not posted, so both are in the list without running the loop.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, left);
    EXPECT_EQ(seen[0].message, WM_KILLFOCUS);
    EXPECT_EQ(seen[0].wParam, right);
    EXPECT_EQ(seen[1].hwnd, right);
    EXPECT_EQ(seen[1].message, WM_SETFOCUS);
    EXPECT_EQ(seen[1].wParam, left);
    EXPECT_EQ(GetFocus(), right);
    seen.clear();
    TestKitKeyClick('A');
    TestKitRunUntilIdle();
    std::vector<UINT> got;
    for (auto& s : Of(right, WM_KEYFIRST, WM_KEYLAST))
        got.push_back(s.message);
    // The character must come straight after its own key down, before the key up that was already
    // waiting in the queue.
    EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_TRUE(Of(left, WM_KEYFIRST, WM_KEYLAST).empty());
}

TEST_F(InputTest, KeyStateIsAsOfTheMessageBeingHandled)
{
    SetFocus(right);
    // Both keys are in the queue before either is handled.
    TestKitKeyClick('X', TESTKIT_SHIFT | TESTKIT_CTRL);
    TestKitKeyClick('X');
    TestKitKeyClick('Y', TESTKIT_SHIFT);
    TestKitRunUntilIdle();
    std::vector<Seen> downs;
    // Shift and Ctrl send key messages of their own, which are skipped here.
    for (auto& s : Of(right, WM_KEYDOWN, WM_KEYDOWN))
        if (s.wParam == 'X' || s.wParam == 'Y')
            downs.push_back(s);
    ASSERT_EQ(downs.size(), 3u);
    struct Expect {
        // Reading the live keyboard would give the same answer for all three keys, as no new input
        // arrives while they are handled. Only a state kept with each message can give these
        // different rows.
        bool shift, ctrl;
    } expect[] = {{true, true}, {false, false}, {true, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(downs[i].shift, expect[i].shift);
        EXPECT_EQ(downs[i].ctrl, expect[i].ctrl);
    }
}

TEST_F(InputTest, NoQueuedCharacterIsLostOrReorderedHoweverLongTheQueue)
{
    SetFocus(right);
    // Every key is queued before the first is handled: far more than any fixed store holds.
    std::string text;
    const char signs[] = "abcXYZ019()&|~$%#@?, ";
    // The term i / 13 is needed because 7 divides the 21 signs: i * 7 alone would only reach
    // indexes 0, 7 and 14. With it, i = 13 gives 92 % 21 = 8, the sign '9'. The -1 leaves out the
    // terminating zero.
    for (int i = 0; i < 5000; ++i)
        text += signs[(i * 7 + i / 13) % (sizeof signs - 1)];
    TestKitType(text.c_str());
    TestKitRunUntilIdle();
    std::string typed;
    for (auto& s : Of(right, WM_CHAR, WM_CHAR))
        typed += char(s.wParam);
    // Comparing the whole strings catches a lost, doubled or swapped character alike.
    EXPECT_EQ(typed, text);
}

// While a key or a click waits in the queue the input state says so; a mouse move, a posted
// message or a paint does not count, and neither does the message being handled.
TEST_F(InputTest, InputStateTellsOfWaitingKeysAndClicks)
{
    SetFocus(right);
    EXPECT_FALSE(GetInputState());
    PostMessage(right, WM_USER, 0, 0);
    InvalidateRect(right, nullptr, TRUE);
    TestKitMouseMove(right, 10, 10);
    EXPECT_FALSE(GetInputState());
    TestKitRunUntilIdle();
    TestKitKeyClick('A');
    EXPECT_TRUE(GetInputState());
    TestKitMouseClick(right, 1, 20, 20);
    seen.clear();
    TestKitRunUntilIdle();
    EXPECT_FALSE(GetInputState());
    std::vector<std::pair<UINT, bool>> got;
    // One range covers both keys and mouse because the key messages are numbered below the mouse
    // messages.
    for (auto& s : Of(right, WM_KEYFIRST, WM_MOUSELAST))
        if (s.message != WM_MOUSEMOVE)
            got.push_back({s.message, s.inputWaits});
    // Each flag tells whether more input waits behind that message. The key up still has the click
    // behind it, and only the last release has nothing left.
    const std::vector<std::pair<UINT, bool>> expected{{WM_KEYDOWN, true},
                                                      {WM_CHAR, true},
                                                      {WM_KEYUP, true},
                                                      {WM_LBUTTONDOWN, true},
                                                      {WM_LBUTTONUP, false}};
    EXPECT_EQ(got, expected);
}

TEST_F(InputTest, TranslateMessageMakesCharactersOfPrintableKeys)
{
    SetFocus(right);
    struct Case {
        const char* name;
        UINT vk;
        UINT mods;
        UINT keyMessage;
        UINT charMessage;  // 0: none
        // The value expected in wParam of the character message; ignored when charMessage is 0.
        int code;
    } cases[] = {
        {"letter", 'A', 0, WM_KEYDOWN, WM_CHAR, 'a'},
        {"shifted letter", 'A', TESTKIT_SHIFT, WM_KEYDOWN, WM_CHAR, 'A'},
        {"shifted digit", '1', TESTKIT_SHIFT, WM_KEYDOWN, WM_CHAR, '!'},
        {"open parenthesis", '9', TESTKIT_SHIFT, WM_KEYDOWN, WM_CHAR, '('},
        {"Enter", VK_RETURN, 0, WM_KEYDOWN, WM_CHAR, '\r'},
        {"Backspace", VK_BACK, 0, WM_KEYDOWN, WM_CHAR, '\b'},
        {"control letter", 'C', TESTKIT_CTRL, WM_KEYDOWN, WM_CHAR, 3},
        {"function key", VK_F1, 0, WM_KEYDOWN, 0, 0},
        {"arrow", VK_LEFT, 0, WM_KEYDOWN, 0, 0},
        {"Alt letter", 'X', TESTKIT_ALT, WM_SYSKEYDOWN, WM_SYSCHAR, 'x'},
        {"F10 alone", VK_F10, 0, WM_SYSKEYDOWN, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        TestKitKeyClick(c.vk, c.mods);
        TestKitRunUntilIdle();
        std::vector<Seen> got;
        // The modifier keys pressed for a case have messages of their own around the key; without
        // them, got[0] is the key's down message.
        for (auto& s : Of(right, WM_KEYFIRST, WM_KEYLAST))
            if (s.wParam != VK_SHIFT && s.wParam != VK_CONTROL && s.wParam != VK_MENU)
                got.push_back(s);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0].message, c.keyMessage);
        EXPECT_EQ(got[0].wParam, c.vk);
        if (c.charMessage) {
            EXPECT_EQ(got[1].message, c.charMessage);
            EXPECT_EQ(got[1].wParam, WPARAM(c.code));
        } else {
            // A key that types nothing is followed directly by its up message.
            EXPECT_NE(got[1].message, WM_CHAR);
            EXPECT_NE(got[1].message, WM_SYSCHAR);
        }
    }
}

TEST_F(InputTest, CaretNestsAndNeverChangesTheImage)
{
    // The blink time is set far beyond the length of the test, or a pixel could be read in the
    // dark phase of the blink.
    SetCaretBlinkTime(100000);  // no blink during the test
    InvalidateRect(left, nullptr, TRUE);
    TestKitRunUntilIdle();
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    ASSERT_TRUE(CreateCaret(left, 0, 2, 10));
    SetCaretPos(20, 30);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), white) << "created hidden";
    ShowCaret(left);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), black);
    // The caret is 2 wide at x 20, so it covers 20 and 21 and leaves 22 alone; row 31 lies inside
    // its rows 30 to 39.
    EXPECT_EQ(TestKitScreenPixel(left, 22, 31), white);
    EXPECT_EQ(TestKitPixel(left, 20, 31), white) << "the image keeps what was painted";
    // The hide count goes from 0 to 2, as handle 0 also stands for the owner, and one ShowCaret
    // brings it to 1, which is still hidden.
    HideCaret(left);
    HideCaret(0);
    ShowCaret(left);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), white) << "one hide still counts";
    ShowCaret(left);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), black);
    // The count is already 0 here. If this call took it to -1, the single HideCaret below would
    // not hide the caret.
    EXPECT_FALSE(ShowCaret(left)) << "the count does not go below zero";
    HideCaret(left);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), white) << "so one hide hides it";
    ShowCaret(left);
    // The caret stays with its owner when the focus moves elsewhere.
    SetFocus(right);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), black);
    EXPECT_FALSE(ShowCaret(right)) << "only the owner shows it";
    DestroyCaret();
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitScreenPixel(left, 20, 31), white);
}

TEST_F(InputTest, CursorsAreSharedHandlesAndSetCursorReturnsThePrevious)
{
    HCURSOR cross = LoadCursor(0, IDC_CROSS);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_TRUE(cross);
    // Callers may compare handles, so loading the same cursor again must not make a new one.
    EXPECT_EQ(LoadCursor(0, IDC_CROSS), cross);
    EXPECT_NE(cross, arrow);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(cross), arrow);
    EXPECT_EQ(GetCursor(), cross);
    // The header string reads width 2, height 2, 2 colours, 1 character per pixel; the two rows
    // make a black diagonal on a transparent ground. The hot spot 1, 1 is the lower right pixel.
    static const char* const xpm[] = {"2 2 2 1", "  c None", "x c #000000", "x ", " x"};
    ASSERT_TRUE(RegisterCursorResource("RightArrowCursor", xpm, 1, 1));
    HCURSOR own = LoadCursor(1, "RightArrowCursor");
    EXPECT_TRUE(own);
    // Names are matched without regard to case, and an unknown name gives 0.
    EXPECT_EQ(LoadCursor(1, "rightarrowcursor"), own);
    EXPECT_EQ(LoadCursor(1, "NoSuchCursor"), 0);
}

}  // namespace

// The inspector: its size and layout, the Sentence page following the current sentence, the
// claim boxes with every transition of the rows rule, the marks, Verify, Game... and its keys,
// and its toggle, system menu and Close.
#include "companions/inspector.h"

#include "companions/inspectorlayout.h"
#include "companions/keyboard.h"
#include "companions/tooltesting.h"
#include "foundation/win/controls.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "sentences/window/sentenceverify.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "world/world.h"
#include "world/window/worldselection.h"

#include <gtest/gtest.h>

namespace {

using namespace tooltest;

// In the order of InspectorTextWidths: "Yes", "No", a blank, "X" and "a  X". Fixed numbers keep
// the layout tests independent of the fonts installed.
const InspectorTextWidths WIDTHS = {20, 14, 4, 8, 30};

// Gives the first control with the id, or null. The pointer goes into the caller's vector, so that
// vector must outlive it; a temporary passed here would leave it dangling.
const InspectorControl* Find(const std::vector<InspectorControl>& controls, unsigned id)
{
    for (const InspectorControl& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// One expected control rectangle in the inspector's client coordinates, looked up by id so that
// the order of the layout does not matter.
struct RectCase {
    unsigned id;
    int x, y, width, height;
};

// Checks the layout's arithmetic without a window. The shares are rounded down: a name box is 14%
// of the width, so 25.2 becomes 25, and the sixth box stands five steps of 27 to the right of the
// first, 7 + 135 = 142.
TEST(InspectorLayoutTest, SharesOfTheWindowSize)
{
    // W' = H' = 180.
    const auto controls = InspectorLayout(180, 180, WIDTHS);
    const RectCase cases[] = {
        {INSPECTOR_PAGE_LIST, 45, 2, 90, 60},
        {INSPECTOR_SENTENCE_LABEL, 0, 30, 180, 14},
        {INSPECTOR_WFF_LABEL, 5, 72, 68, 14},
        {INSPECTOR_WFF_YES, 91, 72, 14, 14},
        {INSPECTOR_WFF_NO, 118, 72, 14, 14},
        {INSPECTOR_SENTENCE_ROW, 5, 90, 68, 14},
        {INSPECTOR_SENTENCE_YES, 91, 90, 14, 14},
        {INSPECTOR_TRUE_NO, 118, 108, 14, 14},
        {INSPECTOR_GAME, 43, 131, 59, 21},
        {INSPECTOR_VERIFY, 109, 131, 59, 21},
        {INSPECTOR_NAMES_FRAME, 3, 30, 167, 27},
        {INSPECTOR_NAME_A, 7, 34, 25, 19},
        {INSPECTOR_NAME_A + 5, 142, 34, 25, 19},
        {INSPECTOR_SHAPE_FRAME, 3, 61, 81, 66},
        {INSPECTOR_TET, 9, 63, 72, 19},
        {INSPECTOR_DODEC, 9, 102, 72, 19},
        {INSPECTOR_SIZE_FRAME, 90, 61, 81, 66},
        {INSPECTOR_SMALL + 1, 95, 82, 72, 19},
        {INSPECTOR_REVERT, 57, 131, 54, 19},
        {IDOK, 113, 131, 54, 19},
        // "Yes  No": two blanks (the least), 42 wide, centred between the box columns.
        {INSPECTOR_YES_NO_HEADER, 87, 50, 42, 14},
        {INSPECTOR_HEADER_LINE, 87, 64, 42, 1},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.id);
        const InspectorControl* got = Find(controls, c.id);
        // ASSERT, not EXPECT: the lines below read through the pointer, so a missing control has
        // to end the test here.
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->x, c.x);
        EXPECT_EQ(got->y, c.y);
        EXPECT_EQ(got->width, c.width);
        EXPECT_EQ(got->height, c.height);
    }
    // The table above is a selection. The total catches a control added or lost that it does not
    // name.
    EXPECT_EQ(controls.size(), 32u);
    EXPECT_EQ(Find(controls, INSPECTOR_YES_NO_HEADER)->text, "Yes  No");
}

// Texts and styles as the layout hands them to CreateWindow, before the program changes any of
// them.
TEST(InspectorLayoutTest, TextsAndStyles)
{
    const auto controls = InspectorLayout(180, 180, WIDTHS);
    // The caption has two blanks before the 1 here, while the caption of a live window, checked
    // further down, reads "Sentence 1" with one.
    const std::pair<unsigned, const char*> texts[] = {
        {INSPECTOR_SENTENCE_LABEL, "Sentence  1"},
        {INSPECTOR_WFF_LABEL, "WFF?"},
        {INSPECTOR_SENTENCE_ROW, "Sentence?"},
        {INSPECTOR_TRUE_ROW, "True?"},
        {INSPECTOR_GAME, "Game..."},
        {INSPECTOR_VERIFY, "Verify"},
        {INSPECTOR_NAME_A, "a"},
        {INSPECTOR_NAME_F, "f"},
        {INSPECTOR_TET, "Tet"},
        {INSPECTOR_TET + 1, "Cube"},
        {INSPECTOR_DODEC, "Dodec"},
        {INSPECTOR_SMALL, "Small"},
        {INSPECTOR_SMALL + 1, "Medium"},
        {INSPECTOR_LARGE, "Large"},
        {INSPECTOR_REVERT, "Revert"},
        {IDOK, "OK"},
        {INSPECTOR_WFF_YES, ""},
    };
    for (const auto& [id, text] : texts) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Find(controls, id)->text, text);
    }
    // BS_3STATE and BS_RADIOBUTTON are the kinds that Windows does not toggle on a click. The
    // inspector sets the checks itself, which lets it refuse a click that the rows rule does not
    // allow.
    EXPECT_EQ(Find(controls, INSPECTOR_WFF_YES)->style, DWORD(BS_3STATE));
    EXPECT_EQ(Find(controls, INSPECTOR_NAME_A)->style, DWORD(BS_3STATE | BS_LEFTTEXT));
    EXPECT_EQ(Find(controls, INSPECTOR_TET)->style, DWORD(BS_RADIOBUTTON));
    // The Sentence? row and the Game... button start disabled, in step with a sentence that has no
    // claims yet.
    EXPECT_EQ(Find(controls, INSPECTOR_SENTENCE_ROW)->style, DWORD(SS_RIGHT | WS_DISABLED));
    EXPECT_EQ(Find(controls, INSPECTOR_GAME)->style, DWORD(BS_PUSHBUTTON | WS_DISABLED));
    EXPECT_EQ(Find(controls, INSPECTOR_PAGE_LIST)->style, DWORD(CBS_DROPDOWNLIST | WS_VISIBLE));
    // Page controls must be created hidden. One with WS_VISIBLE would appear on both pages until
    // the first switch hid it; the page list is the exception because it belongs to both.
    for (const InspectorControl& c : controls)
        if (c.id != INSPECTOR_PAGE_LIST) {
            EXPECT_EQ(c.style & WS_VISIBLE, 0u) << c.id << " is shown by its page";
        }
}

// The number of blanks puts each word over its column. The 17 is half of "Yes" plus half of "No",
// (20 + 14) / 2; what is left of the distance between the columns is divided by 4, the width of a
// blank.
TEST(InspectorLayoutTest, TheHeaderSpreadsYesAndNoOverTheBoxColumns)
{
    struct HeaderCase {
        int width;
        int blanks;
        int x;
    };
    const HeaderCase cases[] = {
        {180, 2, 87},    // (118 - 91 - 17) / 4 = 2
        {400, 10, 201},  // (264 - 204 - 17) / 4 = 10; (8 + 264 + 204 - 74) / 2
        {100, 2, 41},    // a negative count is raised to 2: (8 + 66 + 51 - 42) / 2
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.width);
        // The layout outlives the look-up: the control found points into it.
        const std::vector<InspectorControl> layout = InspectorLayout(c.width, c.width, WIDTHS);
        const InspectorControl* h = Find(layout, INSPECTOR_YES_NO_HEADER);
        EXPECT_EQ(h->text, "Yes" + std::string(size_t(c.blanks), ' ') + "No");
        // The width is the sum of the measured parts: with 10 blanks 20 + 40 + 14 = 74, the number
        // subtracted in the centring sum for a width of 400.
        EXPECT_EQ(h->width, 20 + 4 * c.blanks + 14);
        EXPECT_EQ(h->x, c.x);
    }
}

// Up to a window width of 200 a name box is a plain 14%. Above it the box takes the smaller of 14%
// and the text's width: at 201 that is 10 rather than 28, at 250 it is 35 rather than 40.
TEST(InspectorLayoutTest, NameBoxesShrinkToTheirTextOnlyAbove200)
{
    struct NameCase {
        int width;
        int textWidth;  // "a  X"
        int boxWidth;
    };
    const NameCase cases[] = {
        {180, 10, 25},  // 14% whatever the text
        {200, 10, 28},  // 200 is not above 200
        {201, 10, 10},  // shrinks to the text
        {250, 40, 35},  // the text is wider than 14%: 14%
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.width);
        InspectorTextWidths widths = WIDTHS;
        widths.nameBox = c.textWidth;
        const auto controls = InspectorLayout(c.width, c.width, widths);
        // The six name boxes have consecutive ids from INSPECTOR_NAME_A, so an offset reaches each
        // of them.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Find(controls, INSPECTOR_NAME_A + k)->width, c.boxWidth) << k;
    }
}

// Starts the program's windows around a real inspector and remembers the first sentence window.
// Tests drive it through clicks, keys and messages, then compare the claims stored in the sentence
// with the boxes on the screen.
class InspectorTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(Start(Kinds()));
        ASSERT_TRUE(IsWindow(InspectorWnd));
        // Kept because SentenceWindows names the current head, which changes as soon as a test
        // opens a second sentence window.
        sentence = SentenceWindows;
        // Drops the messages of the start-up, so that a test counts only those it caused.
        StandInLog.clear();
    }
    // Virtual so that a derived fixture can change the set of window kinds. SetUp runs after
    // construction, so its call reaches the override.
    virtual std::vector<WindowKind> Kinds() { return ToolKinds(); }
    // Reads the claims from the sentence itself, not from the boxes, so a test can notice when the
    // two disagree.
    StatusWord Claims(int index = 0)
    {
        return SentenceClaims(SentenceListGet(ListOf(sentence), index));
    }
    // Writes the claims behind the inspector's back, then moves to the sentence, which makes the
    // inspector show them. Without the move the boxes would still show the old claims.
    void SetClaims(StatusWord claims, int index = 0)
    {
        SentenceSetClaims(SentenceListGet(ListOf(sentence), index), claims);
        MoveToSentence(sentence, index);
    }
    // A Tet on the board of the world window (the Block page may come up: back to Sentence).
    void AddTet()
    {
        // Ctrl+N is the world window's key for a new block, so that window is activated first. The
        // sentence window is activated last, as the claims and Verify concern its current
        // sentence.
        Activate(WorldWindows);
        Key('N', TESTKIT_CTRL);
        Activate(sentence);
    }
    HWND sentence = 0;
};

// Packs three claims of two bits each, WFF? lowest and True? highest: 0 is no, 1 is yes, 2 is no
// answer. Word(1, 1, 1) is 1 + 4 + 16 = 0x15, and Word(2, 2, 2) is 2 + 8 + 32 = 0x2A.
StatusWord Word(int wff, int sentence, int truth)
{
    return StatusWord(wff | (sentence << 2) | (truth << 4));
}

// Compares the live window with the layout computed again from the same inputs. The expected place
// depends on the screen the test runs on, hence the two branches below.
TEST_F(InspectorTest, SquareOnTheScreenUnderTheKeyboardWithItsControlsLaidOut)
{
    const int w = UsableWidth(), h = UsableHeight();
    HDC screen = GetDC(0);
    const int aspectX = GetDeviceCaps(screen, ASPECTX), aspectY = GetDeviceCaps(screen, ASPECTY);
    ReleaseDC(0, screen);
    // The same integer divisions in the same order as in CreateInspectorWindow; rounding
    // differently could put the result one pixel off.
    const int planned = 28 * w / 100;
    const int height = aspectX * planned / aspectY;
    const RECT place = shelltest::WindowPlace(InspectorWnd);
    EXPECT_EQ(place.left, 2 * w / 3);
    if (h / 2 + height <= h) {
        EXPECT_EQ(InspectorWidth, planned);
        EXPECT_EQ(InspectorHeight, height);
        EXPECT_EQ(place.top, h / 2);
    } else {  // kept inside the usable area, still square
        // Here the window was shrunk or moved up. Both outcomes are accepted, so only the bounds
        // and the square shape are checked, not one exact place.
        EXPECT_LE(place.bottom, h);
        EXPECT_LE(InspectorWidth, planned);
        EXPECT_EQ(InspectorWidth, aspectY * InspectorHeight / aspectX);
    }
    EXPECT_EQ(place.right - place.left, InspectorWidth);
    EXPECT_EQ(place.bottom - place.top, InspectorHeight);
    EXPECT_EQ(shelltest::WindowTitle(InspectorWnd), "Inspector");
    const LONG style = GetWindowLong(InspectorWnd, GWL_STYLE);
    EXPECT_EQ(style & LONG(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    // Measured as InspectorMeasure does, in the inspector's own device context. Another font would
    // give other widths, and the comparison of the header and the name boxes would fail.
    HDC hdc = GetDC(InspectorWnd);
    auto width = [hdc](const char* t) { return int(LOWORD(GetTextExtent(hdc, t, lstrlen(t)))); };
    const InspectorTextWidths widths{width("Yes"), width("No"), width(" "), width("X"),
                                     width("a  X")};
    ReleaseDC(InspectorWnd, hdc);
    // Guards the measuring itself: if the widths came back as zeros, layout and window could still
    // agree and the test would prove nothing.
    EXPECT_GT(widths.nameBox, widths.x);
    EXPECT_GT(widths.blank, 0);
    for (const InspectorControl& c : InspectorLayout(InspectorWidth, InspectorHeight, widths)) {
        SCOPED_TRACE(c.id);
        const HWND control = GetDlgItem(InspectorWnd, c.id);
        ASSERT_TRUE(IsWindow(control));
        RECT r;
        GetWindowRect(control, &r);
        // GetWindowRect gives screen coordinates, the layout gives client coordinates; the corner
        // is converted before they are compared.
        POINT at{r.left, r.top};
        ScreenToClient(InspectorWnd, &at);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
        EXPECT_EQ(r.right - r.left, c.width);
        if (c.id != INSPECTOR_PAGE_LIST) {  // the closed list is as high as its field
            EXPECT_EQ(r.bottom - r.top, c.height);
        }
        // A new inspector shows the Sentence page, so whatever does not belong to the Block page
        // is visible, the page list included.
        EXPECT_EQ(IsWindowVisible(control) != 0, c.page != PAGE_BLOCK);
    }
    EXPECT_EQ(SendDlgItemMessage(InspectorWnd, INSPECTOR_PAGE_LIST, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(InspectorWnd, INSPECTOR_PAGE_LIST, CB_GETCURSEL, 0, 0), 0);
    char item[16] = {};
    SendDlgItemMessage(InspectorWnd, INSPECTOR_PAGE_LIST, CB_GETLBTEXT, 1, LPARAM(item));
    EXPECT_STREQ(item, "Block");
    EXPECT_EQ(BlockPageShown, 0);
    // The number of blanks depends on the font, so only the ends are checked: "Yes" with at least
    // two blanks after it, and "No" last.
    const std::string header = ControlText(InspectorWnd, INSPECTOR_YES_NO_HEADER);
    EXPECT_EQ(header.substr(0, 5), "Yes  ");
    EXPECT_EQ(header.substr(header.size() - 2), "No");
}

// On a screen where half the height and the square's side add up to more than the client
// area (1920 x 1080 leaves a client about 1041 high), the inspector stays inside: its
// bottom border is on the screen.
TEST_F(InspectorTest, ATallScreenKeepsTheInspectorInsideTheClientArea)
{
    // With equal aspects the three frames take different ways through CreateInspectorWindow. At
    // 1920 x 1080 the window is shrunk to the room below the middle; at 1280 x 1024 the side of
    // about 358 fits as planned; at 2560 x 1080 it is too large for the shrink and is moved up.
    for (const SIZE frame : {SIZE{1920, 1080}, SIZE{1280, 1024}, SIZE{2560, 1080}}) {
        SCOPED_TRACE(frame.cx);
        // Restored first, so that MoveWindow sets the size of an ordinary frame and not of a
        // maximised one.
        ShowWindow(FrameWnd, SW_RESTORE);
        MoveWindow(FrameWnd, 0, 0, frame.cx, frame.cy, TRUE);
        TestKitRunUntilIdle();
        RECT client;
        GetClientRect(MdiClientWnd, &client);
        // The place is worked out only at creation, so after the frame has changed the inspector
        // has to be destroyed and made again.
        SendMessage(MdiClientWnd, WM_MDIDESTROY, WPARAM(InspectorWnd), 0);
        TestKitRunUntilIdle();
        ASSERT_TRUE(CreateInspectorWindow(AppInstance, client));
        TestKitRunUntilIdle();
        const RECT place = shelltest::WindowPlace(InspectorWnd);
        EXPECT_GE(place.top, 0);
        EXPECT_LE(place.bottom, client.bottom);
        EXPECT_LE(place.right, client.right);
        EXPECT_EQ(place.left, 2 * client.right / 3);
        EXPECT_EQ(place.right - place.left, InspectorWidth);
        EXPECT_EQ(place.bottom - place.top, InspectorHeight);
        // Fitting the window must not make it tiny. The plan is 28% of the width, and a shrink to
        // the room below the middle keeps at least three quarters of that, 21%, just above the
        // fifth asked for here.
        EXPECT_GT(InspectorWidth, client.right / 5);
        // The bottom border is drawn where the client shows it, not the client's ground.
        const COLORREF ground = GetSysColor(COLOR_APPWORKSPACE);
        const int x = place.left + InspectorWidth / 2;
        // A pixel off the screen reads as CLR_INVALID, which also differs from the ground colour.
        // Without this check the next one would pass for a border nobody can see. The row is
        // bottom - 1 because a RECT's bottom lies outside it.
        EXPECT_NE(TestKitScreenPixel(MdiClientWnd, x, place.bottom - 1), CLR_INVALID);
        EXPECT_NE(TestKitScreenPixel(MdiClientWnd, x, place.bottom - 1), ground);
    }
}

// The caption counts from 1 and the index from 0, so index 6 shows as 7. Indices 11 and 9 test
// both two-digit numbers and the way back to a smaller one.
TEST_F(InspectorTest, TheCaptionFollowsTheCaretAcrossSentencesAndWindows)
{
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 1");
    SetSentences(sentence, std::vector<std::string>(12, "Cube(a)"));
    MoveToSentence(sentence, 6);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 7");
    MoveToSentence(sentence, 11);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 12");
    MoveToSentence(sentence, 9);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 10");
    // The new window becomes the head of the list and starts at its first sentence, while the
    // fixture's sentence still names the old window. Activating that one must bring back its own
    // position, 10.
    Command(CMD_NEW_SENTENCE);
    const HWND second = SentenceWindows;
    ASSERT_NE(second, sentence);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 1");
    Activate(sentence);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 10");
}

// One row of the click table: the claims before, the box clicked, the claims stored afterwards,
// the checks on the screen and which rows and buttons are then enabled.
struct ClickCase {
    const char* what;
    StatusWord before;
    unsigned box;
    StatusWord after;
    UINT boxes[6];  // WFF? Yes, No, Sentence? Yes, No, True? Yes, No
    bool sentenceRow, trueRow, verify, game;
};

// A click on an empty box makes that claim, and one on a checked box takes it back to no answer.
// Either way the rows below lose theirs: from Word(1, 1, 1), Sentence? No gives Word(1, 0, 2).
// Sentence? opens only under WFF? Yes and True? only under Sentence? Yes; Verify needs a WFF?
// answer, Game... a True? answer.
TEST_F(InspectorTest, EveryClaimClickOfTheRowsRule)
{
    const ClickCase cases[] = {
        {"WFF? Yes, unchecked",
         Word(2, 2, 2),
         INSPECTOR_WFF_YES,
         Word(1, 2, 2),
         {1, 0, 0, 0, 0, 0},
         true,
         false,
         true,
         false},
        {"WFF? Yes, checked",
         Word(1, 1, 1),
         INSPECTOR_WFF_YES,
         Word(2, 2, 2),
         {0, 0, 0, 0, 0, 0},
         false,
         false,
         false,
         false},
        {"WFF? No, unchecked",
         Word(1, 0, 2),
         INSPECTOR_WFF_NO,
         Word(0, 2, 2),
         {0, 1, 0, 0, 0, 0},
         false,
         false,
         true,
         false},
        {"WFF? No, checked",
         Word(0, 2, 2),
         INSPECTOR_WFF_NO,
         Word(2, 2, 2),
         {0, 0, 0, 0, 0, 0},
         false,
         false,
         false,
         false},
        {"Sentence? Yes, unchecked",
         Word(1, 2, 2),
         INSPECTOR_SENTENCE_YES,
         Word(1, 1, 2),
         {1, 0, 1, 0, 0, 0},
         true,
         true,
         true,
         false},
        {"Sentence? Yes, checked",
         Word(1, 1, 0),
         INSPECTOR_SENTENCE_YES,
         Word(1, 2, 2),
         {1, 0, 0, 0, 0, 0},
         true,
         false,
         true,
         false},
        {"Sentence? No, unchecked",
         Word(1, 1, 1),
         INSPECTOR_SENTENCE_NO,
         Word(1, 0, 2),
         {1, 0, 0, 1, 0, 0},
         true,
         false,
         true,
         false},
        {"Sentence? No, checked",
         Word(1, 0, 2),
         INSPECTOR_SENTENCE_NO,
         Word(1, 2, 2),
         {1, 0, 0, 0, 0, 0},
         true,
         false,
         true,
         false},
        {"True? Yes, unchecked",
         Word(1, 1, 2),
         INSPECTOR_TRUE_YES,
         Word(1, 1, 1),
         {1, 0, 1, 0, 1, 0},
         true,
         true,
         true,
         true},
        {"True? Yes, checked",
         Word(1, 1, 1),
         INSPECTOR_TRUE_YES,
         Word(1, 1, 2),
         {1, 0, 1, 0, 0, 0},
         true,
         true,
         true,
         false},
        {"True? No, unchecked",
         Word(1, 1, 1),
         INSPECTOR_TRUE_NO,
         Word(1, 1, 0),
         {1, 0, 1, 0, 0, 1},
         true,
         true,
         true,
         true},
        {"True? No, checked",
         Word(1, 1, 0),
         INSPECTOR_TRUE_NO,
         Word(1, 1, 2),
         {1, 0, 1, 0, 0, 0},
         true,
         true,
         true,
         false},
    };
    const unsigned boxes[6] = {INSPECTOR_WFF_YES,     INSPECTOR_WFF_NO,   INSPECTOR_SENTENCE_YES,
                               INSPECTOR_SENTENCE_NO, INSPECTOR_TRUE_YES, INSPECTOR_TRUE_NO};
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own starting claims, so no row of the table depends on the one before
        // it.
        SetClaims(c.before);
        ClickInspector(c.box);
        EXPECT_EQ(Claims(), c.after);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Check(boxes[k]), c.boxes[k]) << boxes[k];
        EXPECT_EQ(Enabled(INSPECTOR_SENTENCE_ROW), c.sentenceRow);
        EXPECT_EQ(Enabled(INSPECTOR_SENTENCE_YES), c.sentenceRow);
        EXPECT_EQ(Enabled(INSPECTOR_SENTENCE_NO), c.sentenceRow);
        EXPECT_EQ(Enabled(INSPECTOR_TRUE_ROW), c.trueRow);
        EXPECT_EQ(Enabled(INSPECTOR_TRUE_YES), c.trueRow);
        EXPECT_EQ(Enabled(INSPECTOR_TRUE_NO), c.trueRow);
        EXPECT_EQ(Enabled(INSPECTOR_VERIFY), c.verify);
        EXPECT_EQ(Enabled(INSPECTOR_GAME), c.game);
        // A click gives the focus to the button. The inspector has to take it back, or the next
        // key would go to the button and miss the inspector's WM_KEYDOWN handling.
        EXPECT_EQ(GetFocus(), InspectorWnd) << "the focus returns to the inspector";
    }
}

// The same state reached without clicks: the boxes are set from claims that are already stored.
// This path has to show combinations that clicking cannot produce, such as the last case.
TEST_F(InspectorTest, ClaimsSetTheBoxesWhenTheSentenceIsShown)
{
    struct ShowCase {
        StatusWord claims;
        UINT boxes[6];
        bool sentenceRow, trueRow;
    };
    const ShowCase cases[] = {
        {Word(2, 2, 2), {0, 0, 0, 0, 0, 0}, false, false},
        {Word(1, 2, 2), {1, 0, 0, 0, 0, 0}, true, false},
        {Word(0, 2, 2), {0, 1, 0, 0, 0, 0}, false, false},
        {Word(1, 0, 2), {1, 0, 0, 1, 0, 0}, true, false},
        {Word(1, 1, 2), {1, 0, 1, 0, 0, 0}, true, true},
        {Word(1, 1, 0), {1, 0, 1, 0, 0, 1}, true, true},
        // A claim below an unanswered row still shows, enabled.
        {Word(2, 1, 2), {0, 0, 1, 0, 0, 0}, true, true},
    };
    const unsigned boxes[6] = {INSPECTOR_WFF_YES,     INSPECTOR_WFF_NO,   INSPECTOR_SENTENCE_YES,
                               INSPECTOR_SENTENCE_NO, INSPECTOR_TRUE_YES, INSPECTOR_TRUE_NO};
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.claims);
        SetClaims(c.claims);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Check(boxes[k]), c.boxes[k]) << boxes[k];
        EXPECT_EQ(Enabled(INSPECTOR_SENTENCE_YES), c.sentenceRow);
        EXPECT_EQ(Enabled(INSPECTOR_TRUE_YES), c.trueRow);
        // As the clicks leave them: Verify with a WFF? claim, Game... with a True? claim.
        EXPECT_EQ(Enabled(INSPECTOR_VERIFY), (c.claims & 3) != 2);
        // The True? claim is in bits 4 and 5. For Word(1, 1, 0), which is 5, the shift leaves 0, a
        // No, so Game... is on; for Word(1, 1, 2), which is 37, it leaves 2 and the button is off.
        EXPECT_EQ(Enabled(INSPECTOR_GAME), ((c.claims >> 4) & 3) != 2);
    }
}

// What the sentence window's Ctrl+Enter does to the inspector (all three claims yes), through
// its link, leaves boxes the clicks then work from.
TEST_F(InspectorTest, TheSentenceWindowsAllYesClaimsWorkWithTheClicks)
{
    SetClaims(Word(0, 2, 2));  // WFF? No: the lower rows, Verify's partner Game... closed
    ASSERT_FALSE(Enabled(INSPECTOR_GAME));
    // ClaimAllYes is called directly with a view that has only its list filled in, so the test
    // covers the link to the inspector and not the key that leads there.
    SentenceView view{};
    view.list = ListOf(sentence);
    ClaimAllYes(&view, 0);
    Pump();
    EXPECT_EQ(Claims(), Word(1, 1, 1));
    EXPECT_EQ(Check(INSPECTOR_WFF_YES), 1u);
    EXPECT_EQ(Check(INSPECTOR_WFF_NO), 0u);
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_YES), 1u);
    EXPECT_TRUE(Enabled(INSPECTOR_VERIFY));
    EXPECT_TRUE(Enabled(INSPECTOR_GAME));
    EXPECT_TRUE(Enabled(INSPECTOR_TRUE_NO));
    EXPECT_EQ(Check(INSPECTOR_TRUE_YES), 1u);
    // Goes on with clicks from the state the link left. Had the link set the boxes but not the
    // claims, or the reverse, this click or the next would end in a different word.
    ClickInspector(INSPECTOR_TRUE_NO);
    EXPECT_EQ(Claims(), Word(1, 1, 0));
    ClickInspector(INSPECTOR_SENTENCE_YES);
    EXPECT_EQ(Claims(), Word(1, 2, 2));
    EXPECT_FALSE(Enabled(INSPECTOR_TRUE_NO));
    EXPECT_FALSE(Enabled(INSPECTOR_GAME));
}

// Starts from a new sentence without answers and fills the rows from the top, as each click opens
// the next row. One click on the checked WFF? Yes then undoes all of them.
TEST_F(InspectorTest, WffYesClickedTwiceReturnsAllThreeClaimsToNoAnswer)
{
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_NO);
    ASSERT_EQ(Claims(), Word(1, 1, 0));
    ClickInspector(INSPECTOR_WFF_YES);
    EXPECT_EQ(Claims(), Word(2, 2, 2));
    EXPECT_FALSE(Enabled(INSPECTOR_SENTENCE_YES));
    EXPECT_FALSE(Enabled(INSPECTOR_TRUE_YES));
    EXPECT_FALSE(Enabled(INSPECTOR_GAME));
    EXPECT_FALSE(Enabled(INSPECTOR_VERIFY));
}

// An enabled box does not mean that a click counts. The stored claims and the checks are both
// looked at, since a refused click must leave the screen as it was too.
TEST_F(InspectorTest, ClicksTheRowsRuleDoesNotAllowChangeNothing)
{
    // Shown from the sentence, a Sentence? claim under an unanswered WFF? is enabled but a
    // click on it does not count, nor does one on a True? box under an unanswered Sentence?.
    SetClaims(Word(2, 1, 2));
    ClickInspector(INSPECTOR_SENTENCE_NO);
    EXPECT_EQ(Claims(), Word(2, 1, 2));
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_YES), 1u);
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_NO), 0u);
    // The same refusal one row lower: Sentence? has no answer, so the True? claim keeps its yes
    // although No is clicked.
    SetClaims(Word(1, 2, 1));
    ClickInspector(INSPECTOR_TRUE_NO);
    EXPECT_EQ(Claims(), Word(1, 2, 1));
    // The cycle messages follow the same rule.
    SetClaims(Word(2, 2, 2));
    SendMessage(InspectorWnd, MSG_CYCLE_SENTENCE_CLAIM, 0, 0);
    SendMessage(InspectorWnd, MSG_CYCLE_TRUE_CLAIM, 0, 0);
    EXPECT_EQ(Claims(), Word(2, 2, 2));
}

// Each key steps its own claim from no answer to yes, then no, then back to no answer, under the
// same rule as the clicks. A step also clears the rows below: Ctrl+Shift+S from yes to no leaves
// True? at 2.
TEST_F(InspectorTest, CtrlShiftKeysCycleYesNoAndNoAnswer)
{
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ASSERT_EQ(GetFocus(), InspectorWnd);
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(1, 1, 1));
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(1, 1, 0));
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(1, 1, 2));
    Key('S', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(1, 0, 2));
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(0, 2, 2));
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(2, 2, 2));
    // WFF? has just gone back to no answer, so the Sentence? key has nothing to act on and the
    // word stays at Word(2, 2, 2).
    Key('S', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(2, 2, 2)) << "only while WFF? Yes is checked";
    // From a sentence window, the world window and the keyboard too.
    Activate(WorldWindows);
    // With the world window active the key still reaches the inspector: WFF? steps from no answer
    // to yes.
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Claims(), Word(1, 2, 2));
}

// A disabled row has its boxes cleared normally, and set to the third state, 2, while PreWin95 is
// set. An enabled row without an answer shows 0 in both modes, so grey stands for closed and not
// for unanswered.
TEST_F(InspectorTest, GreyedBoxesShowGreyOnlyBeforeTheNewerSystems)
{
    SetClaims(Word(2, 2, 2));
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_YES), 0u);
    EXPECT_EQ(Check(INSPECTOR_TRUE_NO), 0u);
    PreWin95 = 1;
    SetClaims(Word(1, 2, 2));
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_YES), 0u) << "enabled and unanswered";
    EXPECT_EQ(Check(INSPECTOR_TRUE_YES), 2u);
    EXPECT_EQ(Check(INSPECTOR_TRUE_NO), 2u);
    ClickInspector(INSPECTOR_WFF_YES);
    // The second click on WFF? Yes takes the claim back and so closes the Sentence? row, whose
    // boxes turn from 0 to grey.
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_YES), 2u);
    EXPECT_EQ(Check(INSPECTOR_SENTENCE_NO), 2u);
    // The WFF? row is open in every state, so its boxes go to plain unchecked even in the old
    // mode.
    EXPECT_EQ(IsDlgButtonChecked(InspectorWnd, INSPECTOR_WFF_YES), 0u);
}

// The button and Ctrl+V both end as one MSG_VERIFY_SENTENCE to the window of the current sentence.
// A WFF? claim is made first because Verify is disabled without one.
TEST_F(InspectorTest, VerifyAndCtrlVSendVerifyToTheCurrentSentenceWindow)
{
    ClickInspector(INSPECTOR_WFF_YES);
    ASSERT_TRUE(Enabled(INSPECTOR_VERIFY));
    StandInLog.clear();
    ClickInspector(INSPECTOR_VERIFY);
    EXPECT_EQ(StandInReceived(sentence, MSG_VERIFY_SENTENCE).size(), 1u);
    EXPECT_EQ(GetFocus(), InspectorWnd);
    Key('V', TESTKIT_CTRL);
    // The log is not cleared between the two, so this is the total: one message from the button
    // and one from the key.
    EXPECT_EQ(StandInReceived(sentence, MSG_VERIFY_SENTENCE).size(), 2u);
}

// The inspector keeps only the keys that are its own. A plain letter goes on to the sentence
// window as key and as character, and Ctrl+B goes to the game window.
TEST_F(InspectorTest, KeysTypedIntoTheInspectorGoOn)
{
    ClickInspector(INSPECTOR_WFF_YES);
    ASSERT_EQ(GetFocus(), InspectorWnd);
    const HWND game = NewGameWindow();
    // Clicking puts the focus back into the inspector after the game window was opened, and leaves
    // a known claim, Word(0, 2, 2), that the typed w must not alter.
    ClickInspector(INSPECTOR_WFF_NO);
    StandInLog.clear();
    TestKitType("w");
    Key('B', TESTKIT_CTRL);
    Pump();
    // Counts only the W among the keys logged, so that other key messages to the sentence window
    // do not disturb the result.
    int wKeys = 0;
    for (const Received& r : StandInReceived(sentence, WM_KEYDOWN))
        wKeys += r.wParam == 'W';
    EXPECT_EQ(wKeys, 1) << "a letter without its modifiers";
    ASSERT_FALSE(StandInReceived(sentence, WM_CHAR).empty());
    EXPECT_EQ(StandInReceived(sentence, WM_CHAR)[0].wParam, 'w');
    // The total number of keys, not a filtered count: the w must not have reached the game window
    // as well.
    EXPECT_EQ(StandInReceived(game, WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Claims(), Word(0, 2, 2)) << "a plain w is no claim";
}

// Shift changes the target: Ctrl+B is the game window's, Shift+Ctrl+B the sentence window's. The
// keys that belong to the world window are checked by what they do to the world and by their
// absence from the sentence window's log.
TEST_F(InspectorTest, ControlKeysTypedIntoTheInspectorGoToTheirWindows)
{
    const HWND game = NewGameWindow();
    ClickInspector(INSPECTOR_WFF_YES);
    ASSERT_EQ(GetFocus(), InspectorWnd);
    StandInLog.clear();
    auto keys = [](HWND window, WPARAM key) {
        int count = 0;
        for (const Received& r : StandInReceived(window, WM_KEYDOWN))
            count += r.wParam == key;
        return count;
    };
    Key('B', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(keys(game, 'B'), 0);
    EXPECT_EQ(keys(sentence, 'B'), 1) << "Shift+Ctrl+B is the sentence window's";
    // Ctrl+N and Ctrl+H reach the world window: a new Tet, then the next block selected.
    World* world = reinterpret_cast<World*>(GetWindowLong(WorldWindows, DOC_MODEL));
    const int before = WorldBlockCount(world);
    Key('N', TESTKIT_CTRL);
    EXPECT_EQ(WorldBlockCount(world), before + 1);
    EXPECT_EQ(keys(sentence, 'N'), 0);
    // The selection is dropped first, so that SelActive going from 0 to 1 can only come from the
    // Ctrl+H below.
    SendMessage(WorldWindows, WM_COMMAND, CMD_DROP_SELECTION, 0);
    ASSERT_EQ(SelActive, 0);
    // The focus is put back into the inspector, because the point is where a key goes when it is
    // typed there.
    SetFocus(InspectorWnd);
    Pump();
    ASSERT_EQ(GetFocus(), InspectorWnd);
    Key('H', TESTKIT_CTRL);
    EXPECT_EQ(SelActive, 1);
    EXPECT_EQ(keys(sentence, 'H'), 0);
}

// Marks: a check for a right claim, an X for a wrong one, each only with the row above.
class InspectorMarksTest : public InspectorTest {
protected:
    // Every pixel of the mark's 16 x 16 square is the bitmap's, in the window colours.
    void ExpectMark(int row, LPCSTR bitmapName)
    {
        SCOPED_TRACE(testing::Message() << "row " << row << " " << bitmapName);
        const POINT at = InspectorMarkPlace(InspectorWidth, InspectorHeight, row);
        HBITMAP bitmap = LoadBitmap(AppInstance, bitmapName);
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        // The bitmap that was in the context is kept and selected back before the context is
        // deleted; a bitmap still selected into one cannot be deleted.
        const HGDIOBJ old = SelectObject(memory, bitmap);
        int wrong = 0, ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The mark bitmap has two colours. Black is expected as the window's text colour
                // and anything else as its background, so the test also holds under a changed
                // colour scheme.
                const bool black = GetPixel(memory, x, y) == RGB(0, 0, 0);
                ink += black;
                const COLORREF want = GetSysColor(black ? COLOR_WINDOWTEXT : COLOR_WINDOW);
                wrong += TestKitPixel(InspectorWnd, at.x + x, at.y + y) != want;
            }
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(0, screen);
        DeleteObject(bitmap);
        // An empty bitmap would match an empty window in every pixel. Requiring some ink makes
        // sure a mark was really there to compare.
        EXPECT_GT(ink, 0);
        EXPECT_EQ(wrong, 0);
    }
    // Passes only if all 256 pixels of the row's square have the window's background colour, so
    // even a partly erased mark fails.
    void ExpectNoMark(int row)
    {
        const POINT at = InspectorMarkPlace(InspectorWidth, InspectorHeight, row);
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ink += TestKitPixel(InspectorWnd, at.x + x, at.y + y) != GetSysColor(COLOR_WINDOW);
        EXPECT_EQ(ink, 0) << "row " << row;
    }
};

// The world holds a single Tet, which makes the first sentence true and the second false. With the
// same three claims for both, only the last mark can differ.
TEST_F(InspectorMarksTest, VerifyDrawsAChecksForRightClaimsAndAnXForAWrongOne)
{
    AddTet();
    SetSentences(sentence, {"?x Tet(x)", "?x Cube(x)"});
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_YES);
    // Claims alone bring no marks. They appear once Verify has judged the sentence.
    for (int row = 0; row < 3; ++row)
        ExpectNoMark(row);
    ClickInspector(INSPECTOR_VERIFY);
    ExpectMark(0, SENT_WND_CHECK);
    ExpectMark(1, SENT_WND_CHECK);
    ExpectMark(2, SENT_WND_CHECK);
    // The false sentence claimed true: the truth mark is an X.
    MoveToSentence(sentence, 1);
    // The second sentence has not been judged yet, so the marks of the first must be gone after
    // the move and not stay behind on the screen.
    for (int row = 0; row < 3; ++row)
        ExpectNoMark(row);
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_YES);
    ClickInspector(INSPECTOR_VERIFY);
    ExpectMark(0, SENT_WND_CHECK);
    ExpectMark(1, SENT_WND_CHECK);
    ExpectMark(2, SENT_WND_X);
    // Changing a judged claim repaints at once: True? No is now right.
    ClickInspector(INSPECTOR_TRUE_NO);
    ExpectMark(2, SENT_WND_CHECK);
    // Without the Sentence? claim there is no mark below WFF?.
    ClickInspector(INSPECTOR_SENTENCE_YES);
    // Taking back Sentence? leaves WFF? Yes in place, so the first mark stays while the two under
    // it are erased.
    ExpectMark(0, SENT_WND_CHECK);
    ExpectNoMark(1);
    ExpectNoMark(2);
}

// The closing parenthesis is missing, so WFF? Yes is a wrong claim and gets the X.
TEST_F(InspectorMarksTest, AWrongWffClaimGetsAnXAndNothingBelowIt)
{
    SetSentences(sentence, {"Cube(a"});
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_VERIFY);
    ExpectMark(0, SENT_WND_X);
    ExpectNoMark(1);
    // The Block page hides the marks.
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_BLOCK_PAGE, 0);
    Pump();
    EXPECT_EQ(BlockPageShown, 1);
    ExpectNoMark(0);
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
    Pump();
    // The mark returns without another Verify: the judgement is still there and only the painting
    // had stopped.
    ExpectMark(0, SENT_WND_X);
}

class InspectorGameTest : public InspectorTest {};

// The program before it has a game window kind.
class InspectorNoGameKindTest : public InspectorTest {
protected:
    // Leaves the game window kind out, so the command runs in a program that has nothing to open a
    // game with.
    std::vector<WindowKind> Kinds() override { return ToolKinds(false); }
};

// What counts is the sentence's verdict, not the user's claim: a game may start with True?
// unanswered. Only the button waits for that claim; the key does not look at the button.
TEST_F(InspectorGameTest, GameStartsOnATrueOrFalseSentenceEvenWithoutATruthClaim)
{
    AddTet();
    SetSentences(sentence, {"?x Tet(x)"});
    // Verified once with all three claims, then the truth claim taken back.
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_YES);
    ClickInspector(INSPECTOR_VERIFY);
    // A second click on the checked box takes the claim back, which disables Game... again while
    // the sentence stays verified.
    ClickInspector(INSPECTOR_TRUE_YES);
    ASSERT_EQ(Claims(), Word(1, 1, 2));
    ASSERT_FALSE(Enabled(INSPECTOR_GAME));
    StandInLog.clear();
    shelltest::Modals.clear();
    Key('G', TESTKIT_CTRL);
    EXPECT_TRUE(shelltest::Modals.empty());
    ASSERT_TRUE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(shelltest::WindowTitle(GameWindows), "GAME in NEW0.WLD");
    // The command verifies the sentence anew before it opens a game, even though it was verified a
    // moment ago.
    EXPECT_EQ(StandInReceived(sentence, MSG_VERIFY_SENTENCE).size(), 1u) << "verified first";
    EXPECT_EQ(SentenceMark(SentenceListGet(ListOf(sentence), 0)), MarkTrue);
    // The button does the same once a truth is claimed.
    ClickInspector(INSPECTOR_TRUE_NO);
    ASSERT_TRUE(Enabled(INSPECTOR_GAME));
    ClickInspector(INSPECTOR_GAME);
    // The world window, the sentence window and the two games, one from the key and one from the
    // button.
    EXPECT_EQ(DocWindowCount, 4);
}

// The command gets as far as the verdict, False here, and then ends quietly: no message box, no
// game window, and the focus stays in the inspector.
TEST_F(InspectorNoGameKindTest, AVerifiedSentenceReachesNoWindow)
{
    AddTet();
    SetSentences(sentence, {"?x Cube(x)"});
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_NO);
    shelltest::Modals.clear();
    StandInLog.clear();
    Key('G', TESTKIT_CTRL);
    EXPECT_EQ(StandInReceived(sentence, MSG_VERIFY_SENTENCE).size(), 1u);
    EXPECT_EQ(SentenceMark(SentenceListGet(ListOf(sentence), 0)), MarkFalse);
    EXPECT_TRUE(shelltest::Modals.empty());
    EXPECT_FALSE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(GetFocus(), InspectorWnd);
}

// The world window passes Ctrl+G on, so a game can start without the inspector having been
// activated.
TEST_F(InspectorGameTest, CtrlGInTheWorldWindowReachesTheInspector)
{
    AddTet();
    SetSentences(sentence, {"?x Tet(x)"});
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_YES);
    Activate(WorldWindows);
    Key('G', TESTKIT_CTRL);
    ASSERT_TRUE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(shelltest::WindowTitle(GameWindows), "GAME in NEW0.WLD");
}

// Takes away one precondition at a time. With both windows there the missing verdict is named;
// without a world, the world; with neither, the sentence. So the sentence is checked first, then
// the world, then the verdict.
TEST_F(InspectorGameTest, TheRefusalsInTheirOrder)
{
    ClickInspector(INSPECTOR_WFF_YES);
    // The x in Cube(x) is bound by no quantifier. The formula is well formed but not a sentence,
    // so it can be neither true nor false.
    SetSentences(sentence, {"Cube(x)"});  // not a sentence: no verdict
    shelltest::Modals.clear();
    Key('G', TESTKIT_CTRL);
    ASSERT_EQ(shelltest::Modals.size(), 1u);
    EXPECT_EQ(shelltest::Modals[0].text,
              "Sentence must be verified as True or False before a game can begin.");
    EXPECT_EQ(shelltest::Modals[0].caption, "Vornix");
    EXPECT_EQ(shelltest::Modals[0].flags, UINT(MB_OK | MB_TASKMODAL | MB_ICONINFORMATION));
    SendMessage(MdiClientWnd, WM_MDIDESTROY, WorldWindows, 0);
    Pump();
    shelltest::Modals.clear();
    StandInLog.clear();
    SendMessage(InspectorWnd, WM_COMMAND, INSPECTOR_GAME, 0);
    Pump();
    ASSERT_EQ(shelltest::Modals.size(), 1u);
    EXPECT_EQ(shelltest::Modals[0].text,
              "Can't begin a game without a world in which to evaluate.");
    // The missing world is noticed before anything is verified, so the sentence window gets no
    // message.
    EXPECT_TRUE(StandInReceived(sentence, MSG_VERIFY_SENTENCE).empty());
    SendMessage(MdiClientWnd, WM_MDIDESTROY, sentence, 0);
    Pump();
    shelltest::Modals.clear();
    SendMessage(InspectorWnd, WM_COMMAND, INSPECTOR_GAME, 0);
    Pump();
    ASSERT_EQ(shelltest::Modals.size(), 1u);
    EXPECT_EQ(shelltest::Modals[0].text, "Can't begin a game without a sentence to evaluate.");
    EXPECT_EQ(shelltest::Modals[0].caption, "Vornix");
}

// Toggling, minimising and closing all come down to hiding the window, which lives on to be shown
// again. Maximising is refused, as the size is fixed. After each change the menu item must name
// the opposite action.
TEST_F(InspectorTest, AltF7TheSystemMenuAndCloseHideAndShowIt)
{
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Show &Inspector\tAlt+F7");
    Key(VK_F7, TESTKIT_ALT);
    EXPECT_FALSE(IsWindowVisible(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Show &Inspector\tAlt+F7");
    // Showing the inspector with Alt+F7 must not activate it: the window the user was working in
    // stays the active child.
    const HWND active = ActiveChild();
    Key(VK_F7, TESTKIT_ALT);
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Hide &Inspector\tAlt+F7");
    EXPECT_EQ(ActiveChild(), active);
    ASSERT_TRUE(TestKitChooseSystemMenuItem(InspectorWnd, SC_MAXIMIZE));
    Pump();
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_FALSE(IsZoomed(InspectorWnd));
    ASSERT_TRUE(TestKitChooseSystemMenuItem(InspectorWnd, SC_MINIMIZE));
    Pump();
    EXPECT_FALSE(IsWindowVisible(InspectorWnd));
    // Minimise is turned into hide, so the window must not be an icon as well.
    EXPECT_FALSE(IsIconic(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Show &Inspector\tAlt+F7");
    // Close (F9) with the inspector active hides it.
    Key(VK_F7, TESTKIT_ALT);
    // F9 closes the active child, so the inspector has to be that first. Afterwards the handle is
    // still valid, but another child is active.
    Activate(InspectorWnd);
    ASSERT_EQ(ActiveChild(), InspectorWnd);
    Key(VK_F9);
    EXPECT_FALSE(IsWindowVisible(InspectorWnd));
    EXPECT_TRUE(IsWindow(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Show &Inspector\tAlt+F7");
    EXPECT_NE(ActiveChild(), InspectorWnd);
    // Activating it while hidden shows it.
    Activate(InspectorWnd);
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Hide &Inspector\tAlt+F7");
}

// Both dimensions are changed, one down and one up. The window has to return to its size at the
// same corner, and the world window activated before must stay active.
TEST_F(InspectorTest, TheSizeIsForcedBackWithoutMovingOrActivating)
{
    Activate(WorldWindows);
    const RECT before = shelltest::WindowPlace(InspectorWnd);
    MoveWindow(InspectorWnd, before.left, before.top, InspectorWidth - 25, InspectorHeight + 9,
               TRUE);
    Pump();
    const RECT after = shelltest::WindowPlace(InspectorWnd);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, InspectorWidth);
    EXPECT_EQ(after.bottom - after.top, InspectorHeight);
    EXPECT_EQ(ActiveChild(), WorldWindows);
}

// Tried in two ways: by a real click, where the list's own pop-up may take the press, and by
// messages sent straight to the inspector, which test its own handlers.
TEST_F(InspectorTest, APressInTheWindowOrOnItsFrameClosesTheDroppedList)
{
    const HWND list = GetDlgItem(InspectorWnd, INSPECTOR_PAGE_LIST);
    // As the user sees it: the click outside the dropped list closes it.
    SendMessage(list, CB_SHOWDROPDOWN, 1, 0);
    Pump();
    ASSERT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 1);
    // x = 2 at half the height lies left of the row labels, which start at 5 in a window 180 wide,
    // so the press meets the window and not a control.
    TestKitMouseClick(InspectorWnd, 1, 2, InspectorHeight / 2);
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 0);
    // The inspector's own part, which the list's pop-up leaves no press to reach: a press
    // in its client area takes the focus and closes the list, one on its frame closes it.
    SendMessage(list, CB_SHOWDROPDOWN, 1, 0);
    Pump();
    ASSERT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 1);
    SendMessage(InspectorWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(2, InspectorHeight / 2));
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(GetFocus(), InspectorWnd);
    SendMessage(list, CB_SHOWDROPDOWN, 1, 0);
    Pump();
    ASSERT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 1);
    SendMessage(InspectorWnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), 0);
    Pump();
}

// Covers both directions: a choice in the list changes the page, and a page command changes the
// choice in the list.
TEST_F(InspectorTest, ThePageListSwitchesPagesOnItsSelectionChange)
{
    const HWND list = GetDlgItem(InspectorWnd, INSPECTOR_PAGE_LIST);
    SendMessage(list, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL from a program sends no notification, so the test sends the CBN_SELCHANGE that
    // a user's choice would cause, with the code in the high word of lParam.
    SendMessage(InspectorWnd, WM_COMMAND, INSPECTOR_PAGE_LIST, MAKELPARAM(list, CBN_SELCHANGE));
    Pump();
    EXPECT_EQ(BlockPageShown, 1);
    EXPECT_FALSE(Visible(INSPECTOR_WFF_YES));
    EXPECT_FALSE(Visible(INSPECTOR_SENTENCE_LABEL));
    EXPECT_FALSE(Visible(INSPECTOR_HEADER_LINE));
    EXPECT_TRUE(Visible(IDOK));
    // A name box, the last size button and the frame of the names are taken from across the Block
    // page's range, to show that the whole range was switched.
    EXPECT_TRUE(Visible(INSPECTOR_NAME_A));
    EXPECT_TRUE(Visible(INSPECTOR_LARGE));
    EXPECT_TRUE(Visible(INSPECTOR_NAMES_FRAME));
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
    EXPECT_EQ(BlockPageShown, 0);
    // The list was left at Block by the step above, so a 0 here shows that the command moved the
    // selection along with the page.
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Visible(INSPECTOR_WFF_YES));
    EXPECT_FALSE(Visible(IDOK));
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_BLOCK_PAGE, 0);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
}

}  // namespace

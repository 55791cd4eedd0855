// The program-wide shortcuts with every real window: each row of the table, typed with real
// keys into each window that passes keys on, reaches the window its column names and no
// other; and a claim cycled by a key typed elsewhere leaves the focus where it was typed.
#include "shell/shortcuts.h"

#include "companions/gamekind.h"
#include "companions/inspectorkind.h"
#include "companions/keyboardkind.h"
#include "companions/tooltesting.h"
#include "resources/ids.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/window/worldkind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace tooltest;

struct Arrival {
    HWND window;
    UINT message;
    WPARAM key;
};

std::vector<Arrival> arrivals;
std::map<HWND, WNDPROC> originals;

bool IsPassedOn(UINT message)
{
    return message == WM_KEYDOWN || message == MSG_VERIFY_SENTENCE ||
           message == MSG_CYCLE_WFF_CLAIM || message == MSG_CYCLE_SENTENCE_CLAIM ||
           message == MSG_CYCLE_TRUE_CLAIM;
}

// A peer of the window under test: what is passed on to it is noted and goes no further.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPassedOn(message)) {
        arrivals.push_back({hwnd, message, message == WM_KEYDOWN ? wParam : WPARAM(0)});
        return 0;
    }
    return CallWindowProc(originals[hwnd], hwnd, message, wParam, lParam);
}

void Record(HWND hwnd)
{
    originals[hwnd] = reinterpret_cast<WNDPROC>(GetWindowLong(hwnd, GWL_WNDPROC));
    SetWindowLong(hwnd, GWL_WNDPROC, LONG(RecordingProc));
}

void StopRecording()
{
    for (const auto& [hwnd, proc] : originals)
        if (IsWindow(hwnd))
            SetWindowLong(hwnd, GWL_WNDPROC, LONG(proc));
    originals.clear();
}

const char* RouteName(ShortcutRoute route)
{
    switch (route) {
    case ShortcutRoute::Own: return "own";
    case ShortcutRoute::Drop: return "dropped";
    case ShortcutRoute::ToGame: return "to the game";
    case ShortcutRoute::ToInspector: return "to the inspector";
    case ShortcutRoute::ToWorld: return "to the world";
    case ShortcutRoute::ToSentence: return "to the sentence window";
    case ShortcutRoute::Verify: return "verify";
    case ShortcutRoute::CycleClaim: return "cycle a claim";
    }
    return "?";
}

class ShortcutTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(Start({SentenceWindowKind, WorldWindowKind, GameWindowKind, KeyboardWindowKind,
                           InspectorWindowKind}));
        // A world with a Tet and a true sentence about it, and a game on that sentence.
        Activate(WorldWindows);
        Key('N', TESTKIT_CTRL);
        Activate(SentenceWindows);
        TestKitType("?x Tet(x)");
        ClickInspector(INSPECTOR_WFF_YES);
        ClickInspector(INSPECTOR_SENTENCE_YES);
        ClickInspector(INSPECTOR_TRUE_YES);
        ClickInspector(INSPECTOR_GAME);
        ASSERT_TRUE(WindowListHasMembers(GameWindows));
        shelltest::Modals.clear();
        arrivals.clear();
    }
    void TearDown() override
    {
        StopRecording();
        ToolWindowTest::TearDown();
    }
    // The window gets the focus as a click on it would give it.
    void Focus(HWND window)
    {
        Activate(window);
        SetFocus(window);
        Pump();
    }
    std::string SentenceText()
    {
        const Sentence* s = SentenceListGet(SentenceWindowList(SentenceWindows), 0);
        return s && ::SentenceText(s) ? ::SentenceText(s) : "";
    }
};

struct Typed {
    ShortcutWindow column;
    const char* name;
    HWND* window;
};

const Typed kTypedInto[] = {
    {ShortcutWindow::Keyboard, "keyboard", &KeyboardWnd},
    {ShortcutWindow::Sentence, "sentence", &SentenceWindows},
    {ShortcutWindow::Game, "game", &GameWindows},
    {ShortcutWindow::World, "world", &WorldWindows},
    // Last: its own Ctrl+G starts a second game.
    {ShortcutWindow::Inspector, "inspector", &InspectorWnd},
};

// Where a route's key must arrive, or 0 when it arrives nowhere.
HWND Destination(ShortcutRoute route)
{
    switch (route) {
    case ShortcutRoute::ToGame: return GameWindows;
    case ShortcutRoute::ToInspector:
    case ShortcutRoute::CycleClaim: return InspectorWnd;
    case ShortcutRoute::ToWorld: return WorldWindows;
    case ShortcutRoute::ToSentence:
    case ShortcutRoute::Verify: return SentenceWindows;
    default: return 0;
    }
}

UINT ArrivingAs(ShortcutRoute route, WPARAM key)
{
    switch (route) {
    case ShortcutRoute::Verify: return MSG_VERIFY_SENTENCE;
    case ShortcutRoute::CycleClaim:
        return key == 'W'   ? MSG_CYCLE_WFF_CLAIM
               : key == 'S' ? MSG_CYCLE_SENTENCE_CLAIM
                            : MSG_CYCLE_TRUE_CLAIM;
    default: return WM_KEYDOWN;
    }
}

TEST_F(ShortcutTest, EveryRowGoesWhereItsColumnSaysFromEachWindow)
{
    for (const Typed& typed : kTypedInto) {
        SCOPED_TRACE(typed.name);
        const HWND into = *typed.window;
        Focus(into);
        for (HWND peer : {InspectorWnd, SentenceWindows, GameWindows, WorldWindows})
            if (peer != into)
                Record(peer);
        for (const ShortcutRow& row : ShortcutRows()) {
            // Each end of the row's keys, and with and without Shift where either will do;
            // key K stands for the other keys.
            const WPARAM first = row.first ? row.first : 'K';
            const WPARAM last = row.first ? row.last : 'K';
            for (WPARAM key : {first, last}) {
                for (bool shift : {false, true}) {
                    if ((row.shift == ShortcutShift::Down && !shift) ||
                        (row.shift == ShortcutShift::Up && shift) ||
                        (row.shift == ShortcutShift::Either && shift && row.first == 0))
                        continue;
                    const UINT modifiers =
                        (row.ctrl ? TESTKIT_CTRL : 0) | (shift ? TESTKIT_SHIFT : 0);
                    const ShortcutRoute route =
                        ShortcutColumn(ShortcutRowFor(key, row.ctrl, shift), typed.column);
                    SCOPED_TRACE(std::string("key ") + char(key) + (row.ctrl ? " Ctrl" : "") +
                                 (shift ? " Shift" : "") + ": " + RouteName(route));
                    if (route == ShortcutRoute::Own)
                        continue;  // the window's own key, held by its own tests
                    Focus(into);
                    arrivals.clear();
                    Key(UINT(key), modifiers);
                    const HWND destination = Destination(route);
                    if (destination == 0) {
                        EXPECT_TRUE(arrivals.empty());
                        continue;
                    }
                    const UINT message = ArrivingAs(route, key);
                    int found = 0;
                    for (const Arrival& a : arrivals)
                        if (a.window == destination && a.message == message &&
                            (message != WM_KEYDOWN || a.key == key))
                            ++found;
                        else if (a.message != WM_KEYDOWN ||
                                 (a.key != VK_SHIFT && a.key != VK_CONTROL))
                            ADD_FAILURE() << "also: message " << a.message << " key " << a.key;
                    if (destination == into) {
                        // The inspector's cycle goes to itself, which is no recorded peer.
                        EXPECT_EQ(found, 0);
                    } else {
                        EXPECT_EQ(found, 1);
                    }
                }
            }
        }
        StopRecording();
    }
}

// A claim cycled by Ctrl+Shift+W, S or T acts as a click on the inspector's box, but the
// focus stays in the window the key was typed in; so the game's Return that follows goes
// to the game and no line break into the sentence behind the student's back.
TEST_F(ShortcutTest, AClaimCycledByKeyLeavesTheFocusWhereTheKeyWasTyped)
{
    const std::string text = SentenceText();
    for (const Typed& typed : kTypedInto) {
        if (typed.column == ShortcutWindow::Inspector)
            continue;
        SCOPED_TRACE(typed.name);
        const HWND into = *typed.window;
        Focus(into);
        ASSERT_EQ(GetFocus(), into);
        const UINT before = Check(INSPECTOR_TRUE_YES) + 2 * Check(INSPECTOR_TRUE_NO);
        Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
        const UINT after = Check(INSPECTOR_TRUE_YES) + 2 * Check(INSPECTOR_TRUE_NO);
        EXPECT_NE(after, before) << "the claim was cycled";
        EXPECT_EQ(GetFocus(), into);
        EXPECT_EQ(HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0)), into);
    }
    // The case: in the game, the cycle and then Return for OK.
    Focus(GameWindows);
    SetModified(SentenceWindows, false);
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key(VK_RETURN);
    EXPECT_EQ(SentenceText(), text);
    EXPECT_EQ(GetWindowWord(SentenceWindows, DOC_MODIFIED), 0);
    // A click on a box still brings the focus back to the inspector.
    Focus(WorldWindows);
    ClickInspector(INSPECTOR_WFF_YES);
    EXPECT_EQ(GetFocus(), InspectorWnd);
    EXPECT_TRUE(shelltest::Modals.empty());
}

}  // namespace

namespace {

// The places where the windows differ, as the student meets them.
TEST(ShortcutTable, TheWindowsDifferWhereTheyShould)
{
    using W = ShortcutWindow;
    using R = ShortcutRoute;
    struct Case {
        WPARAM key;
        bool shift;
        W window;
        R route;
    };
    const Case cases[] = {
        {'B', true, W::World, R::Own},        // a letter for the selected block
        {'B', true, W::Sentence, R::ToGame},  // Back, as without Shift
        {'B', true, W::Keyboard, R::ToSentence},
        {'B', false, W::Inspector, R::ToGame},
        {'G', false, W::Inspector, R::Own},  // its own Game... button
        {'G', false, W::Keyboard, R::ToInspector},
        {'V', false, W::Keyboard, R::ToSentence},  // as any other key
        {'V', false, W::Inspector, R::Verify},
        {'V', false, W::Game, R::Drop},
        {'H', false, W::Game, R::Own},  // the next block while it asks for one
        {'N', false, W::Game, R::ToWorld},
        {'W', true, W::Game, R::CycleClaim},
        {'W', false, W::Sentence, R::Drop},  // without Shift no claim
        {'Q', false, W::Sentence, R::Own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)) + (c.shift ? " with Shift" : ""));
        EXPECT_EQ(ShortcutColumn(ShortcutRowFor(c.key, true, c.shift), c.window), c.route);
    }
}

}  // namespace

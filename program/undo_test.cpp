// Undo and Redo in the whole program: each edit of a sentence window and of a world window,
// made with real keys, buttons and clicks, undone and redone with each of the four keys,
// gives back byte for byte what a save writes; a run of typing is one step; at least 100
// steps are kept; Undo and Redo go to the window the Edit menu's commands go to, and their
// items are grey when it has nothing to take back.
#include "companions/inspector.h"
#include "foundation/edithistory.h"
#include "program/programtesting.h"
#include "resources/ids.h"
#include "sentences/sentencelistfile.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"
#include "shell/windowkinds.h"
#include "world/window/worlddata.h"
#include "world/window/worldselection.h"
#include "world/world.h"
#include "world/worldfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

// What a writer puts into a file, as bytes.
template <typename Write>
std::string Written(Write write)
{
    // The stream owns a growing buffer and sets data and size when it is closed, so they are read
    // after fclose. The string is built from the size, which keeps any zero bytes, and the buffer
    // is then freed here, as open_memstream asks of its caller.
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    write(stream);
    std::fclose(stream);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

// Starts the program with its real windows before each test and compares documents by the bytes
// their file writers give, not by their fields. Tests can count on one sentence window and one
// world window being open.
class UndoTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start(VornixWindowKinds));
        ASSERT_TRUE(WindowListHasMembers(SentenceWindows));
        ASSERT_TRUE(WindowListHasMembers(WorldWindows));
        // Boxes shown during start-up are dropped, so that a test ending with an empty Modals
        // speaks for its own steps alone.
        Modals.clear();
    }
    // The default argument is read at each call: it means the head of the list at that moment, so
    // after a new window opens the same call gives another document. Tests that open windows pass
    // a handle.
    static std::string SentenceBytes(HWND w = SentenceWindows)
    {
        const SentenceList* list = SentenceWindowList(w);
        return Written([list](FILE* f) { SentenceListWrite(list, f); });
    }
    static std::string WorldBytes(HWND w = WorldWindows)
    {
        const World* world = WorldWindowWorld(w);
        return Written([world](FILE* f) { WorldWrite(world, f); });
    }
    void Type(const char* text)
    {
        TestKitType(text);
        Pump();
    }
    // Ctrl+H until the window holds the selection (adding a block may have selected it).
    void SelectABlock(HWND w)
    {
        // Presses nothing if the window already holds the selection, and gives up after three
        // tries. The assertion below leaves this helper but not the test that called it, which
        // goes on with a recorded failure.
        for (int i = 0; i < 3 && !(SelActive && SelWindow == w); ++i)
            Key('H', TESTKIT_CTRL);
        ASSERT_TRUE(SelActive && SelWindow == w);
    }
    bool ItemEnabled(UINT command)
    {
        // Either flag counts as unavailable, so an item that is greyed and one that is disabled
        // without being greyed both give false.
        return (GetMenuState(MainMenu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    void ClickButton(HWND control)
    {
        // A client rectangle starts at 0, 0, so half of right and bottom is the middle of the
        // control.
        RECT r;
        GetClientRect(control, &r);
        TestKitMouseClick(control, 1, r.right / 2, r.bottom / 2);
        Pump();
    }
    // Undone and redone by each key in turn, the bytes are those before and after the edit.
    void ExpectUndoRedo(const std::function<std::string()>& bytes, const std::string& before,
                        const std::string& after)
    {
        // Call this with the edit just made and no redo pending. One undo must reach the earlier
        // bytes, so an edit recorded as two steps fails here. Each pass ends with the edit redone,
        // which is the state the next pass starts from and the one the window is left in.
        struct Keys {
            UINT key;
            UINT modifiers;
            const char* name;
        };
        const Keys pairs[2][2] = {
            {{'Z', TESTKIT_CTRL, "Ctrl+Z"}, {'Y', TESTKIT_CTRL, "Ctrl+Y"}},
            {{VK_BACK, TESTKIT_ALT, "Alt+Backspace"},
             {'Z', TESTKIT_CTRL | TESTKIT_SHIFT, "Shift+Ctrl+Z"}},
        };
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(pair[0].name) + " and " + pair[1].name);
            Key(pair[0].key, pair[0].modifiers);
            EXPECT_EQ(bytes(), before);
            // One step has been taken back, so there is one to redo; after the redo below there
            // must be none.
            EXPECT_TRUE(ItemEnabled(CMD_REDO));
            Key(pair[1].key, pair[1].modifiers);
            EXPECT_EQ(bytes(), after);
            EXPECT_FALSE(ItemEnabled(CMD_REDO));
        }
    }
};

// One edit to try. In typed, '\r' stands for Shift+Enter, which starts another sentence; the other
// characters are typed as they are. The edit begins with the caret at the end of the last line
// typed.
struct SentenceEdit {
    const char* name;
    const char* typed;  // into a new sentence window first, then Home and End: no typing run
    std::function<void()> edit;
};

TEST_F(UndoTest, EachSentenceEditUndoesAndRedoesToTheBytesASaveWrites)
{
    const SentenceEdit edits[] = {
        {"typing", "Cube(a)", [this] { Type(" & Tet(b)"); }},
        {"Backspace", "Cube(a)", [this] { Key(VK_BACK); }},
        {"Delete", "Cube(a)", [this] { Key(VK_DELETE); }},
        {"Enter", "Cube(a) & Tet(b)",
         [this] {
             // "Cube(a) & Tet(b)" has 16 characters; six steps left of the end puts the caret at
             // 10, just before "Tet(b)", so the key works in the middle of the text.
             for (int i = 0; i < 6; ++i)
                 Key(VK_LEFT);
             Key(VK_RETURN);
         }},
        {"Shift+Enter", "Cube(a) & Tet(b)",
         [this] {
             for (int i = 0; i < 6; ++i)
                 Key(VK_LEFT);
             Key(VK_RETURN, TESTKIT_SHIFT);
         }},
        {"cut", "Cube(a) & Tet(b)",
         [this] {
             // The six characters selected are "Tet(b)", so the cut leaves "Cube(a) & ".
             for (int i = 0; i < 6; ++i)
                 Key(VK_LEFT, TESTKIT_SHIFT);
             Key(VK_DELETE, TESTKIT_SHIFT);
         }},
        {"paste", "Cube(a) & Tet(b)",
         [this] {
             // Selects and copies "b)", then pastes it at the start, giving "b)Cube(a) & Tet(b)".
             // Going Home first drops the selection; a paste over it would put back the same text
             // and change nothing.
             Key(VK_LEFT, TESTKIT_SHIFT);
             Key(VK_LEFT, TESTKIT_SHIFT);
             Key(VK_INSERT, TESTKIT_CTRL);
             Key(VK_HOME);
             Key(VK_INSERT, TESTKIT_SHIFT);
         }},
        {"Add After", "Cube(a)", [this] { Key(VK_F2, TESTKIT_SHIFT); }},
        {"Add Before", "Cube(a)", [this] { Key(VK_F3, TESTKIT_SHIFT); }},
        {"Delete Sent", "Cube(a)\r",
         [this] {
             // The '\r' left the caret in an empty second sentence; Up goes to "Cube(a)", so that
             // the sentence deleted is one with text to bring back.
             Key(VK_UP);
             Key(VK_F4, TESTKIT_SHIFT);
         }},
        {"a keyboard button", "Cube(a) ", [this] { ClickButton(GetDlgItem(KeyboardWnd, 5501)); }},
    };
    for (const SentenceEdit& e : edits) {
        SCOPED_TRACE(e.name);
        Key(VK_F2);  // a new sentence window
        const HWND w = SentenceWindows;
        ASSERT_EQ(ActiveChild(), w);
        for (const char* c = e.typed; *c; ++c) {
            if (*c == '\r') {
                Key(VK_RETURN, TESTKIT_SHIFT);
            } else {
                const char one[2] = {*c, '\0'};
                Type(one);
            }
        }
        // Moving the caret ends the run of typing. Without it the "typing" case would join " &
        // Tet(b)" to "Cube(a)" as one step, and its undo would empty the sentence instead of
        // giving back the bytes kept below.
        Key(VK_HOME);
        Key(VK_END);
        const std::string before = SentenceBytes(w);
        e.edit();
        // A click on the keyboard's button can leave another window active, while the undo keys
        // and the menu items follow the active one.
        Activate(w);
        const std::string after = SentenceBytes(w);
        ASSERT_NE(after, before) << "the edit changed nothing";
        EXPECT_TRUE(ItemEnabled(CMD_UNDO));
        ExpectUndoRedo([w] { return SentenceBytes(w); }, before, after);
        {
            SentenceViewLock lock(w);
            EXPECT_EQ(LinesCheck(lock.get()), "") << "the display lines follow the texts";
        }
        // With the mark cleared there are no unsaved changes to ask about on closing; a question
        // would land in Modals and fail the check after the loop.
        SetModified(w, false);
        SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0);
        Pump();
    }
    EXPECT_TRUE(Modals.empty());
}

TEST_F(UndoTest, ARunOfTypingIsOneStepAndAMovedCaretStartsAnother)
{
    Activate(SentenceWindows);
    const std::string empty = SentenceBytes();
    Type("Cube(a) & Tet(b)");
    // Home separates two steps: the 16 characters typed before it and the "~" typed after it. The
    // first undo takes back the "~", the second the whole run.
    Key(VK_HOME);
    Type("~");
    Key('Z', TESTKIT_CTRL);
    // The line break before and the form feed after the text pin the whole sentence: "~Cube(a) &
    // Tet(b)" would not match.
    EXPECT_NE(SentenceBytes().find("\nCube(a) & Tet(b)\f"), std::string::npos);
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceBytes(), empty);
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    // The caret goes back where the step began.
    Key('Y', TESTKIT_CTRL);
    {
        SentenceViewLock lock(SentenceWindows);
        // 16 is the length of "Cube(a) & Tet(b)": after the redo the caret stands behind the run.
        EXPECT_EQ(lock.get()->caretOffset, 16u);
    }
}

TEST_F(UndoTest, AHundredStepsAreKept)
{
    Activate(SentenceWindows);
    // Must be more than the history holds, so that the oldest steps are pushed out.
    const int steps = 110;
    for (int i = 0; i < steps; ++i) {
        Type("x");
        Key(VK_LEFT);  // the next x is typed elsewhere: a step of its own
    }
    std::string shown = SentenceBytes();
    ASSERT_NE(shown.find(std::string(steps, 'x')), std::string::npos);
    // With 110 steps made and 100 taken back, the first 10 x's stay. The greyed item below shows
    // that no older step is left, so this test also fixes the limit at exactly 100.
    for (int i = 0; i < 100; ++i)
        Key('Z', TESTKIT_CTRL);
    EXPECT_NE(SentenceBytes().find("\n" + std::string(steps - 100, 'x') + "\f"),
              std::string::npos);
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    // A further undo on an empty history must leave the text as it is.
    Key('Z', TESTKIT_CTRL);
    EXPECT_NE(SentenceBytes().find("\n" + std::string(steps - 100, 'x') + "\f"),
              std::string::npos);
}

TEST_F(UndoTest, UndoRestoresTheTextAndKeepsTheMarksItDidNotTouch)
{
    Activate(WorldWindows);
    Key('N', TESTKIT_CTRL);  // a world to verify in
    Activate(SentenceWindows);
    Type("TRUE");
    Key(VK_RETURN, TESTKIT_CTRL);  // verified, claimed true
    Key(VK_RETURN, TESTKIT_SHIFT);
    Type("FALSE");
    Key(VK_RETURN, TESTKIT_CTRL);
    // The pointer is taken once and read again after the edit and the undo, so the test relies on
    // both changing this list in place.
    SentenceList* list = SentenceWindowList(SentenceWindows);
    ASSERT_EQ(SentenceMark(SentenceListGet(list, 0)), MarkTrue);
    ASSERT_EQ(SentenceMark(SentenceListGet(list, 1)), MarkFalse);
    Modals.clear();
    Type(" | TRUE");
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceText(SentenceListGet(list, 1)), std::string("FALSE"));
    EXPECT_EQ(SentenceMark(SentenceListGet(list, 0)), MarkTrue) << "untouched, kept";
    // Undo brings back the text "FALSE" but not the mark it had: a changed sentence has to be
    // verified again. The test leaves open which other mark it gets.
    EXPECT_NE(SentenceMark(SentenceListGet(list, 1)), MarkFalse) << "changed, dropped";
}

struct WorldEdit {
    const char* name;
    std::function<void()> edit;
};

TEST_F(UndoTest, EachWorldEditUndoesAndRedoesToTheBytesASaveWrites)
{
    const WorldEdit edits[] = {
        {"adding a block", [this] { Key('N', TESTKIT_CTRL); }},
        {"a click on the palette's Cube",
         [this] {
             POINT at{};
             {
                 WorldViewLock lock(WorldWindows);
                 const ViewRect& box = lock.get()->paletteBox[1];
                 at = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
             }
             TestKitMouseClick(WorldWindows, 1, at.x, at.y);
             Pump();
         }},
        {"a block dragged off the board",
         [this] {
             const Block* block =
                 DynPtrArray<Block>{WorldBlocks(WorldWindowWorld(WorldWindows))}.Get(0);
             // The drag starts at the middle of the box around the block's square and ends 3
             // pixels inside the lower right corner of the client area, which is off the board but
             // still in the window.
             POINT from{}, to{};
             {
                 WorldViewLock lock(WorldWindows);
                 const WorldView* view = lock.get();
                 RECT box{};
                 GetRgnBox(view->squares[SquareNumber(BlockSquare(block))].outline, &box);
                 from = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
                 to = POINT{view->clientWidth - 3, view->clientHeight - 3};
             }
             TestKitMousePress(WorldWindows, 1, from.x, from.y);
             Pump();
             // Four moves with the button held, the last exactly on the target because the product
             // is taken before the division: from 100 to 202 they go to 125, 151, 176 and 202.
             for (int k = 1; k <= 4; ++k) {
                 TestKitMouseMove(WorldWindows, from.x + (to.x - from.x) * k / 4,
                                  from.y + (to.y - from.y) * k / 4, MK_LBUTTON);
                 Pump();
             }
             TestKitMouseRelease(WorldWindows, 1, to.x, to.y);
             Pump();
             // A block dropped on another square would change the bytes too, so the count shows
             // that this case really removed it.
             EXPECT_EQ(WorldBlockCount(WorldWindowWorld(WorldWindows)), 0);
         }},
        {"moving a block",
         [this] {
             SelectABlock(WorldWindows);
             Key(VK_RIGHT, TESTKIT_CTRL);
         }},
        {"deleting a block",
         [this] {
             SelectABlock(WorldWindows);
             Key(VK_DELETE, TESTKIT_CTRL);
         }},
        {"the inspector's Block page",
         [this] {
             SelectABlock(WorldWindows);
             ClickButton(GetDlgItem(InspectorWnd, INSPECTOR_DODEC));
             ClickButton(GetDlgItem(InspectorWnd, INSPECTOR_NAME_A));
             ClickButton(GetDlgItem(InspectorWnd, IDOK));
             const World* world = WorldWindowWorld(WorldWindows);
             Block* block = DynPtrArray<Block>{WorldBlocks(world)}.Get(0);
             // The shape and the name both arrived, so the single undo that follows has to take
             // back the two together.
             EXPECT_EQ(BlockShape(block), kShapeDodec);
             EXPECT_STREQ(BlockNameString(block), "a");
         }},
    };
    for (const WorldEdit& e : edits) {
        SCOPED_TRACE(e.name);
        Key(VK_F1);  // a new world window with one block
        const HWND w = WorldWindows;
        // Adding this block is a step too. The undo of the edit under test must stop at the state
        // kept below, with the block still there.
        Key('N', TESTKIT_CTRL);
        ASSERT_NE(WorldBlockCount(WorldWindowWorld(w)), 0);
        const std::string before = WorldBytes(w);
        e.edit();
        Activate(w);
        const std::string after = WorldBytes(w);
        ASSERT_NE(after, before) << "the edit changed nothing";
        ExpectUndoRedo([w] { return WorldBytes(w); }, before, after);
        SetModified(w, false);
        SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0);
        Pump();
    }
    EXPECT_TRUE(Modals.empty());
}

// Undo goes to the active world or sentence window, and with a tool window active to the
// head of SentenceWindows; its items follow that window.
TEST_F(UndoTest, UndoActsOnTheWindowTheEditMenuMeansAndItsItemsFollowIt)
{
    // The handles are kept because each window is looked at while another one is active.
    const HWND world = WorldWindows, sentences = SentenceWindows;
    Activate(sentences);
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    EXPECT_FALSE(ItemEnabled(CMD_REDO));
    Type("Cube(a)");
    EXPECT_TRUE(ItemEnabled(CMD_UNDO));
    const std::string typed = SentenceBytes(sentences);
    Activate(world);
    EXPECT_FALSE(ItemEnabled(CMD_UNDO)) << "the world has nothing to take back";
    Key('N', TESTKIT_CTRL);
    EXPECT_TRUE(ItemEnabled(CMD_UNDO));
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(WorldBlockCount(WorldWindowWorld(world)), 0);
    EXPECT_EQ(SentenceBytes(sentences), typed) << "the world's undo leaves the sentences";
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    EXPECT_TRUE(ItemEnabled(CMD_REDO));
    // With the keyboard active, the sentence window's history.
    Activate(KeyboardWnd);
    SetFocus(KeyboardWnd);
    Pump();
    // The world still has a redo pending and the sentences have one run of typing; the key must
    // take back that run, which empties the sentence.
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceText(SentenceListGet(SentenceWindowList(sentences), 0)), std::string());
    EXPECT_EQ(WorldBlockCount(WorldWindowWorld(world)), 0) << "the world's redo not taken";
}

TEST_F(UndoTest, SavingKeepsTheHistoryAndOpeningStartsAFreshOne)
{
    Activate(SentenceWindows);
    Type("Cube(a)");
    const std::string path = temporaryDirectory + "/kept.sen";
    // Given a path as its title and no longer marked untitled, the window saves straight to that
    // file without asking for a name.
    SetWindowText(SentenceWindows, path.c_str());
    SetWindowWord(SentenceWindows, DOC_UNTITLED, 0);
    Key(VK_F6);  // Save
    ASSERT_EQ(GetWindowWord(SentenceWindows, DOC_MODIFIED), 0);
    // The step made before the save can still be taken back. This changes the window alone; the
    // file keeps "Cube(a)" for the opening below.
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceText(SentenceListGet(SentenceWindowList(SentenceWindows), 0)),
              std::string());
    ASSERT_TRUE(CreateSentenceWindow(path.c_str()));
    Pump();
    const HWND opened = SentenceWindows;
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    const std::string read = SentenceBytes(opened);
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceBytes(opened), read);
    // The world likewise.
    Activate(WorldWindows);
    Key('N', TESTKIT_CTRL);
    const std::string worldPath = temporaryDirectory + "/kept.wld";
    SetWindowText(WorldWindows, worldPath.c_str());
    SetWindowWord(WorldWindows, DOC_UNTITLED, 0);
    Key(VK_F5);
    ASSERT_TRUE(CreateWorldWindow(worldPath.c_str()));
    Pump();
    // The block came from the file, so it is no step of this window and the undo below must not
    // remove it.
    EXPECT_NE(WorldBlockCount(WorldWindowWorld(WorldWindows)), 0);
    EXPECT_FALSE(ItemEnabled(CMD_UNDO));
    Key('Z', TESTKIT_CTRL);
    EXPECT_NE(WorldBlockCount(WorldWindowWorld(WorldWindows)), 0);
}

// Characters typed over a selection are one step with the first, which replaced it.
TEST_F(UndoTest, TypingOverASelectionIsOneStep)
{
    Activate(SentenceWindows);
    Type("Cube(a)");
    // Selects "a)". The "b" replaces it and the ")" follows, and one undo must take back both and
    // return "Cube(a)". Selecting does not alter the bytes, so they can be taken afterwards.
    Key(VK_LEFT, TESTKIT_SHIFT);
    Key(VK_LEFT, TESTKIT_SHIFT);
    const std::string before = SentenceBytes();
    Type("b)");
    ASSERT_NE(SentenceBytes().find("\nCube(b)\f"), std::string::npos);
    Key('Z', TESTKIT_CTRL);
    EXPECT_EQ(SentenceBytes(), before);
    Key('Y', TESTKIT_CTRL);
    EXPECT_NE(SentenceBytes().find("\nCube(b)\f"), std::string::npos);
}

// Random keyboard buttons, keys and commands in a narrow window, with Undo and Redo among
// them: each undo and redo gives back the bytes of the state it names (every edit here is a
// step of its own), and the lines are always those a fresh layout of the texts gives.
TEST_F(UndoTest, RandomEditsUndoAndRedoToTheirStatesWithFreshLines)
{
    const HWND w = SentenceWindows;
    Activate(w);
    // Narrow enough for the texts to wrap, which the count at the end of the test demands.
    MoveWindow(w, 0, 0, 260, 300, TRUE);
    Pump();
    // A fixed seed, and a plain remainder instead of a library distribution, give the same numbers
    // on each run, so a failing step can be repeated.
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // A model of the history: the last entry of done is the present state and the last of redo the
    // one Redo should return to. From done {A, B}, an undo leaves done {A} and redo {B}.
    std::vector<std::string> done{SentenceBytes(w)}, redo;
    int wrapped = 0;
    // Describes the display lines as text and, as a side effect, adds the wrapped ones to the
    // count, so each call counts them again.
    auto lines = [w, &wrapped] {
        SentenceViewLock lock(w);
        const SentenceView* v = lock.get();
        std::string out;
        for (int i = 0; i < v->lineCount; ++i) {
            out += std::to_string(v->lines[i].kind) + ":" + std::to_string(v->lines[i].start) +
                   "+" + std::to_string(v->lines[i].length) + " ";
            wrapped += v->lines[i].kind == ContinuationLine;
        }
        return out;
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int what = pick(10);
        Activate(w);
        if (what == 0 || what == 1) {
            std::vector<std::string>& from = what == 0 ? done : redo;
            std::vector<std::string>& to = what == 0 ? redo : done;
            Key(what == 0 ? 'Z' : 'Y', TESTKIT_CTRL);
            // The key is pressed even with nothing to take back or redo. The model then stays as
            // it is, and the check below demands unchanged bytes.
            if (what == 0 ? done.size() > 1 : !redo.empty()) {
                to.push_back(from.back());
                from.pop_back();
            }
            ASSERT_EQ(SentenceBytes(w), done.back());
        } else {
            // The four arrow keys have consecutive codes from VK_LEFT. Deleting a sentence is kept
            // rare, about one step in 30, so that text builds up; the rest of case 6 and cases 7
            // to 9 click a random keyboard button.
            if (what == 2)
                Key(VK_LEFT + UINT(pick(4)));
            else if (what == 3)
                Key(VK_RETURN, pick(2) ? TESTKIT_SHIFT : 0);
            else if (what == 4)
                Key(pick(2) ? VK_BACK : VK_DELETE);
            else if (what == 5)
                Key(pick(2) ? VK_F2 : VK_F3, TESTKIT_SHIFT);  // Add After, Add Before
            else if (what == 6 && pick(3) == 0)
                Key(VK_F4, TESTKIT_SHIFT);  // Delete Sent
            else
                ClickButton(GetDlgItem(
                    KeyboardWnd, KEYBOARD_FIRST_BUTTON +
                                     pick(KEYBOARD_LAST_BUTTON - KEYBOARD_FIRST_BUTTON + 1)));
            Modals.clear();
            Activate(w);
            const std::string now = SentenceBytes(w);
            // Moving the caret, or a key that finds nothing to delete, makes no step and must keep
            // the redo states; a real change drops them.
            if (now != done.back()) {
                done.push_back(now);
                redo.clear();
                // A history of N steps lies between N + 1 states, so the oldest state goes once
                // there are more: undo can no longer reach it.
                if (done.size() > kEditHistorySteps + 1)
                    done.erase(done.begin());
            }
        }
        const std::string shown = lines();
        RECT client;
        GetClientRect(w, &client);
        // Sending the window its present size makes it lay out the lines anew without changing
        // anything else. The lines kept up edit by edit, read just before, must equal these.
        SendMessage(w, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(WORD(client.right), WORD(client.bottom)));
        ASSERT_EQ(shown, lines()) << "the lines differ from a fresh layout";
    }
    // Guards the test itself: without wrapped lines the comparison of layouts would prove little.
    EXPECT_GT(wrapped, 100) << "the texts hardly wrapped";
}

}  // namespace

/*
 * Runs verification in a sentence window linked to a world and compares the boxes shown, the
 * marks, the claims and the stored answers. A test loads its sentences with SetTexts, verifies by
 * key, command or message, and reads boxes, captions and boxFlags, which hold one entry per
 * message box in order. Where a box matters to the flow, answers or onBox is set beforehand to
 * decide what happens while it is up.
 */
#include "sentences/window/sentenceverify.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/ids.h"
#include "sentences/registries.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "world/block.h"

namespace {

// The first world contains a cube named a, so "Cube(a)" is true and "Tet(a)" false there, while c
// and d name nothing. S fetches the sentence anew at each call, so no pointer is kept across an
// edit of the list.
class SentenceVerification : public SentenceWindowTest {
protected:
    void SetUp() override
    {
        SentenceWindowTest::SetUp();
        world = AddWorld("NEW0.WLD");
        w = NewSentenceWindow();
    }
    SentenceView* V() { return View(w); }
    Sentence* S(int i) { return SentenceListGet(SentenceWindowList(w), i); }
    HWND world = 0;
    HWND w = 0;
};

// One text with the box and mark it must produce. A syntax error such as "Cube(a" gets a mark but
// no box, a free variable gets both, and an unused name gets a box but no mark.
struct MessageCase {
    const char* text;
    const char* message;  // null: no box
    int mark;
};

TEST_F(SentenceVerification, ControlEnterExplainsEveryAnswerItCannotGive)
{
    const MessageCase cases[] = {
        {"", "Can't evaluate an empty sentence.", MarkNone},
        {"   ", "Can't evaluate an empty sentence.", MarkNone},
        {"Cube(a", nullptr, MarkNotSentence},
        {"Cube(x)", "Formula is not a sentence.\nFree variable: x.", MarkNotSentence},
        {"Adjoins(x, y)", "Formula is not a sentence.\nFree variables: x, y.", MarkNotSentence},
        {"Cube(c)", "Can't evaluate truth of sentence.\nName not in use: c.", MarkNone},
        {"Cube(a) & Tet(c) & Small(d)",
         "Can't evaluate truth of sentence.\nNames not in use: c, d.", MarkNone},
        {"Cube(a)", nullptr, MarkTrue},
        {"Tet(a)", nullptr, MarkFalse},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The text under test is the second sentence and Down makes it current, so the caption
        // must say #2 and the first sentence must stay unmarked.
        SetTexts(w, {"Cube(a)", c.text});
        Key(VK_DOWN);
        // Drops the records of the previous case, so that entry 0 belongs to this one.
        boxes.clear();
        captions.clear();
        boxFlags.clear();
        Key(VK_RETURN, TESTKIT_CTRL);
        EXPECT_EQ(SentenceClaims(S(1)), kStatusAllYes);
        if (c.message == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.message);
            EXPECT_EQ(captions[0], "Sentence #2");
            EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONINFORMATION | MB_OK);
        }
        EXPECT_EQ(SentenceMark(S(1)), c.mark);
        EXPECT_EQ(SentenceMark(S(0)), MarkNone);  // only the current sentence
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceVerification, AnEmptyWorldIsReported)
{
    AddWorld("NEW1.WLD", false);
    // The sentence contains no name on purpose: with one, the box would report the unused name
    // instead of the empty world.
    SetTexts(w, {"@x Cube(x)"});
    Key(VK_RETURN, TESTKIT_CTRL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't evaluate truth of sentence \non an empty world.");
    EXPECT_EQ(captions[0], "Sentence #1");
}

TEST_F(SentenceVerification, ControlEnterWithASelectionOnlyBeeps)
{
    SetTexts(w, {"Cube(a)"});
    // Selects the first character; with that selection the key must beep once and evaluate
    // nothing, so the mark stays MarkNone.
    Key(VK_RIGHT, TESTKIT_SHIFT);
    const int beeps = MessageBeepCount();
    Key(VK_RETURN, TESTKIT_CTRL);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(SentenceMark(S(0)), MarkNone);
}

TEST_F(SentenceVerification, ControlVAndTheInspectorsVerifyKeepTheClaims)
{
    SetTexts(w, {"Cube(a)"});
    SentenceSetClaims(S(0), 0x05);  // WFF? and Sentence? yes, True? not claimed
    Key('V', TESTKIT_CTRL);
    // Unlike Ctrl+Enter, which claims yes for all three, Ctrl+V evaluates against the claims as
    // they stand.
    EXPECT_EQ(SentenceClaims(S(0)), 0x05);
    EXPECT_EQ(StatusGet(SentenceAnswers(S(0)), StatusWff), TruthYes);
    SentenceSetClaims(S(0), kStatusAllYes);
    SendMessage(w, MSG_VERIFY_SENTENCE, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(SentenceMark(S(0)), MarkTrue);
}

// Stands outside the test so that the hook's lambda can count without capturing anything.
int inspectorAllYesShown = 0;

TEST_F(SentenceVerification, ClaimAllYesTellsTheInspectorAndIsHarmlessWithoutIt)
{
    SetTexts(w, {"Cube(a)"});
    SentenceSetClaims(S(0), 0x00);
    Key(VK_RETURN, TESTKIT_CTRL);  // no inspector linked: nothing to tell
    EXPECT_EQ(SentenceClaims(S(0)), kStatusAllYes);
    EXPECT_EQ(SentenceMark(S(0)), MarkTrue);
    inspectorAllYesShown = 0;
    InspectorLinks links;
    links.showAllYes = [] { ++inspectorAllYesShown; };
    InspectorLinksSet(links);
    // Takes the claims back, since the first Ctrl+Enter has already set them to yes.
    SentenceSetClaims(S(0), 0x00);
    Key(VK_RETURN, TESTKIT_CTRL);
    // Removes the hook before the checks, so it does not stay linked for later tests.
    InspectorLinksSet({});
    EXPECT_EQ(inspectorAllYesShown, 1);
    EXPECT_EQ(SentenceClaims(S(0)), kStatusAllYes);
}

TEST_F(SentenceVerification, VerifyAllClaimsYesForEverySentenceAndCancelStopsIt)
{
    SetTexts(w, {"Cube(a)", "Cube(x)", "Cube(c)", "Tet(a)"});
    // Starts the last sentence without claims, so that a change would show whether the run got
    // that far.
    SentenceSetClaims(S(3), 0x00);
    answers = {IDCANCEL};
    // Sentence 1 is true and brings no box; sentence 2 has a free variable, and Cancel in its box
    // ends the run before sentences 3 and 4 are evaluated.
    Command(w, CMD_VERIFY_ALL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(captions[0], "Sentence #2");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONINFORMATION | MB_OKCANCEL);
    EXPECT_EQ(SentenceMark(S(0)), MarkTrue);
    EXPECT_EQ(SentenceMark(S(1)), MarkNotSentence);
    EXPECT_EQ(SentenceAnswers(S(2)), kStatusUnknown);  // not reached
    EXPECT_EQ(SentenceClaims(S(3)), 0x00);             // its claims unchanged
    boxes.clear();
    captions.clear();
    Command(w, CMD_VERIFY_ALL);
    // Sentence 2's answers are cached from the first run: its free variable is not told
    // again.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(captions[0], "Sentence #3");
    EXPECT_EQ(boxes[0], "Can't evaluate truth of sentence.\nName not in use: c.");
    // This time the box for sentence 3 does not cancel, so the run reaches sentence 4.
    EXPECT_EQ(SentenceMark(S(3)), MarkFalse);
    EXPECT_EQ(SentenceClaims(S(3)), kStatusAllYes);
}

TEST_F(SentenceVerification, VerifyAllStopsAtTheFirstSentenceThatMeetsAnEmptyWorld)
{
    AddWorld("NEW1.WLD", false);
    // Sentence 1 names a, which is not in use, and gets a box with Cancel. Sentence 2 is a syntax
    // error and gets only its mark. Sentence 3 meets the empty world, gets a box with OK alone and
    // ends the run, so sentence 4 keeps its unknown answers.
    SetTexts(w, {"Cube(a)", "Cube(", "@x Cube(x)", "Tet(b)", "~Cube(b)"});
    Command(w, CMD_VERIFY_ALL);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Can't evaluate truth of sentence.\nName not in use: a.");
    EXPECT_EQ(boxFlags[0] & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_EQ(boxes[1], "Can't evaluate truth of sentence \non an empty world.");
    EXPECT_EQ(captions[1], "Sentence #3");
    EXPECT_EQ(boxFlags[1] & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(SentenceMark(S(1)), MarkNotSentence);
    EXPECT_EQ(SentenceAnswers(S(3)), kStatusUnknown);
}

TEST_F(SentenceVerification, VerifyAllGoesOnWhenItsBoxEditsTheList)
{
    SetTexts(w, {"Cube(x)", "Cube(y)", "Cube(a)", "Cube(z)"});
    // Edits the list while the first box is up: Down moves to "Cube(y)", and the two deletions
    // remove it and "Cube(a)". That leaves x and z, so the loop's next index, 1, is now "Cube(z)".
    // SendMessage is used so that the edits are finished before the box returns.
    onBox = [this] {
        SendMessage(w, WM_KEYDOWN, VK_DOWN, 0);
        SendMessage(w, WM_COMMAND, CMD_DELETE_SENTENCE, 0);
        SendMessage(w, WM_COMMAND, CMD_DELETE_SENTENCE, 0);
    };
    Command(w, CMD_VERIFY_ALL);
    EXPECT_EQ(Count(w), 2);
    EXPECT_EQ(boxes.size(), 2u);  // x, then z (now the second sentence)
    EXPECT_EQ(captions.back(), "Sentence #2");
    EXPECT_LINES(w);
}

TEST_F(SentenceVerification, AnEditDropsTheMarkAndAWorldChangeDropsThoseThatDependOnIt)
{
    SetTexts(w, {"Cube(a)", "Tet(a)", "Cube(x)"});
    Command(w, CMD_VERIFY_ALL);
    ASSERT_EQ(SentenceMark(S(0)), MarkTrue);
    ASSERT_EQ(SentenceMark(S(1)), MarkFalse);
    Key(VK_END);
    // A space does not change what the sentence says, yet any edit must drop its mark; the
    // neighbour's mark stays.
    Type(" ");
    EXPECT_EQ(SentenceMark(S(0)), MarkNone);
    EXPECT_EQ(SentenceMark(S(1)), MarkFalse);
    ExpectScreenIsFreshPaint(w);
    // Turns the cube into a tetrahedron in the model, which makes the false mark of "Tet(a)" out
    // of date; the message after it tells the window.
    BlockSetShape(static_cast<Block*>(DynArrayGet(WorldBlocks(WorldOf(world)), 0)), kShapeTet);
    SendMessage(w, MSG_WORLD_CONTENTS_CHANGED, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(SentenceMark(S(1)), MarkNone);
    EXPECT_EQ(SentenceMark(S(2)), MarkNotSentence);  // not true or false: stays
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceVerification, AnotherWorldRelinksTheListAndItsStatusStrip)
{
    SetTexts(w, {"Cube(a)"});
    Key(VK_RETURN, TESTKIT_CTRL);
    ASSERT_EQ(SentenceMark(S(0)), MarkTrue);
    HWND other = AddWorld("NEW1.WLD", false);
    EXPECT_EQ(SentenceListLinkedWorld(SentenceWindowList(w)), WorldOf(other));
    EXPECT_EQ(SentenceMark(S(0)), MarkNone);
    // Makes the first world current again; the message that follows has the sentence window link
    // its list to it.
    WindowListTouch(world, &WorldWindows);
    SendMessage(w, MSG_CURRENT_WORLD_CHANGED, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(SentenceMark(S(0)), MarkTrue);  // its cache for the first world
    ExpectScreenIsFreshPaint(w);
}

}  // namespace

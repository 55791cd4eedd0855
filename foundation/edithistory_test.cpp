/*
 * Checks the history by taking documents forward and back and comparing states, carets and step
 * counts. Most tests use Walk, which keeps a history and the document's state side by side: Edit
 * notes a new state, and Undo and Redo write the state they reach back into it. One long test
 * instead drives two histories with the same pseudo-random actions, one noting whole states and
 * the other single texts where it can, and expects them to agree throughout.
 */
#include "foundation/edithistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Frees its history when the scope ends, so an ASSERT that leaves the test early frees it too.
struct Walk {
    EditHistory* history;
    EditState state;
    // The history copies `start` before `state` takes it over. Members are initialised in the
    // order of their declaration, so `history` must stay above `state`.
    explicit Walk(EditState start) : history(EditHistoryCreate(start)), state(std::move(start)) {}
    ~Walk() { EditHistoryFree(history); }
    // With the default marks and typing false, each change becomes a step of its own, although the
    // marks are equal.
    bool Edit(EditState next, EditMark before = {}, EditMark after = {}, bool typing = false)
    {
        state = std::move(next);
        return EditHistoryNote(history, state, before, after, typing);
    }
    bool Undo(EditMark* caret = nullptr)
    {
        EditMark mark;
        // With nothing to undo, `state` keeps its value and the mark stays {0, 0}.
        const bool done = EditHistoryUndo(history, &state, &mark);
        if (caret)
            *caret = mark;
        return done;
    }
    bool Redo(EditMark* caret = nullptr)
    {
        EditMark mark;
        const bool done = EditHistoryRedo(history, &state, &mark);
        if (caret)
            *caret = mark;
        return done;
    }
};

// Each kind of change, undone and redone, gives back each state exactly.
TEST(EditHistory, EachChangeUndoesAndRedoesToTheExactState)
{
    struct Case {
        const char* name;
        EditState before;
        EditState after;
    };
    // The cases cover a Change with no older texts (a text added), one with no newer texts (texts
    // removed) and one with both. For {a, b, c} to {c}, the common end is 1, so older is {a, b}
    // and newerCount is 0.
    const Case cases[] = {
        {"one text changed", {"a", "b", "c"}, {"a", "bx", "c"}},
        {"a text added in the middle", {"a", "c"}, {"a", "b", "c"}},
        {"a text added at the end", {"a"}, {"a", ""}},
        {"texts removed at the start", {"a", "b", "c"}, {"c"}},
        {"equal neighbours", {"x", "x", "x"}, {"x", "x"}},
        {"everything replaced", {"a", "b"}, {"c", "d", "e"}},
        {"line feeds and empty texts", {"", "p\nq"}, {"p\n", "", "q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk walk(c.before);
        ASSERT_TRUE(walk.Edit(c.after, {1, 0}, {2, 3}));
        EditMark caret;
        ASSERT_TRUE(walk.Undo(&caret));
        EXPECT_EQ(walk.state, c.before);
        EXPECT_EQ(caret, (EditMark{1, 0}));
        EXPECT_FALSE(EditHistoryCanUndo(walk.history));
        ASSERT_TRUE(walk.Redo(&caret));
        EXPECT_EQ(walk.state, c.after);
        EXPECT_EQ(caret, (EditMark{2, 3}));
        EXPECT_FALSE(EditHistoryCanRedo(walk.history));
        // By now the Change has been turned round twice, once by Undo and once by Redo, and must
        // still lead back exactly.
        EXPECT_TRUE(walk.Undo());
        EXPECT_EQ(walk.state, c.before);
    }
}

TEST(EditHistory, NoChangeIsNoStepAndANewStepEmptiesRedo)
{
    Walk walk({"a"});
    EXPECT_FALSE(walk.Edit({"a"}));
    EXPECT_FALSE(EditHistoryCanUndo(walk.history));
    walk.Edit({"ab"});
    walk.Edit({"abc"});
    ASSERT_TRUE(walk.Undo());
    EXPECT_TRUE(EditHistoryCanRedo(walk.history));
    // This drops the undone step to "abc". What is left is "a" to "ab" and "ab" to "abX", so the
    // third undo below finds nothing.
    walk.Edit({"abX"});
    EXPECT_FALSE(EditHistoryCanRedo(walk.history));
    ASSERT_TRUE(walk.Undo());
    EXPECT_EQ(walk.state, EditState{"ab"});
    ASSERT_TRUE(walk.Undo());
    EXPECT_EQ(walk.state, EditState{"a"});
    EXPECT_FALSE(walk.Undo());
}

TEST(EditHistory, ARunOfTypingIsOneStepUntilItBreaks)
{
    Walk walk({"", "z"});
    walk.Edit({"a", "z"}, {0, 0}, {0, 1}, true);
    walk.Edit({"ab", "z"}, {0, 1}, {0, 2}, true);
    walk.Edit({"abc", "z"}, {0, 2}, {0, 3}, true);
    EXPECT_EQ(EditHistoryUndoCount(walk.history), 1u);
    // Typed elsewhere: a new run.
    walk.Edit({"abc", "yz"}, {1, 0}, {1, 1}, true);
    // Not typing (a paste) between two typed characters breaks the run as well.
    walk.Edit({"abc", "yPz"}, {1, 1}, {1, 2}, false);
    // The mark follows on from the paste, but the paste is not typing, so this starts a step: the
    // first run, y, P and q make four.
    walk.Edit({"abc", "yPqz"}, {1, 2}, {1, 3}, true);
    EXPECT_EQ(EditHistoryUndoCount(walk.history), 4u);
    // A run ended (the caret went away and came back) takes no more typing.
    EditHistoryEndRun(walk.history);
    // The marks alone would join this to the q step; the ended run keeps it apart.
    walk.Edit({"abc", "yPqrz"}, {1, 3}, {1, 4}, true);
    EXPECT_EQ(EditHistoryUndoCount(walk.history), 5u);
    walk.Undo();
    EditMark caret;
    walk.Undo();
    walk.Undo();
    // The fourth undo, after r, q and P, takes back y, so only the first run is left, and one more
    // undo removes all of "abc".
    walk.Undo(&caret);
    EXPECT_EQ(walk.state, (EditState{"abc", "z"}));
    EXPECT_EQ(caret, (EditMark{1, 0}));
    walk.Undo(&caret);
    EXPECT_EQ(walk.state, (EditState{"", "z"}));
    EXPECT_EQ(caret, (EditMark{0, 0}));
}

TEST(EditHistory, TheOldestStepsGoBeyondTheBound)
{
    Walk walk({""});
    std::string text;
    for (size_t i = 0; i < kEditHistorySteps + 20; ++i) {
        text += 'x';
        // None of these is typing, so 120 edits make 120 steps and the first 20 are dropped.
        // Undoing the other 100 stops at the text of 20 characters.
        walk.Edit({text});
    }
    EXPECT_EQ(EditHistoryUndoCount(walk.history), kEditHistorySteps);
    size_t undone = 0;
    while (walk.Undo())
        ++undone;
    EXPECT_EQ(undone, kEditHistorySteps);
    EXPECT_EQ(walk.state, EditState{std::string(20, 'x')});
    EXPECT_GE(kEditHistorySteps, 100u);
}

// A history told only of the one text an action changed keeps the same steps as one shown
// every whole state: random typing (runs over one text, over several, back to where they
// began), other edits, texts added and removed, ended runs, undo and redo, the bound.
TEST(EditHistory, ATextNotedAloneKeepsTheStepsOfTheWholeState)
{
    EditState state{"", "a", "bc"};
    EditHistory* whole = EditHistoryCreate(state);
    EditHistory* alone = EditHistoryCreate(state);
    unsigned seed = 7;
    // The seed is fixed, so a failure at some step comes back at the same step. The high bits are
    // used because the low bits of such a generator repeat after a few draws.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int mark = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const unsigned op = next(20);
        EditState after = state;
        // `mark` goes up with each noted action, so `before` equals the last step's `after` when
        // that step came from the action just noted. After an undo, or a note that changed
        // nothing, it differs and typing starts a new step.
        EditMark before{0, mark};
        bool typing = op < 12;
        if (op < 9) {  // typed: one more character, mostly into the text typed into last
            std::string& t = after[next(3) == 0 ? next(unsigned(after.size())) : 0];
            t += char('a' + next(3));
        } else if (op < 12) {  // typed back to what a text was, or to a random one
            // Setting a text back to what it was at the start of its run sends EditHistoryNoteText
            // through whole states instead of its short way.
            after[next(unsigned(after.size()))] = next(2) ? "" : "a";
        } else if (op < 14) {
            after.insert(after.begin() + long(next(unsigned(after.size() + 1))), "n");
        } else if (op < 15 && after.size() > 1) {
            // The last text is never erased, so `after` always has a text to choose and next is
            // not called with 0. With one text left, this draw ends the run instead.
            after.erase(after.begin() + long(next(unsigned(after.size()))));
        } else if (op < 16) {
            EditHistoryEndRun(whole);
            EditHistoryEndRun(alone);
            continue;
        } else if (op < 18) {
            EditState a, b;
            EditMark ca, cb;
            const bool redo = op == 17;
            const bool doneA =
                redo ? EditHistoryRedo(whole, &a, &ca) : EditHistoryUndo(whole, &a, &ca);
            const bool doneB =
                redo ? EditHistoryRedo(alone, &b, &cb) : EditHistoryUndo(alone, &b, &cb);
            ASSERT_EQ(doneA, doneB);
            if (doneA) {
                ASSERT_EQ(a, b);
                ASSERT_EQ(ca, cb);
                state = a;
            }
            continue;
        } else {  // an edit of one text that is not typing
            after[next(unsigned(after.size()))] += 'p';
        }
        const EditMark to{0, ++mark};
        const bool notedWhole = EditHistoryNote(whole, after, before, to, typing);
        int changed = -1;
        int differing = 0;
        // The texts are compared only when the counts match; otherwise the difference in size
        // alone selects the whole-state note below.
        for (size_t i = 0; after.size() == state.size() && i < after.size(); ++i)
            if (after[i] != state[i]) {
                changed = int(i);
                ++differing;
            }
        // When nothing differs, `changed` is -1 and max turns it into 0: text 0 is noted with the
        // value it already has, and both histories must return false.
        const bool notedAlone =
            after.size() != state.size() || differing > 1
                ? EditHistoryNote(alone, after, before, to, typing)
                : EditHistoryNoteText(alone, size_t(std::max(changed, 0)),
                                      after[size_t(std::max(changed, 0))], before, to, typing);
        ASSERT_EQ(notedWhole, notedAlone);
        ASSERT_EQ(EditHistoryUndoCount(whole), EditHistoryUndoCount(alone));
        ASSERT_EQ(EditHistoryCanRedo(whole), EditHistoryCanRedo(alone));
        ASSERT_EQ(EditHistorySeen(alone), after);
        state = after;
    }
    // Every step back and forth again, the same texts and carets.
    for (const bool redo : {false, true}) {
        // The first pass undoes until both histories are empty, which fills their redo lists; the
        // second then takes each kept step forward again.
        for (;;) {
            EditState a, b;
            EditMark ca, cb;
            const bool doneA =
                redo ? EditHistoryRedo(whole, &a, &ca) : EditHistoryUndo(whole, &a, &ca);
            const bool doneB =
                redo ? EditHistoryRedo(alone, &b, &cb) : EditHistoryUndo(alone, &b, &cb);
            ASSERT_EQ(doneA, doneB);
            if (!doneA)
                break;
            ASSERT_EQ(a, b);
            ASSERT_EQ(ca, cb);
        }
    }
    EditHistoryFree(whole);
    EditHistoryFree(alone);
}

TEST(EditHistory, AResetForgetsEverything)
{
    Walk walk({"a"});
    walk.Edit({"b"});
    // Leaves the step in redo, so that the reset has something to clear there.
    walk.Undo();
    EditHistoryReset(walk.history, {"opened"});
    EXPECT_FALSE(EditHistoryCanUndo(walk.history));
    EXPECT_FALSE(EditHistoryCanRedo(walk.history));
    // Returns false only because the reset also took the opened state as seen.
    EXPECT_FALSE(EditHistoryNote(walk.history, {"opened"}, {}, {}, false));
}

}  // namespace

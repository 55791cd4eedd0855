#include "foundation/edithistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Walk {
    EditHistory* history;
    EditState state;
    explicit Walk(EditState start) : history(EditHistoryCreate(start)), state(std::move(start)) {}
    ~Walk() { EditHistoryFree(history); }
    bool Edit(EditState next, EditMark before = {}, EditMark after = {}, bool typing = false)
    {
        state = std::move(next);
        return EditHistoryNote(history, state, before, after, typing);
    }
    bool Undo(EditMark* caret = nullptr)
    {
        EditMark mark;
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
    walk.Edit({"abc", "yPqz"}, {1, 2}, {1, 3}, true);
    EXPECT_EQ(EditHistoryUndoCount(walk.history), 4u);
    // A run ended (the caret went away and came back) takes no more typing.
    EditHistoryEndRun(walk.history);
    walk.Edit({"abc", "yPqrz"}, {1, 3}, {1, 4}, true);
    EXPECT_EQ(EditHistoryUndoCount(walk.history), 5u);
    walk.Undo();
    EditMark caret;
    walk.Undo();
    walk.Undo();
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

TEST(EditHistory, AResetForgetsEverything)
{
    Walk walk({"a"});
    walk.Edit({"b"});
    walk.Undo();
    EditHistoryReset(walk.history, {"opened"});
    EXPECT_FALSE(EditHistoryCanUndo(walk.history));
    EXPECT_FALSE(EditHistoryCanRedo(walk.history));
    EXPECT_FALSE(EditHistoryNote(walk.history, {"opened"}, {}, {}, false));
}

}  // namespace

// The three document lists: push on creation, touch on activation, remove on destruction.
#include "shell/docwindows.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets four fresh windows and a list head of its own, so the program's three lists stay
// out of play. The window class reserves DOC_EXTRA_BYTES because the links under test are stored
// in that extra data.
class WindowListTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TestKitRegisterClass("List Test", DefWindowProc, 0, DOC_EXTRA_BYTES);
        for (int i = 0; i < 4; ++i)
            windows.push_back(CreateWindow("List Test", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                                           INSTANCE_THIS, nullptr));
    }
    // The list from the head along NextWindow, checking every PrevWindow on the way.
    std::vector<HWND> Walk()
    {
        std::vector<HWND> order;
        HWND prev = 0;
        // The limit of 10 ends the walk if bad links form a ring. Only four windows exist, so a
        // sound list stops earlier by itself.
        for (HWND w = head; w && order.size() < 10; w = GetWindowWord(w, DOC_NEXT)) {
            EXPECT_EQ(GetWindowWord(w, DOC_PREV), prev);
            order.push_back(w);
            prev = w;
        }
        return order;
    }
    std::vector<HWND> windows;
    HWND head = 0;
};

TEST_F(WindowListTest, PushPutsEachNewWindowAtTheHead)
{
    WindowListPush(windows[0], &head);
    WindowListPush(windows[1], &head);
    WindowListPush(windows[2], &head);
    EXPECT_EQ(Walk(), (std::vector<HWND>{windows[2], windows[1], windows[0]}));
}

TEST_F(WindowListTest, TouchMovesAWindowToTheHeadAndKeepsTheOthersInOrder)
{
    for (int i = 0; i < 4; ++i)
        WindowListPush(windows[i], &head);  // 3 2 1 0
    struct Case {
        int touched;
        std::vector<int> order;
    };
    // The cases share one list, so each starts from the order the case before left: 3 2 1 0, touch
    // 1 gives 1 3 2 0, touch 0 gives 0 1 3 2. Moving a case changes what the later ones must
    // expect.
    const Case cases[] = {
        {1, {1, 3, 2, 0}},  // from the middle
        {0, {0, 1, 3, 2}},  // from the tail
        {0, {0, 1, 3, 2}},  // already the head: nothing
        {2, {2, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        WindowListTouch(windows[c.touched], &head);
        std::vector<HWND> expected;
        for (int i : c.order)
            expected.push_back(windows[i]);
        EXPECT_EQ(Walk(), expected);
    }
}

TEST_F(WindowListTest, RemovingAWindowThatIsNotTheHeadMakesThePreviousHeadTheHeadAgain)
{
    WindowListPush(windows[0], &head);
    WindowListPush(windows[1], &head);
    WindowListPush(windows[2], &head);  // 2 1 0
    // Taking out the middle of 2 1 0 must join 2 and 0 in both directions; Walk checks the back
    // link of 0 as well.
    WindowListRemove(windows[1], &head);
    EXPECT_EQ(Walk(), (std::vector<HWND>{windows[2], windows[0]}));
    EXPECT_EQ(GetWindowWord(windows[1], DOC_PREV), 0);
    EXPECT_EQ(GetWindowWord(windows[1], DOC_NEXT), 0);
    WindowListRemove(windows[2], &head);
    EXPECT_EQ(Walk(), (std::vector<HWND>{windows[0]}));
}

TEST_F(WindowListTest, RemovingTheOnlyWindowLeavesTheHeadZero)
{
    WindowListPush(windows[3], &head);
    WindowListRemove(windows[3], &head);
    EXPECT_EQ(head, 0);
    EXPECT_FALSE(WindowListHasMembers(head));
}

TEST_F(WindowListTest, AHeadThatIsNoLongerAWindowMeansAnEmptyList)
{
    WindowListPush(windows[0], &head);
    // The head still holds the destroyed handle here. The next push must start a new list and not
    // link to it, which Walk proves by finding windows[1] alone with no neighbours.
    DestroyWindow(windows[0]);
    EXPECT_FALSE(WindowListHasMembers(head));
    WindowListPush(windows[1], &head);
    EXPECT_EQ(Walk(), (std::vector<HWND>{windows[1]}));
}

}  // namespace

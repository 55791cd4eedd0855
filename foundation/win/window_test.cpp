// Window classes, creation and destruction messages, stale handles, per-window storage,
// relations and text.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure is a plain function with no place for test state. Tests clear
// it just before the step they want to observe.
std::vector<Seen> seen;

LRESULT RECORDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the default handling, so messages sent from inside DefWindowProc appear
    // after the one that caused them.
    seen.push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Keeps the order of arrival, which the tests on message sequences rely on.
std::vector<UINT> MessagesOf(HWND hwnd)
{
    std::vector<UINT> out;
    for (auto& s : seen)
        if (s.hwnd == hwnd)
            out.push_back(s.message);
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here as well as in TearDown, so each test starts from a clean state whatever ran
        // before it.
        TestKitReset();
        seen.clear();
        // The last argument gives each window 16 extra bytes, the limit that the storage test
        // checks against.
        TestKitRegisterClass("Record", RECORDPROC, 0, 16);
    }
    void TearDown() override { TestKitReset(); }
};

TEST_F(WindowTest, CreationSendsCreateThenSizeAndMove)
{
    HWND top =
        CreateWindow("Record", "Top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, 1, nullptr);
    ASSERT_TRUE(IsWindow(top));
    // Drops the parent's own creation messages, leaving only what the child's creation causes.
    seen.clear();
    HWND child = CreateWindow("Record", "Child", WS_CHILD | WS_VISIBLE, 5, 6, 70, 40, top,
                              HMENU(42), 1, nullptr);
    ASSERT_TRUE(child);
    std::vector<UINT> got = MessagesOf(child);
    // Stops the test here if there are too few messages, as the lines below index the first four.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], WM_NCCREATE);
    EXPECT_EQ(got[1], WM_CREATE);
    EXPECT_EQ(got[2], WM_MOVE);
    EXPECT_EQ(got[3], WM_SIZE);
    for (auto& s : seen)
        if (s.hwnd == child && s.message == WM_SIZE) {
            // The child has no border or caption, so its client area is the full 70 by 40 it was
            // created with.
            EXPECT_EQ(LOWORD(s.lParam), 70);
            EXPECT_EQ(HIWORD(s.lParam), 40);
        }
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 40);
}

TEST_F(WindowTest, CreateRefusalGivesNoWindow)
{
    TestKitRegisterClass("Refuse", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // Answering WM_CREATE with -1 makes CreateWindow give up and return 0, the same result as
        // for an unknown class name below.
        return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
    });
    EXPECT_EQ(CreateWindow("Refuse", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(CreateWindow("No Such Class", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
}

TEST_F(WindowTest, RegisteringANameTwiceFailsAndNamesIgnoreCase)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RECORDPROC;
    wc.lpszClassName = "record";
    // "record" differs from the fixture's "Record" only in case, which is enough to clash.
    EXPECT_FALSE(RegisterClass(&wc));
    HWND h = CreateWindow("RECORD", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    char name[30];
    // The name comes back as it was registered, not as CreateWindow spelled it; 6 is its length
    // without the terminator.
    EXPECT_EQ(GetClassName(h, name, sizeof name), 6);
    EXPECT_STREQ(name, "Record");
}

TEST_F(WindowTest, DestroySendsDestroyToTheWindowThenItsChildren)
{
    HWND top =
        CreateWindow("Record", "Top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);
    HWND a = CreateWindow("Record", "A", WS_CHILD, 0, 0, 10, 10, top, HMENU(1), 1, nullptr);
    HWND a1 = CreateWindow("Record", "A1", WS_CHILD, 0, 0, 5, 5, a, HMENU(1), 1, nullptr);
    HWND b = CreateWindow("Record", "B", WS_CHILD, 0, 0, 10, 10, top, HMENU(2), 1, nullptr);
    seen.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<HWND> destroyed;
    for (auto& s : seen)
        if (s.message == WM_DESTROY)
            destroyed.push_back(s.hwnd);
    // The top window, its two children and the one grandchild, each told exactly once.
    ASSERT_EQ(destroyed.size(), 4u);
    EXPECT_EQ(destroyed[0], top);
    // Each window hears of it before its own children.
    auto pos = [&](HWND h) { return std::find(destroyed.begin(), destroyed.end(), h); };
    // Both are iterators into the same vector, so less-than means earlier in the order of
    // destruction.
    EXPECT_LT(pos(a), pos(a1));
    // Only b's presence is checked; its order relative to a is left open.
    EXPECT_NE(pos(b), destroyed.end());
    for (HWND h : {top, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, StaleHandlesAreRefusedNotFollowed)
{
    HWND h = CreateWindow("Record", "Gone", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 1, nullptr);
    // Puts a non-zero word in the window first, so that reading 0 after its destruction shows the
    // handle was refused.
    SetWindowWord(h, 0, 7);
    DestroyWindow(h);
    seen.clear();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 1, 2));
    EXPECT_EQ(GetWindowWord(h, 0), 0);
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(h));
    char text[8] = "x";
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 0);
    // None of the calls above may reach the old window procedure.
    EXPECT_TRUE(seen.empty());
    // A new window does not take the stale handle's number.
    HWND next = CreateWindow("Record", "New", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 1, nullptr);
    EXPECT_NE(next, h);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, ExtraWordsAndLongsKeepTheirLayoutAndPointers)
{
    HWND h = CreateWindow("Record", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 1, nullptr);
    int object = 0;
    // The pointer may need more than the four bytes it has at offset 0, so this also exercises the
    // high half that the window record keeps aside.
    SetWindowLong(h, 0, LONG(&object));
    // Byte 4 is the first one after the long, so these words must leave the pointer whole although
    // a 64-bit pointer would reach over them.
    SetWindowWord(h, 4, 1);
    SetWindowWord(h, 6, 0);
    SetWindowWord(h, 8, 0x1234);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(h, 0)), &object);
    EXPECT_EQ(GetWindowWord(h, 4), 1);
    EXPECT_EQ(GetWindowWord(h, 8), 0x1234);
    EXPECT_EQ(SetWindowWord(h, 8, 5), 0x1234);
    // Writing over part of a long leaves four bytes of it, as its layout says.
    SetWindowLong(h, 10, 0x11223344);
    // The long at 10 is stored as 44 33 22 11; the word replaces the last two bytes, giving
    // 0xAAAA3344, which reads as negative because its top bit is set.
    SetWindowWord(h, 12, 0xAAAA);
    EXPECT_EQ(GetWindowLong(h, 10), LONG(int32_t(0xAAAA3344)));
    EXPECT_EQ(GetWindowWord(h, 15), 0);  // out of the 16 bytes
    // A long at 14 would need bytes 14 to 17, past the end at 16.
    EXPECT_EQ(GetWindowLong(h, 14), 0);
}

TEST_F(WindowTest, PropertiesHoldPointersByName)
{
    HWND h = CreateWindow("Record", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 1, nullptr);
    char buffer[128];
    EXPECT_TRUE(SetProp(h, "Filename Property", LONG(buffer)));
    EXPECT_EQ(reinterpret_cast<char*>(GetProp(h, "Filename Property")), buffer);
    // Removing hands back the stored value, and the name is unknown afterwards.
    EXPECT_EQ(reinterpret_cast<char*>(RemoveProp(h, "Filename Property")), buffer);
    EXPECT_EQ(GetProp(h, "Filename Property"), 0);
}

TEST_F(WindowTest, TextAndFindWindow)
{
    HWND h = CreateWindow("Record", "First", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 1, nullptr);
    SetWindowText(h, "NEW0.WLD");
    // Room for four characters and the terminator, so the eight-character title is cut to "NEW0"
    // while GetWindowTextLength still reports 8.
    char text[5];
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 4);
    EXPECT_STREQ(text, "NEW0");
    EXPECT_EQ(GetWindowTextLength(h), 8);
    // A null argument matches anything, so a window can be found by class alone or by title alone.
    EXPECT_EQ(FindWindow("record", nullptr), h);
    EXPECT_EQ(FindWindow(nullptr, "NEW0.WLD"), h);
    EXPECT_EQ(FindWindow("Record", "other"), 0);
}

TEST_F(WindowTest, EnumChildWindowsSurvivesDestroyingDuringTheWalk)
{
    HWND top = CreateWindow("Record", "", WS_OVERLAPPED, 0, 0, 300, 200, 0, 0, 1, nullptr);
    std::vector<HWND> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(
            CreateWindow("Record", "", WS_CHILD, 0, 0, 10, 10, top, HMENU(i), 1, nullptr));
    // Belongs to the second child, so destroying that child during the walk removes a window the
    // walk has not yet reached.
    HWND grandchild = CreateWindow("Record", "", WS_CHILD, 0, 0, 5, 5, kids[1], 0, 1, nullptr);
    // Static because the callback is a lambda without captures, as a plain function pointer
    // requires, and so cannot reach a local variable.
    static std::vector<HWND> visited;
    visited.clear();
    EnumChildWindows(
        top,
        [](HWND h, LPARAM) -> BOOL {
            visited.push_back(h);
            DestroyWindow(h);  // also takes its children
            return TRUE;
        },
        0);
    // The newest child is on top, so it comes first; the grandchild went with its parent.
    std::vector<HWND> expected{kids[3], kids[2], kids[1], kids[0]};
    // The grandchild must be missing here: a walk that followed a list made beforehand without
    // checking it would visit a dead handle.
    EXPECT_EQ(visited, expected);
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, MoveWindowSendsSizeAndRedrawClassesRepaintAll)
{
    TestKitRegisterClass("Redraw", RECORDPROC, CS_HREDRAW | CS_VREDRAW, 0,
                         GetStockObject(WHITE_BRUSH));
    HWND top = CreateWindow("Redraw", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);
    HWND child =
        CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 0, 1, nullptr);
    ShowWindow(top, SW_SHOW);
    // Lets the first paint finish, so that the child starts with nothing invalid and later regions
    // come from MoveWindow alone.
    TestKitRunUntilIdle();
    RECT r;
    EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
    seen.clear();
    MoveWindow(child, 0, 0, 80, 50, TRUE);
    // The size change is the last thing the child hears: repainting is left pending and no
    // WM_PAINT is sent within MoveWindow.
    ASSERT_EQ(MessagesOf(child).back(), WM_SIZE);
    // Without CS_HREDRAW only the new strip is invalid.
    ASSERT_TRUE(GetUpdateRect(child, &r, FALSE));
    EXPECT_EQ(r.left, 0);  // MoveWindow was asked to repaint all
    // Empties the region, so the next check sees only what the second move adds.
    ValidateRect(child, nullptr);
    MoveWindow(child, 0, 0, 100, 50, FALSE);
    ASSERT_TRUE(GetUpdateRect(child, &r, FALSE));
    // Growing from 80 to 100 without a repaint request leaves the old pixels valid, so only
    // columns 80 to 99 are invalid; right is one past the last.
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right, 100);
}

TEST_F(WindowTest, AScreenshotShowsTheFrameAndItsChildren)
{
    // The class paints nothing of its own, so the blue seen at the end must come from the
    // background brush.
    TestKitRegisterClass("Blue", DefMDIChildProc, 0, 0, CreateSolidBrush(RGB(0, 0, 255)));
    HWND frame = TestKitStartFrame();
    HWND child = TestKitCreateChild("Blue", "Shot", 10, 10, 200, 150);
    TestKitRunUntilIdle();
    std::string path = ::testing::TempDir() + "window_test_shot.png";
    ASSERT_TRUE(TestKitSaveScreenshot(frame, path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    std::remove(path.c_str());
    // Bytes 1 to 3 of a PNG file spell its name, which is enough to show that the format is right.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    // Point (5, 5) lies well inside the child, clear of its edges.
    EXPECT_EQ(TestKitScreenPixel(child, 5, 5), RGB(0, 0, 255));
    EXPECT_FALSE(TestKitSaveScreenshot(0, path.c_str()));
}

}  // namespace

// MDI: activation order and parameters, the window menu, Ctrl+F4 and Ctrl+F6, minimised
// children with icon titles, maximised children, tool children, moving and sizing.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One WM_MDIACTIVATE as a child's procedure received it, parameters untouched, so a test can check
// both the order of the messages and how the two handles are packed.
struct Activation {
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by DOCPROC, TOOLPROC and FIXEDPROC. Creating a child activates it and adds entries too,
// so tests clear this just before the step they measure.
std::vector<Activation> activations;
// Window and message in order of arrival, across windows; this is what lets a test compare an
// activation with the click that caused it.
std::vector<std::pair<HWND, UINT>> events;

// Records, then leaves the work to DefMDIChildProc, so closing and sizing behave as for an
// ordinary document. WM_MDIACTIVATE is the exception: it is answered here and not passed on, yet
// the tests still expect the new child to have the focus, so the focus must not depend on that
// message's default handling.
LRESULT DOCPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIACTIVATE) {
        activations.push_back({hwnd, wParam, lParam});
        events.push_back({hwnd, message});
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_CLOSE || message == WM_SIZE)
        events.push_back({hwnd, message});
    // Minimising leaves two entries, the plain WM_SIZE and this made-up number, because events has
    // no room for wParam. SIZE_MINIMIZED is 1, so tests look for WM_USER + 1.
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        events.push_back({hwnd, WM_USER + SIZE_MINIMIZED});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// A tool window: fixed size, no minimise or maximise box, hidden and shown by the program.
LRESULT TOOLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The style changes only once the window exists. The system menu was already made from the
    // full child style, which is why its Minimize and Maximize items stay while the boxes go.
    if (message == WM_CREATE) {
        LONG style = GetWindowLong(hwnd, GWL_STYLE);
        SetWindowLong(hwnd, GWL_STYLE,
                      style & ~LONG(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        return 0;
    }
    // Recorded and still passed on, unlike in DOCPROC.
    if (message == WM_MDIACTIVATE)
        activations.push_back({hwnd, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// A window that hides instead of minimising, as the tool windows do from their system menu.
LRESULT HIDERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low bits of a system command's wParam are reserved for the system, so they are masked
    // off before comparing.
    if (message == WM_SYSCOMMAND && (wParam & SC_MASK) == SC_MINIMIZE) {
        // Returning without DefMDIChildProc is what prevents the minimising: the window is hidden
        // and never becomes an icon.
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// A fixed-size tool window as the keyboard window is: minimised or maximised, it restores
// itself through the client, and forces its size back.
LRESULT FIXEDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both branches cause another WM_SIZE from inside this one. Restoring arrives again as a
    // normal size and takes the second branch; MoveWindow arrives again with a client area of 120
    // by 90, matches neither condition and ends the recursion. A target size that the window could
    // not reach exactly would keep it going.
    if (message == WM_SIZE) {
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED)
            SendMessage(GetParent(hwnd), WM_MDIRESTORE, hwnd, 0);
        else if (LOWORD(lParam) != 120 || HIWORD(lParam) != 90) {
            RECT r;
            GetWindowRect(hwnd, &r);
            POINT at{r.left, r.top};
            // GetWindowRect answers in screen coordinates but MoveWindow places a child in its
            // parent's. With the client's origin at (100, 80) on the screen, a window at (400, 80)
            // becomes (300, 0); without the conversion it would jump by (100, 80) at each
            // correction.
            ScreenToClient(GetParent(hwnd), &at);
            // lParam of WM_SIZE counts the client area, MoveWindow the whole window, so the frame
            // on both sides and the caption are added to 120 by 90.
            MoveWindow(hwnd, at.x, at.y, 120 + 2 * GetSystemMetrics(SM_CXFRAME),
                       90 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME),
                       TRUE);
        }
        return 0;
    }
    if (message == WM_MDIACTIVATE)
        activations.push_back({hwnd, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// Gives each test a fresh frame and MDI client with the four child classes registered. Tests using
// the Asker class register it themselves and manage mouseAnswer and mouseActivations, which are
// not cleared here.
class MdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        // Cleared after the reset, so that messages recorded while old windows go away do not leak
        // into the new test.
        activations.clear();
        events.clear();
        TestKitRegisterClass("Doc", DOCPROC, CS_HREDRAW | CS_VREDRAW, 16,
                             GetStockObject(WHITE_BRUSH));
        TestKitRegisterClass("Tool", TOOLPROC, 0, 0, GetStockObject(GRAY_BRUSH));
        TestKitRegisterClass("Fixed", FIXEDPROC, 0, 0, GetStockObject(GRAY_BRUSH));
        TestKitRegisterClass("Hider", HIDERPROC, 0, 0, GetStockObject(GRAY_BRUSH));
        frame = TestKitStartFrame();
        client = TestKitMdiClient();
    }
    void TearDown() override { TestKitReset(); }
    // Creates an active document of 250 by 180, caption and frame included; several tests compute
    // from these numbers. Queued messages are handled before it returns, so a later clear of the
    // records really starts from nothing.
    HWND Make(const char* title, int x = 10, int y = 10)
    {
        HWND h = TestKitCreateChild("Doc", title, x, y, 250, 180);
        TestKitRunUntilIdle();
        return h;
    }
    // 0 when the client has no active child, for instance after the last one is destroyed.
    HWND Active() { return HWND(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
    HWND frame = 0, client = 0;
};

TEST_F(MdiTest, ActivationTellsTheLosingChildThenTheGainingOne)
{
    HWND a = Make("A");
    EXPECT_EQ(Active(), a);
    activations.clear();
    HWND b = Make("B");
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, a);
    EXPECT_EQ(activations[0].wParam, 0);
    // Both children get the same lParam, the activated one in the low word and the deactivated one
    // in the high word; only wParam tells them their role. If b were 0x30 and a 0x2C, it would be
    // 0x002C0030.
    EXPECT_EQ(activations[0].lParam, MAKELPARAM(b, a));
    EXPECT_EQ(activations[1].hwnd, b);
    EXPECT_NE(activations[1].wParam, 0);
    EXPECT_EQ(activations[1].lParam, MAKELPARAM(b, a));
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(GetFocus(), b);
    activations.clear();
    SendMessage(client, WM_MDIACTIVATE, a, 0);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, b);
    EXPECT_EQ(activations[1].hwnd, a);
    EXPECT_EQ(GetFocus(), a);
    activations.clear();
    SendMessage(client, WM_MDIACTIVATE, a, 0);
    EXPECT_TRUE(activations.empty()) << "activating the active child says nothing";
}

TEST_F(MdiTest, AClickActivatesTheChildBeforeTheClickArrives)
{
    HWND a = Make("A");
    // A covers x from 10 to 260, so B at 300 leaves it uncovered and the click really lands on A.
    HWND b = Make("B", 300, 10);
    events.clear();
    TestKitMouseClick(a, 1, 20, 20);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), a);
    std::vector<std::pair<HWND, UINT>> want{
        {b, WM_MDIACTIVATE}, {a, WM_MDIACTIVATE}, {a, WM_LBUTTONDOWN}};
    // Only the first three events are compared; what follows the click does not matter here.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector(events.begin(), events.begin() + 3), want);
}

// A window that records what WM_MOUSEACTIVATE asks it; MDI children and pop-ups answer
// `mouseAnswer` (0: as DefWindowProc does), controls always as DefWindowProc does.
LRESULT mouseAnswer = 0;
// A WM_MOUSEACTIVATE as received: wParam is the top-level window under the mouse, lParam the
// hit-test code (low word) and the mouse message (high word).
struct MouseActivate {
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<MouseActivate> mouseActivations;
// The MDI child whose controls must keep the default answer; ASKERPROC recognises a control by
// having this window as parent.
HWND mouseControlParent = 0;

// One class plays MDI child, control and pop-up, so the procedure decides by the window's parent.
// Each question is recorded before it is answered, refusals included.
LRESULT ASKERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEACTIVATE) {
        mouseActivations.push_back({hwnd, wParam, lParam});
        events.push_back({hwnd, message});
        if (mouseAnswer && GetParent(hwnd) != mouseControlParent)
            return mouseAnswer;
    }
    if (message == WM_LBUTTONDOWN || message == WM_MDIACTIVATE)
        events.push_back({hwnd, message});
    // An MDI child needs DefMDIChildProc. For a control, DefWindowProc passes WM_MOUSEACTIVATE on
    // to the parent, which is how a control's click reaches the answer of the MDI child.
    if (GetParent(hwnd) == TestKitMdiClient())
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MdiTest, AClickAsksTheWindowBeforeActivatingIt)
{
    TestKitRegisterClass("Asker", ASKERPROC, 0, 0, GetStockObject(WHITE_BRUSH));
    struct Case {
        const char* name;
        LRESULT answer;
        bool inControl;  // the click lands in a child control of the MDI child
        bool activates;
    };
    const Case cases[] = {
        {"default answer", 0, false, true},
        {"activate", MA_ACTIVATE, false, true},
        {"no activation", MA_NOACTIVATE, false, false},
        {"a control asks its parent, which activates", 0, true, true},
        {"a control asks its parent, which refuses", MA_NOACTIVATE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from new windows, so frame and client must be fetched again. The
        // registered classes are expected to outlive the reset.
        TestKitReset();
        frame = TestKitStartFrame();
        client = TestKitMdiClient();
        // The default answer applies while the windows are built; the case's answer is set only
        // after B is active and mouseControlParent names the new A.
        mouseAnswer = 0;
        HWND a = TestKitCreateChild("Asker", "A", 10, 10, 250, 180);
        HWND control = CreateWindow("Asker", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, a,
                                    HMENU(7), 1, nullptr);
        mouseControlParent = a;
        HWND b = Make("B", 300, 10);
        ASSERT_EQ(Active(), b);
        mouseAnswer = c.answer;
        mouseActivations.clear();
        events.clear();
        HWND target = c.inControl ? control : a;
        // The control covers 10 to 70 by 10 to 50 of A's client area, so (150, 100) misses it,
        // while (20, 20) lies inside the control's own 60 by 40.
        TestKitMouseClick(target, 1, c.inControl ? 20 : 150, c.inControl ? 20 : 100);
        TestKitRunUntilIdle();
        EXPECT_EQ(Active(), c.activates ? a : b);
        ASSERT_FALSE(mouseActivations.empty());
        EXPECT_EQ(mouseActivations.front().hwnd, target);
        // The top-level window is named even when an MDI child or its control was hit.
        EXPECT_EQ(mouseActivations.front().wParam, frame);
        EXPECT_EQ(mouseActivations.front().lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        if (c.inControl) {
            ASSERT_EQ(mouseActivations.size(), 2u) << "passed on to the parent";
            EXPECT_EQ(mouseActivations[1].hwnd, a);
        }
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().second, UINT(WM_MOUSEACTIVATE)) << "asked before anything";
        EXPECT_NE(
            std::find(events.begin(), events.end(), std::make_pair(target, UINT(WM_LBUTTONDOWN))),
            events.end())
            << "the click arrives either way";
    }
}

TEST_F(MdiTest, APopUpThatRefusesActivationLeavesTheFrameActive)
{
    TestKitRegisterClass("Asker", ASKERPROC, 0, 0, GetStockObject(WHITE_BRUSH));
    for (LRESULT answer : {MA_NOACTIVATE, MA_ACTIVATE}) {
        SCOPED_TRACE(answer);
        mouseAnswer = answer;
        HWND popup = CreateWindow("Asker", "", WS_POPUP | WS_BORDER, 100, 100, 80, 60, frame, 0, 1,
                                  nullptr);
        // Shown without activation, so the click is the first thing that could take activation
        // from the frame.
        ShowWindow(popup, SW_SHOWNOACTIVATE);
        TestKitRunUntilIdle();
        SetActiveWindow(frame);
        TestKitRunUntilIdle();
        ASSERT_EQ(GetActiveWindow(), frame);
        mouseActivations.clear();
        TestKitMouseClick(popup, 1, 10, 10);
        TestKitRunUntilIdle();
        ASSERT_EQ(mouseActivations.size(), 1u);
        // A pop-up is itself top-level, so here wParam is the pop-up and not the frame that owns
        // it.
        EXPECT_EQ(mouseActivations[0].wParam, popup);
        EXPECT_EQ(GetActiveWindow(), answer == MA_NOACTIVATE ? frame : popup);
        DestroyWindow(popup);
        TestKitRunUntilIdle();
    }
    // Global and not reset by SetUp, so it goes back to the default answer for later tests.
    mouseAnswer = 0;
}

// Reads the child entries of the window menu as (command, text), with " *" appended to a checked
// one, so a whole menu state can be compared in one expectation.
std::vector<std::pair<UINT, std::string>> WindowItems(HMENU menu)
{
    std::vector<std::pair<UINT, std::string>> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT id = GetMenuItemID(menu, i);
        // Skips the program's own items, whose commands lie below the first child's 5870. An item
        // without a command gives -1, which as a UINT is huge and would pass the first test.
        if (id < 5870 || id == UINT(-1))
            continue;
        char text[64];
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        bool checked = GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED;
        out.push_back({id, std::string(text) + (checked ? " *" : "")});
    }
    return out;
}

TEST_F(MdiTest, TheWindowMenuListsTheChildrenAndActivatesThem)
{
    HWND one = Make("NEW0.WLD");
    HWND two = Make("NEW0.SEN");
    HWND three = Make("NEW1.WLD");
    HMENU menu = TestKitWindowMenu();
    using Items = std::vector<std::pair<UINT, std::string>>;
    EXPECT_EQ(WindowItems(menu),
              (Items{{5870, "&1 NEW0.WLD"}, {5871, "&2 NEW0.SEN"}, {5872, "&3 NEW1.WLD *"}}));
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
    ASSERT_TRUE(TestKitChooseMenuItem(frame, 5870));
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), one);
    SendMessage(client, WM_MDIDESTROY, two, 0);
    SetWindowText(three, "C:\\WORLDS\\A.WLD");
    // Commands and the digits in front follow the position: with the second child gone, the third
    // moves from 5872 and "&3" to 5871 and "&2". A command must therefore not be remembered for a
    // child.
    EXPECT_EQ(WindowItems(menu), (Items{{5870, "&1 NEW0.WLD *"}, {5871, "&2 C:\\WORLDS\\A.WLD"}}));
    TestKitChooseMenuItem(frame, 5871);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), three);
    SendMessage(client, WM_MDIDESTROY, one, 0);
    SendMessage(client, WM_MDIDESTROY, three, 0);
    EXPECT_TRUE(WindowItems(menu).empty());
    EXPECT_EQ(GetMenuItemCount(menu), 1) << "the separator goes with the last child";
}

TEST_F(MdiTest, CtrlF6GoesToTheNextChildAndCtrlF4ClosesTheActiveOne)
{
    HWND a = Make("A");
    HWND b = Make("B");
    HWND c = Make("C");
    // The child that is left goes to the bottom of the stack. From the top it runs C B A, then B A
    // C, then A C B, then C B A again; merely raising the next child would swing between C and B
    // and never reach A.
    TestKitKeyClick(VK_F6, TESTKIT_CTRL);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), b);
    TestKitKeyClick(VK_F6, TESTKIT_CTRL);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), a);
    TestKitKeyClick(VK_F6, TESTKIT_CTRL);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), c) << "round the stack";
    events.clear();
    TestKitKeyClick(VK_F4, TESTKIT_CTRL);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsWindow(c));
    ASSERT_FALSE(events.empty());
    // The close must come as WM_CLOSE to the child before anything else recorded, so a program can
    // still ask about saving.
    EXPECT_EQ(events[0], std::make_pair(c, WM_CLOSE));
    EXPECT_TRUE(Active() == a || Active() == b);
    EXPECT_EQ(GetFocus(), Active());
}

TEST_F(MdiTest, MinimisingShowsAnIconWithAnIconTitleOwnedByTheChild)
{
    HWND a = Make("NEW0.WLD");
    HWND b = Make("NEW0.SEN");
    TestKitNonClientClick(b, HTMINBUTTON);
    TestKitRunUntilIdle();
    EXPECT_TRUE(IsIconic(b));
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(b, WM_USER + 1)),
              events.end());
    // Static because EnumChildWindows takes a plain function, so the lambda may not capture;
    // cleared by hand since a static outlives a repeated run.
    static std::vector<HWND> owned;
    owned.clear();
    EnumChildWindows(
        client,
        [](HWND h, LPARAM) -> BOOL {
            // MDI children have the client as parent and no owner, so an owner singles out icon
            // titles.
            if (GetWindow(h, GW_OWNER))
                owned.push_back(h);
            return TRUE;
        },
        0);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(GetWindow(owned[0], GW_OWNER), b);
    char title[32];
    GetWindowText(owned[0], title, sizeof title);
    EXPECT_STREQ(title, "NEW0.SEN");
    // The icon sits at the bottom of the client; arranging keeps it there.
    RECT icon, area;
    GetWindowRect(b, &icon);
    GetWindowRect(client, &area);
    EXPECT_GT(icon.top, area.top + (area.bottom - area.top) / 2);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    GetWindowRect(b, &icon);
    EXPECT_GT(icon.top, area.top + (area.bottom - area.top) / 2);
    // Restoring brings the old size back and the icon title goes.
    SendMessage(client, WM_MDIRESTORE, b, 0);
    EXPECT_FALSE(IsIconic(b));
    // The handle was taken while B was an icon; the title must be destroyed on restoring, not just
    // hidden.
    EXPECT_FALSE(IsWindow(owned[0]));
    RECT r;
    GetWindowRect(b, &r);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_TRUE(IsWindow(a));
}

TEST_F(MdiTest, AMaximisedChildFillsTheClientAndPassesItOnToTheNext)
{
    HWND a = Make("A");
    TestKitNonClientClick(a, HTMAXBUTTON);
    TestKitRunUntilIdle();
    ASSERT_TRUE(IsZoomed(a));
    RECT ca, cc;
    GetClientRect(a, &ca);
    GetClientRect(client, &cc);
    // Client areas are compared because a maximised child's caption and frame are not part of what
    // fills the client.
    EXPECT_EQ(ca.right, cc.right);
    EXPECT_EQ(ca.bottom, cc.bottom);
    char title[64];
    TestKitFrameTitle(title, sizeof title);
    EXPECT_STREQ(title, "TestKit - [A]");
    // Creating a child activates it, so it takes over the maximised state and A drops back to its
    // normal size.
    HWND b = Make("B");
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    TestKitFrameTitle(title, sizeof title);
    EXPECT_STREQ(title, "TestKit - [B]");
    SendMessage(client, WM_MDIRESTORE, b, 0);
    EXPECT_FALSE(IsZoomed(b));
    TestKitFrameTitle(title, sizeof title);
    EXPECT_STREQ(title, "TestKit");
}

TEST_F(MdiTest, ToolChildrenKeepTheirSizeAndShowWithoutActivation)
{
    HWND tool = TestKitCreateChild("Tool", "Keyboard", 400, 0, 200, 150);
    HWND doc = Make("NEW0.WLD");
    TestKitRunUntilIdle();
    RECT before, after;
    GetWindowRect(tool, &before);
    TestKitNonClientDrag(tool, HTBOTTOMRIGHT, 40, 30);
    TestKitRunUntilIdle();
    GetWindowRect(tool, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    // Pressing the mouse on the tool may have activated it, so the document is made active again
    // before the next step.
    SendMessage(client, WM_MDIACTIVATE, doc, 0);
    TestKitNonClientClick(tool, HTMINBUTTON);  // there is no such box
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsIconic(tool));
    SendMessage(client, WM_MDIACTIVATE, doc, 0);
    ShowWindow(tool, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(tool));
    activations.clear();
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(tool));
    EXPECT_EQ(Active(), doc);
    EXPECT_TRUE(activations.empty());
    // A hidden child is left out of the window menu and of WM_MDINEXT.
    ShowWindow(tool, SW_HIDE);
    for (int i = 0; i < GetMenuItemCount(TestKitWindowMenu()); ++i) {
        char text[64];
        GetMenuString(TestKitWindowMenu(), UINT(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(std::string(text).find("Keyboard"), std::string::npos);
    }
    // With the tool hidden the document is the only candidate, so going to the next child must
    // come back to it.
    PostMessage(client, WM_MDINEXT, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), doc);
}

TEST_F(MdiTest, RemovingTheBoxesKeepsMinimizeAndMaximizeInTheSystemMenu)
{
    // The menu is made with the window, from the style it was created with.
    HWND tool = TestKitCreateChild("Tool", "Keyboard", 400, 0, 200, 150);
    HWND hider = TestKitCreateChild("Hider", "Inspector", 0, 0, 200, 150);
    TestKitRunUntilIdle();
    // TOOLPROC removed the boxes in WM_CREATE, after the menu was made, so the items remain
    // enabled.
    EXPECT_TRUE(TestKitSystemMenuItemEnabled(tool, SC_MINIMIZE));
    EXPECT_TRUE(TestKitSystemMenuItemEnabled(tool, SC_MAXIMIZE));
    EXPECT_TRUE(TestKitSystemMenuItemEnabled(tool, SC_CLOSE));
    EXPECT_FALSE(TestKitSystemMenuItemEnabled(tool, SC_RESTORE)) << "it is neither";
    // Chosen with the mouse, the item reaches the window as WM_SYSCOMMAND.
    ASSERT_TRUE(TestKitChooseSystemMenuItem(hider, SC_MINIMIZE));
    EXPECT_FALSE(IsWindowVisible(hider));
    EXPECT_FALSE(IsIconic(hider));
    // A window created without the boxes never had the items.
    HWND bare = CreateWindow("Doc", "Bare", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             0, 0, 200, 150, 0, 0, INSTANCE_THIS, nullptr);
    TestKitRunUntilIdle();
    EXPECT_FALSE(TestKitSystemMenuItemEnabled(bare, SC_MINIMIZE));
    EXPECT_FALSE(TestKitSystemMenuItemEnabled(bare, SC_MAXIMIZE));
    EXPECT_FALSE(TestKitChooseSystemMenuItem(bare, 0x1234)) << "no such item";
    DestroyWindow(bare);
}

TEST_F(MdiTest, SetWindowPosWithoutActivationLeavesTheActiveChild)
{
    HWND tool = TestKitCreateChild("Tool", "Keyboard", 400, 0, 200, 150);
    HWND doc = Make("A");
    ASSERT_EQ(Active(), doc);
    activations.clear();
    // SWP_NOMOVE and SWP_NOZORDER make the position and the insert-after handle ignored. The size
    // still changes although the tool has no WS_THICKFRAME: the style restricts the mouse, not the
    // program.
    SetWindowPos(tool, 0, 0, 0, 180, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), doc);
    EXPECT_TRUE(activations.empty());
    RECT r;
    GetWindowRect(tool, &r);
    EXPECT_EQ(r.right - r.left, 180);
    // Without SWP_NOZORDER the 0 means the top of the stack, so raising and activating are tested
    // apart.
    SetWindowPos(tool, 0, 0, 0, 160, 130, SWP_NOMOVE | SWP_NOACTIVATE);  // raised, not active
    TestKitRunUntilIdle();
    EXPECT_EQ(Active(), doc);
}

TEST_F(MdiTest, CaptionDragMovesAndBorderDragResizes)
{
    HWND a = Make("A", 20, 20);
    RECT before, after;
    GetWindowRect(a, &before);
    TestKitNonClientDrag(a, HTCAPTION, 30, 15);
    TestKitRunUntilIdle();
    GetWindowRect(a, &after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 15);
    EXPECT_EQ(after.right - after.left, 250);
    events.clear();
    TestKitNonClientDrag(a, HTBOTTOMRIGHT, 40, 20);
    TestKitRunUntilIdle();
    GetWindowRect(a, &before);
    // From 250 by 180, dragging the corner by (40, 20) gives 290 by 200; before now holds the new
    // rectangle.
    EXPECT_EQ(before.right - before.left, 290);
    EXPECT_EQ(before.bottom - before.top, 200);
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(a, WM_SIZE)), events.end());
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextAndLeavesNoStaleHandle)
{
    HWND a = Make("A");
    HWND b = Make("B");
    activations.clear();
    SendMessage(client, WM_MDIDESTROY, b, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    SendMessage(client, WM_MDIDESTROY, b, 0);  // stale: nothing happens
    SendMessage(client, WM_MDIDESTROY, a, 0);
    EXPECT_EQ(Active(), 0);
    EXPECT_TRUE(IsWindow(client));
}

TEST_F(MdiTest, CaptionButtonsGoThroughTheWindowsSystemCommands)
{
    HWND hider = TestKitCreateChild("Hider", "Inspector", 0, 0, 200, 150);
    TestKitRunUntilIdle();
    // The button must send WM_SYSCOMMAND with SC_MINIMIZE, which HIDERPROC turns into hiding.
    // Minimising directly from the click would leave an icon instead.
    TestKitNonClientClick(hider, HTMINBUTTON);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsIconic(hider));
    EXPECT_FALSE(IsWindowVisible(hider));
    // A double click on an icon restores it, also through WM_SYSCOMMAND.
    HWND doc = Make("A");
    ShowWindow(doc, SW_SHOWMINIMIZED);
    // A minimised window has no real caption; its icon answers hit tests as HTCAPTION.
    TestKitNonClientDoubleClick(doc, HTCAPTION);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsIconic(doc));
}

TEST_F(MdiTest, FrameMetricsGiveTheClientSizeOfASizableChild)
{
    // The keyboard window lays out its buttons from these.
    HWND a = TestKitCreateChild("Doc", "A", 0, 0, 300, 200);
    RECT r;
    GetClientRect(a, &r);
    // FIXEDPROC uses the same sum the other way round. With a frame of 4 and a caption of 20, a
    // window of 300 by 200 would have a client area of 292 by 172.
    EXPECT_EQ(r.right, 300 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(r.bottom, 200 - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYFRAME));
}

TEST_F(MdiTest, AWindowThatRestoresItselfStaysRestoredWithoutAnIconTitle)
{
    HWND doc = Make("NEW0.WLD");
    // At 100 by 100 overall the client area cannot be 120 by 90, so the procedure corrects the
    // size already during creation.
    HWND fixed = TestKitCreateChild("Fixed", "Keyboard", 300, 0, 100, 100);
    RECT r;
    GetClientRect(fixed, &r);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 90);
    for (int command : {SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED}) {
        SCOPED_TRACE(command);
        ShowWindow(fixed, command);
        TestKitRunUntilIdle();
        EXPECT_FALSE(IsIconic(fixed));
        EXPECT_FALSE(IsZoomed(fixed));
        GetClientRect(fixed, &r);
        EXPECT_EQ(r.right, 120);
        EXPECT_EQ(r.bottom, 90);
    }
    static int owned;
    owned = 0;
    EnumChildWindows(
        client,
        [](HWND h, LPARAM) -> BOOL {
            owned += GetWindow(h, GW_OWNER) != 0;
            return TRUE;
        },
        0);
    // The restore request arrives while the minimising is still under way; an icon title made
    // after it would be left over and counted here.
    EXPECT_EQ(owned, 0);
    // Activated while another child is maximised, it does not stay maximised either.
    ShowWindow(doc, SW_SHOWMAXIMIZED);
    // Activation hands the maximised state to the fixed window, whose WM_SIZE then asks the client
    // to restore it.
    SendMessage(client, WM_MDIACTIVATE, fixed, 0);
    EXPECT_FALSE(IsZoomed(fixed));
    GetClientRect(fixed, &r);
    EXPECT_EQ(r.right, 120);
}

TEST_F(MdiTest, DestroyingTheFrameDestroysChildrenWithoutPassingActivationOn)
{
    HWND a = Make("A");
    HWND b = Make("B");
    activations.clear();
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(IsWindow(client));
    // Each child dies with the frame, so activating a sibling in between would only send messages
    // to a window about to go.
    EXPECT_TRUE(activations.empty());
}

}  // namespace

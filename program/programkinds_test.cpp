// The program's own table of kinds: registered in its order, the first windows opened in
// theirs, the tool windows left by Close All and taken by Exit.
#include "program/programkinds.h"
#include "program/programtesting.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> opened;

// The program's own table: each kind's first window opened through a logging wrapper.
struct LoggedOpen {
    std::string className;
    BOOL (*open)(HINSTANCE, RECT);
};
LoggedOpen loggedOpens[8];

template <int N>
BOOL OpenLogged(HINSTANCE instance, RECT usable)
{
    opened.push_back(loggedOpens[N].className);
    return loggedOpens[N].open(instance, usable);
}

constexpr BOOL (*OPEN_WRAPPERS[])(HINSTANCE, RECT) = {OpenLogged<0>, OpenLogged<1>, OpenLogged<2>,
                                                      OpenLogged<3>, OpenLogged<4>, OpenLogged<5>};

class ProgramKindsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        opened.clear();
    }
    std::vector<HWND> Controls(HWND parent)
    {
        std::vector<HWND> controls;
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(c);
        return controls;
    }
};

TEST_F(ProgramKindsTest, TheProgramRegistersAndOpensTheToolWindowsInTheirOrder)
{
    std::vector<WindowKind> kinds = VornixWindowKinds;
    ASSERT_LE(kinds.size(), std::size(OPEN_WRAPPERS));
    std::vector<std::string> classes;
    for (size_t k = 0; k < kinds.size(); ++k) {
        classes.push_back(kinds[k].className);
        if (kinds[k].open) {
            loggedOpens[k] = {kinds[k].className, kinds[k].open};
            kinds[k].open = OPEN_WRAPPERS[k];
        }
    }
    // Registered as sentence, world, game (once the program has it), keyboard, inspector.
    std::vector<std::string> registration = {SENTENCE_CLASS, WORLD_CLASS, KEYBOARD_CLASS,
                                             INSPECTOR_CLASS};
    if (std::find(classes.begin(), classes.end(), GAME_CLASS) != classes.end())
        registration.insert(registration.begin() + 2, GAME_CLASS);
    EXPECT_EQ(classes, registration);
    ASSERT_TRUE(Start(kinds));
    const std::vector<std::string> order = {INSPECTOR_CLASS, KEYBOARD_CLASS, WORLD_CLASS,
                                            SENTENCE_CLASS};
    EXPECT_EQ(opened, order);
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(DocWindowCount, 2);
    // Close All leaves the tool windows; Exit takes everything.
    const std::vector<HWND> keys = Controls(KeyboardWnd);
    Command(CMD_CLOSE_ALL);
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_EQ(Controls(KeyboardWnd), keys);
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    Command(CMD_EXIT);
    EXPECT_FALSE(IsWindow(FrameWnd));
    EXPECT_EQ(KeyboardWnd, HWND(0));
    EXPECT_EQ(InspectorWnd, HWND(0));
}

}  // namespace

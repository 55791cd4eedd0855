#include "companions/tooltesting.h"

#include "companions/inspector.h"
#include "companions/inspectorkind.h"
#include "companions/keyboardkind.h"
#include "logic/symbols.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "world/window/worldkind.h"

#include <map>

namespace tooltest {

std::vector<Received> StandInLog;

namespace {

// Reading with [] adds an entry of 0 for an unknown handle, so such a window looks like one on its
// first sentence.
std::map<HWND, int> currentSentence;

void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_KEYDOWN, WM_CHAR and WM_COMMAND lie below WM_USER (1024) and so are named singly; a
    // button number such as 5501 passes the first test. Creation, painting and the like stay out
    // of the log.
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_CHAR || message == WM_COMMAND)
        StandInLog.push_back({hwnd, message, wParam, lParam});
}

SentenceList* StandInList(HWND hwnd)
{
    return reinterpret_cast<SentenceList*>(GetWindowLong(hwnd, DOC_MODEL));
}

// WorldWindows is itself the handle at the head of the list, and that window is taken as the
// current world. With no world window the result is null, which the callers hand on to
// SentenceListLink as the link.
World* HeadWorld()
{
    return WindowListHasMembers(WorldWindows)
               ? reinterpret_cast<World*>(GetWindowLong(WorldWindows, DOC_MODEL))
               : nullptr;
}

void StandInShowCurrent(HWND hwnd)
{
    InspectorShowSentence(StandInList(hwnd), currentSentence[hwnd]);
}

LRESULT SentenceStandInProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        SentenceList* list = SentenceListCreate(true);
        SentenceListLink(list, HeadWorld());
        // The model is stored before the window joins SentenceWindows, so code that finds the
        // window there also finds its sentences.
        SetWindowLong(hwnd, DOC_MODEL, LONG(list));
        currentSentence[hwnd] = 0;
        WindowListPush(hwnd, &SentenceWindows);
        ++DocWindowCount;
        return 0;
    }
    case WM_DESTROY:
        shelltest::Events.push_back("destroy " + shelltest::WindowTitle(hwnd));
        WindowListRemove(hwnd, &SentenceWindows);
        --DocWindowCount;
        // Freed only after the window has left SentenceWindows, so a walk over that list cannot
        // meet a window whose model is gone.
        SentenceListDestroy(StandInList(hwnd));
        currentSentence.erase(hwnd);
        return 0;
    case WM_MDIACTIVATE:
        if (wParam) {
            WindowListTouch(hwnd, &SentenceWindows);
            StandInShowCurrent(hwnd);
            if (IsWindow(InspectorWnd))
                SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
        }
        break;
    case WM_QUERYENDSESSION:
        shelltest::Events.push_back("query " + shelltest::WindowTitle(hwnd));
        return 1;
    case MSG_CURRENT_WORLD_CHANGED:
        // Linking comes before the repaint, so the marks are redrawn with the list already on its
        // new world.
        SentenceListLink(StandInList(hwnd), HeadWorld());
        InspectorRepaintMarks();
        return 0;
    case MSG_VERIFY_SENTENCE: {
        int code = 0;
        char letters[7] = {};
        // The call needs somewhere to put the code and letters, but neither is read afterwards.
        SentenceListEvaluate(StandInList(hwnd), currentSentence[hwnd], &code, letters);
        InspectorRepaintMarks();
        return 0;
    }
    }
    // Private messages and keys end here once logged. WM_COMMAND is logged too but goes on to
    // DefMDIChildProc.
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_CHAR)
        return 0;
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT GameStandInProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        WindowListPush(hwnd, &GameWindows);
        ++DocWindowCount;
        return 0;
    case WM_DESTROY:
        shelltest::Events.push_back("destroy " + shelltest::WindowTitle(hwnd));
        WindowListRemove(hwnd, &GameWindows);
        --DocWindowCount;
        return 0;
    case WM_MDIACTIVATE:
        if (wParam)
            WindowListTouch(hwnd, &GameWindows);
        break;
    case WM_QUERYENDSESSION: return 1;
    case WM_KEYDOWN: return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

void ForgetClasses()
{
    // UnregisterClass merely returns zero for a class that is not registered, so this may run
    // before the first start. It also fails while a window of the class exists, so the windows
    // must be gone by then.
    for (LPCSTR name : {SENTENCE_CLASS, WORLD_CLASS, GAME_CLASS, KEYBOARD_CLASS, INSPECTOR_CLASS})
        UnregisterClass(name, INSTANCE_THIS);
}

}  // namespace

std::vector<Received> StandInReceived(HWND window, UINT message)
{
    std::vector<Received> out;
    for (const Received& r : StandInLog)
        if (r.window == window && r.message == message)
            out.push_back(r);
    return out;
}

std::vector<WindowKind> ToolKinds(bool withGame)
{
    std::vector<WindowKind> kinds = {
        {.className = SENTENCE_CLASS,
         .registerClass =
             [](HINSTANCE) {
                 SymbolTableInit();  // as the sentence class does
                 // DOC_EXTRA_BYTES reserves the window data in which WM_CREATE stores the list
                 // pointer.
                 return TestKitRegisterClass(SENTENCE_CLASS, SentenceStandInProc, 0,
                                             DOC_EXTRA_BYTES);
             },
         .openOrder = kOpenSentence,
         .open = WindowKindOpenSentence,
         .child = {.noun = "sentence",
                   .maximumText = "Maximum number of windows (stand-in sentence window)",
                   .lowMemoryText = "Low memory (stand-in sentence window)",
                   .failureText = "Failed (stand-in sentence window)",
                   .trialBytes = 128,
                   .untitledPattern = "NEW%d.SEN",
                   .placement = ChildPlacement::LowerBand,
                   .windows = &SentenceWindows}},
        WorldWindowKind,
        {.className = GAME_CLASS,
         .registerClass =
             [](HINSTANCE) {
                 return TestKitRegisterClass(GAME_CLASS, GameStandInProc, 0, DOC_EXTRA_BYTES);
             },
         .child = {.noun = "game",
                   .maximumText = "Maximum number of windows (stand-in game window)",
                   .lowMemoryText = "Low memory (stand-in game window)",
                   .failureText = "Failed (stand-in game window)",
                   .trialBytes = 2738,
                   .placement = ChildPlacement::Column,
                   .windows = &GameWindows}},
        KeyboardWindowKind,
        InspectorWindowKind,
    };
    // Index 2 is the game kind, after sentence (0) and world (1); reordering the table means
    // changing this number.
    if (!withGame)
        kinds.erase(kinds.begin() + 2);
    return kinds;
}

void ToolWindowTest::SetUp()
{
    shelltest::ShellTest::SetUp();
    // Each start-up registers its classes again, the real ones and the stand-ins.
    ForgetClasses();
    StandInLog.clear();
    PreWin95 = 0;
}

void ToolWindowTest::TearDown()
{
    shelltest::ShellTest::TearDown();
    ForgetClasses();
    currentSentence.clear();
    StandInLog.clear();
}

SentenceList* ToolWindowTest::ListOf(HWND sentenceWindow) { return StandInList(sentenceWindow); }

void ToolWindowTest::SetSentences(HWND sentenceWindow, const std::vector<std::string>& texts)
{
    SentenceList* list = StandInList(sentenceWindow);
    while (SentenceListCount(list) > 0)
        SentenceListRemove(list, 0);
    for (const std::string& text : texts) {
        // Each text goes after the last sentence. For three texts the index passed is -1 on the
        // empty list, then 0, then 1.
        Sentence* s = SentenceListAddAfter(list, SentenceListCount(list) - 1);
        SentenceSetText(s, text.c_str());
    }
    currentSentence[sentenceWindow] = 0;
    StandInShowCurrent(sentenceWindow);
    Pump();
}

void ToolWindowTest::MoveToSentence(HWND sentenceWindow, int index)
{
    // The index is stored unchecked, so the caller must keep it within the list.
    currentSentence[sentenceWindow] = index;
    StandInShowCurrent(sentenceWindow);
    Pump();
}

int ToolWindowTest::CurrentSentence(HWND sentenceWindow)
{
    return currentSentence[sentenceWindow];
}

void ToolWindowTest::ClickControl(HWND control)
{
    // In a helper this assertion leaves only the helper: the test is marked failed but goes on
    // after the call.
    ASSERT_TRUE(IsWindow(control));
    RECT r;
    GetClientRect(control, &r);
    // A client rectangle starts at 0,0, so halving right and bottom gives the centre: 40 by 20 is
    // clicked at 20,10.
    TestKitMouseClick(control, 1, r.right / 2, r.bottom / 2);
    Pump();
}

std::string ToolWindowTest::MenuText(UINT command)
{
    // Zeroed so that a command without a menu item gives an empty string; longer texts are cut to
    // 63 characters.
    char text[64] = {};
    GetMenuString(MainMenu, command, text, sizeof text, MF_BYCOMMAND);
    return text;
}

std::string ToolWindowTest::ControlText(HWND parent, int id)
{
    char text[64] = {};
    GetDlgItemText(parent, id, text, sizeof text);
    return text;
}

HWND ToolWindowTest::NewGameWindow(LPCSTR title)
{
    const HWND game = CreateGameWindow(title);
    Pump();
    return game;
}

}  // namespace tooltest

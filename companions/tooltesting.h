// For the tool window tests: the program's start-up with the real keyboard, inspector and
// world windows beside a stand-in sentence window and a stand-in game window, which record
// what they are sent. The stand-in sentence window keeps a real SentenceList in its window
// data, tells the inspector its current sentence as the sentence window does, and verifies
// that sentence in the current world on message 5624.
#pragma once

#include "foundation/win/win.h"
#include "sentences/sentencelist.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"

#include <string>
#include <vector>

namespace tooltest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message >= WM_USER, WM_KEYDOWN, WM_CHAR and WM_COMMAND the stand-ins received.
extern std::vector<Received> StandInLog;
std::vector<Received> StandInReceived(HWND window, UINT message);

// Sentence stand-in, world, game stand-in, keyboard and inspector, as the program registers
// and opens them (the game stand-in opens none). Without the game kind the shell makes no
// game window.
std::vector<WindowKind> ToolKinds(bool withGame = true);

class ToolWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in's list and current sentence.
    SentenceList* ListOf(HWND sentenceWindow);
    // Replaces the sentences of the window's list with these texts, the first current.
    void SetSentences(HWND sentenceWindow, const std::vector<std::string>& texts);
    // The caret moves to sentence index: the window tells the inspector.
    void MoveToSentence(HWND sentenceWindow, int index);
    int CurrentSentence(HWND sentenceWindow);

    // Real input at a control's centre, then the program's loop.
    void ClickControl(HWND control);
    void ClickInspector(int id) { ClickControl(GetDlgItem(InspectorWnd, id)); }
    void ClickKey(int number) { ClickControl(GetDlgItem(KeyboardWnd, number)); }
    std::string MenuText(UINT command);
    std::string ControlText(HWND parent, int id);
    UINT Check(int id) { return IsDlgButtonChecked(InspectorWnd, id); }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(InspectorWnd, id)) != 0; }
    bool Visible(int id) { return IsWindowVisible(GetDlgItem(InspectorWnd, id)) != 0; }

    // A new stand-in game window (as the game window's link would make it).
    HWND NewGameWindow(LPCSTR title = "GAME in NEW0.WLD");
};

}  // namespace tooltest

// Test support for the shell: small window procedures registered under the program's class
// names (documents that keep the lists and the count, tool windows that hide and show), a
// record of what they received, file procedures whose answers a test chooses, a modal hook
// that answers message boxes and runs scripts on dialogs, and a fixture that starts the
// program's start-up with these kinds and pumps its loop.
#pragma once

#include "foundation/win/dialog.h"
#include "foundation/win/msgbox.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace shelltest {

// What happened, in order: "register <class>", "open <class>", "cleanup <class>",
// "destroy <title>", "query <title>".
extern std::vector<std::string> Events;
bool EventsContain(const std::string& event);

struct Received {
    HWND window;
    WPARAM command;
    LPARAM lParam;
};
extern std::vector<Received> Commands;  // WM_COMMAND that reached a test window

// File procedures of the test kinds.
extern BOOL ReadAnswer;  // what the reader answers
extern std::vector<std::pair<HWND, std::string>> Reads;
extern std::vector<std::pair<HWND, std::string>> Saves;  // the window and its title then
// A sentence window is empty until this property is set on it.
inline constexpr const char* NOT_EMPTY_PROPERTY = "Test Not Empty";

// The five kinds in registration order, as the program will have them. `failing` names a
// class whose registration fails; `notOpened` a class whose start-up window fails.
std::vector<WindowKind> TestKinds(LPCSTR failing = nullptr, LPCSTR notOpened = nullptr);

// Modal loops as they start.
struct ModalSeen {
    int kind;             // TESTKIT_MESSAGEBOX or TESTKIT_DIALOG
    std::string text;     // a message box's text, a dialog's caption
    std::string caption;  // a message box's caption
    UINT flags;
};
extern std::vector<ModalSeen> Modals;
// Message boxes take their answers from here (IDCANCEL when it is empty); dialogs run the
// next script, which returns the hook's answer (0: the dialog runs on, the script having
// ended it or left input for it). A dialog without a script ends with IDCANCEL.
extern std::deque<int> BoxAnswers;
extern std::deque<std::function<int(HWND)>> DialogScripts;
int ScriptedModalHook(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags);

// Controls of a dialog as a user works them (the notifications sent as the control would).
void DialogSetEdit(HWND dialog, int id, LPCSTR text);
void DialogPress(HWND dialog, int id);
void DialogSelect(HWND dialog, int listId, LPCSTR item);  // selects it, LBN_SELCHANGE
void DialogDoubleClick(HWND dialog, int listId, LPCSTR item);
std::vector<std::string> DialogListItems(HWND dialog, int listId);
std::string DialogText(HWND dialog, int id);

std::string WindowTitle(HWND window);
// The window's outer rectangle in the MDI client's coordinates.
RECT WindowPlace(HWND window);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up with these kinds up to the loop; the About box is answered. Nonzero when the
    // loop would run.
    BOOL Start(const std::vector<WindowKind>& kinds = TestKinds(), int show = SW_SHOWNORMAL);
    // Runs the program's loop body until the queue is empty; true when WM_QUIT came.
    bool Pump();
    void Command(WPARAM command);  // WM_COMMAND to the frame, as a menu choice does
    void Key(UINT virtualKey, UINT modifiers = 0);  // through the loop's accelerators
    HWND ActiveChild();
    void Activate(HWND child);
    void SetModified(HWND window, bool modified = true);
    std::string temporaryDirectory;
    std::vector<WindowKind> kinds;
    HACCEL accelerators = 0;
    int quitCode = -1;
};

}  // namespace shelltest

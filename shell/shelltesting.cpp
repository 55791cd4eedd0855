/*
 * Runs the shell's real start-up on small substitute windows and records what reaches them.
 * TestKinds describes the windows, ShellTest::SetUp empties the records and installs the modal
 * hook, and Start passes the kinds to StartupInit and pumps the queue. From then on the window and
 * file procedures append to the shared records, while the hook takes its answers from the two
 * queues. The records are globals because a window procedure has no pointer to the fixture.
 * Answers and scripts must therefore be queued before the call that opens a box or dialog, since
 * that call returns only after the box has ended.
 */
#include "shell/shelltesting.h"

#include "foundation/win/controls.h"
#include "foundation/win/instance.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/saveprompt.h"
#include "shell/startup.h"
#include "world/world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace shelltest {

std::vector<std::string> Events;
std::vector<Received> Commands;
BOOL ReadAnswer = TRUE;
std::vector<std::pair<HWND, std::string>> Reads;
std::vector<std::pair<HWND, std::string>> Saves;
std::vector<ModalSeen> Modals;
std::deque<int> BoxAnswers;
std::deque<std::function<int(HWND)>> DialogScripts;

namespace {

// The kinds' lambdas capture nothing, so the chosen failures are kept here and read when a lambda
// runs. A later TestKinds call, including the one in Start's default argument, changes them for
// kinds built earlier too.
std::string failingClass;
std::string notOpenedClass;

void Log(const std::string& event) { Events.push_back(event); }

// ---- Document windows ---------------------------------------------------------------------

HWND* ListOf(HWND window)
{
    // The class name is available from the window's creation on, so the list can be found in
    // WM_CREATE before any window word is set.
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    if (lstrcmpi(name, WORLD_CLASS) == 0)
        return &WorldWindows;
    if (lstrcmpi(name, SENTENCE_CLASS) == 0)
        return &SentenceWindows;
    // The document procedure is registered for three classes only, so what is neither world nor
    // sentence is a game.
    return &GameWindows;
}

bool IsWorldWindow(HWND window) { return ListOf(window) == &WorldWindows; }
bool IsGameWindow(HWND window) { return ListOf(window) == &GameWindows; }

LRESULT DocumentOnCreate(HWND window)
{
    // The window owns its world from here until DocumentOnDestroy frees it; the other document
    // kinds leave DOC_MODEL alone.
    if (IsWorldWindow(window))
        SetWindowLong(window, DOC_MODEL, LONG(WorldCreate()));
    WindowListPush(window, ListOf(window));
    ++DocWindowCount;
    return 0;
}

void DocumentOnDestroy(HWND window)
{
    // The title is logged first, while the window can still be asked for it. The list and the
    // count are then undone, one step for each step of DocumentOnCreate.
    Log("destroy " + WindowTitle(window));
    WindowListRemove(window, ListOf(window));
    --DocWindowCount;
    if (IsWorldWindow(window))
        WorldDestroy(reinterpret_cast<World*>(GetWindowLong(window, DOC_MODEL)));
}

// Closing one window and ending the session both ask here. The query is logged before the prompt,
// so a refused close leaves its entry too. Games close without a prompt, whatever their
// DOC_MODIFIED says.
BOOL DocumentMayClose(HWND window)
{
    Log("query " + WindowTitle(window));
    return IsGameWindow(window) ? TRUE : ConfirmCloseDocument(window, IsWorldWindow(window));
}

LRESULT TestDocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return DocumentOnCreate(hwnd);
    case WM_DESTROY: DocumentOnDestroy(hwnd); return 0;
    case WM_MDIACTIVATE:
        // Only a nonzero wParam, the child becoming active, touches the list. Default processing
        // still follows, because the MDI child procedure has its own work on activation.
        if (wParam)
            WindowListTouch(hwnd, ListOf(hwnd));
        break;
    case WM_QUERYENDSESSION: return DocumentMayClose(hwnd);
    case WM_CLOSE:
        // The MDI client must destroy the child itself to keep its active window and its window
        // menu right. Returning 0 in both cases keeps the default procedure from closing a window
        // whose prompt was cancelled.
        if (DocumentMayClose(hwnd))
            SendMessage(GetParent(hwnd), WM_MDIDESTROY, hwnd, 0);
        return 0;
    case WM_COMMAND: Commands.push_back({hwnd, wParam, lParam}); return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// ---- Tool windows -------------------------------------------------------------------------

LRESULT TestToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: Log("destroy " + WindowTitle(hwnd)); return 0;
    case WM_COMMAND:
        Commands.push_back({hwnd, wParam, lParam});
        // Each command flips the visibility, so two in a row restore it. Showing without
        // activation leaves the active document as it was.
        ShowWindow(hwnd, IsWindowVisible(hwnd) ? SW_HIDE : SW_SHOWNOACTIVATE);
        return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

BOOL TestRegister(LPCSTR className, WNDPROC proc, int extraBytes)
{
    // The attempt is logged before the failure is decided. With WORLD_CLASS failing, Events shows
    // the sentence and world registrations and none after them, since start-up stops at the first
    // FALSE.
    Log(std::string("register ") + className);
    if (failingClass == className)
        return FALSE;
    return TestKitRegisterClass(className, proc, 0, extraBytes);
}

HWND TestToolOpen(LPCSTR className, LPCSTR title)
{
    Log(std::string("open ") + className);
    if (notOpenedClass == className)
        return 0;
    // MdiClientWnd and AppInstance must be set by now, which StartupInit does before it opens
    // windows. The structure can live on the stack because SendMessage returns only after the
    // child is created.
    MDICREATESTRUCT create = {className, title, AppInstance, 600, 0, 150, 150, 0, 0};
    return HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
}

// Wraps one of the shell's own openers, so a document window is opened by the program's code and
// only the log and the chosen failure are added.
BOOL TestDocumentOpen(LPCSTR className, BOOL (*open)(HINSTANCE, RECT), HINSTANCE instance,
                      RECT usable)
{
    Log(std::string("open ") + className);
    if (notOpenedClass == className)
        return FALSE;
    return open(instance, usable);
}

BOOL TestRead(HWND window, LPCSTR path)
{
    // The path is recorded and the document marked modified whatever ReadAnswer is, so a refused
    // read leaves the mark as well.
    Reads.emplace_back(window, path);
    SetWindowWord(window, DOC_MODIFIED, 1);  // the shell clears it after the load
    return ReadAnswer;
}

BOOL TestSave(HWND window)
{
    // The title is copied into the record, so a later rename does not alter it. DOC_MODIFIED is
    // left as it was.
    Saves.emplace_back(window, WindowTitle(window));
    return TRUE;
}

BOOL TestSentenceIsEmpty(HWND window) { return GetProp(window, NOT_EMPTY_PROPERTY) == 0; }

BOOL TestWorldIsEmpty(HWND window)
{
    const auto* world = reinterpret_cast<const World*>(GetWindowLong(window, DOC_MODEL));
    // A window without a world counts as not empty, and the null test keeps WorldBlockCount from
    // receiving a null pointer.
    return world && WorldBlockCount(world) == 0;
}

// The child rules of the program's three document kinds, with the refusals the kinds give.
#define CHILD_TEXTS(noun)                                                                    \
    "Maximum number of windows already open\n\nClose one or more windows before opening a "  \
    "new " noun " window.",                                                                  \
        "Low memory\n\nTry closing other windows or applications before opening a new " noun \
        " window.",                                                                          \
        "Failed to create the requested " noun " window -- memory could be low."
// The list named in each of these rules must be the one ListOf gives for the same class; otherwise
// the windows would be entered in one list and looked for in another.
constexpr ChildRules kWorldChild = {"world",     CHILD_TEXTS("world"),      5348,
                                    "NEW%d.WLD", ChildPlacement::UpperBand, &WorldWindows};
constexpr ChildRules kSentenceChild = {"sentence",  CHILD_TEXTS("sentence"),   128,
                                       "NEW%d.SEN", ChildPlacement::LowerBand, &SentenceWindows};
// Games have no title pattern here, unlike worlds and sentences, whose %d is filled with a number,
// as in NEW0.WLD.
constexpr ChildRules kGameChild = {"game",  CHILD_TEXTS("game"),    2738,
                                   nullptr, ChildPlacement::Column, &GameWindows};
#undef CHILD_TEXTS

}  // namespace

// Compares whole entries: "open" alone does not find an entry that also names a class.
bool EventsContain(const std::string& event)
{
    return std::find(Events.begin(), Events.end(), event) != Events.end();
}

// The order of the rows is the order of registration; the kOpen constants decide separately in
// which order windows open. The game row has open order 0 and no opener, so start-up registers its
// class but opens no game.
std::vector<WindowKind> TestKinds(LPCSTR failing, LPCSTR notOpened)
{
    failingClass = failing ? failing : "";
    notOpenedClass = notOpened ? notOpened : "";
    return {
        {SENTENCE_CLASS,
         [](HINSTANCE) { return TestRegister(SENTENCE_CLASS, TestDocumentProc, DOC_EXTRA_BYTES); },
         kOpenSentence,
         [](HINSTANCE i, RECT r) {
             return TestDocumentOpen(SENTENCE_CLASS, WindowKindOpenSentence, i, r);
         },
         [] { Log(std::string("cleanup ") + SENTENCE_CLASS); },
         {TestRead, TestSave, TestSentenceIsEmpty},
         kSentenceChild},
        {WORLD_CLASS,
         [](HINSTANCE) { return TestRegister(WORLD_CLASS, TestDocumentProc, DOC_EXTRA_BYTES); },
         kOpenWorld,
         [](HINSTANCE i, RECT r) {
             return TestDocumentOpen(WORLD_CLASS, WindowKindOpenWorld, i, r);
         },
         nullptr,
         {TestRead, TestSave, TestWorldIsEmpty},
         kWorldChild},
        {GAME_CLASS,
         [](HINSTANCE) { return TestRegister(GAME_CLASS, TestDocumentProc, DOC_EXTRA_BYTES); },
         0,
         nullptr,
         [] { Log(std::string("cleanup ") + GAME_CLASS); },
         {},
         kGameChild},
        {KEYBOARD_CLASS,
         [](HINSTANCE) { return TestRegister(KEYBOARD_CLASS, TestToolProc, 0); },
         kOpenKeyboard,
         [](HINSTANCE, RECT) {
             // The handle is stored before it is tested, so after a failure KeyboardWnd is 0 and
             // not a window of an earlier run.
             KeyboardWnd = TestToolOpen(KEYBOARD_CLASS, "Keyboard");
             return BOOL(KeyboardWnd != 0);
         },
         nullptr,
         {}},
        {INSPECTOR_CLASS,
         [](HINSTANCE) { return TestRegister(INSPECTOR_CLASS, TestToolProc, 0); },
         kOpenInspector,
         [](HINSTANCE, RECT) {
             InspectorWnd = TestToolOpen(INSPECTOR_CLASS, "Inspector");
             return BOOL(InspectorWnd != 0);
         },
         nullptr,
         {}},
    };
}

// ---- Modal hook ---------------------------------------------------------------------------

int ScriptedModalHook(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags)
{
    if (kind == TESTKIT_MESSAGEBOX) {
        Modals.push_back({kind, text ? text : "", caption ? caption : "", flags});
        // An unexpected box is cancelled rather than left waiting for input that no one gives; its
        // entry in Modals is already made. For the save prompt this means a refused close.
        if (BoxAnswers.empty())
            return IDCANCEL;
        const int answer = BoxAnswers.front();
        BoxAnswers.pop_front();
        return answer;
    }
    Modals.push_back({kind, WindowTitle(hwnd), "", 0});
    if (DialogScripts.empty())
        return IDCANCEL;
    // The script is copied because pop_front destroys the queue's own. It is removed before it
    // runs, so a dialog opened from inside the script takes the next one.
    const std::function<int(HWND)> script = DialogScripts.front();
    DialogScripts.pop_front();
    const int answer = script(hwnd);
    // Posted, not sent, so that input the script left in the queue is handled before the cancel.
    if (answer == 0)
        PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);  // a script that left it open ends so
    return answer;
}

// ---- Dialog controls ----------------------------------------------------------------------

void DialogSetEdit(HWND dialog, int id, LPCSTR text) { SetDlgItemText(dialog, id, text); }

void DialogPress(HWND dialog, int id)
{
    // The id travels in wParam and the control with its notification code in lParam, control in
    // the low word and code in the high one.
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

namespace {

bool DialogFindItem(HWND dialog, int listId, LPCSTR item)
{
    // A start index of -1 searches the whole list. The item must match in full, though not in
    // case.
    const LRESULT index =
        SendDlgItemMessage(dialog, listId, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(item));
    // EXPECT_NE only records the failure and goes on, so the return below is needed: LB_ERR used
    // as an index would clear the selection.
    EXPECT_NE(index, LB_ERR) << item;
    if (index == LB_ERR)
        return false;
    // LB_SETCURSEL sends the dialog no notification, which is why the callers send LBN_SELCHANGE
    // themselves.
    SendDlgItemMessage(dialog, listId, LB_SETCURSEL, WPARAM(index), 0);
    return true;
}

void DialogNotify(HWND dialog, int id, WORD code)
{
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(GetDlgItem(dialog, id), code));
}

}  // namespace

void DialogSelect(HWND dialog, int listId, LPCSTR item)
{
    if (DialogFindItem(dialog, listId, item))
        DialogNotify(dialog, listId, LBN_SELCHANGE);
}

void DialogDoubleClick(HWND dialog, int listId, LPCSTR item)
{
    if (!DialogFindItem(dialog, listId, item))
        return;
    // A user's double-click selects first, so the dialog sees the new selection before it is told
    // to act on it.
    DialogNotify(dialog, listId, LBN_SELCHANGE);
    DialogNotify(dialog, listId, LBN_DBLCLK);
}

std::vector<std::string> DialogListItems(HWND dialog, int listId)
{
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessage(dialog, listId, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // One more than the length, for the terminator LB_GETTEXT writes: "abc" reports 3, gets 4
        // bytes and is cut back to 3 below.
        std::string item(SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, WPARAM(i), 0) + 1,
                         '\0');
        SendDlgItemMessage(dialog, listId, LB_GETTEXT, WPARAM(i), LPARAM(item.data()));
        item.resize(item.find('\0'));
        items.push_back(item);
    }
    return items;
}

std::string DialogText(HWND dialog, int id)
{
    // The size includes the terminator, so at most kDocPathSize - 1 characters come back and
    // longer text is cut. The count returned excludes the terminator and becomes the string's
    // length.
    std::string text(size_t(kDocPathSize), '\0');
    text.resize(size_t(GetDlgItemText(dialog, id, text.data(), kDocPathSize)));
    return text;
}

std::string WindowTitle(HWND window)
{
    std::string text(size_t(kDocPathSize), '\0');
    text.resize(size_t(GetWindowText(window, text.data(), kDocPathSize)));
    return text;
}

// GetWindowRect answers in screen coordinates, so both corners are converted. With the client's
// origin at (10, 50), a window at (110, 60) to (260, 210) gives (100, 10) to (250, 160).
RECT WindowPlace(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    POINT topLeft = {r.left, r.top};
    POINT bottomRight = {r.right, r.bottom};
    ScreenToClient(MdiClientWnd, &topLeft);
    ScreenToClient(MdiClientWnd, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// ---- Fixture ------------------------------------------------------------------------------

void ShellTest::SetUp()
{
    TestKitReset();
    AppStateReset();
    // Every start registers the frame class, and registering a name still in use fails, so it must
    // be gone before the next test.
    UnregisterClass(FRAME_CLASS, INSTANCE_THIS);
    LocalHeapSetLimit(kLocalHeapDefaultLimit);
    Events.clear();
    Commands.clear();
    ReadAnswer = TRUE;
    Reads.clear();
    Saves.clear();
    Modals.clear();
    BoxAnswers.clear();
    DialogScripts.clear();
    TestKitSetModalHook(ScriptedModalHook);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vornix-shell-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards pattern holds the name of the
    // new directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temporaryDirectory = pattern;
    // File names without a directory now resolve inside the temporary one.
    std::filesystem::current_path(temporaryDirectory);
}

void ShellTest::TearDown()
{
    TestKitSetModalHook(nullptr);
    TestKitReset();
    AppStateReset();
    UnregisterClass(FRAME_CLASS, INSTANCE_THIS);
    LocalHeapSetLimit(kLocalHeapDefaultLimit);
    // The process steps out of the directory before deleting it, since a current directory may not
    // be removable. The error_code overload keeps a failed removal from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ignored;
    std::filesystem::remove_all(temporaryDirectory, ignored);
}

BOOL ShellTest::Start(const std::vector<WindowKind>& startKinds, int show)
{
    // Start-up is given the fixture's own copy, which outlives this call; the default argument is
    // a temporary that does not.
    kinds = startKinds;
    // The script joins the end of the queue. One that a test queued before Start would be used up
    // by the About box, so tests add theirs afterwards.
    DialogScripts.push_back([](HWND) { return 1; });  // the About box at start-up
    const BOOL started = StartupInit(INSTANCE_THIS, 0, show, kinds, &accelerators);
    Pump();
    return started;
}

bool ShellTest::Pump()
{
    MSG msg;
    // The limit stops a queue that keeps refilling itself; the result is then false, the same as
    // for an empty queue.
    for (int guard = 0; guard < 100000; ++guard) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return false;
        // WM_QUIT is not dispatched. Its code is kept in quitCode, and messages behind it stay in
        // the queue.
        if (msg.message == WM_QUIT) {
            quitCode = int(msg.wParam);
            return true;
        }
        StartupDispatchMessage(&msg, accelerators);
    }
    return false;
}

void ShellTest::Command(WPARAM command)
{
    // The command has been handled when SendMessage returns; Pump then delivers whatever it
    // posted, so a test can check the outcome at once.
    SendMessage(FrameWnd, WM_COMMAND, command, 0);
    Pump();
}

void ShellTest::Key(UINT virtualKey, UINT modifiers)
{
    TestKitKeyClick(virtualKey, modifiers);
    Pump();
}

HWND ShellTest::ActiveChild() { return HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0)); }

void ShellTest::Activate(HWND child)
{
    SendMessage(MdiClientWnd, WM_MDIACTIVATE, child, 0);
    Pump();
}

void ShellTest::SetModified(HWND window, bool modified)
{
    SetWindowWord(window, DOC_MODIFIED, modified ? 1 : 0);
}

}  // namespace shelltest

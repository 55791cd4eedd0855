// Dialogs from templates: dialog units from the font, WM_INITDIALOG, the modal loop (owner
// shut out, the queue running, EndDialog's value), Tab order, Enter, Escape, arrows in
// groups and mnemonics, the default button's look, and the item functions.
#include "foundation/win/control_testing.h"
#include "foundation/win/modal.h"

#include <cmath>
#include <cstring>

namespace {

// Drives dialogs with synthetic keys and clicks and checks what reaches the procedure. TESTDLGPROC
// records its messages in dialogEvents, from which Commands() picks the clicks. Modeless tests
// create their dialog with Modeless(), which turns endOnCommand off, and run it with Pump(). Modal
// tests set up a hook and an idle script beforehand, because DialogBox returns only when the
// dialog has ended; those lambdas capture nothing, so their findings pass through statics. SetUp
// resets the shared state before each test.
struct DialogEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<DialogEvent> dialogEvents;
// What edit 5875 held when IDOK or IDCANCEL ended the dialog. The procedure reads it, because the
// controls are gone once DialogBox has returned.
std::string textAtOk;
int endOnCommand = 1;  // nonzero: WM_COMMAND for IDOK and IDCANCEL end the dialog

BOOL TESTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: dialogEvents.push_back({message, wParam, lParam}); return TRUE;
    case WM_COMMAND:
        dialogEvents.push_back({message, wParam, lParam});
        if (endOnCommand && (wParam == IDOK || wParam == IDCANCEL)) {
            char text[64];
            GetDlgItemText(dialog, 5875, text, sizeof text);
            textAtOk = text;
            // 77 differs from IDOK, so a test can tell EndDialog's value from the button's
            // identifier.
            EndDialog(dialog, wParam == IDOK ? 77 : int(wParam));
        }
        return TRUE;
    default: return FALSE;
    }
}

BOOL ENDSATONCEPROC(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // Ends a modal dialog before its loop has started, when doneFlag is not set yet.
        EndDialog(dialog, 5);
        return TRUE;
    }
    return FALSE;
}

// The commands of buttons and keys (control notifications such as EN_SETFOCUS left out).
std::vector<WPARAM> Commands()
{
    std::vector<WPARAM> out;
    // A command has the identifier alone in wParam and the notification code in the high word of
    // lParam, with the control in the low word.
    for (const DialogEvent& e : dialogEvents)
        if (e.message == WM_COMMAND && HIWORD(e.lParam) == BN_CLICKED)
            out.push_back(e.wParam);
    return out;
}

constexpr DWORD VIS = WS_VISIBLE;
constexpr DWORD TAB = WS_TABSTOP;

// Laid out like the file dialog.
const DialogItemTemplate fileItems[] = {
    {STATIC_CLASS, -1, "&Filename :", SS_LEFT | VIS, 10, 5, 35, 12},
    {EDIT_CLASS, 5875, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | TAB | VIS, 9, 18, 88, 12},
    {LISTBOX_CLASS, 5876, "", LBS_STANDARD | TAB | VIS, 11, 36, 87, 84},
    {STATIC_CLASS, -1, "&Directories:", SS_LEFT | VIS, 105, 6, 77, 10},
    {STATIC_CLASS, 5877, "c:\\vornix", SS_LEFT | VIS, 105, 18, 77, 10},
    {LISTBOX_CLASS, 5878, "", LBS_STANDARD | TAB | VIS, 106, 36, 87, 84},
    {BUTTON_CLASS, IDOK, "&OK", BS_DEFPUSHBUTTON | TAB | VIS, 203, 6, 48, 14},
    {BUTTON_CLASS, IDCANCEL, "&Cancel", BS_PUSHBUTTON | TAB | VIS, 203, 23, 48, 14},
};
// The unit test expects exactly this client size, 260 by 128 units, and the font test this face
// and point size.
const DialogTemplate fileBox{"Save File As",
                             WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                             20,
                             20,
                             260,
                             128,
                             8,
                             "Helv",
                             fileItems,
                             std::size(fileItems)};

// Tab stops, a control without one, a disabled and a hidden one, and a group of radios.
const DialogItemTemplate orderItems[] = {
    {EDIT_CLASS, 10, "", WS_BORDER | TAB | VIS, 5, 5, 60, 12},
    {STATIC_CLASS, 11, "&Size", SS_LEFT | VIS, 5, 20, 30, 10},
    {BUTTON_CLASS, 12, "Small", BS_RADIOBUTTON | WS_GROUP | TAB | VIS, 5, 32, 50, 10},
    {BUTTON_CLASS, 13, "Medium", BS_RADIOBUTTON | VIS, 5, 44, 50, 10},
    {BUTTON_CLASS, 14, "Large", BS_RADIOBUTTON | VIS, 5, 56, 50, 10},
    {BUTTON_CLASS, 15, "Off", BS_PUSHBUTTON | WS_GROUP | TAB | VIS | WS_DISABLED, 70, 5, 40, 14},
    {BUTTON_CLASS, 16, "Hidden", BS_PUSHBUTTON | TAB, 70, 22, 40, 14},
    {LISTBOX_CLASS, 17, "", LBS_NOTIFY | WS_BORDER | TAB | VIS, 70, 40, 40, 30},
    {BUTTON_CLASS, IDOK, "OK", BS_DEFPUSHBUTTON | TAB | VIS, 120, 5, 40, 14},
    {BUTTON_CLASS, IDCANCEL, "&Cancel", BS_PUSHBUTTON | TAB | VIS, 120, 22, 40, 14},
};
// Also the pattern for the templates that tests copy, alter and register under other names.
const DialogTemplate orderBox{"Order",    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                              10,         10,
                              170,        80,
                              8,          "Helv",
                              orderItems, std::size(orderItems)};

class DialogTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        dialogEvents.clear();
        textAtOk.clear();
        endOnCommand = 1;
        // Registering a name again replaces its entry, so doing this before each test does not
        // fill the store.
        RegisterDialogResource("FileBox", &fileBox);
        RegisterDialogResource("Order", &orderBox);
    }
    // The program's own loop for a modeless dialog.
    static void Pump(HWND dialog)
    {
        MSG msg;
        // The bound ends the test even if messages keep coming, as from a window that is
        // invalidated over and over.
        for (int guard = 0; guard < 10000; ++guard) {
            QApplication::processEvents();
            if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                return;
            // IsDialogMessage has already dispatched what it takes; going on to the calls below
            // would deliver the message twice.
            if (IsDialogMessage(dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    HWND Modeless(LPCSTR name, LPARAM param = 0)
    {
        // Otherwise the first IDOK or IDCANCEL would make the procedure call EndDialog, which
        // hides a modeless dialog in the middle of the test.
        endOnCommand = 0;
        HWND d = CreateDialogParam(INSTANCE_THIS, name, TestKitFrame(), TESTDLGPROC, param);
        // The templates used with this helper lack WS_VISIBLE, so creation alone leaves the dialog
        // hidden.
        ShowWindow(d, SW_SHOW);
        Pump(d);
        return d;
    }
    static void Key(HWND dialog, UINT vk, UINT modifiers = 0)
    {
        TestKitKeyClick(vk, modifiers);
        // Pumped at once, so the effects of the key can be checked as soon as Key returns.
        Pump(dialog);
    }
};

QRect ChildRect(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    // GetWindowRect answers in screen coordinates. Only the corner needs converting; width and
    // height are the same in both systems.
    POINT p{r.left, r.top};
    ScreenToClient(dialog, &p);
    return QRect(p.x, p.y, r.right - r.left, r.bottom - r.top);
}

// Measures the dialog's font again by itself and works out the pixels from the template, so an
// error in DialogFontUnits or DialogUnitsToPixels shows as a wrong rectangle.
TEST_F(DialogTest, UnitsAreQuartersOfTheAverageWidthAndEighthsOfTheHeight)
{
    HWND d = Modeless("FileBox");
    ASSERT_TRUE(d);
    HFONT font = HFONT(SendMessage(d, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    HDC dc = GetDC(d);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The average character width of a proportional font: that of the 52 letters, rounded.
    SIZE letters{};
    GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    ReleaseDC(d, dc);
    ASSERT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // the bit says: proportional
    // The same rounding as in DialogFontUnits; the two have to change together.
    const int average = (letters.cx / 26 + 1) / 2;
    // lround takes halves away from zero, just as DialogUnitsToPixels does: 17.5 becomes 18 in
    // both.
    auto px = [](int units, int base, double per) { return int(std::lround(units * base / per)); };
    RECT client;
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, px(260, average, 4));
    EXPECT_EQ(client.bottom, px(128, tm.tmHeight, 8));
    for (const DialogItemTemplate& item : fileItems) {
        SCOPED_TRACE(item.text);
        // The labels share the id -1, so GetDlgItem could not tell them apart; they are left out.
        HWND c = item.id == -1 ? 0 : GetDlgItem(d, item.id);
        if (!c)
            continue;
        const QRect r = ChildRect(d, c);
        EXPECT_EQ(r.x(), px(item.x, average, 4));
        EXPECT_EQ(r.y(), px(item.y, tm.tmHeight, 8));
        EXPECT_EQ(r.width(), px(item.cx, average, 4));
        EXPECT_EQ(r.height(), px(item.cy, tm.tmHeight, 8));
        EXPECT_EQ(HFONT(SendMessage(c, WM_GETFONT, 0, 0)), font);
    }
    // 4 by 8 units are one base each way, so the mapped corner is the base itself: average * 4 /
    // 4.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(d, &unit);
    EXPECT_EQ(unit.right, average);
    EXPECT_EQ(unit.bottom, tm.tmHeight);
}

// "Helv" 8 is the desktop's sans-serif face at 8 points.
TEST_F(DialogTest, HelvEightIsTheDesktopSansSerifAtEightPoints)
{
    HWND d = Modeless("FileBox");
    HDC dc = GetDC(d);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // The size is of no account here; only the face that "sans-serif" resolves to is compared.
    HFONT sans = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, "sans-serif");
    char wanted[64];
    SelectObject(dc, sans);
    GetTextFace(dc, sizeof wanted, wanted);
    SelectObject(dc, HFONT(SendMessage(d, WM_GETFONT, 0, 0)));
    char face[64];
    GetTextFace(dc, sizeof face, face);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Puts a stock font into the DC, so that neither the dialog's font nor `sans` is still
    // selected when it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(d, dc);
    DeleteObject(sans);
    EXPECT_STREQ(face, wanted);
    // The height without internal leading is what a negative CreateFont height asks for. At 96 dpi
    // that is 8 * 96 / 72 = 10.67, so 11 pixels.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, int(std::lround(8.0 * dpi / 72)));
}

TEST_F(DialogTest, TheDialogsFontGoesWithIt)
{
    HWND d = Modeless("FileBox");
    HFONT font = HFONT(SendMessage(d, WM_GETFONT, 0, 0));
    LOGFONT log{};
    EXPECT_GT(GetObject(font, sizeof log, &log), 0);
    DestroyWindow(d);
    // The same probe as before the destruction: 0 now means that the font handle no longer names
    // an object.
    EXPECT_EQ(GetObject(font, sizeof log, &log), 0);
}

TEST_F(DialogTest, InitDialogGetsTheParameterAndTheFirstTabStop)
{
    HWND d = Modeless("FileBox", 0x5A5A);
    ASSERT_FALSE(dialogEvents.empty());
    EXPECT_EQ(dialogEvents[0].message, WM_INITDIALOG);
    EXPECT_EQ(dialogEvents[0].lParam, 0x5A5A);
    // The "&Filename :" label comes first in the template but has no WS_TABSTOP, so the edit after
    // it is the control passed in.
    EXPECT_EQ(HWND(dialogEvents[0].wParam), GetDlgItem(d, 5875));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 5875));
    char text[32];
    GetDlgItemText(d, 5877, text, sizeof text);
    EXPECT_STREQ(text, "c:\\vornix");
    GetWindowText(d, text, sizeof text);
    EXPECT_STREQ(text, "Save File As");
}

// The whole modal run: shown, owner disabled, typed into and confirmed with Enter.
TEST_F(DialogTest, ModalDialogReturnsEndDialogsValueWithTheOwnerShutOutMeanwhile)
{
    static HWND shown;
    static bool ownerEnabledInside;
    static bool visibleInside;
    shown = 0;
    // Starts with the wrong answer, so the check below fails if the hook never runs.
    ownerEnabledInside = true;
    TestKitSetModalHook([](int kind, HWND hwnd, LPCSTR, LPCSTR, UINT) {
        EXPECT_EQ(kind, TESTKIT_DIALOG);
        shown = hwnd;
        ownerEnabledInside = IsWindowEnabled(TestKitFrame());
        visibleInside = IsWindowVisible(hwnd);
        // Zero lets the modal loop go on; another value would end the dialog here, before the
        // script had typed anything.
        return 0;
    });
    static int focusAfterTab;
    static LRESULT selectionAfterBackTab;
    // The steps are split so that a later one can look at what the keys of an earlier one have
    // done.
    IdleScriptStart({
        [] { TestKitType("abc"); },
        [] { TestKitKeyClick(VK_TAB); },
        [] {
            focusAfterTab = GetDlgCtrlID(GetFocus());
            TestKitKeyClick(VK_TAB, TESTKIT_SHIFT);
        },
        [] {
            selectionAfterBackTab = SendMessage(GetFocus(), EM_GETSEL, 0, 0);
            TestKitKeyClick(VK_RETURN);
        },
    });
    const int result = DialogBoxParam(INSTANCE_THIS, "FileBox", TestKitFrame(), TESTDLGPROC, 9);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(textAtOk, "abc");
    EXPECT_EQ(focusAfterTab, 5876);
    // Shift+Tab back into the edit selects the whole "abc", from 0 to 3.
    EXPECT_EQ(selectionAfterBackTab, MAKELONG(0, 3));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(visibleInside);
    // DialogBoxIndirectParam destroys the window itself, whichever way the loop ended.
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
    EXPECT_EQ(ModalDepth(), 0);
}

TEST_F(DialogTest, ClickingCancelEndsTheModalDialog)
{
    static HWND shown;
    TestKitSetModalHook([](int, HWND hwnd, LPCSTR, LPCSTR, UINT) {
        shown = hwnd;
        return 0;
    });
    IdleScriptStart({[] {
        HWND cancel = GetDlgItem(shown, IDCANCEL);
        RECT r;
        GetClientRect(cancel, &r);
        // The middle of the button, in the button's own client coordinates.
        TestKitMouseClick(cancel, 1, r.right / 2, r.bottom / 2);
    }});
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", TestKitFrame(), TESTDLGPROC), IDCANCEL);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
}

// Painting and timers of other windows go on while the dialog is up.
TEST_F(DialogTest, OtherWindowsPaintAndTimersFireDuringTheModalLoop)
{
    static int paints;
    static int ticks;
    static int paintsInside;
    static int ticksInside;
    // Function statics keep their values when the test is repeated in one process, so they are set
    // again here.
    paints = ticks = paintsInside = ticksInside = 0;
    TestKitRegisterClass("DialogTest Busy", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_PAINT)
            ++paints;
        if (m == WM_TIMER)
            ++ticks;
        return DefWindowProc(h, m, w, l);
    });
    static HWND busy;
    busy = CreateWindow("DialogTest Busy", "busy", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0,
                        INSTANCE_THIS, nullptr);
    TestKitRunUntilIdle();
    IdleScriptStart({
        [] {
            // Zeroed inside the modal loop, so the paints and ticks from before the dialog do not
            // count.
            paints = ticks = 0;
            InvalidateRect(busy, nullptr, TRUE);
            SetTimer(busy, 3, 1, nullptr);
        },
        [] {
            // On a loaded machine the busy window's timer may come due only after a few of
            // the script's own ticks: wait for it (for two seconds at most), then look.
            static int waited;
            waited = (paints >= 1 && ticks >= 1) ? 0 : waited + 1;
            if (waited > 0 && waited < 2000) {
                // Moves the script back by one, so this step runs again at the next tick until
                // both counts are in or the limit is reached.
                --IdleScriptNow().next;
                return;
            }
            waited = 0;
            paintsInside = paints;
            ticksInside = ticks;
            // Still inside the one modal loop; Escape then ends it with IDCANCEL.
            EXPECT_EQ(ModalDepth(), 1);
            TestKitKeyClick(VK_ESCAPE);
        },
    });
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", TestKitFrame(), TESTDLGPROC), IDCANCEL);
    EXPECT_GE(paintsInside, 1);
    EXPECT_GE(ticksInside, 1);
    // The timer belongs to the busy window, so the end of the dialog does not stop it.
    KillTimer(busy, 3);
}

// The file dialog's way with a refused name: a message box owned by the dialog, after which
// the dialog goes on, with the focus where it was.
int boxesShown;
BOOL REFUSINGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && wParam == IDOK) {
        // Counts the refusals. EndDialog is not called on this path, so the dialog's loop goes on
        // after the box.
        ++boxesShown;
        MessageBox(dialog, "Invalid filename", "Vornix", MB_OK | MB_TASKMODAL);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, TheDialogGoesOnAfterAMessageBoxOfItsOwn)
{
    static HWND shown;
    static int focusAfterBox;
    static bool enabledAfterBox;
    boxesShown = 0;
    TestKitSetModalHook([](int kind, HWND hwnd, LPCSTR, LPCSTR, UINT) {
        // Message boxes come to the same hook. IDOK answers them on the spot, and `shown` keeps
        // the dialog's handle, not the box's.
        if (kind == TESTKIT_MESSAGEBOX)
            return IDOK;
        shown = hwnd;
        return 0;
    });
    IdleScriptStart({
        [] { TestKitKeyClick(VK_RETURN); },
        [] {
            focusAfterBox = GetDlgCtrlID(GetFocus());
            enabledAfterBox = IsWindowEnabled(shown);
            TestKitType("x");
            // The second Enter brings a second box, which proves that the dialog still takes keys
            // after the first.
            TestKitKeyClick(VK_RETURN);
        },
        [] { TestKitKeyClick(VK_ESCAPE); },
    });
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", TestKitFrame(), REFUSINGPROC), IDCANCEL);
    EXPECT_EQ(boxesShown, 2);
    // 5875 had the focus when the first Enter was pressed, and it must have it again after the
    // box.
    EXPECT_EQ(focusAfterBox, 5875);
    EXPECT_TRUE(enabledAfterBox);
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(DialogTest, UnknownTemplateGivesMinusOne)
{
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "NoSuchBox", TestKitFrame(), TESTDLGPROC), -1);
    EXPECT_EQ(DialogBox(INSTANCE_THIS, MAKEINTRESOURCE(999), TestKitFrame(), TESTDLGPROC), -1);
    // A call that finds no template returns before the modal part, so the owner must still be
    // enabled.
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(DialogTest, EndingInInitDialogReturnsAtOnce)
{
    static int hookCalls;
    hookCalls = 0;
    TestKitSetModalHook([](int, HWND, LPCSTR, LPCSTR, UINT) {
        ++hookCalls;
        return 0;
    });
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", TestKitFrame(), ENDSATONCEPROC), 5);
    // With `ended` already set DialogBoxIndirectParam takes the stored result 5 and skips
    // ModalRun, so the hook is not reached.
    EXPECT_EQ(hookCalls, 0);
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(DialogTest, TheHooksAnswerEndsTheDialog)
{
    static HWND shown;
    TestKitSetModalHook([](int, HWND hwnd, LPCSTR, LPCSTR, UINT) {
        shown = hwnd;
        // The controls exist by the time the hook runs, so it can fill them as a user would.
        SetDlgItemText(hwnd, 5875, "typed by the hook");
        // Nonzero, so ModalRun ends with ModalEnd::Hook and this becomes the result, without any
        // EndDialog.
        return 42;
    });
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", TestKitFrame(), TESTDLGPROC), 42);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
}

TEST_F(DialogTest, TemplatesByNumberAndRegisteredAgain)
{
    // Shares the item table with orderBox; registering copies the lot, so a local template will
    // do.
    DialogTemplate small = orderBox;
    small.caption = "By number";
    ASSERT_TRUE(RegisterDialogResource(MAKEINTRESOURCE(4711), &small));
    HWND d = Modeless(MAKEINTRESOURCE(4711));
    char text[32];
    GetWindowText(d, text, sizeof text);
    EXPECT_STREQ(text, "By number");
    DestroyWindow(d);
    small.caption = "Again";
    // The new entry takes the place of the old one. Were it appended, Find would go on returning
    // the first.
    ASSERT_TRUE(RegisterDialogResource(MAKEINTRESOURCE(4711), &small));
    d = Modeless(MAKEINTRESOURCE(4711));
    GetWindowText(d, text, sizeof text);
    EXPECT_STREQ(text, "Again");
}

// ---- The keyboard --------------------------------------------------------------------------

TEST_F(DialogTest, TabGoesRoundTheTabStopsThatCanTakeTheFocus)
{
    HWND d = Modeless("Order");
    ASSERT_EQ(GetFocus(), GetDlgItem(d, 10));
    // 11 has no tab stop, 15 is disabled, 16 hidden; only the first radio is a tab stop.
    const int forward[] = {12, 17, IDOK, IDCANCEL, 10, 12};
    for (int id : forward) {
        SCOPED_TRACE(id);
        Key(d, VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Begins at 12, where the forward round ended, and retraces it.
    const int backward[] = {10, IDCANCEL, IDOK, 17, 12, 10};
    for (int id : backward) {
        SCOPED_TRACE(id);
        Key(d, VK_TAB, TESTKIT_SHIFT);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Tab onto radio button 12 only moves the focus; a click would have shown up here as a
    // command.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, TabIntoAnEditSelectsItsText)
{
    HWND d = Modeless("Order");
    SetDlgItemText(d, 10, "hello");
    // Leaves the edit and comes back, because it is the return by Tab that selects the text.
    Key(d, VK_TAB);
    Key(d, VK_TAB, TESTKIT_SHIFT);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 10);
    EXPECT_EQ(SendDlgItemMessage(d, 10, EM_GETSEL, 0, 0), MAKELONG(0, 5));
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonElseTheDefault)
{
    struct Case {
        const char* name;
        int focus;
        WPARAM expected;
    };
    const Case cases[] = {
        {"from the edit: the default button", 5875, IDOK},
        {"from a list: the default button", 5876, IDOK},
        {"from Cancel: Cancel", IDCANCEL, IDCANCEL},
        {"from OK: OK", IDOK, IDOK},
    };
    HWND d = Modeless("FileBox");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so Commands() holds the one press this case made.
        dialogEvents.clear();
        SetFocus(GetDlgItem(d, c.focus));
        Key(d, VK_RETURN);
        EXPECT_EQ(Commands(), std::vector<WPARAM>{c.expected});
    }
}

TEST_F(DialogTest, TheDefaultButtonCanBeChanged)
{
    HWND d = Modeless("FileBox");
    SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    SetFocus(GetDlgItem(d, 5875));
    Key(d, VK_RETURN);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
    // The low four bits are the button's type. The default look has to move along with the
    // identifier.
    EXPECT_EQ(GetWindowLong(GetDlgItem(d, IDCANCEL), GWL_STYLE) & 0xF, LONG(BS_DEFPUSHBUTTON));
    EXPECT_EQ(GetWindowLong(GetDlgItem(d, IDOK), GWL_STYLE) & 0xF, LONG(BS_PUSHBUTTON));
}

// What the user typed is no label: an "&" in an edit marks no mnemonic.
TEST_F(DialogTest, EditTextsMarkNoMnemonics)
{
    HWND d = Modeless("FileBox");
    SetDlgItemText(d, 5875, "&Zebra");
    // Starting on OK makes a wrong match visible: the focus would jump to the edit.
    SetFocus(GetDlgItem(d, IDOK));
    Key(d, 'Z', TESTKIT_ALT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, EscapeSendsCancelUnlessCancelIsDisabled)
{
    HWND d = Modeless("FileBox");
    Key(d, VK_ESCAPE);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
    dialogEvents.clear();
    // The button still exists, so OnEscape finds it disabled and beeps where a missing one would
    // still give IDCANCEL.
    EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
    Key(d, VK_ESCAPE);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled)
{
    HWND d = Modeless("FileBox");
    // Disabling does not change the default identifier: Enter still picks IDOK, and PressButton
    // then refuses it.
    EnableWindow(GetDlgItem(d, IDOK), FALSE);
    SetFocus(GetDlgItem(d, 5875));
    // Only the difference is checked, whatever the count was before.
    const int beeps = MessageBeepCount();
    Key(d, VK_RETURN);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST_F(DialogTest, CloseIsCancel)
{
    HWND d = Modeless("FileBox");
    SendMessage(d, WM_CLOSE, 0, 0);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogTest, ArrowsMoveWithinAGroupAndClickTheRadioButtonReached)
{
    HWND d = Modeless("Order");
    SetFocus(GetDlgItem(d, 12));
    struct Step {
        UINT key;
        int focus;
    };
    // Buttons 12 to 14 form the group, as 15 starts the next. Down from 14 wraps to 12, Up from 12
    // wraps to 14, and Right moves as Down does.
    const Step steps[] = {
        {VK_DOWN, 13}, {VK_DOWN, 14}, {VK_DOWN, 12}, {VK_UP, 14}, {VK_RIGHT, 12}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focus);
        dialogEvents.clear();
        Key(d, s.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
        ASSERT_EQ(Commands(), std::vector<WPARAM>{WPARAM(s.focus)});
        EXPECT_EQ(HIWORD(dialogEvents.back().lParam), BN_CLICKED);
    }
    // A plain BS_RADIOBUTTON does not check itself when clicked; that is left to the procedure,
    // and this one only records the command.
    for (int id : {12, 13, 14})
        EXPECT_EQ(IsDlgButtonChecked(d, id), 0u);
}

TEST_F(DialogTest, MnemonicsGoToTheirControls)
{
    HWND d = Modeless("FileBox");
    SetFocus(GetDlgItem(d, IDOK));
    Key(d, 'F', TESTKIT_ALT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5875);  // the static's next control
    // The control after "&Directories:" is static 5877, so the search passes over it to list 5878.
    Key(d, 'D', TESTKIT_ALT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5878);
    EXPECT_TRUE(Commands().empty());
    Key(d, 'C', TESTKIT_ALT);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});

    // Without Alt a letter is typed where the focus takes characters...
    dialogEvents.clear();
    SetFocus(GetDlgItem(d, 5875));
    TestKitType("c");
    Pump(d);
    char text[16];
    GetDlgItemText(d, 5875, text, sizeof text);
    EXPECT_STREQ(text, "c");
    EXPECT_TRUE(Commands().empty());
    // ... and is a mnemonic where it does not.
    SetFocus(GetDlgItem(d, IDOK));
    // Letter case is ignored, so 'c' finds "&Cancel".
    TestKitType("c");
    Pump(d);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogTest, TheDefaultLookFollowsTheFocusedPushButton)
{
    HWND d = Modeless("FileBox");
    auto kind = [d](int id) { return DWORD(GetWindowLong(GetDlgItem(d, id), GWL_STYLE)) & 0xF; };
    EXPECT_EQ(kind(IDOK), BS_DEFPUSHBUTTON);
    SetFocus(GetDlgItem(d, IDCANCEL));
    EXPECT_EQ(kind(IDOK), BS_PUSHBUTTON);
    EXPECT_EQ(kind(IDCANCEL), BS_DEFPUSHBUTTON);
    // SetButtonLook sends only low style bits with BM_SETSTYLE, and WS_TABSTOP must survive that
    // or Tab would pass the button by.
    EXPECT_TRUE(GetWindowLong(GetDlgItem(d, IDCANCEL), GWL_STYLE) & WS_TABSTOP);
    SetFocus(GetDlgItem(d, 5876));
    EXPECT_EQ(kind(IDOK), BS_DEFPUSHBUTTON);
    EXPECT_EQ(kind(IDCANCEL), BS_PUSHBUTTON);
    // The default identifier is IDOK all along; only the look went to Cancel and back.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, FocusComesBackAfterTheDialogWasInactive)
{
    HWND d = Modeless("FileBox");
    SetFocus(GetDlgItem(d, 5878));
    // Takes the activation away from the dialog. The test never sets the focus again, so list 5878
    // has to come from what the dialog remembered.
    SetActiveWindow(TestKitFrame());
    TestKitRunUntilIdle();
    SetActiveWindow(d);
    Pump(d);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5878);
}

// ---- Items by identifier -----------------------------------------------------------------

TEST_F(DialogTest, ItemsByIdentifier)
{
    HWND d = Modeless("Order");
    EXPECT_EQ(GetDlgItem(d, 999), 0);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 13)), 13);

    SetDlgItemText(d, 10, "0123456789");
    // Room for four characters and the terminating zero, so "0123456789" is cut to "0123".
    char small[5];
    EXPECT_EQ(GetDlgItemText(d, 10, small, sizeof small), 4);
    EXPECT_STREQ(small, "0123");
    EXPECT_EQ(GetDlgItemText(d, 999, small, sizeof small), 0);
    // The buffer held "0123" before; a missing control must leave it empty and not stale.
    EXPECT_STREQ(small, "");

    CheckRadioButton(d, 12, 14, 13);
    EXPECT_EQ(IsDlgButtonChecked(d, 12), 0u);
    EXPECT_EQ(IsDlgButtonChecked(d, 13), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d, 14), 0u);
    CheckDlgButton(d, 14, 1);
    EXPECT_EQ(IsDlgButtonChecked(d, 14), 1u);
    // LB_ADDSTRING answers the index of the new entry, so 0 is success here.
    EXPECT_EQ(SendDlgItemMessage(d, 17, LB_ADDSTRING, 0, LPARAM("one")), 0);
    EXPECT_EQ(SendDlgItemMessage(d, 17, LB_GETCOUNT, 0, 0), 1);
    // The same message to a missing control: SendDlgItemMessage answers 0 without sending
    // anything.
    EXPECT_EQ(SendDlgItemMessage(d, 999, LB_GETCOUNT, 0, 0), 0);
}

// The print job's way: the frame shut out, the modeless dialog still answering its Cancel
// button and the keys, in a loop of PeekMessage and IsDialogMessage.
TEST_F(DialogTest, AModelessDialogWorksWhileItsOwnerIsDisabled)
{
    HWND d = Modeless("FileBox");
    EnableWindow(TestKitFrame(), FALSE);
    HWND cancel = GetDlgItem(d, IDCANCEL);
    RECT r;
    GetClientRect(cancel, &r);
    TestKitMouseClick(cancel, 1, r.right / 2, r.bottom / 2);
    Pump(d);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{IDCANCEL});
    Key(d, VK_RETURN);
    // The events are not cleared in between, so both commands show. The mouse click left the focus
    // on Cancel, hence Enter presses that and not OK.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{IDCANCEL, IDCANCEL}));
    EnableWindow(TestKitFrame(), TRUE);
}

TEST_F(DialogTest, ModelessDialogShowsOnlyWithVisibleStyle)
{
    // The dialogs are created directly, because Modeless() would show them and hide the
    // difference.
    endOnCommand = 0;
    HWND hidden = CreateDialog(INSTANCE_THIS, "Order", TestKitFrame(), TESTDLGPROC);
    EXPECT_FALSE(IsWindowVisible(hidden));
    DialogTemplate shown = orderBox;
    // A copy with the one style bit added; the position, font and controls are those of the hidden
    // dialog.
    shown.style |= WS_VISIBLE;
    RegisterDialogResource("Shown", &shown);
    HWND visible = CreateDialog(INSTANCE_THIS, "Shown", TestKitFrame(), TESTDLGPROC);
    EXPECT_TRUE(IsWindowVisible(visible));
    EXPECT_TRUE(IsWindowEnabled(TestKitFrame()));
    EndDialog(visible, 0);
    EXPECT_FALSE(IsWindowVisible(visible));
    // For a modeless dialog EndDialog only hides the window; it stands until DestroyWindow.
    EXPECT_TRUE(IsWindow(visible));
}

}  // namespace

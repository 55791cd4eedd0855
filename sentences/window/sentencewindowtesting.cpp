/*
 * Gives each sentence window test a fresh frame, fonts, menu and set of recordings, then lets it
 * drive real window messages and check the result. SetUp fills the application globals that the
 * windows read and hooks modal boxes to RecordBox; TearDown undoes this in an order that keeps
 * handles and worlds valid until they are released. The input helpers run the message loop until
 * idle, so a check made after them sees settled state. The recordings are static or file-level,
 * because the hook and the window procedure are free functions with no fixture to reach.
 */
#include "sentences/window/sentencewindowtesting.h"

#include <algorithm>
#include <cstring>

#include "resources/resources.h"
#include "sentences/registries.h"
#include "sentences/window/sentencecommands.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencewindow.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/startup.h"
#include "shell/windowkinds.h"
#include "world/block.h"
#include "resources/ids.h"

std::vector<std::string> SentenceWindowTest::boxes;
std::vector<std::string> SentenceWindowTest::captions;
std::vector<UINT> SentenceWindowTest::boxFlags;
std::deque<int> SentenceWindowTest::answers;
std::function<void()> SentenceWindowTest::onBox;
int SentenceWindowTest::dialogs = 0;
int SentenceWindowTest::dialogAnswer = IDCANCEL;

namespace {

std::vector<SentenceReceived> inspectorLog;
// The two fonts are made by the first SetUp and kept for the whole run. AppStateReset only forgets
// handles, so each SetUp can put the same ones back into the globals.
HFONT textFont = 0;
HFONT symbolFont = 0;

// The return value is what the code that opened the box receives. Dialogs get the fixed
// dialogAnswer and leave the answers queue alone; kinds other than dialog and message box get 0
// and are not recorded.
int RecordBox(int kind, HWND, LPCSTR text, LPCSTR caption, UINT flags)
{
    if (kind == TESTKIT_DIALOG) {
        ++SentenceWindowTest::dialogs;
        return SentenceWindowTest::dialogAnswer;
    }
    if (kind != TESTKIT_MESSAGEBOX)
        return 0;
    SentenceWindowTest::boxes.push_back(text ? text : "");
    SentenceWindowTest::captions.push_back(caption ? caption : "");
    SentenceWindowTest::boxFlags.push_back(flags);
    if (SentenceWindowTest::onBox) {
        // Copied and cleared before the call, since the callback may open another box and re-enter
        // here. It therefore runs once, and it may set a new onBox for a later box.
        const std::function<void()> run = SentenceWindowTest::onBox;
        SentenceWindowTest::onBox = nullptr;
        run();
    }
    // Read after the callback, which can still queue an answer. With answers {IDYES, IDNO}, a box
    // opened inside onBox takes IDYES and the outer one gets IDNO.
    if (SentenceWindowTest::answers.empty())
        return IDOK;
    const int answer = SentenceWindowTest::answers.front();
    SentenceWindowTest::answers.pop_front();
    return answer;
}

LRESULT InspectorStandIn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_KEYDOWN and WM_COMMAND lie below WM_USER, so they are named separately. The rest,
    // creation messages included, needs the default handling for the window to exist at all.
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_COMMAND) {
        inspectorLog.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

Block* AddBlock(World* world, int16_t shape, int col, int row, const char* names)
{
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, kSizeSmall);
    BlockSetNames(block, names);
    // Column and row are narrowed to int8_t, so they must lie within -128 to 127.
    BlockSetPosition(block, Square{int8_t(col), int8_t(row)});
    WorldAddBlock(world, block);
    return block;
}

}  // namespace

void SentenceWindowTest::SetUp()
{
    TestKitReset();
    AppStateReset();
    // Window classes outlast a test, so registration runs once per process. The stored result is
    // that of the sentence class, and if it is false the assertion fails in every test.
    static const bool registered = [] {
        ResourcesRegister();
        // The extra bytes hold the DOC_MODEL slot in which AddWorld stores the World pointer.
        TestKitRegisterClass("TestWorld", DefWindowProc, 0, DOC_EXTRA_BYTES);
        TestKitRegisterClass("TestInspector", InspectorStandIn);
        return RegisterSentenceClass(INSTANCE_THIS) != 0;
    }();
    ASSERT_TRUE(registered);
    AppInstance = INSTANCE_THIS;
    PaletteDevice = 1;
    UsableArea = {0, 0, 1024, 768};
    if (textFont == 0) {
        // Needs UsableArea set above. The height is taken once, so a test that changes the area
        // later does not change these fonts.
        const int height = StartupFontHeight(UsableHeight());
        textFont =
            CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        symbolFont = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    }
    TextFont = textFont;
    SymbolFont = symbolFont;
    SystemFont = HFONT(GetStockObject(SYSTEM_FONT));
    TestKitStartFrame();
    FrameWnd = TestKitFrame();
    MdiClientWnd = TestKitMdiClient();
    MainMenu = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    boxes.clear();
    captions.clear();
    boxFlags.clear();
    answers.clear();
    onBox = nullptr;
    dialogs = 0;
    dialogAnswer = IDCANCEL;
    inspectorLog.clear();
    TestKitSetModalHook(RecordBox);
}

void SentenceWindowTest::TearDown()
{
    // Unhooked first, so that boxes raised during the teardown are not recorded.
    TestKitSetModalHook(nullptr);
    onBox = nullptr;
    TestKitReset();
    SentenceClipboardSet(nullptr);
    Flash = BracketFlash{};
    for (auto& [window, world] : worlds_) {
        // Unregistered before being destroyed, so the registry never holds a freed world. This
        // follows the kit reset because the world windows carry raw pointers to these worlds.
        UnregisterWorld(world);
        WorldDestroy(world);
    }
    worlds_.clear();
    // Must precede AppStateReset, which zeroes the handle without destroying the menu.
    if (MainMenu != 0)
        DestroyMenu(MainMenu);
    AppStateReset();
    // Catches a sentence list that a test left open.
    EXPECT_EQ(DynArrayCount(openSentenceLists), 0);
}

HWND SentenceWindowTest::NewSentenceWindow(LPCSTR title, int clientWidth, int clientHeight, int x,
                                           int y)
{
    // The outer size is only a rough start, 640 by 360 for a 600 by 300 client; the next kit call
    // sets the exact client size.
    HWND hwnd =
        TestKitCreateChild(SENTENCE_CLASS, title, x, y, clientWidth + 40, clientHeight + 60);
    if (hwnd == 0)
        return 0;
    TestKitSizeForClient(hwnd, x, y, clientWidth, clientHeight);
    TestKitRunUntilIdle();
    return hwnd;
}

HWND SentenceWindowTest::AddWorld(LPCSTR title, bool withBlocks)
{
    HWND window =
        CreateWindow("TestWorld", title, WS_POPUP, 0, 0, 10, 10, 0, 0, INSTANCE_THIS, nullptr);
    World* world = WorldCreate();
    if (withBlocks) {
        AddBlock(world, kShapeCube, 0, 0, "a");
        AddBlock(world, kShapeTet, 4, 4, "b");
    }
    RegisterWorld(world);
    SetWindowLong(window, DOC_MODEL, reinterpret_cast<LONG>(world));
    WindowListPush(window, &WorldWindows);
    worlds_.push_back({window, world});
    // Sent only once the world is registered, stored in its window and listed, so a sentence
    // window that looks it up finds it complete.
    if (WindowListHasMembers(SentenceWindows))
        SendMessage(SentenceWindows, MSG_CURRENT_WORLD_CHANGED, 0, 0);
    TestKitRunUntilIdle();
    return window;
}

World* SentenceWindowTest::WorldOf(HWND world)
{
    return reinterpret_cast<World*>(GetWindowLong(world, DOC_MODEL));
}

void SentenceWindowTest::AddInspector()
{
    inspector =
        CreateWindow("TestInspector", "", WS_POPUP, 0, 0, 10, 10, 0, 0, INSTANCE_THIS, nullptr);
    InspectorWnd = inspector;
}

SentenceView* SentenceWindowTest::View(HWND hwnd)
{
    // The layer never moves an unlocked block that is not reallocated, and a view never is.
    SentenceViewLock lock(hwnd);
    return lock.get();
}

// A missing sentence and one without text both read as "", so use Count to tell them apart.
std::string SentenceWindowTest::Text(HWND hwnd, int sentence)
{
    const Sentence* s = SentenceListGet(SentenceWindowList(hwnd), sentence);
    return s && SentenceText(s) ? SentenceText(s) : "";
}

int SentenceWindowTest::Count(HWND hwnd) { return SentenceListCount(SentenceWindowList(hwnd)); }

void SentenceWindowTest::SetTexts(HWND hwnd, const std::vector<std::string>& texts)
{
    SentenceList* list = SentenceWindowList(hwnd);
    while (SentenceListCount(list) < int(texts.size()))
        SentenceListAddAt(list, SentenceListCount(list));
    // At least one sentence stays. Going from three sentences to one text removes index 2, then 1;
    // with no texts, the remaining sentence keeps its old text.
    while (SentenceListCount(list) > std::max(1, int(texts.size())))
        SentenceListRemove(list, SentenceListCount(list) - 1);
    for (size_t i = 0; i < texts.size(); ++i)
        SentenceSetText(SentenceListGet(list, int(i)), texts[i].c_str());
    SentenceView* view = View(hwnd);
    // The list was changed behind the view's back, so its lines are rebuilt and the caret returns
    // to the start before anything uses old positions.
    LinesFromList(view);
    view->currentSentence = 0;
    view->caretOffset = 0;
    view->caretLine = 1;
    RECT client;
    GetClientRect(hwnd, &client);
    // The size is unchanged; the message is sent to make the window lay out its lines again.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    InvalidateRect(hwnd, nullptr, TRUE);
    TestKitRunUntilIdle();
}

void SentenceWindowTest::Type(LPCSTR text)
{
    TestKitType(text);
    TestKitRunUntilIdle();
}

void SentenceWindowTest::Key(UINT key, UINT modifiers)
{
    TestKitKeyClick(key, modifiers);
    TestKitRunUntilIdle();
}

void SentenceWindowTest::Command(HWND hwnd, WPARAM command)
{
    SendMessage(hwnd, WM_COMMAND, command, 0);
    TestKitRunUntilIdle();
}

int SentenceWindowTest::RowMiddle(HWND hwnd, int line)
{
    const SentenceView* view = View(hwnd);
    return (line - view->topLine) * SentenceClass->lineHeight + SentenceClass->lineHeight / 2;
}

POINT SentenceWindowTest::PointAt(HWND hwnd, int line, int offset)
{
    return POINT{XOfOffset(View(hwnd), line, offset), RowMiddle(hwnd, line)};
}

void SentenceWindowTest::ExpectLines(HWND hwnd)
{
    const SentenceView* view = View(hwnd);
    ASSERT_NE(view, nullptr);
    // LinesCheck returns a description of the problem, so a failure prints it.
    EXPECT_EQ(LinesCheck(view), "");
}

void SentenceWindowTest::ExpectLinesAreAFreshLayout(HWND hwnd)
{
    SentenceView* view = View(hwnd);
    ASSERT_NE(view, nullptr);
    const std::vector<DisplayLine> shown(view->lines, view->lines + view->lineCount);
    LinesFromList(view);
    // lineCount is read again on each pass because rewrapping can change it. Continuation lines
    // are skipped, as rewrapping their sentence's first line covers them.
    for (int i = 1; i < view->lineCount; ++i)
        if (view->lines[i].kind == FirstLine)
            RewrapSentence(view, i);
    std::vector<DisplayLine> fresh(view->lines, view->lines + view->lineCount);
    // The window goes on with the lines it had.
    if (view->lineCount < int(shown.size()))
        InsertDisplayLines(view, view->lineCount, int(shown.size()) - view->lineCount);
    else if (view->lineCount > int(shown.size()))
        DeleteDisplayLines(view, int(shown.size()), view->lineCount - int(shown.size()));
    std::copy(shown.begin(), shown.end(), view->lines);
    auto describe = [](const std::vector<DisplayLine>& lines) {
        std::string out;
        for (const DisplayLine& l : lines)
            out += std::to_string(l.kind) + ":" + std::to_string(l.start) + "+" +
                   std::to_string(l.length) + "@" + std::to_string(l.sentence) + " ";
        return out;
    };
    EXPECT_EQ(describe(shown), describe(fresh));
}

void SentenceWindowTest::ExpectScreenIsFreshPaint(HWND hwnd)
{
    const SentenceView* view = View(hwnd);
    const int width = view->textRight;
    const int height = view->textBottom;
    // Clamped at 0, since a negative size would become a huge size_t.
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    std::vector<COLORREF> shown(count);
    TestKitPixels(hwnd, width, height, shown.data());
    InvalidateRect(hwnd, nullptr, TRUE);
    // Paints at once, so the second reading does not capture the old pixels.
    UpdateWindow(hwnd);
    std::vector<COLORREF> fresh(count);
    TestKitPixels(hwnd, width, height, fresh.data());
    int differing = 0;
    POINT first{-1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown[size_t(y) * size_t(width) + size_t(x)] !=
                fresh[size_t(y) * size_t(width) + size_t(x)]) {
                // The old count is tested, so only the first difference in row order is kept for
                // the failure message.
                if (differing++ == 0)
                    first = POINT{x, y};
            }
    EXPECT_EQ(differing, 0) << "first at " << first.x << "," << first.y;
}

std::vector<SentenceReceived> SentenceWindowTest::SentToInspector(UINT message,
                                                                  WPARAM command) const
{
    std::vector<SentenceReceived> out;
    // The command filter applies to WM_COMMAND alone and compares the whole wParam; for other
    // messages it is ignored. Entries keep their order of arrival.
    for (const SentenceReceived& r : inspectorLog)
        if (r.message == message && (message != WM_COMMAND || r.wParam == command))
            out.push_back(r);
    return out;
}

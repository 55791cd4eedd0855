#include "world/window/worldtesting.h"

#include "foundation/win/msgbox.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/viewgeom.h"
#include "world/window/worldblocktesting.h"
#include "world/window/worlddata.h"
#include "resources/ids.h"
#include "world/window/worldmouse.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"

std::vector<std::string> WorldWindowTest::boxes;
std::vector<std::string> WorldWindowTest::captions;
std::vector<UINT> WorldWindowTest::boxFlags;
int WorldWindowTest::answer = IDOK;
int WorldWindowTest::dialogs = 0;
int WorldWindowTest::dialogAnswer = IDCANCEL;

namespace {

std::vector<Received> sentenceLog;
std::vector<Received> inspectorLog;

// Answers in place of the user, so no test waits on a modal window. Dialogs are only counted,
// message boxes are recorded in three parallel lists, and a null text becomes an empty string
// because std::string cannot be built from null.
int RecordBox(int kind, HWND, LPCSTR text, LPCSTR caption, UINT flags)
{
    if (kind == TESTKIT_DIALOG) {
        ++WorldWindowTest::dialogs;
        return WorldWindowTest::dialogAnswer;
    }
    if (kind != TESTKIT_MESSAGEBOX)
        return 0;
    WorldWindowTest::boxes.push_back(text ? text : "");
    WorldWindowTest::captions.push_back(caption ? caption : "");
    WorldWindowTest::boxFlags.push_back(flags);
    return WorldWindowTest::answer;
}

// Logs and swallows the messages a test may ask about. The rest must reach DefWindowProc, since a
// window whose creation messages are answered with 0 is not created.
LRESULT SentenceStandIn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_CHAR ||
        message == WM_COMMAND) {
        sentenceLog.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT InspectorStandIn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_COMMAND) {
        inspectorLog.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The command number counts only for WM_COMMAND; for other messages it is ignored. Order of
// arrival is kept.
std::vector<Received> Filter(const std::vector<Received>& log, UINT message, WPARAM command)
{
    std::vector<Received> out;
    for (const Received& r : log)
        if (r.message == message && (message != WM_COMMAND || r.wParam == command))
            out.push_back(r);
    return out;
}

}  // namespace

void WorldWindowTest::SetUp()
{
    TestKitReset();
    AppStateReset();
    SelClearAll();
    WorldMouseReset();
    // The static initialiser runs once per process, so the classes are registered only for the
    // first test, while the result is asserted in every one.
    static const bool registered = [] {
        PaletteDevice = 1;
        ResourcesRegister();
        TestKitRegisterClass("TestSentence", SentenceStandIn);
        TestKitRegisterClass("TestInspector", InspectorStandIn);
        return RegisterWorldClass(INSTANCE_THIS) != 0;
    }();
    ASSERT_TRUE(registered);
    // Repeated here because the initialiser above sets it for the first test only.
    PaletteDevice = 1;
    AppInstance = INSTANCE_THIS;
    TestKitStartFrame();
    FrameWnd = TestKitFrame();
    MdiClientWnd = TestKitMdiClient();
    MainMenu = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    boxes.clear();
    captions.clear();
    boxFlags.clear();
    answer = IDOK;
    dialogs = 0;
    dialogAnswer = IDCANCEL;
    TestKitSetModalHook(RecordBox);
    ClearReceived();
}

void WorldWindowTest::TearDown()
{
    TestKitSetModalHook(nullptr);
    // One unlock for each lock that View took, done while the windows and their blocks still
    // exist.
    for (HGLOBAL block : locked_)
        DocBlockUnlock(block);
    locked_.clear();
    TestKitReset();
    if (MainMenu != 0)
        DestroyMenu(MainMenu);
    AppStateReset();
    SelClearAll();
    WorldMouseReset();
}

HWND WorldWindowTest::NewWorldWindow(LPCSTR title, int clientWidth, int clientHeight, int x, int y)
{
    // The outer size is provisional; TestKitSizeForClient then gives the client area its exact
    // size.
    HWND hwnd =
        TestKitCreateChild("MDI World Class", title, x, y, clientWidth + 40, clientHeight + 60);
    if (hwnd == 0)
        return 0;
    TestKitSizeForClient(hwnd, x, y, clientWidth, clientHeight);
    TestKitRunUntilIdle();
    return hwnd;
}

void WorldWindowTest::AddSentenceWindow()
{
    sentence =
        CreateWindow("TestSentence", "", WS_POPUP, 0, 0, 10, 10, 0, 0, INSTANCE_THIS, nullptr);
    SentenceWindows = sentence;
}

void WorldWindowTest::AddInspector()
{
    inspector =
        CreateWindow("TestInspector", "", WS_POPUP, 0, 0, 10, 10, 0, 0, INSTANCE_THIS, nullptr);
    InspectorWnd = inspector;
}

// Each call takes a new lock and notes it for TearDown, so the pointer may be kept until the test
// ends. Null when the window has no document block.
WorldView* WorldWindowTest::View(HWND hwnd)
{
    HGLOBAL block = DocBlockOf(hwnd);
    if (block == 0)
        return nullptr;
    locked_.push_back(block);
    return static_cast<WorldView*>(DocBlockLock(block));
}

World* WorldWindowTest::ModelOf(HWND hwnd) { return WorldWindowWorld(hwnd); }

// Finds a pixel that surely hits the region. The middle of the bounding box can lie outside an
// outline that is not convex, so the box is then scanned row by row. If no pixel is found the test
// is marked failed but goes on with the middle.
POINT PointInOutline(HRGN outline, int square)
{
    RECT box{};
    GetRgnBox(outline, &box);
    const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    if (PtInRegion(outline, middle.x, middle.y))
        return middle;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (PtInRegion(outline, x, y))
                return POINT{x, y};
    ADD_FAILURE() << "square " << square << " has no pixel";
    return middle;
}

POINT WorldWindowTest::PointInBlock(HWND hwnd, int square)
{
    return PointInOutline(Square(hwnd, square).outline, square);
}

POINT WorldWindowTest::PaletteCentre(HWND hwnd, int box)
{
    const ViewRect& r = View(hwnd)->paletteBox[box];
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT WorldWindowTest::Centre2D(HWND hwnd, int square)
{
    const ViewRect r = SquareRect2D(square, View(hwnd)->board2D);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Takes a point of the board plane through the shared camera and then through this window's own
// view to a client pixel.
POINT WorldWindowTest::Pixel3D(HWND hwnd, float x, float y)
{
    const BoardPoint2 point{x, y};
    ProjectedPoint projected;
    ViewProjectPlanePoints(ViewSharedCamera(), &point, 1, 0.0f, &projected);
    const ViewPoint pixel = ScreenFromProjected(View(hwnd), projected);
    return POINT{pixel.x, pixel.y};
}

void WorldWindowTest::Click(HWND hwnd, POINT at)
{
    TestKitMouseClick(hwnd, 1, at.x, at.y);
    TestKitRunUntilIdle();
}

// The press only arms a drag, which starts at the next move, so at least one step is needed. The
// queue runs after each move, so the window handles them one by one.
void WorldWindowTest::Drag(HWND hwnd, POINT from, POINT to, int steps)
{
    TestKitMousePress(hwnd, 1, from.x, from.y);
    TestKitRunUntilIdle();
    for (int k = 1; k <= steps; ++k) {
        // From x 10 to 40 in 3 steps the moves go to 20, 30 and 40, so the last one is exactly
        // where the button is released.
        TestKitMouseMove(hwnd, from.x + (to.x - from.x) * k / steps,
                         from.y + (to.y - from.y) * k / steps, MK_LBUTTON);
        TestKitRunUntilIdle();
    }
    TestKitMouseRelease(hwnd, 1, to.x, to.y);
    TestKitRunUntilIdle();
}

void WorldWindowTest::Key(UINT key, UINT modifiers)
{
    TestKitKeyClick(key, modifiers);
    TestKitRunUntilIdle();
}

void WorldWindowTest::Command(HWND hwnd, WPARAM command, LPARAM lParam)
{
    SendMessage(hwnd, WM_COMMAND, command, lParam);
    TestKitRunUntilIdle();
}

void WorldWindowTest::PutBlock(HWND hwnd, int col, int row, int16_t shape, int16_t size,
                               const char* names)
{
    // Model and view get the block together, before the command tells the window that its world
    // has changed.
    WorldMirrorAddBlock(ModelOf(hwnd), View(hwnd), col, row, shape, size, names);
    Command(hwnd, CMD_WORLD_LOADED);
}

// Checks that the window's copy agrees with the model square by square: the block, its shape and
// size, and its names in both directions.
void WorldWindowTest::ExpectMirrorMatchesWorld(HWND hwnd)
{
    const WorldView* view = View(hwnd);
    World* world = ModelOf(hwnd);
    EXPECT_EQ(view->blockCount, WorldBlockCount(world));
    for (int square = 0; square < kBoardSquares; ++square) {
        SCOPED_TRACE(testing::Message() << "square " << square);
        const SquareView& sq = view->squares[square];
        Block* block = WorldBlockAt(world, SquareFromNumber(square));
        if (block == nullptr) {
            EXPECT_EQ(sq.shape, 0);
            EXPECT_EQ(sq.outline, 0);
            // An empty square has no block to compare, and the lines below would dereference null.
            continue;
        }
        EXPECT_EQ(sq.block, block);
        EXPECT_EQ(sq.shape, block->shape);
        EXPECT_EQ(sq.size, block->size);
        EXPECT_NE(sq.outline, 0);
        for (int k = 0; k < kBlockMaxNames; ++k) {
            // The model lists names as letters and the view keeps a flag per letter, so a block
            // named a and c must have flags 0 and 2 set and the others clear.
            bool bears = false;
            for (int n = 0; n < block->nameCount; ++n)
                bears = bears || block->names[n] == 'a' + k;
            EXPECT_EQ(sq.nameFlags[k] != 0, bears) << char('a' + k);
            if (bears) {
                EXPECT_EQ(view->nameSquare[k], square) << char('a' + k);
            }
        }
    }
    // The loop above looks up only names that blocks bear. This one starts from the lookup table
    // and catches an entry still pointing at a square that no longer has the name.
    for (int k = 0; k < kBlockMaxNames; ++k) {
        if (view->nameSquare[k] != kNoNameSquare) {
            EXPECT_NE(view->squares[view->nameSquare[k]].nameFlags[k], 0) << char('a' + k);
        }
    }
}

std::vector<Received> WorldWindowTest::SentToSentence(UINT message) const
{
    // With command 0, asking for WM_COMMAND finds only those whose wParam is 0.
    return Filter(sentenceLog, message, 0);
}

std::vector<Received> WorldWindowTest::SentToInspector(UINT message, WPARAM command) const
{
    return Filter(inspectorLog, message, command);
}

void WorldWindowTest::ClearReceived()
{
    sentenceLog.clear();
    inspectorLog.clear();
}

void ActiveWorldWindowTest::SetUp()
{
    WorldWindowTest::SetUp();
    AddSentenceWindow();
    AddInspector();
    w = NewWorldWindow();
    ClearReceived();
}

Block* ActiveWorldWindowTest::BlockOn(HWND hwnd, int col, int row)
{
    // Within the class, Square is a member function, so the leading colons are needed to name the
    // board type.
    return WorldBlockAt(ModelOf(hwnd), ::Square{int8_t(col), int8_t(row)});
}

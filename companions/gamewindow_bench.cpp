// The game window's costs: opening a game on a twelve-block world up to its first paint, and
// one move (the engine's step and the repaint of the transcript) on a sentence of depth 4.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "companions/gamedoc.h"
#include "companions/gamekind.h"
#include "companions/gamewindow.h"
#include "eval/sentence.h"
#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "game/gamestate.h"
#include "logic/symbols.h"
#include "resources/resources.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/window/worlddata.h"
#include "world/window/worldkind.h"
#include "world/window/worldwindow.h"

namespace {

constexpr int kUsableWidth = 1920;
constexpr int kUsableHeight = 1000;

struct BenchBlock {
    int col;
    int row;
    int16_t shape;
    int16_t size;
    const char* names;
};

constexpr BenchBlock kBlocks[] = {
    {0, 0, kShapeCube, kSizeLarge, "a"},  {3, 0, kShapeTet, kSizeLarge, "b"},
    {6, 0, kShapeDodec, kSizeLarge, "c"}, {0, 3, kShapeDodec, kSizeMedium, "d"},
    {1, 3, kShapeTet, kSizeSmall, ""},    {3, 3, kShapeCube, kSizeMedium, "e"},
    {4, 3, kShapeDodec, kSizeSmall, ""},  {6, 4, kShapeTet, kSizeLarge, "f"},
    {0, 6, kShapeCube, kSizeSmall, ""},   {2, 6, kShapeDodec, kSizeMedium, ""},
    {3, 7, kShapeTet, kSizeMedium, ""},   {5, 7, kShapeCube, kSizeSmall, ""},
};

const WindowKind kKinds[] = {WorldWindowKind, GameWindowKind};

// A frame with one world window of twelve blocks, the fonts and the kinds of the program.
bool StartWorld()
{
    TestKitReset();
    AppStateReset();
    PaletteDevice = 1;
    AppInstance = INSTANCE_THIS;
    static const bool registered = [] {
        SymbolTableInit();
        return ResourcesRegister() && RegisterWorldClass(INSTANCE_THIS) &&
               RegisterGameClass(INSTANCE_THIS);
    }();
    if (!registered)
        return false;
    WindowKindsUse(kKinds);
    static const HFONT textFont =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    static const HFONT symbolFont =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    TextFont = textFont;
    SymbolFont = symbolFont;
    UsableArea = RECT{0, 0, kUsableWidth, kUsableHeight};
    HWND frame = TestKitStartFrame();
    MoveWindow(frame, 0, 0, kUsableWidth + 100, kUsableHeight + 150, TRUE);
    FrameWnd = frame;
    MdiClientWnd = TestKitMdiClient();
    const HWND w = CreateWorldWindow(nullptr);
    if (w == 0)
        return false;
    World* world = WorldWindowWorld(w);
    {
        WorldViewLock lock(w);
        WorldView* view = lock.get();
        for (const BenchBlock& b : kBlocks) {
            Block* block = BlockCreate();
            BlockSetShape(block, b.shape);
            BlockSetSize(block, b.size);
            BlockSetPosition(block, Square{int8_t(b.col), int8_t(b.row)});
            BlockSetNames(block, b.names);
            WorldAddBlock(world, block);
            SquareView& sq = view->squares[b.row * 8 + b.col];
            sq.shape = b.shape;
            sq.size = b.size;
            sq.block = block;
            for (const char* n = b.names; *n != '\0'; ++n) {
                sq.nameFlags[*n - 'a'] = 1;
                view->nameSquare[*n - 'a'] = int16_t(b.row * 8 + b.col);
            }
            ++view->blockCount;
        }
    }
    SendMessage(w, WM_COMMAND, CMD_WORLD_LOADED, 0);
    TestKitRunUntilIdle();
    return true;
}

// A verified sentence with the True? claim yes; the caller destroys it.
Sentence* VerifiedSentence(const char* text)
{
    Sentence* s = SentenceCreate();
    SentenceSetText(s, text);
    SentenceParse(s);
    SentenceCheck(s, nullptr);
    SentenceTruth(s, WorldWindowWorld(WorldWindows));
    SentenceSetClaims(s, 0x15);
    return s;
}

void CloseGame(HWND game)
{
    SendMessage(MdiClientWnd, WM_MDIDESTROY, game, 0);
    TestKitRunUntilIdle();
}

void BM_GameWindowOpenToFirstPaint(benchmark::State& state)
{
    if (!StartWorld()) {
        state.SkipWithError("no world window");
        return;
    }
    Sentence* s = VerifiedSentence("@x (Cube(x) | ?y (Tet(y) & Larger(y, x)))");
    for (auto _ : state) {
        const HWND game = GameWindowCreateWith("GAME in NEW0.WLD", s);
        TestKitRunUntilIdle();  // the first paint
        state.PauseTiming();
        if (game == 0)
            state.SkipWithError("no game window");
        CloseGame(game);
        state.ResumeTiming();
    }
    state.SetLabel("12 blocks, 3-D, game window of 17/30 of 1920 x 1000");
    SentenceDestroy(s);
    TestKitReset();
}
BENCHMARK(BM_GameWindowOpenToFirstPaint)->Unit(benchmark::kMillisecond);

// The first OK on a sentence four quantifiers and connectives deep: the engine evaluates
// it and picks a block, and the transcript is rewrapped and repainted.
void BM_GameMoveDepth4(benchmark::State& state)
{
    if (!StartWorld()) {
        state.SkipWithError("no world window");
        return;
    }
    Sentence* s = VerifiedSentence("@x ?y ((Cube(x) | Tet(y)) & Larger(x, y))");
    for (auto _ : state) {
        state.PauseTiming();
        const HWND game = GameWindowCreateWith("GAME in NEW0.WLD", s);
        TestKitRunUntilIdle();
        state.ResumeTiming();
        SendMessage(game, WM_COMMAND, 1, 0);  // OK
        TestKitRunUntilIdle();
        state.PauseTiming();
        if (GameCurrentIndex(GameWindowGame(game)) != 1)
            state.SkipWithError("the move did not happen");
        CloseGame(game);
        state.ResumeTiming();
    }
    state.SetLabel("@x ?y ((Cube(x) | Tet(y)) & Larger(x, y)), 12 blocks");
    SentenceDestroy(s);
    TestKitReset();
}
BENCHMARK(BM_GameMoveDepth4)->Unit(benchmark::kMicrosecond);

int BenchMain(HINSTANCE, HINSTANCE, LPCSTR, int)
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    return WinRunProgram(argc, argv, "vornix-gamewindow-bench", BenchMain);
}

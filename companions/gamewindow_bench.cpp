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
#include "shell/benchtesting.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/window/worldblocktesting.h"
#include "world/window/worlddata.h"
#include "world/window/worldkind.h"
#include "world/window/worldwindow.h"

namespace {

constexpr int kUsableWidth = 1920;
constexpr int kUsableHeight = 1000;

const WindowKind kKinds[] = {WorldWindowKind, GameWindowKind};

// A frame with one world window of twelve blocks, the fonts and the kinds of the program.
bool StartWorld()
{
    BenchStateReset();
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
    BenchFrameStart(kUsableWidth + 100, kUsableHeight + 150);
    const HWND w = CreateWorldWindow(nullptr);
    if (w == 0)
        return false;
    WorldBenchFill(w);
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

}  // namespace

int main(int argc, char** argv) { return BenchMain(argc, argv, "vornix-gamewindow-bench"); }

// The sentence window's costs at a full-screen size with 99 sentences of about 80
// characters: a full repaint, one typed character in the middle of a wrapped sentence (the
// work and the repaint it causes), a burst of 5,000 queued characters into an empty window
// and after a long list, a resize that rewraps everything, a page scroll, Select All, and
// Verify All in a world of 12 blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "sentences/registries.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencehistory.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentenceview.h"
#include "sentences/window/sentencewindow.h"
#include "shell/app.h"
#include "shell/benchtesting.h"
#include "shell/docwindows.h"
#include "shell/startup.h"
#include "shell/windowkinds.h"
#include "world/block.h"
#include "world/world.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Sentences of about 80 characters, the logic signs among them.
const char* const kTexts[] = {
    "@x (Cube(x) $ ?y (Tet(y) & LeftOf(x, y))) & ~(Small(a) | Large(b)) & a # b",
    "?x ?y (Dodec(x) & Dodec(y) & x # y & Adjoins(x, y)) % ~@z (Medium(z) $ Cube(z))",
    "Between(a, b, c) | (FrontOf(d, e) & BackOf(e, f)) | (Smaller(a, f) & Larger(f, b))",
    "@x @y ((Cube(x) & Tet(y)) $ (LeftOf(x, y) | RightOf(x, y) | FrontOf(x, y) | x = y))",
};

int16_t Shape(int i) { return int16_t(1 + i % 3); }

struct Bench {
    HWND window = 0;
    HWND world = 0;
    World* model = nullptr;
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

void FontsCreate()
{
    static HFONT text = 0;
    static HFONT symbol = 0;
    if (text == 0) {
        const int height = StartupFontHeight(kHeight);
        text =
            CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        symbol = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    }
    TextFont = text;
    SymbolFont = symbol;
    SystemFont = HFONT(GetStockObject(SYSTEM_FONT));
}

// A world of twelve blocks, named a to f, in a stand-in world window at WorldWindows.
void WorldOf12(Bench* bench)
{
    bench->world = CreateWindow("BenchWorld", "BENCH.WLD", WS_POPUP, 0, 0, 10, 10, 0, 0,
                                INSTANCE_THIS, nullptr);
    bench->model = WorldCreate();
    const char* names[] = {"a", "b", "c", "d", "e", "f", "", "", "", "", "", ""};
    for (int i = 0; i < 12; ++i) {
        Block* block = BlockCreate();
        BlockSetShape(block, Shape(i));
        BlockSetSize(block, int16_t(1 + (i / 3) % 3));
        BlockSetNames(block, names[i]);
        BlockSetPosition(block, Square{int8_t(i % 8), int8_t((i * 3) % 8)});
        WorldAddBlock(bench->model, block);
    }
    RegisterWorld(bench->model);
    SetWindowLong(bench->world, DOC_MODEL, reinterpret_cast<LONG>(bench->model));
    WindowListPush(bench->world, &WorldWindows);
}

// A full-screen sentence window of 99 sentences; sentence 50 is long enough to wrap.
HWND SentenceWindowOf99()
{
    Bench& bench = TheBench();
    if (bench.model != nullptr) {
        TestKitReset();
        UnregisterWorld(bench.model);
        WorldDestroy(bench.model);
        bench.model = nullptr;
    }
    BenchStateReset();
    UsableArea = {0, 0, kWidth, kHeight};
    static const bool registered =
        ResourcesRegister() &&
        TestKitRegisterClass("BenchWorld", DefWindowProc, 0, DOC_EXTRA_BYTES) &&
        RegisterSentenceClass(INSTANCE_THIS);
    if (!registered)
        return 0;
    FontsCreate();
    BenchFrameStart(kWidth + 200, kHeight + 200);
    WorldOf12(&bench);
    HWND w = TestKitCreateChild(SENTENCE_CLASS, "BENCH.SEN", 0, 0, kWidth + 40, kHeight + 60);
    TestKitSizeForClient(w, 0, 0, kWidth, kHeight);
    SentenceList* list = SentenceWindowList(w);
    for (int i = 1; i < 99; ++i)
        SentenceListAddAt(list, i);
    for (int i = 0; i < 99; ++i) {
        std::string text = kTexts[i % 4];
        if (i == 50)
            for (int k = 1; k < 8; ++k)
                text = text + " & " + kTexts[k % 4];
        SentenceSetText(SentenceListGet(list, i), text.c_str());
    }
    {
        SentenceViewLock lock(w);
        LinesFromList(lock.get());
    }
    SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(kWidth), WORD(kHeight)));
    InvalidateRect(w, nullptr, TRUE);
    TestKitRunUntilIdle();
    bench.window = w;
    return w;
}

int ModalAnswer(int, HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void CountClientSize(benchmark::State& state, HWND w)
{
    RECT client;
    GetClientRect(w, &client);
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
    SentenceViewLock lock(w);
    state.counters["lines"] = lock.get()->lineCount;
    state.counters["rows"] = lock.get()->visibleLines;
}

void BM_FullRepaint(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    for (auto _ : state) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
    }
    state.SetLabel("99 sentences, 1920 x 1080");
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// The caret in the middle of the wrapped sentence 51, on the screen.
void CaretIntoWrappedSentence(benchmark::State& state, HWND w)
{
    {
        SentenceViewLock lock(w);
        SentenceView* view = lock.get();
        const int first = FirstLineOfSentence(view, 50);
        view->topLine = first - 3;
        SetScrollPos(view->scrollBar, SB_CTL, view->topLine, TRUE);
        view->currentSentence = 50;
        view->caretOffset = unsigned(view->lines[first].length + 20);
        view->caretLine = LineOfOffset(view, 50, view->caretOffset);
        view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
        view->caretY = (view->caretLine - view->topLine) * SentenceClass->lineHeight;
        state.counters["wrapped lines"] = SentenceLastLineOf(view, first) - first + 1;
    }
    InvalidateRect(w, nullptr, TRUE);
    TestKitRunUntilIdle();
}

void CountPerKey(benchmark::State& state)
{
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["per key"] = benchmark::Counter(
        2.0 * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The window's own work for a key: each iteration types one character and takes it back
// with Backspace, each message handled and its repaint done at once.
void BM_KeystrokeInWrappedSentence(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    CaretIntoWrappedSentence(state, w);
    for (auto _ : state) {
        SendMessage(w, WM_CHAR, 'a', 0);
        UpdateWindow(w);
        SendMessage(w, WM_KEYDOWN, VK_BACK, 0);
        UpdateWindow(w);
    }
    CountPerKey(state);
    state.SetLabel("a character typed and taken back, each with its repaint");
}
BENCHMARK(BM_KeystrokeInWrappedSentence)->Unit(benchmark::kMicrosecond);

// The same keys as the desktop delivers them, through the queue and the program's loop.
void BM_KeystrokeThroughTheQueue(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    CaretIntoWrappedSentence(state, w);
    for (auto _ : state) {
        TestKitType("a");
        TestKitRunUntilIdle();
        TestKitKeyClick(VK_BACK);
        TestKitRunUntilIdle();
    }
    CountPerKey(state);
    state.SetLabel("the same, as real key presses through the test kit and the queue");
}
BENCHMARK(BM_KeystrokeThroughTheQueue)->Unit(benchmark::kMicrosecond);

// A new full-screen window for a burst; with `long` sentences of 1,000 characters already in
// it (as read from a file), the caret at the end of the last.
HWND BurstWindow(int longSentences)
{
    HWND w = TestKitCreateChild(SENTENCE_CLASS, "BURST.SEN", 0, 0, kWidth + 40, kHeight + 60);
    TestKitSizeForClient(w, 0, 0, kWidth, kHeight);
    if (longSentences > 0) {
        SentenceList* list = SentenceWindowList(w);
        for (int i = 1; i < longSentences; ++i)
            SentenceListAddAt(list, i);
        std::string text;
        while (text.size() < 1000)
            text += kTexts[text.size() % 4];
        text.resize(1000);
        for (int i = 0; i < longSentences; ++i)
            SentenceSetText(SentenceListGet(list, i), text.c_str());
        SentenceViewLock lock(w);
        SentenceView* view = lock.get();
        LinesFromList(view);
        SentenceHistoryReset(view);
        SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(kWidth), WORD(kHeight)));
        view->currentSentence = longSentences - 1;
        view->caretOffset = unsigned(text.size());
        view->caretLine = LineOfOffset(view, view->currentSentence, view->caretOffset);
        view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
        MakeLineVisible(w, view, view->caretLine);
        CaretMove(w, view);
        InvalidateRect(w, nullptr, TRUE);
    }
    TestKitRunUntilIdle();
    return w;
}

// 5,000 characters queued at once, as a typing tool or typing ahead delivers them (25
// sentences of 200, two line breaks each, Shift+Enter before each but the first), into a
// full-screen window: the time from the queued burst until the window has handled and drawn
// the last.
void BurstOf5000Characters(benchmark::State& state, int longSentences)
{
    SentenceWindowOf99();  // the class, the fonts, the frame and a world
    const char signs[] = "abcdefuvwxyz()=#&|~$%@?, LeftOf(a, b)Cube(x)";
    for (auto _ : state) {
        state.PauseTiming();
        HWND w = BurstWindow(longSentences);
        int typed = 0;
        for (int s = 0; s < 25; ++s) {
            if (s > 0 || longSentences > 0)
                TestKitKeyClick(VK_RETURN, TESTKIT_SHIFT);
            for (int i = 0; i < 200; ++i, ++typed) {
                if (i == 70 || i == 140)
                    TestKitKeyClick(VK_RETURN);
                const char one[] = {signs[(typed * 11 + typed / 7) % (sizeof signs - 1)], 0};
                TestKitType(one);
            }
        }
        state.ResumeTiming();
        TestKitRunUntilIdle();
        state.PauseTiming();
        if (SentenceListCount(SentenceWindowList(w)) != longSentences + 25)
            state.SkipWithError("the burst did not make its 25 sentences");
        SetWindowWord(w, DOC_MODIFIED, 0);
        SendMessage(MdiClientWnd, WM_MDIDESTROY, WPARAM(w), 0);
        TestKitRunUntilIdle();
        state.ResumeTiming();
    }
}

void BM_BurstOf5000Characters(benchmark::State& state)
{
    BurstOf5000Characters(state, 0);
    state.SetLabel("5,000 characters queued, handled and drawn, 1920 x 1080");
}
BENCHMARK(BM_BurstOf5000Characters)->Unit(benchmark::kMillisecond);

// The same after 74 sentences of 1,000 characters: what each key costs beyond its own
// sentence grows with the list.
void BM_BurstOf5000CharactersAfter74LongSentences(benchmark::State& state)
{
    BurstOf5000Characters(state, 74);
    state.SetLabel("the same at the end of a list of 74,000 characters");
}
BENCHMARK(BM_BurstOf5000CharactersAfter74LongSentences)->Unit(benchmark::kMillisecond);

// The window narrowed to half and widened again: every sentence rewraps, and repaints.
void BM_ResizeRewrapsAll(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    int k = 0;
    for (auto _ : state) {
        TestKitSizeForClient(w, 0, 0, k & 1 ? kWidth : kWidth / 2, kHeight);
        TestKitRunUntilIdle();
        ++k;
    }
    state.SetLabel("1920 <-> 960 wide, rewrap and repaint");
}
BENCHMARK(BM_ResizeRewrapsAll)->Unit(benchmark::kMillisecond);

void BM_PageScroll(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    int k = 0;
    for (auto _ : state) {
        TestKitKeyClick(k++ & 1 ? VK_PRIOR : VK_NEXT);
        TestKitRunUntilIdle();
    }
    state.SetLabel("Page Down / Page Up, scroll and repaint of the uncovered rows");
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond);

// Select All, then a plain Left key that clears it again: both invert every visible row.
void BM_SelectAll(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    for (auto _ : state) {
        SendMessage(w, WM_COMMAND, CMD_SELECT_ALL, 0);
        TestKitRunUntilIdle();
        TestKitKeyClick(VK_LEFT);
        TestKitRunUntilIdle();
    }
    state.SetLabel("Select All and its clearing");
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// Every sentence evaluated in the 12-block world, the marks repainted; the changed world
// makes the next iteration evaluate them again.
void BM_VerifyAll(benchmark::State& state)
{
    HWND w = SentenceWindowOf99();
    CountClientSize(state, w);
    TestKitSetModalHook(ModalAnswer);
    for (auto _ : state) {
        SendMessage(w, WM_COMMAND, CMD_VERIFY_ALL, 0);
        TestKitRunUntilIdle();
        state.PauseTiming();
        WorldChanged(TheBench().model);
        state.ResumeTiming();
    }
    TestKitSetModalHook(nullptr);
    state.SetLabel("99 sentences in 12 blocks");
}
BENCHMARK(BM_VerifyAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchMain(argc, argv, "vornix-sentencewindow-bench"); }

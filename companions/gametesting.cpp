/*
 * Plays the game window as a user would and reads back what it shows. SetUp fills the globals the
 * windows depend on, OpenBoardWorld and StartGame then make a world and a game on a parsed and
 * checked sentence, and the click and key helpers send input and run the message loop until idle,
 * so a reader called next sees the finished result. Readers go through Doc, which locks the
 * document and notes the lock for TearDown. They rebuild texts from the transcript's lines by
 * their kind letters, and ExpectTranscriptSound checks the same table for consistency.
 */
#include "companions/gametesting.h"

#include "companions/gamekind.h"
#include "companions/gamewindow.h"
#include "eval/sentence.h"
#include "game/gamerandom.h"
#include "game/gamestate.h"
#include "logic/symbols.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/block.h"
#include "world/window/worlddata.h"
#include "world/window/worldkind.h"

namespace {

// The kinds the shell makes document windows of.
const WindowKind kKinds[] = {WorldWindowKind, GameWindowKind};

// Made once by the first SetUp and then shared by later tests; MakeFonts tests textFont alone, so
// the two fonts must be created together.
HFONT textFont = 0;
HFONT symbolFont = 0;

void MakeFonts()
{
    if (textFont != 0)
        return;
    // A negative height asks CreateFont for that character height instead of the height of the
    // whole cell.
    textFont =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    symbolFont =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
}

// A user clicks on the window they want first: the MDI child comes to the top.
void BringUp(HWND game)
{
    // Activation is skipped when the game is already the active child. Otherwise its messages are
    // worked off first, so the click that follows meets a settled window.
    if (HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0)) != game) {
        SendMessage(MdiClientWnd, WM_MDIACTIVATE, game, 0);
        TestKitRunUntilIdle();
    }
}

// A client rectangle starts at (0, 0), so half of right and bottom is the middle in the window's
// own coordinates.
POINT Middle(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return POINT{r.right / 2, r.bottom / 2};
}

std::string Piece(const std::string& text, const TranscriptLine& line)
{
    // A settled formula's empty second line starts at the end of its text and yields "". The test
    // also keeps substr from throwing on a start beyond the end.
    if (line.first >= int(text.size()))
        return "";
    return text.substr(size_t(line.first), size_t(line.count));
}

}  // namespace

void GameWindowTest::SetUp()
{
    WorldWindowTest::SetUp();
    // The static runs this once per process, since registering a window class a second time fails.
    // Later tests reuse the stored result.
    static const bool registered = [] {
        SymbolTableInit();
        return RegisterGameClass(INSTANCE_THIS) != 0;
    }();
    ASSERT_TRUE(registered);
    WindowKindsUse(kKinds);
    MakeFonts();
    TextFont = textFont;
    SymbolFont = symbolFont;
    SystemFont = HFONT(GetStockObject(SYSTEM_FONT));
    UsableArea = RECT{0, 0, 760, 520};
    GameMetrics.ready = 0;
    GameRandomRestart();
    AddSentenceWindow();
    AddInspector();
}

void GameWindowTest::TearDown()
{
    // One unlock for each lock Doc took, done before the base fixture tears down. The sentences
    // are destroyed last, because the games were given pointers to them.
    for (HGLOBAL block : lockedDocs_)
        DocBlockUnlock(block);
    lockedDocs_.clear();
    WorldWindowTest::TearDown();
    WindowKindsUse({});
    for (Sentence* s : sentences)
        SentenceDestroy(s);
    sentences.clear();
}

HWND GameWindowTest::OpenBoardWorld(LPCSTR title)
{
    world = NewWorldWindow(title);
    PutBlock(world, 0, 0, kShapeTet, kSizeSmall, "a");
    PutBlock(world, 3, 3, kShapeCube, kSizeLarge, "b");
    PutBlock(world, 0, 6, kShapeCube, kSizeMedium);
    PutBlock(world, 6, 6, kShapeDodec, kSizeSmall);
    return world;
}

// The sentence is parsed and checked before its truth is worked out in the head world window, and
// only then gets its claims. A failed EXPECT is reported but the game is still started. The
// fixture keeps the sentence and destroys it in TearDown.
HWND GameWindowTest::StartGame(const char* text, int trueClaim)
{
    Sentence* s = SentenceCreate();
    sentences.push_back(s);
    SentenceSetText(s, text);
    EXPECT_EQ(SentenceParse(s), TruthYes) << text;
    EXPECT_EQ(SentenceCheck(s, nullptr), TruthYes) << text;
    SentenceTruth(s, WorldWindowWorld(WorldWindows));
    SentenceSetClaims(s, StatusSet(0x15, StatusTrue, TruthStatus(trueClaim)));
    // Without a world window the title is just "GAME in ".
    std::string title = "GAME in ";
    char worldTitle[kDocPathSize] = "";
    if (WindowListHasMembers(WorldWindows))
        GetWindowText(WorldWindows, worldTitle, sizeof worldTitle);
    title += worldTitle;
    const HWND game = GameWindowCreateWith(title.c_str(), s);
    TestKitRunUntilIdle();
    return game;
}

// Each successful call adds a lock, so the pointer stays usable until TearDown. A window without a
// document gives null, which the click helpers and readers do not test for, so they need an open
// game.
GameDocument* GameWindowTest::Doc(HWND game)
{
    HGLOBAL block = DocBlockOf(game);
    if (block == 0)
        return nullptr;
    lockedDocs_.push_back(block);
    return static_cast<GameDocument*>(DocBlockLock(block));
}

GameState* GameWindowTest::Game(HWND game) { return GameWindowGame(game); }

char GameWindowTest::State(HWND game) { return GameCurrentState(Game(game)); }

void GameWindowTest::ClickOk(HWND game)
{
    BringUp(game);
    const HWND ok = Doc(game)->okButton;
    const POINT at = Middle(ok);
    TestKitMouseClick(ok, 1, at.x, at.y);
    TestKitRunUntilIdle();
}

void GameWindowTest::ClickBack(HWND game)
{
    BringUp(game);
    const HWND back = Doc(game)->backButton;
    const POINT at = Middle(back);
    TestKitMouseClick(back, 1, at.x, at.y);
    TestKitRunUntilIdle();
}

void GameWindowTest::ClickTranscriptLine(HWND game, int line)
{
    BringUp(game);
    const GameDocument* doc = Doc(game);
    const int y = TranscriptLineY(doc, line) + GameMetrics.lineHeight / 2;
    TestKitMouseClick(game, 1, 40, y);
    TestKitRunUntilIdle();
}

int GameWindowTest::FormulaLine(HWND game, int index)
{
    const GameDocument* doc = Doc(game);
    const auto& lines = doc->transcript->lines;
    // Settled steps hold 'd' lines as well, so only those of the last step count.
    for (int line = 0; line < doc->lineCount; ++line)
        if (lines[line].kind == 'd' && lines[line].step == doc->stepCount - 1 &&
            lines[line].formula == index)
            return line;
    return -1;
}

void GameWindowTest::ClickFormula(HWND game, int index)
{
    const int line = FormulaLine(game, index);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_GE(line, 0) << "no formula " << index;
    ClickTranscriptLine(game, line);
}

POINT GameWindowTest::PointInSquare(HWND game, int square)
{
    return PointInOutline(Doc(game)->squares[square].outline, square);
}

void GameWindowTest::PickSquare(HWND game, int square)
{
    BringUp(game);
    const POINT at = PointInSquare(game, square);
    TestKitMouseClick(game, 1, at.x, at.y);
    TestKitRunUntilIdle();
}

void GameWindowTest::GameKey(HWND game, UINT key, UINT modifiers)
{
    if (GetFocus() != game)
        SetFocus(game);
    TestKitKeyClick(key, modifiers);
    TestKitRunUntilIdle();
}

ShownStep GameWindowTest::Current(HWND game)
{
    const GameDocument* doc = Doc(game);
    const Transcript* t = doc->transcript;
    ShownStep shown;
    const int step = doc->stepCount - 1;
    // The walk ends at the separator after the step, whose step is -1. Verdict lines carry the
    // step's number but match none of the kinds below, so they are left out.
    for (int line = TranscriptFirstLine(doc, step); line < doc->lineCount; ++line) {
        const TranscriptLine& l = t->lines[line];
        if (l.step != step)
            break;
        if (l.kind == 'b' || l.kind == 'c')
            shown.prompt += Piece(t->steps[step].prompt, l);
        // A 'd' line opens a new formula and 'e' lines add to it, which relies on the head coming
        // before its continuations.
        if (l.kind == 'd')
            shown.formulas.emplace_back();
        if (l.kind == 'd' || l.kind == 'e')
            shown.formulas.back() += Piece(t->steps[step].formulas[l.formula], l);
    }
    return shown;
}

std::string GameWindowTest::Settled(HWND game, int step)
{
    const GameDocument* doc = Doc(game);
    const Transcript* t = doc->transcript;
    std::string text;
    for (int line = TranscriptFirstLine(doc, step); line < doc->lineCount; ++line) {
        const TranscriptLine& l = t->lines[line];
        // A step that is still current begins with a 'b' line, so the result for it is empty.
        if (l.step != step || (l.kind != 'd' && l.kind != 'e'))
            break;
        text += Piece(t->steps[step].formulas[l.formula], l);
    }
    return text;
}

std::string GameWindowTest::Verdict(HWND game)
{
    const GameDocument* doc = Doc(game);
    std::string text;
    // Verdict lines exist only once the game is over; until then the result is empty.
    for (const TranscriptLine& l : doc->transcript->lines)
        if (l.kind == 'f' || l.kind == 'g')
            text += Piece(doc->transcript->verdict, l);
    return text;
}

std::string GameWindowTest::OkText(HWND game)
{
    char text[16] = "";
    GetWindowText(Doc(game)->okButton, text, sizeof text);
    return text;
}

void GameWindowTest::ExpectTranscriptSound(HWND game)
{
    const GameDocument* doc = Doc(game);
    const Transcript* t = doc->transcript;
    // These are ASSERTs because the indexing below relies on them. Four lines are the least: two
    // separators with two lines between them.
    ASSERT_EQ(doc->lineCount, int(t->lines.size()));
    ASSERT_EQ(doc->stepCount, int(t->steps.size()));
    ASSERT_GE(doc->lineCount, 4);
    EXPECT_EQ(t->lines.front().kind, 'a');
    EXPECT_EQ(t->lines.back().kind, 'a');
    for (int line = 1; line < doc->lineCount - 1; ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line);
        const TranscriptLine& l = t->lines[line];
        const TranscriptLine& before = t->lines[line - 1];
        if (l.kind == 'a') {
            EXPECT_NE(before.kind, 'a') << "an empty step";
            continue;
        }
        ASSERT_GE(l.step, 0);
        ASSERT_LT(l.step, doc->stepCount);
        if (before.kind != 'a') {
            EXPECT_LE(before.step, l.step);
        }
        const TranscriptLine& after = t->lines[line + 1];
        // Line + 2 exists here because the separator at line + 1 is not the last line.
        if (after.kind == 'a' && line + 1 < doc->lineCount - 1) {
            EXPECT_EQ(t->lines[line + 2].step, l.step + 1) << "steps in order";
        }
        // Relies on the order of the letters: up to 'c' the prompt, up to 'e' a formula, beyond
        // that the verdict. Separators have been dealt with above.
        const std::string* text = l.kind <= 'c'   ? &t->steps[l.step].prompt
                                  : l.kind <= 'e' ? &t->steps[l.step].formulas[l.formula]
                                                  : &t->verdict;
        EXPECT_LE(l.first + l.count, int(text->size()));
        if (l.kind == 'c' || l.kind == 'e' || l.kind == 'g') {
            EXPECT_NE(before.kind, 'a') << "a continuation without its head";
            // A head with first 0 and count 20 must be followed by a line with first 20, so no
            // character is lost or shown twice.
            EXPECT_EQ(before.first + before.count, l.first) << "lines follow on";
        }
        // An 'e' line at the end of its text may be empty: it only makes room for the commitment
        // of a one-line settled formula.
        if (l.kind == 'c' || l.kind == 'g' || (l.kind == 'e' && l.first < int(text->size()))) {
            EXPECT_GE(l.count, 1) << "every line takes a character";
        }
    }
}

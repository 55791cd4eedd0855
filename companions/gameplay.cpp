// Playing in the game window: the modes taken from the engine's state, OK and Back, picking
// a block on the picture, choosing a formula in the transcript, the keys and the scroll bar.
#include "companions/gameplay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "companions/gamedoc.h"
#include "companions/gametranscript.h"
#include "companions/gamepaint.h"
#include "companions/gamewindow.h"
#include "eval/sentence.h"
#include "game/gamerules.h"
#include "game/gamestate.h"
#include "logic/formulatext.h"
#include "resources/ids.h"
#include "shell/docwindows.h"
#include "shell/shortcuts.h"
#include "world/block.h"
#include "world/window/worlddraw.h"

namespace {

// GameOnOk tells the closing button by this length: "OK" has 2 characters, "Close" has 5. Another
// five-character label on the button would also close the window.
constexpr int kCloseTextLength = 5;  // "Close"

// A null formula or a null text gives an empty string, because a std::string must not be built
// from a null pointer.
std::string TextOf(Sentence* formula)
{
    const char* text = formula != nullptr ? SentenceRenderText(formula) : nullptr;
    return text != nullptr ? text : "";
}

// Keeps the order of the array, so a text's index here is also the formula index that the
// transcript lines store and GameOnOk hands to GameMove.
std::vector<std::string> TextsOf(DynArray* formulas)
{
    const DynPtrArray<Sentence> sentences{formulas};
    std::vector<std::string> texts;
    for (uint16_t i = 0; i < sentences.Count(); ++i)
        texts.push_back(TextOf(sentences.Get(i)));
    return texts;
}

// Hiding leaves the enabled state alone, and GameOnKeyDown tests only that, so Return and B still
// work while the buttons are out of sight.
void HideButtons(const GameDocument* doc)
{
    ShowWindow(doc->okButton, SW_HIDE);
    ShowWindow(doc->backButton, SW_HIDE);
}

RECT LabelBoxOf(const SquareView& sq) { return LabelRect(sq.outline, GameMetrics.sysLineHeight); }

// A square whose outline is 0 is skipped. The erase flag applies to the outline only; the label
// box is always erased, so a label that has gone does not stay on the picture.
void RepaintSquare(HWND hwnd, const GameDocument* doc, int square, BOOL erase)
{
    const SquareView& sq = doc->squares[square];
    if (sq.outline == 0)
        return;
    InvalidateRgn(hwnd, sq.outline, erase);
    const RECT label = LabelBoxOf(sq);
    InvalidateRect(hwnd, &label, TRUE);
}

// Null returns early, since it would otherwise match any square whose block is null. The loop does
// not stop at the first match, so a block held by several squares is repainted on each of them.
void RepaintSquaresOf(HWND hwnd, const GameDocument* doc, const Block* block)
{
    if (block == nullptr)
        return;
    for (int square = 0; square < kBoardSquares; ++square)
        if (doc->squares[square].block == block)
            RepaintSquare(hwnd, doc, square, FALSE);
}

// Resets the flags only. chosenSquare and the formula's line numbers keep their old values, so
// they mean something only while blockChosen or formulaChosen is set.
void ClearModes(GameDocument* doc)
{
    doc->pickingBlock = 0;
    doc->blockChosen = 0;
    doc->choosingFormula = 0;
    doc->formulaChosen = 0;
}

// Sets the modes for the engine's state; true when the game is over.
bool GameUpdateModes(HWND hwnd, GameDocument* doc, GameState* game)
{
    // Turns on at most one of the two picking modes and leaves the other as it was, so GameOnOk
    // and GameOnBack call ClearModes first.
    bool over = false;
    switch (GameCurrentState(game)) {
    case GameStateCommitted: EnableWindow(doc->okButton, TRUE); break;
    case GameStatePickPart:
        doc->choosingFormula = 1;
        doc->formulaChosen = 0;
        doc->chosenFormula = doc->chosenFirstLine = doc->chosenLastLine = kGameNone;
        EnableWindow(doc->okButton, FALSE);
        break;
    case GameStatePickBlock:
        doc->pickingBlock = 1;
        doc->blockChosen = 0;
        doc->chosenSquare = kGameNone;
        EnableWindow(doc->okButton, FALSE);
        break;
    case GameStateSystemBlock:
        RepaintSquaresOf(hwnd, doc, GamePickedBlock(game));
        EnableWindow(doc->okButton, TRUE);
        break;
    case GameStateOver:
        // The verdict must be stored before TranscriptAddStep runs, because the verdict line takes
        // its length from this text.
        doc->transcript->verdict = GameVerdictText(game);
        doc->verdictLength = int16_t(doc->transcript->verdict.size());
        SetWindowText(doc->okButton, "Close");
        EnableWindow(doc->okButton, TRUE);
        over = true;
        break;
    default: break;
    }
    // Both callers have already updated stepCount. After the first move it is 2 and Back stays
    // disabled; after the second it is 3 and Back is enabled.
    EnableWindow(doc->backButton, doc->stepCount > 2);
    return over;
}

// Erases and repaints the transcript from line's y down, left of the scroll bar.
void RepaintFromLine(HWND hwnd, const GameDocument* doc, int line)
{
    // The top is held at viewHeight, so lines scrolled above the transcript do not erase the
    // picture. A first line below the client area gives an empty band and nothing is invalidated.
    RECT band{0, std::max(TranscriptLineY(doc, line), int(doc->viewHeight)),
              doc->clientWidth - GameMetrics.scrollWidth, doc->clientHeight};
    if (band.top < band.bottom)
        InvalidateRect(hwnd, &band, TRUE);
}

// A negative square clears the choice and disables OK. The new highlight is drawn at once, while
// the old one goes when its outline is repainted.
void SelectSquare(HWND hwnd, GameDocument* doc, int square)
{
    const int old = doc->blockChosen ? doc->chosenSquare : -1;
    doc->blockChosen = 0;
    if (square >= 0) {
        doc->blockChosen = 1;
        doc->chosenSquare = int16_t(square);
        HDC hdc = GetDC(hwnd);
        GameHighlightSquare(hdc, doc, square);
        ReleaseDC(hwnd, hdc);
        EnableWindow(doc->okButton, TRUE);
    } else {
        doc->chosenSquare = kGameNone;
        EnableWindow(doc->okButton, FALSE);
    }
    // The same square chosen again is not invalidated, which would wipe the highlight just drawn.
    if (old >= 0 && old != square)
        InvalidateRgn(hwnd, doc->squares[old].outline, FALSE);
}

int SquareAtPoint(const GameDocument* doc, int x, int y)
{
    // The first outline that contains the point wins, so the lowest square number counts where
    // outlines overlap.
    for (int square = 0; square < kBoardSquares; ++square) {
        const HRGN outline = doc->squares[square].outline;
        if (outline != 0 && PtInRegion(outline, x, y))
            return square;
    }
    return -1;
}

void ChooseFormula(HWND hwnd, GameDocument* doc, const TranscriptHit& hit)
{
    const bool had = doc->formulaChosen != 0;
    const int oldFormula = doc->chosenFormula;
    const int oldFirst = doc->chosenFirstLine;
    const int oldLast = doc->chosenLastLine;
    doc->formulaChosen = 0;
    if (hit.found) {
        doc->formulaChosen = 1;
        doc->chosenFormula = int16_t(hit.formula);
        doc->chosenFirstLine = int16_t(hit.firstLine);
        doc->chosenLastLine = int16_t(hit.lastLine);
        if (!had || hit.formula != oldFormula) {
            TranscriptInvert(hwnd, doc, hit.firstLine, hit.lastLine);
            EnableWindow(doc->okButton, TRUE);
        }
    }
    if (had && (!hit.found || hit.formula != oldFormula))
        TranscriptInvert(hwnd, doc, oldFirst, oldLast);
    if (!hit.found) {
        doc->chosenFormula = doc->chosenFirstLine = doc->chosenLastLine = kGameNone;
        EnableWindow(doc->okButton, FALSE);
    }
}

// Ctrl+digit: formula n - 1 of the current step, as a click on its first line would choose
// it, also while that line is scrolled above the transcript.
void ChooseFormulaNumber(HWND hwnd, GameDocument* doc, int number)
{
    const auto& steps = doc->transcript->steps;
    // A number beyond the last formula keeps the present choice, whereas a click beside the
    // formulas clears it.
    if (number > int(steps.back().formulas.size()))
        return;
    const auto& lines = doc->transcript->lines;
    // Settled steps have 'd' lines too, so the step is compared as well as the formula.
    for (int line = 0; line < doc->lineCount; ++line)
        if (lines[line].kind == 'd' && lines[line].step == doc->stepCount - 1 &&
            lines[line].formula == number - 1) {
            ChooseFormula(hwnd, doc, TranscriptFormulaAtLine(doc, line));
            return;
        }
}

void SelectNextSquare(HWND hwnd, GameDocument* doc)
{
    // Starts after the chosen square and does not wrap round. With outlines on squares 0 and 6
    // only, repeated calls choose 0, then 6, then nothing, then 0 again.
    const int from = doc->blockChosen ? doc->chosenSquare + 1 : 0;
    int next = -1;
    for (int square = from; square < kBoardSquares && next < 0; ++square)
        if (doc->squares[square].outline != 0)
            next = square;
    SelectSquare(hwnd, doc, next);
}

}  // namespace

LRESULT GameOnOk(HWND hwnd, GameDocument* doc)
{
    if (GetWindowTextLength(doc->okButton) == kCloseTextLength) {
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (!IsWindowEnabled(doc->okButton))
        return 0;
    GameState* game = GameWindowGame(hwnd);
    // The choice is read before ClearModes drops its flags. Without a choice the move gets formula
    // 0 and a null block.
    const int formula = doc->formulaChosen ? doc->chosenFormula : 0;
    Block* block = doc->blockChosen ? doc->squares[doc->chosenSquare].block : nullptr;
    // Marks the highlighted part for repainting while the choice is still known.
    if (doc->blockChosen)
        RepaintSquare(hwnd, doc, doc->chosenSquare, FALSE);
    else if (doc->formulaChosen)
        RepaintFromLine(hwnd, doc, doc->chosenFirstLine);
    ClearModes(doc);

    // Index and commitment belong to the step being left, so they are read before GameMove changes
    // the state.
    const int step = GameCurrentIndex(game);
    const int commitment = GameCurrentCommitment(game);
    GameMove(game, formula, block);
    // The order matters: settling adds the empty next step, GameUpdateModes then counts it and
    // stores any verdict, and TranscriptAddStep fills it in.
    TranscriptSettleStep(hwnd, doc, step, commitment, TextOf(GameSettledFormula(game)));
    const bool over = GameUpdateModes(hwnd, doc, game);
    TranscriptAddStep(hwnd, doc, GameCurrentPrompt(game), TextsOf(GameCurrentFormulas(game)),
                      over);

    // Lines before the settled step have not changed, so wrapping and repainting start at its
    // first line.
    const int first = TranscriptFirstLine(doc, step);
    TranscriptWrap(hwnd, doc, first);
    HideButtons(doc);
    RepaintFromLine(hwnd, doc, first);
    // Paints the new lines now, so that the scrolling below moves up-to-date pixels.
    UpdateWindow(hwnd);
    TranscriptMakeVisible(hwnd, doc, doc->lineCount - 1);
    GamePlaceButtons(doc, true);
    return 0;
}

LRESULT GameOnBack(HWND hwnd, GameDocument* doc)
{
    if (!IsWindowEnabled(doc->backButton))
        return 0;
    GameState* game = GameWindowGame(hwnd);
    if (doc->blockChosen)
        RepaintSquare(hwnd, doc, doc->chosenSquare, FALSE);
    ClearModes(doc);
    // A finished game has left "Close" on the button, and GameOnOk would take that as a request to
    // close the window.
    SetWindowText(doc->okButton, "OK");
    const int step = GameCurrentIndex(game);
    GameBack(game);
    // A released block that no longer has a label needs its old label erased from the picture.
    Block* released = GameReleasedBlock(game);
    if (released != nullptr && released->label == kNoLabel)
        RepaintSquaresOf(hwnd, doc, released);
    // From three steps, dropping step 2 leaves stepCount at 2, so GameUpdateModes disables Back;
    // step 1 is then rebuilt as the current step.
    TranscriptDropStep(hwnd, doc, step);
    GameUpdateModes(hwnd, doc, game);
    TranscriptReopenStep(hwnd, doc, step - 1, GameCurrentPrompt(game),
                         TextsOf(GameCurrentFormulas(game)));
    const int first = TranscriptFirstLine(doc, step - 1);
    TranscriptWrap(hwnd, doc, first);
    HideButtons(doc);
    RepaintFromLine(hwnd, doc, first);
    TranscriptMakeVisible(hwnd, doc, first - 1);
    GamePlaceButtons(doc, true);
    UpdateWindow(hwnd);
    return 0;
}

LRESULT GameOnLButtonDown(HWND hwnd, GameDocument* doc, int x, int y)
{
    SetFocus(hwnd);
    // Outside the two picking modes a click only takes the focus.
    if (doc->pickingBlock)
        SelectSquare(hwnd, doc, SquareAtPoint(doc, x, y));
    else if (doc->choosingFormula)
        ChooseFormula(hwnd, doc, TranscriptFormulaAt(doc, y));
    return 0;
}

LRESULT GameOnMouseMove(const GameDocument* doc, int x, int y)
{
    const bool cross = doc->pickingBlock && SquareAtPoint(doc, x, y) >= 0;
    SetCursor(LoadCursor(0, cross ? IDC_CROSS : IDC_ARROW));
    return 0;
}

LRESULT GameOnKeyDown(HWND hwnd, GameDocument* doc, WPARAM key, LPARAM lParam)
{
    if (ShortcutPass(ShortcutWindow::Game, key, lParam) != ShortcutResult::Own)
        return 0;
    switch (key) {
    case VK_RETURN:
        if (IsWindowEnabled(doc->okButton))
            GameOnOk(hwnd, doc);
        return 0;
    case 'B':
        if (IsWindowEnabled(doc->backButton))
            GameOnBack(hwnd, doc);
        return 0;
    case 'H':
        // While a block is to be picked, H steps through the squares; otherwise the key goes on to
        // the head world window, if there is one.
        if (doc->pickingBlock)
            SelectNextSquare(hwnd, doc);
        else if (WindowListHasMembers(WorldWindows))
            SendMessage(WorldWindows, WM_KEYDOWN, key, lParam);
        return 0;
    default:  // Ctrl+1 to Ctrl+9
        if (doc->choosingFormula)
            ChooseFormulaNumber(hwnd, doc, int(key - '0'));
        return 0;
    }
}

LRESULT GameOnVScroll(HWND hwnd, GameDocument* doc, WPARAM code, int position)
{
    // The buttons stay hidden while the lines move and are placed again when the scroll bar
    // reports the end of scrolling.
    if (IsWindowVisible(doc->okButton) || IsWindowVisible(doc->backButton))
        HideButtons(doc);
    switch (code) {
    case SB_LINEUP: TranscriptScroll(hwnd, doc, -1); break;
    case SB_LINEDOWN: TranscriptScroll(hwnd, doc, 1); break;
    case SB_PAGEUP: TranscriptScroll(hwnd, doc, -doc->visibleLines); break;
    case SB_PAGEDOWN: TranscriptScroll(hwnd, doc, doc->visibleLines); break;
    case SB_THUMBPOSITION:
    // The thumb gives an absolute line, but TranscriptScroll takes a difference: position 12 with
    // topLine 9 scrolls by 3.
    case SB_THUMBTRACK: TranscriptScroll(hwnd, doc, position - doc->topLine); break;
    case SB_ENDSCROLL: GamePlaceButtons(doc, true); break;
    default: break;
    }
    return 0;
}

/*
 * Runs a game window: a picture of the board in the top third, the transcript below it.
 * GameOnCreate copies the current world, starts a game on that copy and stores two things in the
 * window's longs, the GameDocument block under DOC_BLOCK and the GameState under DOC_MODEL.
 * GAMEWNDPROC answers creation, destruction, painting, closing and palette messages itself and
 * sends the rest through DocDispatch to GameOnDocMessage, which works on the locked document.
 * RegisterGameClass has to come first, since the handlers share the GameMetrics record that it
 * resets and GameOnCreate fills on first need.
 */
#include "companions/gamewindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "companions/gamedoc.h"
#include "companions/gamekind.h"
#include "companions/gamepaint.h"
#include "companions/gameplay.h"
#include "companions/gametranscript.h"
#include "eval/sentence.h"
#include "game/gamestate.h"
#include "logic/formulatext.h"
#include "resources/ids.h"
#include "resources/menu.h"
#include "resources/resources.h"
#include "sentences/sentencelist.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docclass.h"
#include "shell/docclose.h"
#include "shell/docpalette.h"
#include "shell/docwindows.h"
#include "world/viewgeom.h"
#include "world/world.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldwindow.h"

namespace {

constexpr int kResourceSlack = 75;  // a window this close to its minimum size stays open

const Sentence* pendingSentence = nullptr;

GameState* GameOf(HWND hwnd) { return GameWindowGame(hwnd); }

HWND GameMakeChild(HWND hwnd, LPCSTR className, LPCSTR text, DWORD style, int id, int width,
                   int height)
{
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, hwnd,
                        HMENU(id), AppInstance, nullptr);
}

void GameCreateChildren(HWND hwnd, GameDocument* doc)
{
    doc->scrollBar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 1, 1, 2, 2,
                                  hwnd, HMENU(GAME_SCROLL_BAR), AppInstance, nullptr);
    doc->okButton = GameMakeChild(hwnd, "BUTTON", "OK", BS_PUSHBUTTON, IDOK,
                                  GameMetrics.buttonWidth, GameMetrics.buttonHeight);
    doc->backButton = GameMakeChild(hwnd, "BUTTON", "Back", BS_PUSHBUTTON, GAME_BACK_BUTTON,
                                    GameMetrics.buttonWidth, GameMetrics.buttonHeight);
    EnableWindow(doc->backButton, FALSE);
}

// The mirror of the world window's board: shapes, sizes and letters from its view, blocks
// from the game's own copy of its world.
void GameCopyMirror(GameDocument* doc, const WorldView* view)
{
    for (int k = 0; k < 6; ++k)
        doc->nameSquare[k] = view->nameSquare[k];
    for (int square = 0; square < kBoardSquares; ++square) {
        SquareView& sq = doc->squares[square];
        sq = SquareView{};
        sq.shape = view->squares[square].shape;
        sq.size = view->squares[square].size;
        for (int k = 0; k < 6; ++k)
            sq.nameFlags[k] = view->squares[square].nameFlags[k];
    }
    const DynPtrArray<Block> blocks{WorldBlocks(doc->worldCopy)};
    for (uint16_t i = 0; i < blocks.Count(); ++i) {
        Block* block = blocks.Get(i);
        const Square at = BlockSquare(block);
        // The pointer leads into worldCopy, so it is good only until GameDocumentRelease destroys
        // that world.
        doc->squares[SquareNumber(at)].block = block;
    }
}

std::string GameFormulaText(Sentence* formula)
{
    const char* text = formula != nullptr ? SentenceRenderText(formula) : nullptr;
    return text != nullptr ? text : "";
}

void GameDocumentRelease(void* document)
{
    auto* doc = static_cast<GameDocument*>(document);
    if (doc->worldCopy != nullptr)
        WorldDestroy(doc->worldCopy);
    doc->worldCopy = nullptr;
    TranscriptFree(doc);
    FreeAllRegions(doc->squares);
}

// Returning -1 makes the window's creation fail, and WM_DESTROY can still follow, so GameOnDestroy
// tells a refused window by its missing block. The count and the window list change only at the
// end, once no return of -1 is left.
LRESULT GameOnCreate(HWND hwnd)
{
    const Sentence* sentence = GameSourceSentence();
    const HWND worldWindow = WorldWindows;
    World* world = CurrentWorld();
    if (sentence == nullptr || sentence->tree == nullptr || world == nullptr)
        return -1;  // the inspector refuses a game without them before it gets here
    if (!GameMetrics.ready)
        GameMetricsFill(hwnd);
    HGLOBAL block = DocBlockCreate(sizeof(GameDocument), GameDocumentRelease);
    if (block == 0)
        return -1;
    SetWindowLong(hwnd, DOC_BLOCK, LONG(block));
    auto* doc = static_cast<GameDocument*>(DocBlockLock(block));
    // The player starts out committed to True only if the sentence's claim reads TruthYes; any
    // other value gives 0.
    const int commit = StatusGet(SentenceClaims(sentence), StatusTrue) == TruthYes ? 1 : 0;
    doc->worldCopy = WorldCopy(world);
    GameState* game = GameStart(sentence, commit, doc->worldCopy);
    SetWindowLong(hwnd, DOC_MODEL, reinterpret_cast<LONG>(game));
    GameCreateChildren(hwnd, doc);

    {
        // The world window's view stays locked only for this block, long enough to copy from it;
        // with no view the game starts in 3D with no blocks counted.
        WorldViewLock source(worldWindow);
        const WorldView* view = source.get();
        doc->blockCount = view != nullptr ? view->blockCount : 0;
        doc->view3D = view != nullptr ? view->view3D : 1;
        GameSetViewItem(doc->view3D);
        doc->showLabels = 1;
        doc->chosenSquare = kGameNone;
        doc->chosenFormula = doc->chosenFirstLine = doc->chosenLastLine = kGameNone;
        if (view != nullptr)
            GameCopyMirror(doc, view);
    }
    Sentence* first = DynPtrArray<Sentence>{GameCurrentFormulas(game)}.Get(0);
    TranscriptStart(hwnd, doc, GameCurrentPrompt(game), GameFormulaText(first));
    DocBlockUnlock(block);

    ++DocWindowCount;
    WindowListPush(hwnd, &GameWindows);
    SetFocus(hwnd);
    return 0;
}

LRESULT GameOnDestroy(HWND hwnd)
{
    const HGLOBAL block = DocBlockOf(hwnd);
    if (block == 0)
        return 0;  // refused at creation: never counted or listed
    WindowListRemove(hwnd, &GameWindows);
    // The game was started on the document's worldCopy, so it goes before the block whose release
    // function destroys that world.
    GameFree(GameOf(hwnd));
    // Windows still sends messages after WM_DESTROY, so neither long may keep a handle to what is
    // freed.
    SetWindowLong(hwnd, DOC_MODEL, 0);
    SetWindowLong(hwnd, DOC_BLOCK, 0);
    DocBlockDestroy(block);
    --DocWindowCount;
    return 0;
}

// Fits both forms of the board into the picture area: a centred square for 2D, and for 3D a scale
// and offset that take projected points to pixels. For width 400 and viewHeight 100, m is 18, big
// is 84 and side is min(66, 376) = 66, so the square runs from x 167 to 233 and y 17 to 83.
void GameLayoutPicture(GameDocument* doc)
{
    const int width = doc->clientWidth;
    const int viewHeight = doc->viewHeight;
    const int m = (viewHeight * 6) / 33;
    const int big = (viewHeight * 28) / 33;
    const int side = std::min(big - m, width - 24);
    doc->boardWidth2D = doc->boardHeight2D = int16_t(side);
    doc->board2D = ViewRect{int16_t(width / 2 - side / 2), int16_t(viewHeight / 2 - side / 2),
                            int16_t(side / 2 + width / 2), int16_t(side / 2 + viewHeight / 2)};

    BoardPoint2 grid[kViewGridPoints];
    BoardGridPoints(grid);
    ProjectedPoint projected[kViewGridPoints];
    ViewProjectPlanePoints(ViewSharedCamera(), grid, kViewGridPoints, 0.0f, projected);
    float x0 = projected[0].px, x1 = x0, y0 = projected[0].py, y1 = y0;
    for (const ProjectedPoint& p : projected) {
        x0 = std::min(x0, p.px);
        x1 = std::max(x1, p.px);
        y0 = std::min(y0, p.py);
        y1 = std::max(y1, p.py);
    }
    // One scale for both axes keeps the board's proportions, and the smaller quotient makes it fit
    // both ways.
    doc->viewScale = std::min(float(width - 36) / (x1 - x0), float(big - 2 * m) / (y1 - y0));
    // Puts the middle of the projected box at the middle of the picture: with x0 = -2, x1 = 4,
    // scale 10 and width 400 the offset is 190, and the ends land on 170 and 230.
    doc->offsetX = float(width / 2) - 0.5f * doc->viewScale * (x0 + x1);
    // The sign differs from offsetX because projected y grows upward and window y downward; the
    // grid points below are negated to match.
    doc->offsetY = float(viewHeight / 2) + 0.5f * doc->viewScale * (y0 + y1);
    for (int i = 0; i < kViewGridPoints; ++i)
        doc->gridPoints[i] = FloatPoint{projected[i].px * doc->viewScale + doc->offsetX,
                                        -projected[i].py * doc->viewScale + doc->offsetY};
}

bool GameAboveMinimum(int width, int height)
{
    return width > GetSystemMetrics(SM_CXMIN) + kResourceSlack &&
           height > GetSystemMetrics(SM_CYMIN) + kResourceSlack;
}

LRESULT GameOnSize(HWND hwnd, GameDocLock& lock, WPARAM kind, int width, int height)
{
    GameDocument* doc = lock.get();
    const LPARAM size = MAKELPARAM(WORD(width), WORD(height));
    if (kind == SIZE_MINIMIZED || doc == nullptr)
        return DefMDIChildProc(hwnd, WM_SIZE, kind, size);
    doc->clientWidth = int16_t(width);
    doc->clientHeight = int16_t(height);
    doc->viewHeight = int16_t(height / 3);
    doc->textRight = int16_t(width - GameMetrics.scrollWidth - GameMetrics.columnWidth);
    MoveWindow(doc->scrollBar, width - GameMetrics.scrollWidth, doc->viewHeight,
               GameMetrics.scrollWidth, height - doc->viewHeight, TRUE);
    GameLayoutPicture(doc);
    bool failed = false;
    GameRebuildRegions(doc, true, &failed);
    // Near the minimum size a failure to build the regions is tolerated; above it in both
    // directions the window is closed.
    if (failed && GameAboveMinimum(width, height)) {
        // WM_MDIDESTROY brings WM_DESTROY back to this window, and GameOnDestroy frees the block,
        // so the lock has to go first and doc must not be touched afterwards.
        lock.Release();
        SendMessage(GetParent(hwnd), WM_MDIDESTROY, hwnd, 0);
        MessageBox(0,
                   "The active window has been closed.  You may want to consider closing other "
                   "windows or applications before continuing.",
                   "Warning: System Resources possibly low", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
        return 0;
    }
    TranscriptLayout(hwnd, doc);
    GamePlaceButtons(doc, true);
    // The rewrap may have moved the chosen formula to other lines, so the choice is dropped and OK
    // waits for a new one.
    if (doc->formulaChosen) {
        doc->formulaChosen = 0;
        doc->chosenFormula = doc->chosenFirstLine = doc->chosenLastLine = kGameNone;
        EnableWindow(doc->okButton, FALSE);
    }
    return DefMDIChildProc(hwnd, WM_SIZE, kind, size);
}

LRESULT GameOnClose(HWND hwnd)
{
    DocWindowDestroy(hwnd);
    return 0;
}

LRESULT GameOnMdiActivate(HWND hwnd, const GameDocument* doc, bool activated, WPARAM wParam,
                          LPARAM lParam)
{
    if (activated) {
        WindowListTouch(hwnd, &GameWindows);
        if (doc != nullptr)
            GameSetViewItem(doc->view3D);
    } else if (WindowListHasMembers(WorldWindows)) {
        WorldViewLock head(WorldWindows);
        if (head.get() != nullptr)
            GameSetViewItem(head.get()->view3D);
    }
    return DefMDIChildProc(hwnd, WM_MDIACTIVATE, wParam, lParam);
}

// Both view commands come here and flip the current view, whichever was sent. Only the picture
// area is invalidated; the transcript below it keeps its pixels.
LRESULT GameOnViewToggle(HWND hwnd, GameDocument* doc)
{
    doc->view3D = doc->view3D ? 0 : 1;
    GameSetViewItem(doc->view3D);
    GameRebuildRegions(doc, false, nullptr);
    RECT picture{0, 0, doc->clientWidth, doc->viewHeight};
    InvalidateRect(hwnd, &picture, FALSE);
    return 0;
}

LRESULT GameOnCommand(HWND hwnd, GameDocument* doc, WPARAM command)
{
    // A clicked button takes the focus; the window takes it back so that WM_KEYDOWN keeps coming
    // to it.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    switch (command) {
    case IDOK: return GameOnOk(hwnd, doc);
    case GAME_BACK_BUTTON: return GameOnBack(hwnd, doc);
    case CMD_VIEW_2D:
    case CMD_VIEW_3D: return GameOnViewToggle(hwnd, doc);
    default: return 0;
    }
}

// Coordinates are signed: left of the client area the low word can be 0xFFFF, which has to read as
// -1 and not 65535.
int MouseX(LPARAM lParam) { return int16_t(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return int16_t(HIWORD(lParam)); }

// The messages that work on the document, with the document locked.
std::optional<LRESULT> GameOnDocMessage(HWND hwnd, GameDocLock& lock, UINT message, WPARAM wParam,
                                        LPARAM lParam)
{
    // These two are handled even when the lock holds no document, because DefMDIChildProc must
    // still see them. GameOnSize gets the lock itself so that it can release it.
    switch (message) {
    case WM_SIZE: return GameOnSize(hwnd, lock, wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_MDIACTIVATE: return GameOnMdiActivate(hwnd, lock.get(), wParam != 0, wParam, lParam);
    default: break;
    }
    GameDocument* doc = lock.get();
    if (doc == nullptr)
        return std::nullopt;
    switch (message) {
    case WM_COMMAND: return GameOnCommand(hwnd, doc, wParam);
    case WM_KEYDOWN: return GameOnKeyDown(hwnd, doc, wParam, lParam);
    case WM_VSCROLL: return GameOnVScroll(hwnd, doc, wParam, int16_t(LOWORD(lParam)));
    case WM_LBUTTONDOWN: return GameOnLButtonDown(hwnd, doc, MouseX(lParam), MouseY(lParam));
    case WM_MOUSEMOVE: return GameOnMouseMove(doc, MouseX(lParam), MouseY(lParam));
    default: return std::nullopt;
    }
}

}  // namespace

BOOL RegisterGameClass(HINSTANCE instance)
{
    // On a repeated registration the reset below would lose the old pen's handle.
    if (GameMetrics.framePen != 0)
        DeleteObject(GameMetrics.framePen);
    GameMetrics = GameMetricsRecord{};
    GameMetrics.framePen = CreatePen(PS_INSIDEFRAME, 2, RGB(128, 128, 128));
    GameMetrics.scrollWidth = int16_t(GetSystemMetrics(SM_CXVSCROLL));
    if (GameMetrics.framePen == 0)
        return FALSE;
    // The cursor: the arrow, or the cross over a block to pick, set on each move.
    return DocClassRegister(instance, GameWindowKind, GAMEWNDPROC, CS_HREDRAW | CS_VREDRAW,
                            GetSysColorBrush(COLOR_WINDOW));
}

void GameClassCleanup()
{
    DeleteFaceColours();
    if (GameMetrics.framePen != 0)
        DeleteObject(GameMetrics.framePen);
    GameMetrics = GameMetricsRecord{};
}

// The pending sentence wins; otherwise it is the current sentence of the first sentence window.
// Null means there is none, and GameOnCreate then refuses the window.
const Sentence* GameSourceSentence()
{
    if (pendingSentence != nullptr)
        return pendingSentence;
    if (!WindowListHasMembers(SentenceWindows))
        return nullptr;
    SentenceViewLock lock(SentenceWindows);
    const SentenceList* list = SentenceWindowList(SentenceWindows);
    if (lock.get() == nullptr || list == nullptr)
        return nullptr;
    return SentenceListGet(list, lock.get()->currentSentence);
}

HWND GameWindowCreateWith(LPCSTR title, const Sentence* sentence)
{
    // WM_CREATE is handled inside CreateGameWindow, so GameOnCreate can read the sentence from
    // here; clearing it afterwards keeps it from reaching the next window.
    pendingSentence = sentence;
    const HWND window = CreateGameWindow(title);
    pendingSentence = nullptr;
    return window;
}

void GameSetViewItem(int view3D)
{
    MenuSetToggle(MainMenu, view3D ? MenuToggle::View2D : MenuToggle::View3D);
}

LRESULT GAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // These do without the document lock of DocDispatch: at WM_CREATE there is no block yet, and
    // at WM_DESTROY the block is freed.
    switch (message) {
    case WM_CREATE: return GameOnCreate(hwnd);
    case WM_DESTROY: return GameOnDestroy(hwnd);
    case WM_PAINT: GamePaint(hwnd); return 0;
    case WM_CLOSE: return GameOnClose(hwnd);
    case WM_QUERYNEWPALETTE: return DocOnQueryNewPalette(hwnd, WorldPalette());
    case WM_PALETTECHANGED: return DocOnPaletteChanged(hwnd, WorldPalette(), wParam, lParam);
    default: break;
    }
    return DocDispatch(hwnd, message, wParam, lParam, GameOnDocMessage);
}

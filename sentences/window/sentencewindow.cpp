/*
 * Runs a sentence window from creation to destruction, message by message. Its state is a
 * SentenceView in a document block, whose handle sits in the window's extra bytes beside a pointer
 * to the sentence list. SWSENTENCEWNDPROC answers creation, closing, destruction, focus loss and
 * palette messages directly and hands the rest to DocDispatch with SentenceOnViewMessage, which
 * adds undo history notes around SentenceOnMessage when a message may edit. Metrics, pens and
 * cursors are shared through SentenceClass, so registration comes before the first window, and a
 * null SentenceClass later means the class is already cleaned up.
 */
#include "sentences/window/sentencewindow.h"

#include <algorithm>
#include <cstring>

#include "logic/symbols.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "sentences/registries.h"
#include "sentences/window/sentencecommands.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencehistory.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentencekeys.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentenceverify.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docclass.h"
#include "shell/docclose.h"
#include "shell/docpalette.h"
#include "shell/docwindows.h"
#include "shell/saveprompt.h"
#include "shell/undomenu.h"
#include "shell/windowkinds.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"

namespace {

// Builds the whole view, stores it in the extra bytes and takes the focus last. The window is
// counted in DocWindowCount here and taken off again in SentenceOnDestroy.
LRESULT SentenceOnCreate(HWND hwnd)
{
    // The caret's start position below reads textLeft and lineHeight, so the metrics have to be
    // there first.
    ComputeSentenceMetrics(hwnd);
    HGLOBAL block = DocBlockCreate(sizeof(SentenceView), SentenceViewRelease);
    // Returning -1 from WM_CREATE makes the window's creation fail; nothing has been listed or
    // counted yet.
    if (block == 0)
        return -1;
    auto* view = static_cast<SentenceView*>(DocBlockLock(block));
    std::memset(view, 0, sizeof *view);
    // The position and size are placeholders: SentenceOnSize moves the bar to the right edge.
    view->scrollBar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 1, 1, 2, 2,
                                   hwnd, HMENU(kScrollBarId), AppInstance, nullptr);
    LinesCreate(view);
    view->lineCount = 3;
    view->caretLine = 1;
    view->currentSentence = 0;
    view->caretOffset = 0;
    view->caretX = SentenceClass->textLeft;
    view->caretY = SentenceClass->lineHeight;
    view->topLine = 0;
    view->pendingSeparator = -1;
    view->separatorLit = 0;
    view->dragging = 0;
    SelectionReset(view);
    view->list = SentenceListCreate(true);
    SentenceHistoryStart(view);
    UpdateEditMenu(view);
    view->lines[0] = DisplayLine{SeparatorLine, 0, 0, 0};
    view->lines[1] = DisplayLine{FirstLine, 0, 0, 0};
    view->lines[2] = DisplayLine{SeparatorLine, 0, 0, 0};
    // Copied out while the block is locked, because view must not be used after the unlock.
    SentenceList* list = view->list;
    DocBlockUnlock(block);

    // Everything the activation reads is stored before SetFocus: in this layer the focus
    // activates the child inside its own creation.
    SetWindowLong(hwnd, DOC_BLOCK, LONG(block));
    SetWindowLong(hwnd, DOC_MODEL, reinterpret_cast<LONG>(list));
    SetWindowWord(hwnd, DOC_UNTITLED, 1);
    WindowListPush(hwnd, &SentenceWindows);
    SetWindowWord(hwnd, DOC_MODIFIED, 0);
    BracketFlashStop();
    ++DocWindowCount;
    SetFocus(hwnd);
    return 0;
}

// Does nothing while there is no main menu. A disabled item gets both MF_DISABLED and MF_GRAYED,
// as the conditional binds more loosely than the bitwise or.
void SetEditItem(UINT id, bool enabled)
{
    if (MainMenu != 0)
        EnableMenuItem(MainMenu, id,
                       MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

// Takes back what SentenceOnCreate did. It also runs after SentenceClassCleanup, so it must not
// read SentenceClass.
LRESULT SentenceOnDestroy(HWND hwnd)
{
    HGLOBAL block = DocBlockOf(hwnd);
    // Without a block the window was never counted, or has already been taken down, so
    // DocWindowCount must not drop.
    if (block == 0)
        return 0;
    WindowListRemove(hwnd, &SentenceWindows);
    // This window has already left the list, so an empty list means it was the last one. While
    // others remain, the items keep their state.
    if (!WindowListHasMembers(SentenceWindows))
        for (UINT id : {CMD_CUT, CMD_COPY, CMD_PASTE, CMD_DELETE})
            SetEditItem(id, false);
    // Flash is one record shared by the windows; a flash shown in another window keeps its timer.
    if (Flash.active && Flash.window == hwnd) {
        KillTimer(hwnd, kBracketTimer);
        Flash.active = false;
    }
    // Cleared before the block is destroyed, so that a message arriving meanwhile finds no handle
    // to a freed block.
    SetWindowLong(hwnd, DOC_BLOCK, 0);
    SetWindowLong(hwnd, DOC_MODEL, 0);
    DocBlockDestroy(block);
    --DocWindowCount;
    return 0;
}

// Lays out the window, rewraps each sentence for the new width and then finds the caret again.
// With w = 400, h = 300, a scroll bar of 17, a status height of 20 and lines of 16, textRight is
// 384, textBottom is 271, statusY is 276 and 16 whole lines fit.
LRESULT SentenceOnSize(HWND hwnd, SentenceView* view, WPARAM kind, int w, int h)
{
    const LPARAM size = MAKELPARAM(WORD(w), WORD(h));
    // The flashed cell is found by line and x, which the rewrap below moves.
    if (BracketFlashShownIn(hwnd))
        BracketFlashStop();
    // An icon has no useful client size: leaving here keeps the old layout and line table until
    // the window is restored with another WM_SIZE.
    if (kind == SIZE_MINIMIZED) {
        CaretShow(hwnd, view, false);
        return DefMDIChildProc(hwnd, WM_SIZE, kind, size);
    }
    const SentenceClassData* c = SentenceClass;
    MoveWindow(view->scrollBar, w - c->scrollBarWidth + 1, -1, c->scrollBarWidth,
               h - c->statusHeight - 7, FALSE);
    view->clientWidth = w;
    view->clientHeight = h;
    view->textRight = w - c->scrollBarWidth + 1;
    view->textBottom = h - c->statusHeight - 9;
    // A very low window makes textBottom negative; it then has 0 visible lines rather than a
    // negative count.
    view->visibleLines = view->textBottom > 0 ? view->textBottom / c->lineHeight : 0;
    view->statusY = h - c->statusHeight - 4;
    LinesSetScrollRange(view, FALSE);
    // With 40 lines and 16 visible, topLine can be 24 at most; when all lines fit, it is 0.
    view->topLine = std::min(view->topLine, std::max(0, view->lineCount - view->visibleLines));
    if (HasSelection(view)) {
        SelectionReset(view);  // the whole window repaints after a size change
        UpdateEditMenu(view);
    }
    for (int i = 1; i < view->lineCount; ++i)
        if (view->lines[i].kind == FirstLine)
            RewrapSentence(view, i);
    // Widening joins lines: the top line stays within the range the rewrapped table gives.
    view->topLine = std::min(view->topLine, std::max(0, view->lineCount - view->visibleLines));
    SetScrollPos(view->scrollBar, SB_CTL, view->topLine, TRUE);
    view->caretLine = LineOfOffset(view, view->currentSentence, view->caretOffset);
    view->caretY = (view->caretLine - view->topLine) * c->lineHeight;
    view->caretX = view->lines[view->caretLine].length == 0
                       ? c->textLeft
                       : XOfOffset(view, view->caretLine, int(view->caretOffset));
    HideCaret(hwnd);
    CaretPlace(view);
    ShowCaret(hwnd);
    CaretShow(hwnd, view, true);
    // DefMDIChildProc has to see WM_SIZE too, since it keeps the state of maximized MDI children.
    return DefMDIChildProc(hwnd, WM_SIZE, kind, size);
}

// CreateCaret replaces any earlier caret and leaves the new one hidden. caretHidden is set to 1 to
// match, before CaretShow may reveal it; with a selection or as an icon it stays hidden.
LRESULT SentenceOnSetFocus(HWND hwnd, SentenceView* view)
{
    CreateCaret(hwnd, 0, 0, SentenceClass->lineHeight);
    CaretPlace(view);
    view->caretHidden = 1;
    if (!HasSelection(view) && !IsIconic(hwnd))
        CaretShow(hwnd, view, true);
    return 0;
}

// Destroys the caret only when another sentence window gains the focus. For a tool window it is
// kept, so its position can still be read.
LRESULT SentenceOnKillFocus(HWND hwnd, WPARAM gaining, LPARAM lParam)
{
    char name[64] = "";
    if (gaining != 0 && IsWindow(HWND(gaining)))
        GetClassName(HWND(gaining), name, sizeof name);
    if (lstrcmpi(name, SENTENCE_CLASS) == 0)
        DestroyCaret();
    return DefMDIChildProc(hwnd, WM_KILLFOCUS, gaining, lParam);
}

// Makes this the current sentence window. A zero wParam returns at once and leaves the list, the
// menu and the inspector as they were.
LRESULT SentenceOnMdiActivate(HWND hwnd, SentenceView* view, WPARAM wParam, LPARAM lParam)
{
    // The Edit menu acts on the current sentence window whatever window is active, so its
    // items keep this window's state when another kind of window is activated.
    if (wParam == 0)
        return DefMDIChildProc(hwnd, WM_MDIACTIVATE, wParam, lParam);
    const bool world = WindowListHasMembers(WorldWindows);
    // Posted, not sent, so the world window handles it after this activation has returned.
    if (world)
        PostMessage(WorldWindows, WM_COMMAND, CMD_DROP_SELECTION, 0);
    if (InspectorWnd != 0 && IsWindow(InspectorWnd))
        SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
    WindowListTouch(hwnd, &SentenceWindows);
    // The list may still be linked to an earlier world, so it is linked again and its marks are
    // repainted.
    if (world) {
        RelinkToCurrentWorld(hwnd, view);
        InvalidateAllMarks(hwnd, view);
    }
    InspectorShowSentence(view->list, view->currentSentence);
    UpdateEditMenu(view);
    UpdatePasteItem();
    UndoItemsUpdate();
    return DefMDIChildProc(hwnd, WM_MDIACTIVATE, wParam, lParam);
}

// Refusal returns 0 for both messages: the window stays open, or the session's end is refused.
// After agreement WM_CLOSE destroys the window here, while WM_QUERYENDSESSION goes on to the
// default handling.
LRESULT SentenceOnClose(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!ConfirmCloseDocument(hwnd, FALSE))
        return 0;
    if (message == WM_CLOSE) {
        DocWindowDestroy(hwnd);
        return 0;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT SentenceOnVScroll(HWND hwnd, SentenceView* view, WPARAM code, LPARAM lParam)
{
    int n = 0;
    switch (code) {
    case SB_LINEUP: n = -1; break;
    case SB_LINEDOWN: n = 1; break;
    case SB_PAGEUP: n = -view->visibleLines; break;
    case SB_PAGEDOWN: n = view->visibleLines; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: n = int16_t(LOWORD(lParam)) - view->topLine; break;
    default: return 0;
    }
    ScrollLines(hwnd, view, n);
    return 0;
}

LRESULT SentenceOnWorldChanged(HWND hwnd, SentenceView* view)
{
    // The world is told of its change before the list is asked about it; marks are repainted only
    // if the list reports something.
    if (World* world = CurrentWorld())
        WorldChanged(world);
    if (SentenceListTakeNotice(view->list)) {
        InvalidateAllMarks(hwnd, view);
        InspectorRepaintMarks();
    }
    return 0;
}

// The cast keeps the sign: a drag left of the window can deliver 0xFFFB, which is -5, not 65531.
int MouseX(LPARAM lParam) { return int16_t(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return int16_t(HIWORD(lParam)); }

// Returns a value for a message it has answered and nullopt for one it leaves to its caller.
std::optional<LRESULT> SentenceOnMessage(HWND hwnd, SentenceView* view, UINT message,
                                         WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintSentenceWindow(hwnd, view); return 0;
    case WM_SIZE: return SentenceOnSize(hwnd, view, wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_SETFOCUS: return SentenceOnSetFocus(hwnd, view);
    case WM_MDIACTIVATE: return SentenceOnMdiActivate(hwnd, view, wParam, lParam);
    case WM_INITMENUPOPUP:  // from the frame, as a menu opens or an accelerator is checked
        UpdateEditMenu(view);
        UpdatePasteItem();
        return 0;
    case WM_VSCROLL: return SentenceOnVScroll(hwnd, view, wParam, lParam);
    case WM_CHAR: return SentenceOnChar(hwnd, view, wParam);
    case WM_KEYDOWN: return SentenceOnKeyDown(hwnd, view, wParam, lParam);
    case WM_TIMER:
        // A timer message may still be queued when the flash has ended or moved to another window.
        if (wParam == kBracketTimer && BracketFlashShownIn(hwnd))
            BracketFlashStop();
        return 0;
    case WM_LBUTTONDOWN:
        return SentenceOnLButtonDown(hwnd, view, wParam, MouseX(lParam), MouseY(lParam));
    case WM_MOUSEMOVE:
        return SentenceOnMouseMove(hwnd, view, wParam, MouseX(lParam), MouseY(lParam));
    case WM_LBUTTONUP:
        return SentenceOnLButtonUp(hwnd, view, wParam, MouseX(lParam), MouseY(lParam));
    case WM_COMMAND: return SentenceOnCommand(hwnd, view, wParam, lParam);
    case MSG_CURRENT_WORLD_CHANGED:
        RelinkToCurrentWorld(hwnd, view);
        InvalidateAllMarks(hwnd, view);
        InspectorRepaintMarks();
        return 0;
    case MSG_WORLD_CONTENTS_CHANGED: return SentenceOnWorldChanged(hwnd, view);
    case MSG_VERIFY_SENTENCE: VerifySentence(hwnd, view, view->currentSentence); return 0;
    case MSG_UNDO_STATE: return SentenceUndoState(view);
    default: break;
    }
    // The keyboard buttons form one inclusive range of message numbers, tested here rather than
    // listed as cases.
    if (message >= MSG_FIRST_KEYBOARD_BUTTON && message <= MSG_LAST_KEYBOARD_BUTTON)
        return SentenceOnKeyboardKey(hwnd, view, message);
    return std::nullopt;
}

// The messages that work on the view, with the view locked; what may edit the texts is
// noted in the history afterwards.
std::optional<LRESULT> SentenceOnViewMessage(HWND hwnd, SentenceViewLock& lock, UINT message,
                                             WPARAM wParam, LPARAM lParam)
{
    SentenceView* view = lock.get();
    if (view == nullptr)
        return std::nullopt;
    if (!SentenceHistoryMayEdit(message))
        return SentenceOnMessage(hwnd, view, message, wParam, lParam);
    // Taken before the message is handled, because handling it can move the caret.
    const EditMark before = SentenceCaretMark(view);
    // A character typed over a selection starts a run of typing of its own.
    const bool typing = message == WM_CHAR;
    // This has to precede the handling, which may clear the selection that the test looks at.
    if (typing && HasSelection(view) && view->history != nullptr)
        EditHistoryEndRun(view->history);
    const std::optional<LRESULT> result = SentenceOnMessage(hwnd, view, message, wParam, lParam);
    // Handling may have doomed the document; its history is then left alone.
    if (!DocDoomed(view))
        SentenceHistoryNote(view, message, wParam, before, typing);
    return result;
}

}  // namespace

void RelinkToCurrentWorld(HWND hwnd, SentenceView* view)
{
    SentenceListLink(view->list, CurrentWorld());
    InvalidateStatusLine(hwnd, view);
}

void UpdatePasteItem()
{
    // SentenceClass can be null after the clean-up, so it is tested before its clipboard is read.
    const bool something = (SentenceClass && SentenceClass->sentenceClipboard) ||
                           IsClipboardFormatAvailable(CF_TEXT) ||
                           IsClipboardFormatAvailable(CF_OEMTEXT);
    SetEditItem(CMD_PASTE, something);
}

// May run again: the pens and the brush are created only while SentenceClass is null, so a
// repeated call does not leak them, and the other fields are filled anew.
BOOL RegisterSentenceClass(HINSTANCE instance)
{
    if (SentenceClass == nullptr) {
        SentenceClass = new SentenceClassData{};
        SentenceClass->lightPen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
        SentenceClass->darkPen = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
        SentenceClass->lightBrush = CreateSolidBrush(RGB(192, 192, 192));
    }
    SentenceClassData* c = SentenceClass;
    c->metricsReady = 0;
    c->textCursor = LoadCursor(0, IDC_IBEAM);
    c->marginCursor = LoadCursor(instance, RIGHT_ARROW_CURSOR);
    c->arrowCursor = LoadCursor(0, IDC_ARROW);
    c->newSentenceCursor = LoadCursor(instance, NEW_SENTENCE_CURSOR);
    c->scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    SymbolTableInit();
    SentenceRegistriesInit();
    // The two redraw styles invalidate the whole window on a size change. SentenceOnSize counts on
    // this and does not invalidate the rewrapped text itself.
    return DocClassRegister(instance, SentenceWindowKind, SWSENTENCEWNDPROC,
                            CS_HREDRAW | CS_VREDRAW, GetSysColorBrush(COLOR_WINDOW));
}

// A second call returns at once. The sentence clipboard is destroyed before the symbol table is
// freed, and the null pointer left behind tells SWSENTENCEWNDPROC to stop using the view. The
// cursors are shared ones from LoadCursor and need no deletion.
void SentenceClassCleanup()
{
    if (SentenceClass == nullptr)
        return;
    DeleteObject(SentenceClass->lightBrush);
    DeleteObject(SentenceClass->lightPen);
    DeleteObject(SentenceClass->darkPen);
    if (SentenceClass->sentenceClipboard != nullptr)
        SentenceListDestroy(SentenceClass->sentenceClipboard);
    delete SentenceClass;
    SentenceClass = nullptr;
    SymbolTableFree();
}

LRESULT SWSENTENCEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // After the class's clean-up (the frame's destruction) a window still being torn down
    // only frees its own memory.
    if (SentenceClass == nullptr && message != WM_DESTROY)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return SentenceOnCreate(hwnd);
    case WM_DESTROY: return SentenceOnDestroy(hwnd);
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return SentenceOnClose(hwnd, message, wParam, lParam);
    case WM_KILLFOCUS: return SentenceOnKillFocus(hwnd, wParam, lParam);
    case WM_QUERYNEWPALETTE: return DocOnQueryNewPalette(hwnd, WorldPalette());
    case WM_PALETTECHANGED: return DocOnPaletteChanged(hwnd, WorldPalette(), wParam, lParam);
    default: break;
    }
    return DocDispatch(hwnd, message, wParam, lParam, SentenceOnViewMessage);
}

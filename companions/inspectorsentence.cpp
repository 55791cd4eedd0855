// The inspector's Sentence page: the user's claims for the current sentence, entered with
// three-state Yes/No boxes whose lower rows open only after a yes above; the check and X
// marks of the judged claims; Verify and Game....
#include "companions/inspectorsentence.h"

#include "companions/inspector.h"
#include "companions/gamewindow.h"
#include "companions/inspectorlayout.h"
#include "companions/toolwindow.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "sentences/window/sentenceview.h"
#include "shell/children.h"
#include "shell/app.h"
#include "shell/docwindows.h"

#include <cstdio>

namespace {

constexpr const char* NO_SENTENCE_FOR_GAME = "Can't begin a game without a sentence to evaluate.";
constexpr const char* NO_WORLD_FOR_GAME =
    "Can't begin a game without a world in which to evaluate.";
constexpr const char* GAME_NEEDS_VERDICT =
    "Sentence must be verified as True or False before a game can begin.";
constexpr const char* GAME_TITLE_PREFIX = "GAME in ";
// Width and height in pixels of the square that MarkDraw copies.
constexpr int MARK_SIZE = 16;

// Both handles belong to this page from InspectorLoadMarkBitmaps to InspectorDeleteMarkBitmaps;
// zero means there is nothing to delete.
HBITMAP checkBitmap = 0;
HBITMAP crossBitmap = 0;

// The sentence the sentence window last showed here; its index is the current sentence
// while its list is the head's.
SentenceList* shownList = nullptr;
// Counts from 0, while the caption in InspectorPageShowSentence counts from 1.
int shownIndex = 0;

// Lies outside the box states 0, 1 and 2 and the enable values 0 and 1, so a table entry can hold
// either kind of value or this.
constexpr int KEEP = -1;

// One row of the click table: the box, its state before the click, the claims it makes, and
// what becomes of the boxes (WFF? Yes, No, Sentence? Yes, No, True? Yes, No), the two lower
// rows' enabling, Verify and Game (KEEP: unchanged; box state 2: greyed).
struct ClaimClick {
    unsigned box;
    bool wasChecked;
    // The complete claims after the click, not a change to the old ones: unchecking Sentence? Yes
    // stores yes, unknown, unknown.
    TruthStatus wff, sentence, truth;
    int boxes[6];
    int sentenceRow, trueRow, verify, game;
};

constexpr TruthStatus N = TruthNo, Y = TruthYes, U = TruthUnknown;

// Each of the six boxes has one row for unchecked and one for checked, so a click finds exactly
// one rule. Example: Sentence? Yes clicked while unchecked checks itself, clears its No, clears
// both True? boxes and opens their row, enables Verify, disables Game and stores yes, yes,
// unknown.
constexpr ClaimClick CLAIM_CLICKS[] = {
    {INSPECTOR_WFF_YES, false, Y, U, U, {1, 0, 0, 0, 2, 2}, 1, 0, 1, 0},
    {INSPECTOR_WFF_YES, true, U, U, U, {0, KEEP, 2, 2, 2, 2}, 0, 0, 0, 0},
    {INSPECTOR_WFF_NO, false, N, U, U, {0, 1, 2, 2, 2, 2}, 0, 0, 1, 0},
    {INSPECTOR_WFF_NO, true, U, U, U, {KEEP, 0, KEEP, KEEP, KEEP, KEEP}, KEEP, KEEP, 0, 0},
    {INSPECTOR_SENTENCE_YES, false, Y, Y, U, {KEEP, KEEP, 1, 0, 0, 0}, KEEP, 1, 1, 0},
    {INSPECTOR_SENTENCE_YES, true, Y, U, U, {KEEP, KEEP, 0, KEEP, 2, 2}, KEEP, 0, 1, 0},
    {INSPECTOR_SENTENCE_NO, false, Y, N, U, {KEEP, KEEP, 0, 1, 2, 2}, KEEP, 0, 1, 0},
    {INSPECTOR_SENTENCE_NO, true, Y, U, U, {KEEP, KEEP, KEEP, 0, KEEP, KEEP}, KEEP, KEEP, KEEP, 0},
    {INSPECTOR_TRUE_YES, false, Y, Y, Y, {KEEP, KEEP, KEEP, KEEP, 1, 0}, KEEP, KEEP, KEEP, 1},
    {INSPECTOR_TRUE_YES, true, Y, Y, U, {KEEP, KEEP, KEEP, KEEP, 0, KEEP}, KEEP, KEEP, KEEP, 0},
    {INSPECTOR_TRUE_NO, false, Y, Y, N, {KEEP, KEEP, KEEP, KEEP, 0, 1}, KEEP, KEEP, KEEP, 1},
    {INSPECTOR_TRUE_NO, true, Y, Y, U, {KEEP, KEEP, KEEP, KEEP, KEEP, 0}, KEEP, KEEP, KEEP, 0},
};

// In the order of ClaimClick::boxes, since ClaimClickApply uses one index for both arrays.
constexpr unsigned CLAIM_BOXES[6] = {INSPECTOR_WFF_YES,      INSPECTOR_WFF_NO,
                                     INSPECTOR_SENTENCE_YES, INSPECTOR_SENTENCE_NO,
                                     INSPECTOR_TRUE_YES,     INSPECTOR_TRUE_NO};

StatusWord ClaimsWord(TruthStatus wff, TruthStatus sentence, TruthStatus truth)
{
    // The word is built up from 0 and all three fields are set, so nothing of the claims held
    // before carries over.
    StatusWord word = StatusSet(0, StatusWff, wff);
    word = StatusSet(word, StatusSentence, sentence);
    return StatusSet(word, StatusTrue, truth);
}

// Greyed boxes show unchecked from 3.95 on.
void BoxSet(HWND hwnd, unsigned id, int state)
{
    if (state == 2 && PreWin95 == 0)
        state = 0;
    CheckDlgButton(hwnd, id, UINT(state));
}

// A greyed box reports 2 and so counts as not checked, which keeps the row below it closed.
bool BoxChecked(HWND hwnd, unsigned id) { return IsDlgButtonChecked(hwnd, id) == 1; }

void RowEnable(HWND hwnd, unsigned row, BOOL enable)
{
    // Relies on consecutive ids: the row's label, then Yes at row + 1, then No at row + 2.
    for (unsigned id = row; id <= row + 2; ++id)
        EnableWindow(GetDlgItem(hwnd, id), enable);
}

void ClaimsStore(StatusWord claims)
{
    SentenceList* list;
    int index;
    // The list and index are filled in before SentenceListSetClaims runs; without a current
    // sentence the click changes the boxes but stores nothing. The marks are repainted only when
    // the list's call reports success.
    if (InspectorCurrentSentence(&list, &index) && SentenceListSetClaims(list, index, claims))
        InspectorPageRepaintMarks();
}

// Carries out one table row: boxes first, then the enabling of rows and buttons, and the claims
// last, because storing them may repaint the marks at once.
void ClaimClickApply(HWND hwnd, const ClaimClick& rule)
{
    for (int k = 0; k < 6; ++k)
        if (rule.boxes[k] != KEEP)
            BoxSet(hwnd, CLAIM_BOXES[k], rule.boxes[k]);
    if (rule.sentenceRow != KEEP)
        RowEnable(hwnd, INSPECTOR_SENTENCE_ROW, rule.sentenceRow);
    if (rule.trueRow != KEEP)
        RowEnable(hwnd, INSPECTOR_TRUE_ROW, rule.trueRow);
    if (rule.verify != KEEP)
        EnableWindow(GetDlgItem(hwnd, INSPECTOR_VERIFY), rule.verify);
    if (rule.game != KEEP)
        EnableWindow(GetDlgItem(hwnd, INSPECTOR_GAME), rule.game);
    ClaimsStore(ClaimsWord(rule.wff, rule.sentence, rule.truth));
}

// A row's boxes from its claim; open is whether the claim above is yes.
void RowFromClaim(unsigned row, TruthStatus claim, bool open)
{
    // A claim of yes or no opens the row by itself; the claim above matters only when this one is
    // unknown. With WFF? yes and Sentence? unknown the Sentence? row is enabled with both boxes
    // clear; with WFF? unknown too it is disabled and greyed.
    if (claim == TruthNo)
        InspectorPageSetRow(int(row), TRUE, 0, 1);
    else if (claim == TruthYes)
        InspectorPageSetRow(int(row), TRUE, 1, 0);
    else if (open)
        InspectorPageSetRow(int(row), TRUE, 0, 0);
    else
        InspectorPageSetRow(int(row), FALSE, 2, 2);
}

void MarkDraw(HDC hdc, HDC memory, HBITMAP bitmap, POINT at)
{
    // The former bitmap is selected back after the copy, because a bitmap still selected into a
    // device context can't be deleted.
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(hdc, at.x, at.y, MARK_SIZE, MARK_SIZE, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
}

void GameRefuse(HWND hwnd, const char* text)
{
    MessageBox(hwnd, text, APP_CAPTION, MB_OK | MB_TASKMODAL | MB_ICONINFORMATION);
}

}  // namespace

bool InspectorCurrentSentence(SentenceList** list, int* index)
{
    // Comes first because SentenceWindows is used as a window handle below.
    if (!WindowListHasMembers(SentenceWindows))
        return false;
    auto* head = reinterpret_cast<SentenceList*>(GetWindowLong(SentenceWindows, DOC_MODEL));
    if (head == nullptr)
        return false;
    *list = head;
    // A sentence window's caret decides; the head may have changed without showing its
    // sentence here (another sentence window closed while a world window was active).
    SentenceViewLock lock(SentenceWindows);
    // Without a view to ask, the index last shown counts only if it was shown for this same list;
    // for another list the first sentence is taken.
    if (lock.get() != nullptr)
        *index = lock.get()->currentSentence;
    else
        *index = head == shownList ? shownIndex : 0;
    // An empty list gives false, as index 0 is not below a count of 0. The outputs may already be
    // written by then, so callers may use them only after true.
    return *index >= 0 && *index < SentenceListCount(head);
}

void InspectorForgetSentence()
{
    // The pointer is kept just for comparison with the head's list. Left in place after its list
    // is gone, it could match a new list at the same address and lend it the old index.
    shownList = nullptr;
    shownIndex = 0;
}

void InspectorLoadMarkBitmaps(HINSTANCE instance)
{
    // Frees an earlier pair first, so that loading twice doesn't leak it.
    InspectorDeleteMarkBitmaps();
    checkBitmap = LoadBitmap(instance, SENT_WND_CHECK);
    crossBitmap = LoadBitmap(instance, SENT_WND_X);
}

void InspectorDeleteMarkBitmaps()
{
    if (checkBitmap)
        DeleteObject(checkBitmap);
    if (crossBitmap)
        DeleteObject(crossBitmap);
    // Zeroed so that a second call, or the next load, doesn't delete the same handles again.
    checkBitmap = crossBitmap = 0;
}

void InspectorPageSetRow(int row, BOOL enable, int yesState, int noState)
{
    // The sentence window may call while there is no inspector; then there is nothing to set.
    if (!IsWindow(InspectorWnd))
        return;
    RowEnable(InspectorWnd, unsigned(row), enable);
    BoxSet(InspectorWnd, row + 1, yesState);
    BoxSet(InspectorWnd, row + 2, noState);
}

// Sets the controls alone: the claims in the sentence list are not stored here, so a caller that
// wants them changed has to do it separately.
void InspectorPageShowAllYes()
{
    if (!IsWindow(InspectorWnd))
        return;
    EnableWindow(GetDlgItem(InspectorWnd, INSPECTOR_VERIFY), TRUE);
    EnableWindow(GetDlgItem(InspectorWnd, INSPECTOR_GAME), TRUE);
    SendDlgItemMessage(InspectorWnd, INSPECTOR_WFF_YES, BM_SETCHECK, 1, 0);
    SendDlgItemMessage(InspectorWnd, INSPECTOR_WFF_NO, BM_SETCHECK, 0, 0);
    InspectorPageSetRow(INSPECTOR_SENTENCE_ROW, TRUE, 1, 0);
    InspectorPageSetRow(INSPECTOR_TRUE_ROW, TRUE, 1, 0);
}

void InspectorPageRepaintMarks()
{
    // The marks belong to the Sentence page, so nothing is invalidated while the Block page is
    // shown.
    if (!IsWindow(InspectorWnd) || BlockPageShown)
        return;
    const RECT area = InspectorMarksArea(InspectorWidth, InspectorHeight);
    // TRUE has the background erased, so a mark goes away when the new state draws fewer of them.
    InvalidateRect(InspectorWnd, &area, TRUE);
    // Each typed key asks for this; while more keys wait, the queue's paint draws it once.
    if (!GetInputState())
        UpdateWindow(InspectorWnd);
}

void InspectorPageShowSentence(SentenceList* list, int index)
{
    if (!IsWindow(InspectorWnd) || list == nullptr)
        return;
    // Remembered for InspectorCurrentSentence, which falls back on this pair when the sentence
    // window has no view to ask.
    shownList = list;
    shownIndex = index;
    const HWND hwnd = InspectorWnd;
    // Large enough for any int: 9 characters of text, at most 11 for the number and the closing
    // zero make 21.
    char caption[24];
    std::snprintf(caption, sizeof caption, "Sentence %d", index + 1);
    SetDlgItemText(hwnd, INSPECTOR_SENTENCE_LABEL, caption);
    StatusWord claims = kStatusUnknown, match = kStatusUnknown;
    SentenceListInspectorStatus(list, index, &claims, &match);
    const TruthStatus wff = StatusGet(claims, StatusWff);
    const TruthStatus sentence = StatusGet(claims, StatusSentence);
    const TruthStatus truth = StatusGet(claims, StatusTrue);
    BoxSet(hwnd, INSPECTOR_WFF_YES, wff == TruthYes);
    BoxSet(hwnd, INSPECTOR_WFF_NO, wff == TruthNo);
    RowFromClaim(INSPECTOR_SENTENCE_ROW, sentence, wff == TruthYes);
    RowFromClaim(INSPECTOR_TRUE_ROW, truth, sentence == TruthYes);
    // Verify while there is a claim to check, Game... while a truth is claimed, as the
    // clicks leave them.
    EnableWindow(GetDlgItem(hwnd, INSPECTOR_VERIFY), wff != TruthUnknown);
    EnableWindow(GetDlgItem(hwnd, INSPECTOR_GAME), truth != TruthUnknown);
    InspectorPageRepaintMarks();
}

namespace {

// The claim change of a click on box `id`, where the rows rule allows it.
void ClaimBoxApply(HWND hwnd, unsigned id)
{
    // The boxes' own check states decide here, not whether the windows are enabled, because the
    // cycle messages reach this code without a click on a box.
    const bool lower = id == INSPECTOR_SENTENCE_YES || id == INSPECTOR_SENTENCE_NO;
    const bool lowest = id == INSPECTOR_TRUE_YES || id == INSPECTOR_TRUE_NO;
    if ((lower && !BoxChecked(hwnd, INSPECTOR_WFF_YES)) ||
        (lowest && !BoxChecked(hwnd, INSPECTOR_SENTENCE_YES)))
        return;
    // Read before the rule is applied, since the rule itself rewrites the box.
    const bool was = BoxChecked(hwnd, id);
    for (const ClaimClick& rule : CLAIM_CLICKS)
        if (rule.box == id && rule.wasChecked == was) {
            ClaimClickApply(hwnd, rule);
            break;
        }
}

}  // namespace

void InspectorOnClaimClick(HWND hwnd, unsigned id)
{
    ClaimBoxApply(hwnd, id);
    // Takes the focus from the clicked box back to the inspector window, where
    // InspectorOnCycleClaim leaves it alone.
    SetFocus(hwnd);
}

// Steps a row through unclaimed, Yes, No and back to unclaimed. With neither box checked it clicks
// Yes; with Yes checked it clicks No, whose rule clears Yes; with No checked it clicks No again,
// which unchecks it.
void InspectorOnCycleClaim(HWND hwnd, UINT message)
{
    const unsigned yes = message == MSG_CYCLE_WFF_CLAIM        ? INSPECTOR_WFF_YES
                         : message == MSG_CYCLE_SENTENCE_CLAIM ? INSPECTOR_SENTENCE_YES
                                                               : INSPECTOR_TRUE_YES;
    const unsigned no = yes + 1;
    if (message == MSG_CYCLE_SENTENCE_CLAIM && !BoxChecked(hwnd, INSPECTOR_WFF_YES))
        return;
    if (message == MSG_CYCLE_TRUE_CLAIM && !BoxChecked(hwnd, INSPECTOR_SENTENCE_YES))
        return;
    // As a click, but the focus stays where the key was typed.
    ClaimBoxApply(hwnd, BoxChecked(hwnd, yes) || BoxChecked(hwnd, no) ? no : yes);
}

void InspectorPaintMarks(HWND hwnd)
{
    // Begun and ended even when there is no sentence to mark; otherwise the area would stay
    // invalid and WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    SentenceList* list;
    int index;
    if (InspectorCurrentSentence(&list, &index)) {
        StatusWord claims = kStatusUnknown, match = kStatusUnknown;
        SentenceListInspectorStatus(list, index, &claims, &match);
        // When BitBlt copies a monochrome bitmap to a colour device, these two colours replace its
        // 0 and 1 bits, so such marks follow the system colours.
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        HDC memory = CreateCompatibleDC(hdc);
        const StatusField fields[3] = {StatusWff, StatusSentence, StatusTrue};
        for (int row = 0; row < 3; ++row) {
            const TruthStatus c = StatusGet(claims, fields[row]);
            const TruthStatus m = StatusGet(match, fields[row]);
            // Stops instead of skipping: a row without a claim or a judgement also ends the marks
            // below it.
            if (c == TruthUnknown || m == TruthUnknown)
                break;
            // The match picks the picture, not the claim: a claim of No with a match of yes gets
            // the check.
            MarkDraw(hdc, memory, m == TruthYes ? checkBitmap : crossBitmap,
                     InspectorMarkPlace(InspectorWidth, InspectorHeight, row));
        }
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

void InspectorOnVerify(HWND hwnd)
{
    ToolPass(SentenceWindows, MSG_VERIFY_SENTENCE, 0, 0);
    SetFocus(hwnd);
}

void InspectorOnGame(HWND hwnd)
{
    if (!WindowListHasMembers(SentenceWindows)) {
        GameRefuse(hwnd, NO_SENTENCE_FOR_GAME);
        return;
    }
    if (!WindowListHasMembers(WorldWindows)) {
        GameRefuse(hwnd, NO_WORLD_FOR_GAME);
        return;
    }
    // SendMessage returns only after the sentence window has handled the message, so the mark read
    // below is the one this verification left.
    SendMessage(SentenceWindows, MSG_VERIFY_SENTENCE, 0, 0);
    SentenceList* list;
    int index;
    const Sentence* sentence =
        InspectorCurrentSentence(&list, &index) ? SentenceListGet(list, index) : nullptr;
    // No current sentence counts as no mark and meets the same refusal as an unverified one.
    const int mark = sentence ? SentenceMark(sentence) : MarkNone;
    if (mark != MarkTrue && mark != MarkFalse) {
        GameRefuse(hwnd, GAME_NEEDS_VERDICT);
        return;
    }
    // A longer window title is cut to fit and still ends in a zero.
    char world[kDocPathSize] = {};
    GetWindowText(WorldWindows, world, sizeof world);
    const std::string title = std::string(GAME_TITLE_PREFIX) + world;
    // The shell's CreateGameWindow, given the sentence the game is about.
    if (!GameWindowCreateWith(title.c_str(), sentence))
        SetFocus(hwnd);
}

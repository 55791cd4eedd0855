// The "EDIT" class, single line: typing, the caret and the selection, sideways scrolling,
// the text limit, the clipboard keys, Ctrl+A (select all), and the notifications to the
// parent. The text is bytes shown as UTF-8: the caret, the selection, deleting and the limit
// (in bytes) step over whole characters, and a typed character's bytes arrive one WM_CHAR
// each and go in together.
#include "foundation/win/control_qt.h"

#include "foundation/utf8.h"

#include "foundation/win/clipboard.h"
#include "foundation/win/input.h"
#include "foundation/win/memory.h"
#include "foundation/win/sysinfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds the text of an edit control as one string, with the caret, selection and scroll position
// as byte offsets into it, and turns window messages into changes of these. EditWndProc hands
// input to a handler; typing, pasting and deleting meet in ReplaceSelection and caret moves in
// MoveCaret, and both end in Refresh, which measures, scrolls, repaints and places the caret.
// Positions in pixels come from widths cached by Measure, so it has to run after a change of text
// or font. Notifications run the parent's code, after which the control's data may be gone, so it
// is fetched again before further use.
constexpr int DEFAULT_LIMIT = 30000;
constexpr int MARGIN = 2;

// The caret, anchor and scroll offsets lie between 0 and the text's length and at the start of a
// character. Code that shortens the text has to move them in the same step, before anything is
// measured or drawn.
struct EditData : ControlBase {
    std::string text;
    int caret = 0;   // the moving end of the selection
    int anchor = 0;  // the fixed end
    int scroll = 0;  // index of the first character shown
    int limit = DEFAULT_LIMIT;
    bool modified = false;
    bool selecting = false;  // the mouse is dragging a selection
    int lineHeight = 0;
    // With an empty text `measured` already equals it, so only a font differing from this value
    // makes the first Measure run and give lineHeight a value.
    HFONT measuredFont = 0xFFFF;
    // Each character of `measured` (the text they were taken for): its width by its start.
    std::string measured;
    std::vector<int> widthAt;  // by byte offset; 0 inside a character
    std::string typing;        // the bytes of a typed character so far
};

DWORD Style(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

// The width of each character of `text` in the control's font, by its first byte.
std::vector<int> CharWidths(HWND hwnd, const std::string& text, int* lineHeight)
{
    // Without a device context the zeros are returned as they are, still one per byte, and
    // lineHeight stays untouched.
    std::vector<int> widths(text.size(), 0);
    HDC hdc = GetDC(hwnd);
    if (!hdc)
        return widths;
    SelectObject(hdc, ControlFont(hwnd));
    for (size_t i = 0; i < text.size();) {
        // Only the first byte of a character gets a width: "aé" is three bytes and gives {width of
        // a, width of é, 0}. The loop moves on by n, so it needs at least 1 here for any byte.
        const int n = Utf8CharLength(text.data() + i, text.size() - i);
        widths[i] = LOWORD(GetTextExtent(hdc, text.data() + i, n));
        i += size_t(n);
    }
    if (lineHeight) {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        *lineHeight = tm.tmHeight;
    }
    ReleaseDC(hwnd, hdc);
    return widths;
}

// Measures again only when the font or the text differs from the last time. Since the texts
// themselves are compared, code that changes the text has no flag to set.
void Measure(HWND hwnd, EditData* e)
{
    HFONT font = ControlFont(hwnd);
    if (e->measuredFont == font && e->measured == e->text)
        return;
    e->widthAt = CharWidths(hwnd, e->text, &e->lineHeight);
    e->measured = e->text;
    e->measuredFont = font;
}

int WidthOf(const EditData* e, int from, int to)
{
    int w = 0;
    // The widths may still belong to an earlier text of another length, so both lengths bound the
    // sum.
    const int n = std::min(int(e->widthAt.size()), int(e->text.size()));
    for (int i = std::max(from, 0); i < to && i < n; ++i)
        w += e->widthAt[size_t(i)];
    return w;
}

// Expects i at the start of a character. At the end it stays at the end, so callers may step
// without checking first.
int NextBoundary(const EditData* e, int i)
{
    const int n = int(e->text.size());
    if (i >= n)
        return n;
    return i + Utf8CharLength(e->text.data() + i, size_t(n - i));
}

// Stays at 0 when there is nothing before, which lets KeepCaretVisible step back several times
// blindly.
int PreviousBoundary(const EditData* e, int i)
{
    if (i <= 0)
        return 0;
    return int(Utf8PreviousBoundary(e->text.data(), e->text.size(), size_t(i)));
}

// A position given from outside, moved back to the start of the character it falls in.
int Snap(const EditData* e, int i)
{
    const int n = int(e->text.size());
    i = std::clamp(i, 0, n);
    // Looks back from i + 1 so that a position already at a start stays put. In "éa", 1 falls
    // inside "é" and gives 0, while 2 is the start of "a" and gives 2. The end is answered apart,
    // as i + 1 would lie past the text.
    return i == n ? n : int(Utf8PreviousBoundary(e->text.data(), e->text.size(), size_t(i + 1)));
}

int ClientWidth(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.right - rc.left;
}

int TextTop(HWND hwnd, const EditData* e)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Centres the line; one taller than the control starts at 0 instead of above the edge.
    return std::max(0, (rc.bottom - rc.top - e->lineHeight) / 2);
}

// x of the boundary before character i (i at or after the first shown).
int XOf(const EditData* e, int i) { return MARGIN + WidthOf(e, e->scroll, i); }

int IndexAt(const EditData* e, int x)
{
    int at = MARGIN;
    const int n = int(e->text.size());
    // Left of the text the answer is the character before the first one shown. This is what makes
    // a drag past the left edge scroll: the caret goes there and KeepCaretVisible follows.
    if (x < MARGIN)
        return PreviousBoundary(e, e->scroll);
    for (int i = e->scroll; i < n; i = NextBoundary(e, i)) {
        const int w = WidthOf(e, i, NextBoundary(e, i));
        // The nearer edge of a character wins. One 10 wide that starts at 2 gives its own index up
        // to x = 6, and the next index from x = 7.
        if (x < at + w / 2)
            return i;
        at += w;
    }
    return n;
}

int SelStart(const EditData* e) { return std::min(e->caret, e->anchor); }
int SelEnd(const EditData* e) { return std::max(e->caret, e->anchor); }

void PlaceCaret(HWND hwnd, const EditData* e)
{
    // The system caret is shared between windows, so it is moved only while this control has the
    // focus.
    if (GetFocus() == hwnd)
        SetCaretPos(XOf(e, e->caret) - 1, TextTop(hwnd, e));
}

// Keeps the caret in view; nonzero when the text moved sideways.
bool KeepCaretVisible(HWND hwnd, EditData* e)
{
    const int old = e->scroll;
    const int room = ClientWidth(hwnd) - 2 * MARGIN;
    // Going left, the view jumps four characters beyond the caret where there are that many, so
    // the next few steps left need no scrolling.
    if (e->caret < e->scroll) {
        e->scroll = e->caret;
        for (int back = 0; back < 4; ++back)
            e->scroll = PreviousBoundary(e, e->scroll);
    }
    // Drops characters at the left until the caret fits. The first test ends the loop at the caret
    // even when the control is narrower than its margins.
    while (e->scroll < e->caret && WidthOf(e, e->scroll, e->caret) > room)
        e->scroll = NextBoundary(e, e->scroll);
    // No empty room at the right while text is hidden at the left.
    const int n = int(e->text.size());
    // With room for 50, six characters of 10 each and scroll at 3, the tail from 2 takes 40 and
    // from 1 takes 50, so scroll ends at 1; from 0 it would take 60. The whole tail fits, so the
    // caret stays in view.
    while (e->scroll > 0 && WidthOf(e, PreviousBoundary(e, e->scroll), n) <= room)
        e->scroll = PreviousBoundary(e, e->scroll);
    return e->scroll != old;
}

void Paint(HWND hwnd, HDC hdc, EditData* e)
{
    Measure(hwnd, e);
    RECT rc;
    GetClientRect(hwnd, &rc);
    ControlEraseBackground(hwnd, hdc, CTLCOLOR_EDIT, nullptr);
    ControlPrepareText(hwnd, hdc);
    const bool showSelection = GetFocus() == hwnd || (Style(hwnd) & ES_NOHIDESEL);
    const int top = TextTop(hwnd, e);
    const int n = int(e->text.size());
    // A hidden selection is placed at the end of the text, which leaves the whole text to the
    // first, plain part below.
    const int selStart = showSelection ? SelStart(e) : n;
    const int selEnd = showSelection ? SelEnd(e) : n;
    int x = MARGIN;
    int from = e->scroll;
    // The ends of the three parts: before, inside and after the selection. They are held at or
    // after the scroll position, since the selection may begin out of view: scroll 3, selection 1
    // to 5 and 8 bytes give 3, 5, 8, so the first part is empty and 3 to 5 is highlighted.
    const int bounds[3] = {std::max(selStart, from), std::max(selEnd, from), n};
    for (int part = 0; part < 3; ++part) {
        const int to = bounds[part];
        if (to <= from)
            continue;
        const int w = WidthOf(e, from, to);
        const bool selected = part == 1;
        if (selected) {
            RECT band{x, top, x + w, top + e->lineHeight};
            FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            // Set for both plain parts, because the selected part in between leaves its own colour
            // in the device context.
            SetTextColor(hdc,
                         GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        }
        TextOut(hdc, x, top, e->text.data() + from, to - from);
        x += w;
        from = to;
        if (x > rc.right)
            break;
    }
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (auto* e = ControlData<EditData>(hwnd); hdc && e)
        Paint(hwnd, hdc, e);
    EndPaint(hwnd, &ps);
}

// Measuring comes first, as the scrolling sums the cached widths. The caret is placed last, after
// the final scroll position is known and the text has been painted. Since EN_HSCROLL goes out on
// the way, a caller has to fetch its data again afterwards.
void Refresh(HWND hwnd, EditData* e)
{
    Measure(hwnd, e);
    if (KeepCaretVisible(hwnd, e))
        ControlNotify(hwnd, EN_HSCROLL);
    if (!(e = ControlData<EditData>(hwnd)))
        return;
    // FALSE, because Paint fills the background itself.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    if ((e = ControlData<EditData>(hwnd)))
        PlaceCaret(hwnd, e);
}

// Letter case styles change ASCII letters only: other bytes are parts of characters.
char Convert(HWND hwnd, char c)
{
    if (BYTE(c) >= 0x80)
        return c;
    // AnsiUpper and AnsiLower are given a zero-terminated text here, so the single character gets
    // a zero behind it.
    char pair[2] = {c, 0};
    if (Style(hwnd) & ES_UPPERCASE)
        AnsiUpper(pair);
    else if (Style(hwnd) & ES_LOWERCASE)
        AnsiLower(pair);
    return pair[0];
}

// Puts `insert` in place of the selection. A user's change keeps to the limit (and, without
// ES_AUTOHSCROLL, to the width); what does not fit is refused with EN_MAXTEXT.
void ReplaceSelection(HWND hwnd, std::string insert, bool byUser)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return;
    Measure(hwnd, e);
    const int start = SelStart(e);
    const int end = SelEnd(e);
    // The bytes that stay once the selection is gone; the limit applies to these plus the insert,
    // so typing over a selection works in a full control.
    const int kept = int(e->text.size()) - (end - start);
    bool refused = false;
    if (byUser && kept + int(insert.size()) > e->limit) {
        // With limit 10, 8 bytes kept and "aéb" coming in, there is room for 2: "a" fits, "é"
        // would need a third byte, so only "a" goes in. Room is held at 0 because EM_LIMITTEXT can
        // set a limit below the length of the present text.
        const size_t room = size_t(std::max(0, e->limit - kept));
        insert.resize(Utf8FitLength(insert.data(), insert.size(), room));
        refused = true;
    }
    std::string next = e->text.substr(0, size_t(start)) + insert + e->text.substr(size_t(end));
    if (byUser && !(Style(hwnd) & ES_AUTOHSCROLL)) {
        const int room = ClientWidth(hwnd) - 2 * MARGIN;
        // Takes one character at a time off the end of the insert until the whole line fits. If
        // nothing fits, the insert ends up empty and the selection is still removed.
        while (!insert.empty()) {
            int w = 0;
            // Measures the text to be, apart from the cache, which still describes the present
            // text.
            for (int width : CharWidths(hwnd, next, nullptr))
                w += width;
            if (w <= room)
                break;
            insert.resize(Utf8PreviousBoundary(insert.data(), insert.size(), insert.size()));
            refused = true;
            next = e->text.substr(0, size_t(start)) + insert + e->text.substr(size_t(end));
        }
    }
    // Nothing goes in and nothing goes out, so the modified mark and the change notifications are
    // left alone; only a refusal is reported.
    if (next == e->text && insert.empty() && start == end) {
        if (refused)
            ControlNotify(hwnd, EN_MAXTEXT);
        return;
    }
    e->text = next;
    e->caret = e->anchor = start + int(insert.size());
    if (byUser)
        e->modified = true;
    // EN_UPDATE goes out before the new text is drawn and EN_CHANGE after it.
    ControlNotify(hwnd, EN_UPDATE);
    if (!(e = ControlData<EditData>(hwnd)))
        return;
    Refresh(hwnd, e);
    ControlNotify(hwnd, EN_CHANGE);
    if (refused)
        ControlNotify(hwnd, EN_MAXTEXT);
}

// Replaces everything for WM_SETTEXT. Unlike ReplaceSelection it ignores the limit and the width,
// and it clears the modified mark; a null pointer counts as an empty text.
void SetText(HWND hwnd, const char* text)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return;
    e->text = text ? text : "";
    e->caret = e->anchor = 0;
    e->scroll = 0;
    e->modified = false;
    ControlNotify(hwnd, EN_UPDATE);
    if (!(e = ControlData<EditData>(hwnd)))
        return;
    Refresh(hwnd, e);
    ControlNotify(hwnd, EN_CHANGE);
}

// Snap brings any offset to a valid one, so callers may pass a computed position. Without extend
// the anchor follows the caret and the selection is dropped. The data may be gone on return, as
// Refresh can notify the parent.
void MoveCaret(HWND hwnd, EditData* e, int to, bool extend)
{
    e->caret = Snap(e, to);
    if (!extend)
        e->anchor = e->caret;
    Refresh(hwnd, e);
}

// Only blanks and tabs separate words. Bytes of longer characters count as word characters, so a
// scan for a word's edge does not stop inside a character.
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

// Skips blanks first and then the word, to land on a word's start: in "ab  cd", from 6 it gives 4,
// and from 4 it gives 0.
int WordLeft(const EditData* e, int from)
{
    int i = from;
    while (i > 0 && !IsWordChar(e->text[size_t(i - 1)]))
        --i;
    while (i > 0 && IsWordChar(e->text[size_t(i - 1)]))
        --i;
    return i;
}

// Skips the rest of the word and then the blanks, so it too lands on a word's start: in "ab  cd",
// 0 gives 4.
int WordRight(const EditData* e, int from)
{
    const int n = int(e->text.size());
    int i = from;
    while (i < n && IsWordChar(e->text[size_t(i)]))
        ++i;
    while (i < n && !IsWordChar(e->text[size_t(i)]))
        ++i;
    return i;
}

void CopySelection(HWND hwnd, const EditData* e)
{
    const int start = SelStart(e);
    const int end = SelEnd(e);
    // With nothing selected the clipboard keeps what it has.
    if (start == end || !OpenClipboard(hwnd))
        return;
    std::string part = e->text.substr(size_t(start), size_t(end - start));
    HGLOBAL block = GlobalAlloc(GHND, DWORD(part.size() + 1));
    if (block) {
        if (char* p = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(p, part.c_str(), part.size() + 1);
            GlobalUnlock(block);
            // Emptied only once the new block is filled, so a failed allocation or lock leaves the
            // old contents. After SetClipboardData takes the block it belongs to the clipboard,
            // which is why it is freed only on the other branch.
            EmptyClipboard();
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

// The clipboard's text up to its first line end, without control characters.
std::string ClipboardLine(HWND hwnd)
{
    std::string line;
    if (!OpenClipboard(hwnd))
        return line;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // "one\r\ntwo" gives "one", and a tab is left out. Comparing as BYTE keeps the bytes
            // from 0x80 up, which would be negative where char is signed and be lost.
            for (; *p && *p != '\r' && *p != '\n'; ++p)
                if (BYTE(*p) >= 32)
                    line += *p;
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return line;
}

bool ReadOnly(HWND hwnd) { return Style(hwnd) & ES_READONLY; }

// Without a selection it first selects the one character to go by moving the anchor, then lets
// ReplaceSelection remove it, so a multi-byte character goes as a whole. At the end of the text,
// or at its start going backward, nothing happens.
void DeleteAtCaret(HWND hwnd, EditData* e, bool forward)
{
    if (SelStart(e) == SelEnd(e)) {
        if (forward ? e->caret >= int(e->text.size()) : e->caret <= 0)
            return;
        e->anchor = forward ? NextBoundary(e, e->caret) : PreviousBoundary(e, e->caret);
    }
    ReplaceSelection(hwnd, std::string(), true);
}

// Answers whether the key was used; on false EditWndProc passes it to DefWindowProc. Plain letters
// are not used here, since their text arrives as WM_CHAR.
bool OnKeyDown(HWND hwnd, WPARAM key)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const int start = SelStart(e);
    const int end = SelEnd(e);
    switch (key) {
    case VK_LEFT:
        if (ctrl)
            MoveCaret(hwnd, e, WordLeft(e, e->caret), shift);
        else if (!shift && start != end)
            MoveCaret(hwnd, e, start, false);
        else
            MoveCaret(hwnd, e, PreviousBoundary(e, e->caret), shift);
        return true;
    case VK_RIGHT:
        if (ctrl)
            MoveCaret(hwnd, e, WordRight(e, e->caret), shift);
        else if (!shift && start != end)
            MoveCaret(hwnd, e, end, false);
        else
            MoveCaret(hwnd, e, NextBoundary(e, e->caret), shift);
        return true;
    case VK_HOME: MoveCaret(hwnd, e, 0, shift); return true;
    case VK_END: MoveCaret(hwnd, e, int(e->text.size()), shift); return true;
    case VK_DELETE:
        if (ReadOnly(hwnd))
            return true;
        // Shift+Delete cuts: the selection is copied before it is removed, and without one nothing
        // is deleted.
        if (shift) {
            CopySelection(hwnd, e);
            if (start != end)
                ReplaceSelection(hwnd, std::string(), true);
        } else {
            DeleteAtCaret(hwnd, e, true);
        }
        return true;
    case VK_INSERT:
        if (ctrl)
            CopySelection(hwnd, e);
        else if (shift && !ReadOnly(hwnd))
            ReplaceSelection(hwnd, ClipboardLine(hwnd), true);
        return true;
    case 'C':
        if (ctrl)
            CopySelection(hwnd, e);
        return ctrl;
    case 'X':
        if (ctrl && !ReadOnly(hwnd)) {
            CopySelection(hwnd, e);
            if (start != end)
                ReplaceSelection(hwnd, std::string(), true);
        }
        return ctrl;
    case 'V':
        if (ctrl && !ReadOnly(hwnd))
            ReplaceSelection(hwnd, ClipboardLine(hwnd), true);
        return ctrl;
    case 'A':
        if (ctrl) {
            // The anchor goes to the start and the caret to the end, so a following Shift+arrow
            // changes the selection at its right end.
            e->anchor = 0;
            MoveCaret(hwnd, e, int(e->text.size()), true);
        }
        return ctrl;
    default: return false;
    }
}

void OnChar(HWND hwnd, WPARAM code)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e || ReadOnly(hwnd))
        return;
    const BYTE c = BYTE(code);
    if (c < 0x80 || (c >= 0xC0 && !e->typing.empty()))
        e->typing.clear();  // a character cut short by another one types nothing
    // Has to come before the test for control characters, which would drop it, as VK_BACK is 8.
    if (code == VK_BACK) {
        DeleteAtCaret(hwnd, e, false);
        return;
    }
    // Ctrl with a letter also arrives here as a control character, such as 3 for Ctrl+C, and must
    // not become text.
    if (c < 32 || c == 127)
        return;
    if (c < 0x80) {
        ReplaceSelection(hwnd, std::string(1, Convert(hwnd, char(c))), true);
        return;
    }
    if (c < 0xC0 && e->typing.empty())
        return;  // a continuation byte without its start
    e->typing += char(c);
    // The first byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. Both sides are
    // char, so the order holds whether char is signed or not.
    const int expected = e->typing[0] >= char(0xF0) ? 4 : e->typing[0] >= char(0xE0) ? 3 : 2;
    if (int(e->typing.size()) < expected)
        return;
    std::string typed;
    // The collected bytes are taken out before the text changes, so the next character starts
    // fresh and nothing of the data is needed after the notifications.
    typed.swap(e->typing);
    // The length came from the first byte alone; this check keeps a malformed sequence out of the
    // text.
    if (Utf8SequenceLength(typed.data(), typed.size()) == int(typed.size()))
        ReplaceSelection(hwnd, typed, true);
}

void OnFocus(HWND hwnd, bool gained)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return;
    // The caret's height is taken from lineHeight, so the font must have been measured before it
    // is created.
    Measure(hwnd, e);
    if (gained) {
        // The caret exists only while the control has the focus: it is made here and destroyed
        // below, so that another window can have its own.
        CreateCaret(hwnd, 0, 0, e->lineHeight);
        PlaceCaret(hwnd, e);
        ShowCaret(hwnd);
    } else {
        e->selecting = false;
        DestroyCaret();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    ControlNotify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    if (gained)
        DialogNoteFocus(hwnd);
}

// Signed, because during a drag the mouse may be left of the window: 0xFFFB has to mean -5 and not
// 65531.
int MouseX(LPARAM lParam) { return int16_t(LOWORD(lParam)); }

void OnLButtonDown(HWND hwnd, LPARAM lParam, bool doubleClick)
{
    // The focus comes first, since it sends messages and notifies the parent; the data is fetched
    // only after that.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return;
    Measure(hwnd, e);
    const int at = IndexAt(e, MouseX(lParam));
    // Selects the run of word characters around the click: index 4 in "ab cd" gives 3 to 5. On a
    // blank with blanks beside it the selection is empty. No drag starts from a double click.
    if (doubleClick) {
        int from = at;
        int to = at;
        while (from > 0 && IsWordChar(e->text[size_t(from - 1)]))
            --from;
        while (to < int(e->text.size()) && IsWordChar(e->text[size_t(to)]))
            ++to;
        e->anchor = from;
        MoveCaret(hwnd, e, to, true);
        return;
    }
    // With Shift the old anchor stays, so the click extends the selection; the drag then goes on
    // from the same anchor.
    MoveCaret(hwnd, e, at, GetKeyState(VK_SHIFT) < 0);
    if ((e = ControlData<EditData>(hwnd))) {
        e->selecting = true;
        SetCapture(hwnd);
    }
}

void OnMouseMove(HWND hwnd, LPARAM lParam)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e || !e->selecting)
        return;
    const int x = MouseX(lParam);
    int at = IndexAt(e, x);
    // Past the right edge the caret goes one character on with each mouse message, and MoveCaret
    // scrolls the text along.
    if (x >= ClientWidth(hwnd))
        at = NextBoundary(e, e->caret);
    if (at != e->caret)
        MoveCaret(hwnd, e, at, true);
}

void OnLButtonUp(HWND hwnd)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e || !e->selecting)
        return;
    e->selecting = false;
    // WM_CANCELMODE ends a drag here too, and another window may hold the capture by then, which
    // must not be released.
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

LRESULT OnSetSel(HWND hwnd, LPARAM lParam)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e)
        return 0;
    const int n = int(e->text.size());
    // Both ends come as signed 16-bit halves of lParam, so that -1 can be told apart.
    int start = int16_t(LOWORD(lParam));
    int end = int16_t(HIWORD(lParam));
    // A start of -1 drops the selection and leaves the caret where it is. An end of -1 stands for
    // the end of the text, so 0 and -1 select everything.
    if (start < 0) {
        e->anchor = e->caret;
    } else {
        if (end < 0)
            end = n;
        e->anchor = Snap(e, start);
        e->caret = Snap(e, end);
    }
    Refresh(hwnd, e);
    return 1;
}

LRESULT OnGetText(HWND hwnd, WPARAM size, LPARAM lParam)
{
    auto* e = ControlData<EditData>(hwnd);
    if (!e || !lParam || size == 0)
        return 0;
    auto* out = reinterpret_cast<char*>(lParam);
    // The size includes the terminating zero, and only whole characters are copied: "aé" with size
    // 3 leaves room for 2 bytes and gives "a" with the answer 1.
    const size_t n = Utf8FitLength(e->text.data(), e->text.size(), size_t(size) - 1);
    std::memcpy(out, e->text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Font messages are answered before the others. After WM_SETFONT the text is measured at once,
    // so later mouse positions use the new widths.
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result)) {
        if (message == WM_SETFONT)
            if (auto* e = ControlData<EditData>(hwnd))
                Measure(hwnd, e);
        return result;
    }
    auto* e = ControlData<EditData>(hwnd);
    switch (message) {
    case WM_NCCREATE:
        // The data is attached with this early message so that WM_CREATE and later ones find it;
        // `e` above was fetched before that, so it is not used here.
        ControlAttach<EditData>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
        // The first text is stored directly, without the notifications SetText would send to the
        // parent.
        if (e)
            e->text = ControlText(hwnd);
        return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    // Claims the background is erased, as Paint fills it together with the text; erasing here as
    // well would make the control flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        if (e)
            Refresh(hwnd, e);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return 0;
    case WM_SETTEXT: SetText(hwnd, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return e ? LRESULT(e->text.size()) : 0;
    case WM_SETFOCUS: OnFocus(hwnd, true); return 0;
    case WM_KILLFOCUS: OnFocus(hwnd, false); return 0;
    // Asks the dialog to leave characters and the arrow keys to the control instead of using them
    // to move between items.
    case WM_GETDLGCODE: return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (OnKeyDown(hwnd, wParam))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: OnChar(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDown(hwnd, lParam, true); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: OnLButtonUp(hwnd); return 0;
    case EM_GETSEL: return e ? MAKELONG(WORD(SelStart(e)), WORD(SelEnd(e))) : 0;
    case EM_SETSEL: return OnSetSel(hwnd, lParam);
    case EM_REPLACESEL:
        // Treated like a user's change: the limit and the width apply and the modified mark is
        // set.
        if (lParam)
            ReplaceSelection(hwnd, reinterpret_cast<const char*>(lParam), true);
        return 0;
    case EM_LIMITTEXT:
        // 0 brings back the default. A lower limit does not shorten the present text; it only
        // holds back what is added later.
        if (e)
            e->limit = wParam ? int(wParam) : DEFAULT_LIMIT;
        return 0;
    case EM_GETMODIFY: return e && e->modified;
    case EM_SETMODIFY:
        if (e)
            e->modified = wParam != 0;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

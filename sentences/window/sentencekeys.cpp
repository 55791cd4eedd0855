/*
 * Turns typed characters, key presses and keyboard-window buttons into edits, caret moves and
 * selection changes of one sentence view. A plain move drops the selection, sets caretLine,
 * caretOffset and caretX, and then scrolls to the caret. An edit changes the text first and the
 * display lines after it; since a rewrap can put the caret's character on another line, the
 * caret's line is then found again from its offset. The Shift keys hand a target line and an x to
 * the selection code instead of setting the caret.
 */
#include "sentences/window/sentencekeys.h"

#include <algorithm>

#include "logic/symbols.h"
#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentenceverify.h"
#include "shell/docwindows.h"
#include "shell/keyboardbuttons.h"
#include "shell/shortcuts.h"

namespace {

bool IsBracket(char c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

// Gives the terminator at and past the end of the text, so callers need no bounds check of their
// own.
char TextAt(const SentenceView* view, unsigned offset)
{
    const char* text = ViewText(view, view->currentSentence);
    return offset < unsigned(ViewTextLength(view, view->currentSentence)) ? text[offset] : '\0';
}

// One past the line's last character, a closing line feed included. With "ab", a feed and "cd",
// the first line ends at 3, which is also where the second starts.
int LineEnd(const SentenceView* view, int line)
{
    return view->lines[line].start + view->lines[line].length;
}

// A plain movement first drops the selection and puts caretX back on the caret's offset.
void ClearForMove(HWND hwnd, SentenceView* view)
{
    if (!HasSelection(view))
        return;
    ClearSelection(hwnd, view);
    view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
}

// Expects caretLine, caretOffset and caretX to be set. The sentence comes from the line's entry,
// because a vertical move can cross into another one.
void FinishMove(HWND hwnd, SentenceView* view)
{
    MakeSentenceCurrent(view, view->lines[view->caretLine].sentence);
    MakeLineVisible(hwnd, view, view->caretLine);
    CaretMove(hwnd, view);
}

// The rewrap comes before the caret is placed: the offset stays valid through it, while caretLine
// and caretX may not.
void RepaintAfterRewrap(HWND hwnd, SentenceView* view)
{
    const int bound = RewrapRepaintingAbove(hwnd, view, view->caretLine);
    InvalidateLines(hwnd, view, view->caretLine, bound);
    CaretFromOffset(hwnd, view);
    UpdateAfterEdit(hwnd);
}

void KeyBackspace(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected) {
        SendMessage(hwnd, WM_COMMAND, CMD_DELETE, 0);
        return;
    }
    if (view->textSelected) {
        DeleteSelection(hwnd, view);
        RepaintAfterRewrap(hwnd, view);
        return;
    }
    if (view->caretOffset == 0)
        return;  // the start of a sentence: sentences are never joined
    // The character before the caret in the text goes, wherever the line broke: at the start
    // of a display line it is the line feed, blank or letter that ends the line above.
    --view->caretOffset;
    // Worked out while text and table still agree. With lines starting at 0 and 3 and the caret at
    // 3, the offset is now 2, so the upper line is found.
    const int line = LineOfOffset(view, view->currentSentence, view->caretOffset);
    const int x = XOfOffset(view, line, int(view->caretOffset));
    DeleteTextRange(hwnd, view, int(view->caretOffset), int(view->caretOffset), line);
    if (line < view->caretLine) {
        InvalidateRowsFrom(hwnd, view, line - view->topLine);
        view->caretLine = line;
    } else {
        InvalidateLineFrom(hwnd, view, line, x);
    }
    view->caretX = x;
    MakeLineVisible(hwnd, view, view->caretLine);
    RepaintAfterRewrap(hwnd, view);
}

void KeyEnter(HWND hwnd, SentenceView* view)
{
    if (HasSelection(view)) {
        // Asked before anything is deleted, so that a refused line feed leaves the selected text
        // in place.
        if (!InsertFitsOverSelection(view, 1))
            return;
        DeleteSelection(hwnd, view);
        RewrapRepaintingAbove(hwnd, view, view->caretLine);
        CaretFromOffset(hwnd, view);
    }
    if (!InsertText(hwnd, view, "\n", view->caretOffset))
        return;
    const int line = view->caretLine;
    ++view->caretOffset;
    // Taken before the line is cut. For a line from 0 to an end of 6 with the feed put in at 2,
    // caretOffset is 3: the new line gets start 3 and length 3, the old one length 3 with its
    // feed.
    const int end = LineEnd(view, line);
    InsertDisplayLines(view, line + 1, 1);
    view->lines[line + 1] =
        DisplayLine{ContinuationLine, int16_t(view->caretOffset),
                    int16_t(end - int(view->caretOffset)), view->lines[line].sentence};
    view->lines[line].length = int16_t(int(view->caretOffset) - view->lines[line].start);
    view->caretLine = line + 1;
    RewrapRepaintingAbove(hwnd, view, view->caretLine);
    view->caretLine = LineOfOffset(view, view->currentSentence, view->caretOffset);
    InvalidateRowsFrom(hwnd, view, view->caretLine - 1 - view->topLine);
    UpdateAfterEdit(hwnd);
    MakeLineVisible(hwnd, view, view->caretLine);
    // The layout starts a new line after a feed, so the caret is at the left edge.
    view->caretX = SentenceClass->textLeft;
    CaretMove(hwnd, view);
}

void KeyHorizontal(HWND hwnd, SentenceView* view, bool left)
{
    ClearForMove(hwnd, view);
    const int line = view->caretLine;
    if (left) {
        if (view->caretOffset == 0)
            return;
        if (int(view->caretOffset) == view->lines[line].start &&
            view->lines[line].kind == ContinuationLine) {
            view->caretLine = line - 1;
            SetCaretFromX(view, view->textRight);
        } else {
            --view->caretOffset;
            view->caretX = XOfOffset(view, line, int(view->caretOffset));
        }
    } else {
        if (int(view->caretOffset) >= ViewTextLength(view, view->currentSentence))
            return;
        // A feed belongs to the line it ends, and the caret steps over it: with a feed at offset
        // 4, Right goes from 4 to the next line's start, 5.
        if (int(view->caretOffset) >= LineEnd(view, line) ||
            TextAt(view, view->caretOffset) == '\n') {
            if (IsSeparator(view, line + 1))
                return;
            view->caretLine = line + 1;
            view->caretOffset = unsigned(view->lines[line + 1].start);
            view->caretX = SentenceClass->textLeft;
        } else {
            ++view->caretOffset;
            view->caretX = XOfOffset(view, line, int(view->caretOffset));
        }
    }
    FinishMove(hwnd, view);
}

void KeyVertical(HWND hwnd, SentenceView* view, bool up)
{
    ClearForMove(hwnd, view);
    int target = view->caretLine + (up ? -1 : 1);
    // Separators do not stand side by side, so one more step reaches the next sentence. From the
    // first or last text line it leaves the table, and the range check ends the move.
    if (IsSeparator(view, target))
        target += up ? -1 : 1;
    if (target < 1 || target > view->lineCount - 2)
        return;
    view->caretLine = target;
    // caretX becomes the snapped position: going from x 90 to a line that ends at 40 leaves 40,
    // and the next vertical step aims there.
    SetCaretFromX(view, view->caretX);
    FinishMove(hwnd, view);
}

void KeyHomeEnd(HWND hwnd, SentenceView* view, bool home)
{
    ClearForMove(hwnd, view);
    const int line = view->caretLine;
    if (home) {
        view->caretOffset = unsigned(view->lines[line].start);
        view->caretX = SentenceClass->textLeft;
    } else {
        view->caretOffset = unsigned(LineEnd(view, line));
        view->caretX = XOfOffset(view, line, int(view->caretOffset));
    }
    FinishMove(hwnd, view);
}

void KeyPage(HWND hwnd, SentenceView* view, bool up)
{
    ClearForMove(hwnd, view);
    const int line = view->caretLine;
    if ((up && line <= 1) || (!up && line >= view->lineCount - 2)) {
        MakeLineVisible(hwnd, view, line);
        return;
    }
    const int step = up ? -view->visibleLines : view->visibleLines;
    ScrollLines(hwnd, view, step);
    int target = std::clamp(line + step, 1, view->lineCount - 2);
    // Steps back towards the starting line, unlike KeyVertical; after the clamp this cannot leave
    // the table.
    if (IsSeparator(view, target))
        target += up ? 1 : -1;
    view->caretLine = target;
    MakeSentenceCurrent(view, view->lines[target].sentence);
    SetCaretFromX(view, view->caretX);
    // As every plain movement: a caret the view had been scrolled away from comes back.
    MakeLineVisible(hwnd, view, target);
    CaretMove(hwnd, view);
}

void ShiftLeft(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected)
        return;
    if (view->caretOffset == 0 && !view->textSelected) {
        SelectWholeSentence(hwnd, view, view->caretLine);
        return;
    }
    if (!view->textSelected)
        StartTextSelection(hwnd, view);
    const int line = view->caretLine;
    if (int(view->caretOffset) == view->lines[line].start &&
        view->lines[line].kind == ContinuationLine) {
        ExtendTextSelection(hwnd, view, line - 1, view->textRight);
    } else if (view->caretOffset > 0) {
        // The selection code takes an x, not an offset: with caretX 50 and a character 8 wide
        // before the caret, it gets 42.
        const int width = SentenceClass->charWidth[uint8_t(TextAt(view, view->caretOffset - 1))];
        ExtendTextSelection(hwnd, view, line, view->caretX - width);
    }
}

void ShiftRight(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected)
        return;
    if (int(view->caretOffset) >= ViewTextLength(view, view->currentSentence))
        return;
    if (!view->textSelected)
        StartTextSelection(hwnd, view);
    const int line = view->caretLine;
    if (int(view->caretOffset) >= LineEnd(view, line) || TextAt(view, view->caretOffset) == '\n') {
        if (!IsSeparator(view, line + 1))
            ExtendTextSelection(hwnd, view, line + 1, SentenceClass->textLeft);
    } else {
        const int width = SentenceClass->charWidth[uint8_t(TextAt(view, view->caretOffset))];
        ExtendTextSelection(hwnd, view, line, view->caretX + width);
    }
}

void ShiftVertical(HWND hwnd, SentenceView* view, bool up)
{
    if (view->sentencesSelected) {
        // A negative anchor means none is set yet; the first selected sentence becomes it, and the
        // selection grows and shrinks around it.
        if (view->sentAnchorFirst < 0) {
            view->sentAnchorFirst = view->sentSelFirst;
            view->sentAnchorLast = SentenceLastLineOf(view, view->sentSelFirst);
        }
        int target = -1;
        if (up) {
            if (view->sentSelLast > view->sentAnchorLast)
                target = SentenceFirstLineOf(view, view->sentSelLast) - 2;
            else if (view->sentSelFirst > 1)
                target = view->sentSelFirst - 2;
        } else {
            if (view->sentSelFirst < view->sentAnchorFirst)
                target = SentenceLastLineOf(view, view->sentSelFirst) + 2;
            else if (view->sentSelLast < view->lineCount - 2)
                target = view->sentSelLast + 2;
        }
        if (target < 0)
            return;
        MakeLineVisible(hwnd, view, target);
        ExtendSentenceSelection(hwnd, view, target);
        return;
    }
    if (!view->textSelected)
        StartTextSelection(hwnd, view);
    const int line = view->caretLine;
    if (up) {
        // A text selection stays in its sentence: on the first line Up goes to the left edge, on
        // the last Down goes to the right edge.
        if (view->lines[line].kind == FirstLine) {
            ExtendTextSelection(hwnd, view, line, SentenceClass->textLeft);
        } else {
            MakeLineVisible(hwnd, view, line - 1);
            ExtendTextSelection(hwnd, view, line - 1, view->caretX);
        }
    } else {
        if (IsSeparator(view, line + 1)) {
            ExtendTextSelection(hwnd, view, line, view->textRight);
        } else {
            MakeLineVisible(hwnd, view, line + 1);
            ExtendTextSelection(hwnd, view, line + 1, view->caretX);
        }
    }
}

// Shift+Home and Shift+End: a text selection from the caret to its display line's start or
// end, as Home and End would move it.
void ShiftHomeEnd(HWND hwnd, SentenceView* view, bool home)
{
    if (view->sentencesSelected)
        return;
    if (!view->textSelected)
        StartTextSelection(hwnd, view);
    ExtendTextSelection(hwnd, view, view->caretLine,
                        home ? SentenceClass->textLeft : view->textRight);
}

void ShiftKey(HWND hwnd, SentenceView* view, WPARAM key)
{
    // Set just while the selection is extended; the helpers' early exits return here, so the reset
    // below is still reached.
    view->dragging = 1;
    switch (key) {
    case VK_HOME: ShiftHomeEnd(hwnd, view, true); break;
    case VK_END: ShiftHomeEnd(hwnd, view, false); break;
    case VK_LEFT: ShiftLeft(hwnd, view); break;
    case VK_RIGHT: ShiftRight(hwnd, view); break;
    case VK_UP: ShiftVertical(hwnd, view, true); break;
    case VK_DOWN: ShiftVertical(hwnd, view, false); break;
    default: break;
    }
    view->dragging = 0;
    UpdateEditMenu(view);
}

}  // namespace

LRESULT SentenceOnChar(HWND hwnd, SentenceView* view, WPARAM character)
{
    // Windows also sends WM_CHAR for Backspace (8) and Return (13). Those act as key presses, and
    // without this check their codes would go to TypeText as well.
    if (character < 32 || character > 126)
        return 0;
    BracketFlashStop();
    const char text[2] = {char(character), '\0'};
    // A refused bracket flashes nothing: the one before the caret was not just typed.
    if (TypeText(hwnd, view, text, 1) && !DocDoomed(view) && IsBracket(text[0]))
        BracketFlashStart(hwnd, view);
    return 0;
}

LRESULT SentenceOnKeyDown(HWND hwnd, SentenceView* view, WPARAM key, LPARAM lParam)
{
    BracketFlashStop();
    if (ShortcutPass(ShortcutWindow::Sentence, key, lParam) != ShortcutResult::Own)
        return 0;
    const bool shift = KeyHeld(VK_SHIFT);
    const bool control = KeyHeld(VK_CONTROL);
    if (control && key == 'Q') {
        // Goes straight to TypeText, because SentenceOnChar would turn code 31 away.
        TypeText(hwnd, view, "\x1f", 1);
        return 0;
    }
    switch (key) {
    case VK_BACK:
    // Delete acts as Backspace and takes the character before the caret.
    case VK_DELETE: KeyBackspace(hwnd, view); break;
    case VK_RETURN:
        // Control is tested before Shift, so with both held the sentence is not split.
        if (control) {
            if (HasSelection(view)) {
                MessageBeep(0);
                break;
            }
            ClaimAllYes(view, view->currentSentence);
            VerifySentence(hwnd, view, view->currentSentence);
        } else if (shift) {
            SplitSentence(hwnd, view);
        } else {
            KeyEnter(hwnd, view);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (shift)
            ShiftKey(hwnd, view, key);
        else if (key == VK_LEFT || key == VK_RIGHT)
            KeyHorizontal(hwnd, view, key == VK_LEFT);
        else
            KeyVertical(hwnd, view, key == VK_UP);
        break;
    case VK_HOME:
    case VK_END:
        if (shift)
            ShiftKey(hwnd, view, key);
        else
            KeyHomeEnd(hwnd, view, key == VK_HOME);
        break;
    case VK_PRIOR:
    case VK_NEXT: KeyPage(hwnd, view, key == VK_PRIOR); break;
    default: break;
    }
    return 0;
}

LRESULT SentenceOnKeyboardKey(HWND hwnd, SentenceView* view, UINT message)
{
    BracketFlashStop();
    const KeyboardButton* button = KeyboardButtonOf(message);
    if (button == nullptr)
        return 0;
    // The Return button splits the sentence, as Shift+Return does, and puts in no line feed.
    switch (button->types) {
    case KeyboardTypes::Return: SplitSentence(hwnd, view); return 0;
    case KeyboardTypes::Delete: KeyBackspace(hwnd, view); return 0;
    case KeyboardTypes::Char: {
        const char text[2] = {char(button->what), '\0'};
        if (TypeText(hwnd, view, text, 1) && !DocDoomed(view) && IsBracket(text[0]))
            BracketFlashStart(hwnd, view);
        return 0;
    }
    case KeyboardTypes::Sign: InsertKeySymbol(hwnd, view, button->what); return 0;
    }
    return 0;
}

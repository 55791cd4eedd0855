/*
 * Changes the text of the current sentence and keeps the view's table of display lines, the caret
 * and the inspector in step with it. An edit stores the new text in the list first, then corrects
 * the starts and lengths of the affected lines, then rewraps and repaints; the caret's line and x
 * are worked out last, from its character offset. Length and count limits are tested before a
 * selection is deleted, so a refusal loses nothing. The flash of a matching bracket is kept in one
 * global shared by all windows. The last two functions convert between the desktop's UTF-8 and the
 * one-byte characters of a sentence.
 */
#include "sentences/window/sentenceedit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/utf8.h"
#include "logic/formulatext.h"
#include "logic/alphabetsigns.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencemessages.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"

// The one flash of the program. Window, line and x are those of the moment it began, and the same
// span is inverted again to remove it.
BracketFlash Flash = {};

namespace {

constexpr const char* kTooLong = "A single sentence cannot exceed 1024 characters in length.";

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

void FlashInvert()
{
    // The window may have been destroyed while its bracket was flashing; then there is nothing
    // left to restore.
    if (!IsWindow(Flash.window))
        return;
    SentenceViewLock lock(Flash.window);
    if (lock.get() != nullptr)
        InvertSpan(Flash.window, lock.get(), Flash.x, Flash.line, Flash.x + Flash.width,
                   Flash.line + 1);
}

// The display lines of a sentence split at `offset` of its display line `line`: that line
// ends at the offset, the next sentence (already in the list) starts with the rest of it and
// takes the sentence's later lines, their breaks kept and their starts counted from there.
void SplitLines(SentenceView* view, int sentence, int offset, int line)
{
    const int lastLine = SentenceLastLineOf(view, line);
    const int laterLines = lastLine - line;
    const int lineEnd = view->lines[line].start + view->lines[line].length;
    std::vector<DisplayLine> moved;
    moved.push_back(DisplayLine{FirstLine, 0, int16_t(lineEnd - offset), int16_t(sentence + 1)});
    for (int j = line + 1; j <= lastLine; ++j)
        moved.push_back(DisplayLine{ContinuationLine, int16_t(view->lines[j].start - offset),
                                    view->lines[j].length, int16_t(sentence + 1)});
    // The new lines go in behind the old last line before the later lines are removed, while that
    // index still holds. The removal then brings the separator up to line + 1.
    InsertSentenceLines(view, lastLine + 1, sentence + 1, 1);
    DeleteDisplayLines(view, line + 1, laterLines);
    // Now the line, the separator, the new (empty) first line: fill it and the lines behind.
    const int newFirst = line + 2;
    view->lines[newFirst] = moved[0];
    InsertDisplayLines(view, newFirst + 1, laterLines);
    for (int j = 1; j <= laterLines; ++j)
        view->lines[newFirst + j] = moved[size_t(j)];
    view->lines[line].length = int16_t(offset - view->lines[line].start);
}

}  // namespace

bool BracketFlashShownIn(HWND hwnd) { return Flash.active && Flash.window == hwnd; }

// Does nothing when no bracket is flashing, so it can be called at any time.
void BracketFlashStop()
{
    if (!Flash.active)
        return;
    KillTimer(Flash.window, kBracketTimer);
    FlashInvert();
    Flash.active = false;
}

// Returns the index of the partner of the bracket at p, or -1 if p is out of range, holds no
// bracket or has no partner. It walks away from the bracket and counts nesting. The three kinds
// are not told apart: in "([a)]" the bracket at 0 is matched by the one at 4.
int MatchBracket(const char* text, int p)
{
    const int length = int(std::strlen(text));
    if (p < 0 || p >= length || !(IsOpening(text[p]) || IsClosing(text[p])))
        return -1;
    const bool forward = IsOpening(text[p]);
    const int step = forward ? 1 : -1;
    int depth = 0;
    int k = p + step;
    for (; k >= 0 && k < length; k += step) {
        const char c = text[k];
        const bool same = forward ? IsOpening(c) : IsClosing(c);
        const bool opposite = forward ? IsClosing(c) : IsOpening(c);
        if (same) {
            ++depth;
        } else if (opposite) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    if (k < 0 || k >= length)
        return -1;
    return (forward ? IsClosing(text[k]) : IsOpening(text[k])) ? k : -1;
}

void BracketFlashStart(HWND hwnd, SentenceView* view)
{
    const char* text = ViewText(view, view->currentSentence);
    // The bracket looked at is the one just before the caret. With the caret at offset 0 this
    // passes -1, which finds no match.
    const int m = MatchBracket(text, int(view->caretOffset) - 1);
    if (m < 0)
        return;
    const int line = LineOfOffset(view, view->currentSentence, unsigned(m));
    // The timer comes first: without it nothing would end the flash, so then nothing is inverted.
    if (SetTimer(hwnd, kBracketTimer, kBracketFlashMs, nullptr) == 0)
        return;
    // This overwrites the record of an earlier flash without restoring its span, so
    // BracketFlashStop has to run before a new flash starts.
    Flash = BracketFlash{true, hwnd, XOfOffset(view, line, m), line,
                         SentenceClass->charWidth[uint8_t(text[m])]};
    InvertSpan(hwnd, view, Flash.x, line, Flash.x + Flash.width, line + 1);
}

void CaretMove(HWND, SentenceView* view)
{
    view->caretY = (view->caretLine - view->topLine) * SentenceClass->lineHeight;
    CaretPlace(view);
}

// Takes the character offset as the truth and derives line, x and y from it. It reads the line
// table, so it has to run after the rewrap that follows an edit.
void CaretFromOffset(HWND hwnd, SentenceView* view)
{
    view->caretLine = LineOfOffset(view, view->currentSentence, view->caretOffset);
    view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
    CaretMove(hwnd, view);
}

void MakeSentenceCurrent(SentenceView* view, int sentence)
{
    // The inspector is told only about a real change. Where a different sentence has come to stand
    // at the same index, this would skip it.
    if (view->currentSentence == sentence)
        return;
    view->currentSentence = sentence;
    InspectorShowSentence(view->list, sentence);
}

// To be called once the new text is stored. The list learns of the change before the marks are
// repainted, so that they are drawn from its new state.
void SentenceTextEdited(HWND hwnd, SentenceView* view, int sentence)
{
    SentenceListTextChanged(view->list, sentence);
    InspectorRepaintMarks();
    InvalidateMark(hwnd, view, sentence);
}

// Works out how long the sentence would be once the selection is gone and the text is in, without
// changing anything. With 1020 characters, 2 of them selected, 6 more give 1024 and are refused
// while 5 give 1023 and fit.
bool InsertFitsOverSelection(const SentenceView* view, size_t added)
{
    int length = ViewTextLength(view, view->currentSentence);
    if (view->textSelected) {
        // The selection keeps its ends as pixel positions, so both are turned back into offsets;
        // their difference is the number of characters that would go.
        int x = 0;
        length -= OffsetAtX(view, view->selLastLine, view->selEndX, &x) -
                  OffsetAtX(view, view->selFirstLine, view->selStartX, &x);
    } else if (view->sentencesSelected) {
        // The caret goes to the sentence after the deleted ones, or the one before them, or
        // to the emptied first sentence when every one goes.
        const int firstSentence = view->lines[view->sentSelFirst].sentence;
        // With two sentences of 1 and 1023 characters and the first selected, the text would land
        // in the second, so 1023 is the length that counts.
        const int lastSentence = view->lines[view->sentSelLast].sentence;
        const int count = SentenceListCount(view->list);
        length = firstSentence == 0 && lastSentence == count - 1 ? 0
                 : lastSentence + 1 < count ? ViewTextLength(view, lastSentence + 1)
                                            : ViewTextLength(view, firstSentence - 1);
    }
    // A negative length would become a huge number when converted to size_t, hence the lower bound
    // of 0.
    if (size_t(std::max(length, 0)) + added <= size_t(kSentenceMaxText))
        return true;
    MessageBox(0, kTooLong, APP_CAPTION, MB_ICONINFORMATION);
    return false;
}

bool InsertText(HWND hwnd, SentenceView* view, const char* text, unsigned offset)
{
    const char* old = ViewText(view, view->currentSentence);
    const size_t oldLength = std::strlen(old);
    const size_t added = std::strlen(text);
    if (oldLength + added > size_t(kSentenceMaxText)) {
        MessageBox(0, kTooLong, APP_CAPTION, MB_ICONINFORMATION);
        return false;
    }
    offset = std::min(offset, unsigned(oldLength));
    std::string next(old, offset);
    // Each character is converted to exactly one, so `added` is also the growth of the display
    // line below.
    for (size_t i = 0; i < added; ++i)
        next += InputConvert(text[i]);
    next += old + offset;
    // The new text is complete before it is stored, because `old` points at the sentence's present
    // text and must not be used after this.
    SentenceSetText(SentenceListGet(view->list, view->currentSentence), next.c_str());
    SentenceTextEdited(hwnd, view, view->currentSentence);
    const int line = view->caretLine;
    // All the new characters are charged to the caret's line, however long it gets, and the
    // sentence's later lines move along: with 3 added, a start of 10 becomes 13. The caller has to
    // rewrap afterwards.
    view->lines[line].length = int16_t(view->lines[line].length + int(added));
    for (int i = line + 1; i < view->lineCount && view->lines[i].kind == ContinuationLine; ++i)
        view->lines[i].start = int16_t(view->lines[i].start + int(added));
    DocSetModified(hwnd);
    return true;
}

// `advance` is how far the caret moves from the place of insertion. It can be less than the text's
// length, which leaves the caret inside the inserted text.
bool TypeText(HWND hwnd, SentenceView* view, const char* text, int advance)
{
    if (view->textSelected || view->sentencesSelected) {
        if (!InsertFitsOverSelection(view, std::strlen(text)))
            return false;
        // Noted before the deletion, which clears the selection flags.
        const bool sentences = view->sentencesSelected;
        DeleteSelection(hwnd, view);
        // Deleting part of a text leaves its sentence with lines broken for the old wording, so
        // they are laid out again before anything is inserted.
        if (!sentences)
            InvalidateLines(hwnd, view, view->caretLine,
                            RewrapRepaintingAbove(hwnd, view, view->caretLine));
    }
    if (!InsertText(hwnd, view, text, view->caretOffset))
        return false;
    // Marked while caretX is still the place of insertion: what lies to the right of it changes
    // even if no line break moves.
    InvalidateLineFrom(hwnd, view, view->caretLine, view->caretX);
    const int bound = RewrapRepaintingAbove(hwnd, view, view->caretLine);
    InvalidateLines(hwnd, view, view->caretLine, bound);
    UpdateAfterEdit(hwnd);
    MakeLineVisible(hwnd, view, view->caretLine);
    view->caretOffset = unsigned(std::max(0, int(view->caretOffset) + advance));
    CaretFromOffset(hwnd, view);
    return true;
}

void InsertKeySymbol(HWND hwnd, SentenceView* view, int code)
{
    const char* text = ViewText(view, view->currentSentence);
    const int length = int(std::strlen(text));
    const int at = int(view->caretOffset);
    // The characters before, at and after the caret, with zero where the sentence has none, let
    // the expansion suit its surroundings.
    const char context[3] = {at > 0 ? text[at - 1] : '\0', at < length ? text[at] : '\0',
                             at + 1 < length ? text[at + 1] : '\0'};
    KeyExpansion* expansion = KeyExpansionCreate();
    int offset = 0;
    const std::string inserted = ExpandKey(expansion, code, context, &offset);
    KeyExpansionFree(expansion);
    // `offset` counts from the end of the inserted text. For an expansion "()" with offset -1 the
    // advance is 2 - 1 = 1, which puts the caret between the brackets.
    TypeText(hwnd, view, inserted.c_str(), int(inserted.size()) + offset);
}

// Removes characters a to b, both included, and corrects the line table without rewrapping, which
// is left to the caller. `line` must belong to the sentence and must not lie below the line that
// holds a.
void DeleteTextRange(HWND hwnd, SentenceView* view, int a, int b, int line)
{
    if (b < a)
        return;
    const int sentence = view->lines[line].sentence;
    const std::string old = ViewText(view, sentence);
    // An end beyond the text is cut back to its last character; an empty sentence gives -1 and so
    // nothing happens.
    b = std::min(b, int(old.size()) - 1);
    if (a < 0 || b < a)
        return;
    const std::string next = old.substr(0, size_t(a)) + old.substr(size_t(b) + 1);
    SentenceSetText(SentenceListGet(view->list, sentence), next.c_str());
    SentenceTextEdited(hwnd, view, sentence);
    if (view->lines[line].kind != SeparatorLine) {
        // Example: lines of 7 and 3 characters, a = 5, b = 8. The first line loses 2 and keeps 5,
        // the second now starts at 5, and b drops to 6. The second line then loses 2 and keeps 1,
        // so 6 of 10 characters remain.
        for (int L = line; L < view->lineCount && view->lines[L].kind != SeparatorLine &&
                           view->lines[L].start <= b;
             ++L) {
            const int start = view->lines[L].start;
            const int from = std::max(start, a);
            const int to = std::min(start + view->lines[L].length - 1, b);
            if (to < from)
                continue;
            const int removed = to - from + 1;
            view->lines[L].length = int16_t(view->lines[L].length - removed);
            for (int M = L + 1; M < view->lineCount && view->lines[M].kind == ContinuationLine;
                 ++M)
                view->lines[M].start = int16_t(view->lines[M].start - removed);
            // The starts below have just moved up by this amount, so the end of the range must be
            // counted in the shortened text too.
            b -= removed;
        }
    }
    DocSetModified(hwnd);
}

void ShowNewSentence(HWND hwnd, SentenceView* view, int at, int sentence)
{
    // The separator goes in at `at` and the empty first line under it, which is why the caret goes
    // to at + 1. The sentence itself has to be in the list already.
    InsertSentenceLines(view, at, sentence, 1);
    InvalidateRowsFrom(hwnd, view, at - view->topLine + 1);
    UpdateAfterEdit(hwnd);
    MakeLineVisible(hwnd, view, at + 1);
    view->caretOffset = 0;
    view->caretLine = at + 1;
    // Set directly and not through MakeSentenceCurrent: a sentence added before the first takes
    // index 0 as well, and the inspector would not hear of it.
    view->currentSentence = view->lines[at + 1].sentence;
    InspectorShowSentence(view->list, view->currentSentence);
    view->caretX = SentenceClass->textLeft;
    CaretMove(hwnd, view);
    DocSetModified(hwnd);
}

void SplitSentence(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected) {
        MessageBeep(0);
        return;
    }
    // A full list refuses the split before a selected text is deleted: nothing is lost.
    const bool full = SentenceListCount(view->list) >= kSentenceListMax;
    if (!full && view->textSelected) {
        // The split needs an offset and a display line that agree, so after the deletion the
        // sentence is rewrapped and the caret placed anew.
        DeleteSelection(hwnd, view);
        RewrapSentence(view, view->caretLine);
        CaretFromOffset(hwnd, view);
    }
    const int sentence = view->currentSentence;
    if (full || SentenceListAddAfter(view->list, sentence) == nullptr) {
        SentenceTooManyMessage();
        return;
    }
    const int offset = int(view->caretOffset);
    const int line = view->caretLine;
    // A copy, because both sentences are given their parts of it after the stored text has
    // changed.
    const std::string text = ViewText(view, sentence);
    SplitLines(view, sentence, offset, line);
    // At the end of the text the first sentence stays as it is and the new one stays empty, so
    // neither text is set.
    const bool atEnd = offset >= int(text.size());
    if (!atEnd) {
        SentenceSetText(SentenceListGet(view->list, sentence),
                        text.substr(0, size_t(offset)).c_str());
        SentenceSetText(SentenceListGet(view->list, sentence + 1), text.c_str() + offset);
    }
    // A line break just before the caret would leave an empty last line in the first sentence, so
    // it is dropped: "Cube(a)\nTet(b)" split at offset 8 gives "Cube(a)" and "Tet(b)".
    if (offset > 0 && text[size_t(offset) - 1] == '\n')
        DeleteTextRange(hwnd, view, offset - 1, offset - 1,
                        LineOfOffset(view, sentence, unsigned(offset - 1)));
    if (atEnd) {
        InvalidateMark(hwnd, view, sentence);
    } else {
        SentenceTextEdited(hwnd, view, sentence);
        SentenceTextEdited(hwnd, view, sentence + 1);
    }
    // Both sentences are laid out afresh: the lines they took over end where the old text
    // broke, which their own texts need not.
    const int firstLine = FirstLineOfSentence(view, sentence);
    RewrapSentence(view, firstLine);
    // Looked up only now, because the rewrap of the first sentence may have changed its number of
    // lines.
    RewrapSentence(view, FirstLineOfSentence(view, sentence + 1));

    view->currentSentence = sentence + 1;
    view->caretOffset = 0;
    view->caretLine = FirstLineOfSentence(view, sentence + 1);
    view->caretX = SentenceClass->textLeft;
    InspectorShowSentence(view->list, sentence + 1);
    if (view->caretLine > view->topLine + view->visibleLines - 1)
        ScrollLines(hwnd, view, view->caretLine - (view->topLine + view->visibleLines - 1));
    // The row is computed after the scrolling, which changes topLine.
    InvalidateRowsFrom(hwnd, view, firstLine - view->topLine);
    UpdateAfterEdit(hwnd);
    CaretMove(hwnd, view);
    DocSetModified(hwnd);
}

// Turns UTF-8 from the desktop into the one-byte characters of a sentence. A character gives at
// most one byte, so the result is never longer than the input.
std::string SentencePasteText(const char* text)
{
    std::string out;
    const size_t length = std::strlen(text);
    for (size_t at = 0; at < length;) {
        // A byte that begins no well-formed sequence stands for no character: it is dropped.
        const int bytes = Utf8SequenceLength(text + at, length - at);
        const char32_t c = bytes ? Utf8Decode(text + at, bytes) : 0xFFFD;
        at += size_t(bytes ? bytes : 1);
        if (c == '\r') {
            out += '\n';
            // Reading at `at` is fine even after the last character, since the terminating zero is
            // there. CR LF thus gives one line feed, and so does a lone CR.
            if (text[at] == '\n')
                ++at;
        } else if (c == '\t') {
            out += ' ';
        } else if (const char spelling = SignSpelling(c)) {
            // Tested before the plain Latin-1 range below, so a sign that has a spelling gets it
            // even if its own code would be allowed through.
            out += spelling;
        } else if (c == '\n' || (c >= 32 && c < 127) || (c >= 0xA0 && c <= 0xFF)) {
            // Line feeds, printable ASCII and A0 to FF are kept; other control characters, 7F to
            // 9F and characters beyond Latin-1 without a spelling are dropped.
            out += char(c);
        }
    }
    return out;
}

std::string SentenceClipboardText(const char* text, int length)
{
    std::string out;
    // The cast keeps bytes from 80 up from turning negative where char is signed: E9 becomes C3
    // A9. Spellings such as @ go out as they are and are not turned back into signs.
    for (int i = 0; i < length; ++i)
        out += Utf8Encode(uint8_t(text[i]));  // each byte is the Latin-1 character of its code
    return out;
}

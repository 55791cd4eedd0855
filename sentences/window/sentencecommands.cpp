/*
 * Carries out the menu commands of a sentence window, from saving and printing to the clipboard,
 * adding, deleting and verifying. SentenceOnCommand picks the handler and afterwards brings the
 * caret into view and updates the Edit menu. The editing handlers must keep three things in step:
 * the sentence list, the table of display lines made from it, and the caret fields of the view.
 * Copied sentences are kept as a list in SentenceClass, while copied text goes to the system
 * clipboard. Copying one kind clears the other, and pasting looks for the sentence list first.
 */
#include "sentences/window/sentencecommands.h"

#include <cstring>
#include <string>

#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencefilewin.h"
#include "sentences/window/sentencehistory.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencemessages.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceprint.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentenceverify.h"
#include "sentences/window/sentencewindow.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"

namespace {

constexpr const char* kNoCopyMemory =
    "Failed to allocate enough memory to copy the selected text to the clipboard.";
constexpr const char* kNoPasteMemory = "Memory problem\n\nCannot paste text from the clipboard.";

// A plain clear of a text selection, the caret back on its offset.
void ClearTextSelection(HWND hwnd, SentenceView* view)
{
    if (!view->textSelected)
        return;
    ClearSelection(hwnd, view);
    view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
    CaretMove(hwnd, view);
}

// Copies the whole list and then trims it to the selection, so the sentences keep their cached
// answers.
void CopySentences(HWND hwnd, SentenceView* view)
{
    SentenceClipboardSet(nullptr);
    if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        CloseClipboard();
    }
    SentenceList* copy = SentenceListCopy(view->list);
    const int first = view->lines[view->sentSelFirst].sentence;
    const int last = view->lines[view->sentSelLast].sentence;
    // Trimming starts behind the selection, so that first and last stay valid in the copy. With
    // five sentences and 1 to 2 selected, it removes 4, 3 and then 0.
    for (int i = SentenceListCount(copy) - 1; i > last; --i)
        SentenceListRemove(copy, i);
    for (int i = first - 1; i >= 0; --i)
        SentenceListRemove(copy, i);
    SentenceClipboardSet(copy);
}

// Returns false only when the memory for the text cannot be had. Both clipboards are still
// untouched at that point, because they are cleared only after the block is filled.
bool CopyText(HWND hwnd, SentenceView* view)
{
    int x = 0;
    // Both offsets are applied to the text of the first line's sentence, so a text selection must
    // lie within one sentence.
    const int start = OffsetAtX(view, view->selFirstLine, view->selStartX, &x);
    const int end = OffsetAtX(view, view->selLastLine, view->selEndX, &x);
    const std::string copied = SentenceClipboardText(
        ViewText(view, view->lines[view->selFirstLine].sentence) + start, end - start);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(copied.size() + 1));
    char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (bytes == nullptr) {
        if (block)
            GlobalFree(block);
        MessageBox(0, kNoCopyMemory, "Error", MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
        return false;
    }
    std::memcpy(bytes, copied.c_str(), copied.size() + 1);
    GlobalUnlock(block);
    SentenceClipboardSet(nullptr);
    if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        // After SetClipboardData the block belongs to the system and must not be freed here. Only
        // the branch where the clipboard did not open still owns it.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    } else {
        GlobalFree(block);
    }
    return true;
}

void OnCutCopy(HWND hwnd, SentenceView* view, bool cut)
{
    // CopyText runs inside the condition. If it fails, the function returns before the cut, so
    // text that was not copied is not deleted.
    if (view->sentencesSelected)
        CopySentences(hwnd, view);
    else if (view->textSelected && !CopyText(hwnd, view))
        return;
    else if (!view->textSelected)
        return;
    UpdatePasteItem();
    // A cut deletes by sending the Delete command to its own window, which runs OnDelete and the
    // closing steps of SentenceOnCommand while the selection still stands.
    if (cut)
        SendMessage(hwnd, WM_COMMAND, CMD_DELETE, 0);
    else
        ClearSelection(hwnd, view);
}

void PasteSentences(HWND hwnd, SentenceView* view, const SentenceList* clip)
{
    const int n = SentenceListCount(clip);
    // The result may hold at most 99 sentences: 97 + 2 passes, 98 + 2 is refused. The test comes
    // before the selection is deleted, so a refused paste changes nothing.
    if (SentenceListCount(view->list) + n >= 100) {
        SentenceTooManyMessage();
        return;
    }
    if (HasSelection(view)) {
        const bool text = view->textSelected;
        DeleteSelection(hwnd, view);
        if (text) {
            RewrapRepaintingAbove(hwnd, view, view->caretLine);
            InvalidateRowsFrom(hwnd, view, view->caretLine - view->topLine);
        }
    }
    // z is the line just below the current sentence and w the index of the first pasted one. Each
    // new sentence starts with a single text line at z + 2v + 1, so with z = 4 two sentences have
    // theirs at 5 and 7.
    const int z = SentenceLastLineOf(view, FirstLineOfSentence(view, view->currentSentence)) + 1;
    const int w = view->currentSentence + 1;
    // Inserting at the same index each time is enough, since the new sentences are all empty until
    // the next loop fills them in order.
    for (int v = 0; v < n; ++v)
        SentenceListAddAt(view->list, w);
    InsertSentenceLines(view, z, w, n);
    for (int v = 0; v < n; ++v) {
        SentenceSetText(SentenceListGet(view->list, w + v),
                        SentenceText(SentenceListGet(clip, v)));
        view->lines[z + 2 * v + 1].length = int16_t(ViewTextLength(view, w + v));
    }
    // Rewrapping can change how many lines a sentence takes, so each first line is looked up
    // afresh. The first pasted sentence still begins at z + 1, where the caret goes.
    for (int v = n - 1; v >= 0; --v)
        RewrapSentence(view, FirstLineOfSentence(view, w + v));
    InvalidateRowsFrom(hwnd, view, z + 1 - view->topLine);
    MakeLineVisible(hwnd, view, z + 1);
    view->caretOffset = 0;
    view->caretLine = z + 1;
    view->caretX = SentenceClass->textLeft;
    view->currentSentence = w;
    InspectorShowSentence(view->list, w);
    CaretMove(hwnd, view);
    UpdateWindow(hwnd);
    DocSetModified(hwnd);
}

void PasteText(HWND hwnd, SentenceView* view)
{
    if (!OpenClipboard(hwnd))
        return;
    UINT format = CF_TEXT;
    // Plain text is preferred and OEM text is the fallback. Every early return from here on has to
    // close the clipboard.
    if (!IsClipboardFormatAvailable(CF_TEXT)) {
        if (!IsClipboardFormatAvailable(CF_OEMTEXT)) {
            CloseClipboard();
            return;
        }
        format = CF_OEMTEXT;
    }
    HANDLE data = GetClipboardData(format);
    if (data == 0) {
        CloseClipboard();
        return;
    }
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    if (bytes == nullptr) {
        MessageBox(0, kNoPasteMemory, "Error", MB_ICONSTOP | MB_SYSTEMMODAL);
        CloseClipboard();
        return;
    }
    // The text is taken out first: the clipboard is not held open while the length message
    // runs its loop.
    const std::string text = SentencePasteText(bytes);
    GlobalUnlock(data);
    CloseClipboard();
    // Whether the text fits is settled before the selection is deleted, so a refused paste leaves
    // it in place.
    if (HasSelection(view) && !InsertFitsOverSelection(view, text.size()))
        return;
    if (HasSelection(view)) {
        const bool wasText = view->textSelected;
        DeleteSelection(hwnd, view);
        if (wasText) {
            RewrapRepaintingAbove(hwnd, view, view->caretLine);
            InvalidateRowsFrom(hwnd, view, view->caretLine - view->topLine);
        }
        CaretFromOffset(hwnd, view);
    }
    if (text.empty())
        return;
    TypeText(hwnd, view, text.c_str(), int(text.size()));
}

void OnPaste(HWND hwnd, SentenceView* view)
{
    if (SentenceClass->sentenceClipboard != nullptr)
        PasteSentences(hwnd, view, SentenceClass->sentenceClipboard);
    else
        PasteText(hwnd, view);
}

// Without a selection nothing happens. After a text deletion the sentence is wrapped again, so the
// caret's line and x are worked out anew from its offset.
void OnDelete(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected) {
        DeleteSelection(hwnd, view);
    } else if (view->textSelected) {
        DeleteSelection(hwnd, view);
        const int bound = RewrapRepaintingAbove(hwnd, view, view->caretLine);
        InvalidateLines(hwnd, view, view->caretLine, bound);
        CaretFromOffset(hwnd, view);
    }
}

void OnAddSentence(HWND hwnd, SentenceView* view, bool after)
{
    if (view->sentencesSelected) {
        MessageBeep(0);
        return;
    }
    // A full list refuses before the text selection is cleared: the view stays as it was.
    if (SentenceListCount(view->list) >= kSentenceListMax) {
        SentenceTooManyMessage();
        return;
    }
    ClearTextSelection(hwnd, view);
    const int first = FirstLineOfSentence(view, view->currentSentence);
    const int r = after ? SentenceLastLineOf(view, first) + 1 : first - 1;
    const int w = view->currentSentence + (after ? 1 : 0);
    if (SentenceListAddAt(view->list, w) == nullptr) {
        SentenceTooManyMessage();
        return;
    }
    ShowNewSentence(hwnd, view, r, w);
}

void OnDeleteSentence(HWND hwnd, SentenceView* view)
{
    if (view->sentencesSelected) {
        MessageBeep(0);
        return;
    }
    ClearTextSelection(hwnd, view);
    // The window always keeps one sentence, so the only one is emptied instead of removed.
    if (SentenceListCount(view->list) == 1) {
        const int length = ViewTextLength(view, 0);
        // The range includes its end, so 12 characters are 0 to 11. An empty sentence has no such
        // range and is skipped.
        if (length > 0)
            DeleteTextRange(hwnd, view, 0, length - 1, 1);
        view->lines[1].length = 0;
        DeleteDisplayLines(view, 2, view->lineCount - 3);
        view->caretOffset = 0;
        view->caretLine = 1;
        view->caretX = SentenceClass->textLeft;
        ScrollLines(hwnd, view, 0);  // the shorter table may end above the top line's range
        InvalidateRowsFrom(hwnd, view, 1 - view->topLine);
        CaretMove(hwnd, view);
        return;
    }
    const int k = view->currentSentence;
    const int first = FirstLineOfSentence(view, k);
    const int last = SentenceLastLineOf(view, first);
    SentenceListRemove(view->list, k);
    DeleteDisplayLines(view, first - 1, last - first + 2);
    // The sentences behind the removed one have moved down one index in the list, and their lines
    // must follow.
    for (int i = first - 1; i < view->lineCount; ++i)
        if (view->lines[i].kind != SeparatorLine)
            view->lines[i].sentence = int16_t(view->lines[i].sentence - 1);
    // The next sentence now begins at first. If the last sentence was deleted, first lies past the
    // text lines, and the caret goes to the start of the new last sentence.
    const int line =
        first < view->lineCount - 1 ? first : SentenceFirstLineOf(view, view->lineCount - 2);
    view->caretLine = line;
    view->caretOffset = 0;
    view->caretX = SentenceClass->textLeft;
    view->currentSentence = view->lines[line].sentence;
    ScrollLines(hwnd, view, 0);  // the shorter table may end above the top line's range
    InvalidateRowsFrom(hwnd, view, line - 1 - view->topLine);
    MakeLineVisible(hwnd, view, line);
    CaretMove(hwnd, view);
    InspectorShowSentence(view->list, view->currentSentence);
    DocSetModified(hwnd);
}

void OnSave(HWND hwnd, bool askName)
{
    // An untitled document asks for a name even on a plain save, and cancelling the dialog ends
    // the command. The modified mark is cleared only after a successful save.
    if ((askName || GetWindowWord(hwnd, DOC_UNTITLED)) && !SaveAsDialog(hwnd, FALSE))
        return;
    if (SentenceFileSave(hwnd))
        SetWindowWord(hwnd, DOC_MODIFIED, 0);
}

}  // namespace

// Takes ownership of list and destroys the one held before; null just empties it. The list already
// held must not be passed in, as it would be destroyed and then kept.
void SentenceClipboardSet(SentenceList* list)
{
    if (SentenceClass->sentenceClipboard != nullptr)
        SentenceListDestroy(SentenceClass->sentenceClipboard);
    SentenceClass->sentenceClipboard = list;
}

LRESULT SentenceOnCommand(HWND hwnd, SentenceView* view, WPARAM command, LPARAM lParam)
{
    BracketFlashStop();
    switch (command) {
    case CMD_SAVE_SENTENCE: OnSave(hwnd, false); return 0;
    case CMD_SAVE_SENTENCE_AS: OnSave(hwnd, true); return 0;
    case CMD_PRINT_SENTENCE: PrintSentences(hwnd, view); return 0;
    case CMD_UNDO:
    case CMD_REDO: SentenceUndo(hwnd, view, command == CMD_REDO); break;
    case CMD_CUT: OnCutCopy(hwnd, view, true); break;
    case CMD_COPY: OnCutCopy(hwnd, view, false); break;
    case CMD_PASTE: OnPaste(hwnd, view); break;
    case CMD_DELETE: OnDelete(hwnd, view); break;
    case CMD_SELECT_ALL: SelectAllSentences(hwnd, view); break;
    case CMD_ADD_AFTER: OnAddSentence(hwnd, view, true); break;
    case CMD_ADD_BEFORE: OnAddSentence(hwnd, view, false); break;
    case CMD_DELETE_SENTENCE: OnDeleteSentence(hwnd, view); break;
    case CMD_VERIFY_ALL:
        if (HasSelection(view)) {
            ClearSelection(hwnd, view);
            view->caretX = XOfOffset(view, view->caretLine, int(view->caretOffset));
            CaretMove(hwnd, view);
        }
        VerifyAll(hwnd, view);
        break;
    default: return DefMDIChildProc(hwnd, WM_COMMAND, command, lParam);
    }
    // Handlers can show message boxes, which run a message loop, so the document may be doomed by
    // the time they return. It then gets no more caret or menu work.
    if (DocDoomed(view))
        return 0;
    if (!HasSelection(view))
        MakeLineVisible(hwnd, view, view->caretLine);
    UpdateEditMenu(view);
    return 0;
}

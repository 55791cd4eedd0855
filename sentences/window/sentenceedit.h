// Changing the texts of a sentence window with its display lines in step: inserting typed
// text, removing a range, showing a new sentence, splitting a sentence in two, and the
// matching-bracket flash. Every change goes through the list so that the sentence loses its
// answers and its cached truth (SentenceTextEdited).
#pragma once

#include <string>

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// The one bracket flash of the program: the cell shown inverted for 750 ms after a bracket
// is typed.
struct BracketFlash {
    bool active;
    HWND window;
    int x;
    int line;
    int width;
};
extern BracketFlash Flash;

bool BracketFlashShownIn(HWND hwnd);
// Ends a running flash, wherever it is shown: the timer goes and the cell is put back.
void BracketFlashStop();
// Flashes the bracket matching the one just before the caret, when there is one.
void BracketFlashStart(HWND hwnd, SentenceView* view);
// The offset of the bracket matching the one at p (any kind matches any kind), or -1.
int MatchBracket(const char* text, int p);

// caretY from caretLine, and the caret moved there.
void CaretMove(HWND hwnd, SentenceView* view);
// caretLine, caretY and caretX from currentSentence and caretOffset; the caret moved.
void CaretFromOffset(HWND hwnd, SentenceView* view);
// Makes the sentence current and shows it in the inspector when it was not.
void MakeSentenceCurrent(SentenceView* view, int sentence);

// Whether `added` characters fit in the sentence that holds the caret once the selection is
// deleted; false after the length message. A refused insertion so keeps the selection.
bool InsertFitsOverSelection(const SentenceView* view, size_t added);
// Inserts text (after the input conversion) at offset of the current sentence; false after
// the length message, nothing changed.
bool InsertText(HWND hwnd, SentenceView* view, const char* text, unsigned offset);
// Replaces a selection by text at the caret, repaints, rewraps and moves the caret on;
// false when the length message refused it.
bool TypeText(HWND hwnd, SentenceView* view, const char* text, int advance);
// The text a keyboard-window key inserts, with its spacing, at the caret.
void InsertKeySymbol(HWND hwnd, SentenceView* view, int code);
// Removes characters a to b (inclusive) of the sentence of line L; the lines stay in step.
void DeleteTextRange(HWND hwnd, SentenceView* view, int a, int b, int line);
// After any change of a sentence's text: its answers and marks go.
void SentenceTextEdited(HWND hwnd, SentenceView* view, int sentence);
// Shows the empty sentence just added at index sentence, its lines opened at display line
// at, with the caret in it.
void ShowNewSentence(HWND hwnd, SentenceView* view, int at, int sentence);
// Shift+Enter: the text from the caret on becomes a new sentence after the current one.
void SplitSentence(HWND hwnd, SentenceView* view);

// Pasted text (the desktop's UTF-8) as a sentence may hold it: CR LF and a lone CR become a
// line feed, a tab a blank, and every other control character (form feed and NUL among them)
// is dropped. The logic signs as other programs write them (for-all, exists, and, or, not,
// the arrows, not-equal) become their spellings; other letters up to U+00FF keep their one
// byte; everything else, which no sentence can spell, is dropped rather than turned into a
// sign of the language.
std::string SentencePasteText(const char* text);
// A sentence's bytes as the desktop's UTF-8 text for the clipboard: bytes above 0x7F are
// the letters up to U+00FF that paste keeps, so a copied text pastes back byte for byte.
std::string SentenceClipboardText(const char* text, int length);

// What a sentence window keeps: the class's shared drawing data (pens, cursors, the metrics
// of the two fonts and the sentence clipboard) and, per window, its SentenceView with the
// table of display lines and the window's SentenceList.
//
// Memory discipline. The view is the window's document block (shell/doclock.h), locked
// for one message by a SentenceViewLock; its address holds while any lock is held, also in
// a nested message loop that handles another message of the same window. The line table
// does grow and shrink inside a message, so nothing keeps a DisplayLine pointer or
// reference across a call: lines are reached by index through view->lines each time. A
// window destroyed while one of its messages is still being handled (a message box's loop)
// keeps its view, list and lines until the outermost lock lets go; handlers that ran a
// nested loop ask DocDoomed(view) before they go on.
#pragma once

#include <cstdint>

#include "foundation/win/win.h"
#include "sentences/sentencelist.h"
#include "shell/doclock.h"

enum DisplayLineKind : uint8_t {
    SeparatorLine = 0,
    FirstLine = 1,  // the first line of a sentence: carries its mark and number
    ContinuationLine = 2,
};

struct DisplayLine {
    uint8_t kind;      // DisplayLineKind
    int16_t start;     // offset in the sentence's text of the line's first character
    int16_t length;    // characters on the line, a line feed that ends it included
    int16_t sentence;  // index of the sentence in the list
};

constexpr int kLineBlock = 7;  // the line table grows and shrinks by this many entries
constexpr int kScrollBarId = 201;
constexpr UINT kBracketTimer = 42;
constexpr UINT kBracketFlashMs = 750;
constexpr char kUnknownChar = 31;  // Ctrl+Q's character, drawn as "?"

struct SentenceClassData {
    int metricsReady;
    HPEN lightPen;
    HPEN darkPen;
    HBRUSH lightBrush;
    HCURSOR textCursor;
    HCURSOR marginCursor;
    HCURSOR arrowCursor;
    HCURSOR newSentenceCursor;
    int lineHeight;
    int statusHeight;
    int scrollBarWidth;
    int textLeft;
    int numberRight;
    int markRight;
    int statusTextX;
    int charWidth[256];
    // Where a Symbol glyph's cell goes against the text font's: its top is this many pixels
    // below the row's top, so that both fonts share one baseline.
    int symbolShift;
    SentenceList* sentenceClipboard;
};

// Null until RegisterSentenceClass, again after SentenceClassCleanup.
extern SentenceClassData* SentenceClass;

struct EditHistory;

struct SentenceView {
    HWND scrollBar;
    DisplayLine* lines;
    int lineCapacity;  // entries the storage of lines holds: a multiple of kLineBlock
    int currentSentence;
    int lineCount;
    int caretLine;
    int topLine;
    int visibleLines;
    int clientHeight;
    int clientWidth;
    int textRight;
    int textBottom;
    int statusY;
    int caretX;
    int caretY;
    unsigned caretOffset;
    int pendingSeparator;
    int separatorLit;
    int textSelected;
    int selStartX;
    int selEndX;
    int selFirstLine;
    int selLastLine;
    int anchorX;
    int anchorOffset;
    int anchorLine;
    int dragging;
    int sentencesSelected;
    int sentSelFirst;
    int sentSelLast;
    int sentAnchorFirst;
    int sentAnchorLast;
    SentenceList* list;
    int caretHidden;  // the caret is hidden (a selection, a drag); CaretShow keeps it paired
    EditHistory* history;  // Undo and Redo (sentencehistory.h)
};

SentenceList* SentenceWindowList(HWND hwnd);

// Locks the window's view for the scope; get() is null for a window without one.
using SentenceViewLock = DocLockOf<SentenceView>;

// Frees the view's list and lines when its block goes (DocBlockDestroy).
void SentenceViewRelease(void* view);

// The text of sentence i of the view's list ("" for none) and its length.
const char* ViewText(const SentenceView* view, int sentence);
int ViewTextLength(const SentenceView* view, int sentence);

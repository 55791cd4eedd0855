/*
 * Gives access to a sentence window's list and texts and frees what its view owns.
 */
#include "sentences/window/sentenceview.h"

#include "sentences/window/sentencehistory.h"

#include <cstring>

#include "shell/docwindows.h"

SentenceClassData* SentenceClass = nullptr;

SentenceList* SentenceWindowList(HWND hwnd)
{
    return reinterpret_cast<SentenceList*>(GetWindowLong(hwnd, DOC_MODEL));
}

// Frees the contents but not the view itself, which lives in its block. Pointers and counts are
// reset, so nothing left in the view refers to freed storage.
void SentenceViewRelease(void* document)
{
    auto* view = static_cast<SentenceView*>(document);
    if (view->list != nullptr)
        SentenceListDestroy(view->list);
    view->list = nullptr;
    delete[] view->lines;
    view->lines = nullptr;
    SentenceHistoryFree(view);
    view->lineCount = 0;
    view->lineCapacity = 0;
}

const char* ViewText(const SentenceView* view, int sentence)
{
    const Sentence* s = SentenceListGet(view->list, sentence);
    const char* text = s ? SentenceText(s) : nullptr;
    // Covers a sentence that has no text as well as a missing one, so callers such as
    // ViewTextLength need no null check.
    return text ? text : "";
}

int ViewTextLength(const SentenceView* view, int sentence)
{
    return int(std::strlen(ViewText(view, sentence)));
}

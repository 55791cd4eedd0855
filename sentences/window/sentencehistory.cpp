#include "sentences/window/sentencehistory.h"

#include <algorithm>
#include <cstring>

#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"
#include "shell/undomenu.h"

namespace {

// The list becomes `target`: the texts before and after the part that differs stay, with
// their answers and claims; in that part a sentence at the same place takes its new text
// (answers reset, claims kept), and the rest are added or removed.
void ListTake(SentenceView* view, const EditState& target)
{
    SentenceList* list = view->list;
    const EditState current = SentenceHistoryState(view);
    size_t first = 0;
    while (first < current.size() && first < target.size() && current[first] == target[first])
        ++first;
    size_t tail = 0;
    while (tail < current.size() - first && tail < target.size() - first &&
           current[current.size() - 1 - tail] == target[target.size() - 1 - tail])
        ++tail;
    const size_t oldCount = current.size() - first - tail;
    const size_t newCount = target.size() - first - tail;
    const size_t kept = std::min(oldCount, newCount);
    for (size_t k = 0; k < kept; ++k) {
        const int index = int(first + k);
        SentenceSetText(SentenceListGet(list, index), target[first + k].c_str());
        SentenceListTextChanged(list, index);
    }
    for (size_t k = kept; k < oldCount; ++k)
        SentenceListRemove(list, int(first + kept));
    for (size_t k = kept; k < newCount; ++k) {
        Sentence* added = SentenceListAddAt(list, int(first + k));
        if (added != nullptr)
            SentenceSetText(added, target[first + k].c_str());
    }
}

// Whatever moves the caret or acts otherwise than by typing ends a run of typing; the press
// of a character's key, which comes before the character, leaves it open.
bool SentenceHistoryEndsRun(UINT message, WPARAM key)
{
    if (message == WM_CHAR)
        return false;
    if (message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0)
        return true;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_BACK:
    case VK_DELETE:
    case VK_RETURN: return true;
    default: return false;
    }
}

}  // namespace

EditState SentenceHistoryState(const SentenceView* view)
{
    EditState state;
    const int count = SentenceListCount(view->list);
    state.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        state.emplace_back(ViewText(view, i));
    return state;
}

void SentenceHistoryStart(SentenceView* view)
{
    view->history = EditHistoryCreate(SentenceHistoryState(view));
}

void SentenceHistoryReset(SentenceView* view)
{
    if (view->history != nullptr)
        EditHistoryReset(view->history, SentenceHistoryState(view));
    UndoItemsUpdate();
}

void SentenceHistoryFree(SentenceView* view)
{
    EditHistoryFree(view->history);
    view->history = nullptr;
}

bool SentenceHistoryMayEdit(UINT message)
{
    return message == WM_CHAR || message == WM_KEYDOWN || message == WM_COMMAND ||
           message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           (message >= MSG_FIRST_KEYBOARD_BUTTON && message <= MSG_LAST_KEYBOARD_BUTTON);
}

EditMark SentenceCaretMark(const SentenceView* view)
{
    return EditMark{view->currentSentence, int(view->caretOffset)};
}

void SentenceHistoryNote(SentenceView* view, UINT message, WPARAM wParam, EditMark before,
                         bool typing)
{
    if (view->history == nullptr)
        return;
    if (SentenceHistoryEndsRun(message, wParam))
        EditHistoryEndRun(view->history);
    // Most messages change one sentence or none: the history is then told of that one text,
    // and the list is not copied whole after every key.
    const EditState& seen = EditHistorySeen(view->history);
    const int count = SentenceListCount(view->list);
    int changed = -1;
    bool several = size_t(count) != seen.size();
    for (int i = 0; i < count && !several; ++i)
        if (std::strcmp(seen[size_t(i)].c_str(), ViewText(view, i)) != 0) {
            several = changed >= 0;
            changed = i;
        }
    if (several)
        EditHistoryNote(view->history, SentenceHistoryState(view), before, SentenceCaretMark(view),
                        typing);
    else if (changed >= 0)
        EditHistoryNoteText(view->history, size_t(changed), ViewText(view, changed), before,
                            SentenceCaretMark(view), typing);
    UndoItemsUpdate();
}

void SentenceUndo(HWND hwnd, SentenceView* view, bool redo)
{
    EditState state;
    EditMark caret;
    if (view->history == nullptr ||
        !(redo ? EditHistoryRedo(view->history, &state, &caret)
               : EditHistoryUndo(view->history, &state, &caret)))
        return;
    BracketFlashStop();
    if (HasSelection(view))
        ClearSelection(hwnd, view);
    ListTake(view, state);
    LinesFromList(view);
    const int count = SentenceListCount(view->list);
    view->currentSentence = std::clamp(caret.item, 0, count - 1);
    const int length = ViewTextLength(view, view->currentSentence);
    view->caretOffset = unsigned(std::clamp(caret.offset, 0, length));
    // The size message wraps every sentence again and puts the caret on its line.
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    MakeLineVisible(hwnd, view, view->caretLine);
    CaretMove(hwnd, view);
    InvalidateRect(hwnd, nullptr, TRUE);
    InspectorShowSentence(view->list, view->currentSentence);
    InspectorRepaintMarks();
    UpdateEditMenu(view);
    DocSetModified(hwnd);
}

LRESULT SentenceUndoState(const SentenceView* view)
{
    if (view->history == nullptr)
        return 0;
    return UndoStateAnswer(EditHistoryCanUndo(view->history), EditHistoryCanRedo(view->history));
}

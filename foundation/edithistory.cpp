/*
 * Keeps undo and redo as differences between neighbouring states. A note compares the new state
 * with `seen`, puts the replaced texts at the back of `undo` and moves `seen` forward. Undo and
 * redo rebuild the neighbouring state from `seen` and the last Change, turn that Change round and
 * move the step to the other list. A Change fits one state only, and the last one of either list
 * fits `seen`, so steps are taken from the back and `seen` must change together with the lists.
 */
#include "foundation/edithistory.h"

#include <algorithm>
#include <deque>

namespace {

// What a step changed: the texts from `first` on, `removed` of the older state's, replaced
// by `added` of the newer one. Kept as the older texts and the count of the newer.
struct Change {
    size_t first = 0;
    EditState older;
    size_t newerCount = 0;
};

struct Step {
    Change change;
    EditMark before;
    EditMark after;
    bool typing = false;
};

// Strips the common start, then the common end, and keeps the middle. From {a, b, c} to {a, bx,
// c}, first is 1, tail is 1, older is {b} and newerCount is 1.
Change ChangeBetween(const EditState& older, const EditState& newer)
{
    size_t first = 0;
    while (first < older.size() && first < newer.size() && older[first] == newer[first])
        ++first;
    size_t tail = 0;
    // The tail counts only what the common start left over, so no text is counted twice. From {x,
    // x, x} to {x, x}, first is 2 and tail stays 0, which leaves older {x} and newerCount 0.
    while (tail < older.size() - first && tail < newer.size() - first &&
           older[older.size() - 1 - tail] == newer[newer.size() - 1 - tail])
        ++tail;
    Change change;
    change.first = first;
    change.older.assign(older.begin() + long(first), older.end() - long(tail));
    change.newerCount = newer.size() - first - tail;
    return change;
}

// The state before the change, from the state after it.
EditState ChangeUndone(const EditState& newer, const Change& change)
{
    EditState older(newer.begin(), newer.begin() + long(change.first));
    older.insert(older.end(), change.older.begin(), change.older.end());
    older.insert(older.end(), newer.begin() + long(change.first + change.newerCount), newer.end());
    return older;
}

}  // namespace

struct EditHistory {
    EditState seen;
    std::deque<Step> undo;
    std::vector<Step> redo;
};

EditHistory* EditHistoryCreate(const EditState& state)
{
    auto* history = new EditHistory;
    history->seen = state;
    return history;
}

void EditHistoryFree(EditHistory* history) { delete history; }

void EditHistoryReset(EditHistory* history, const EditState& state)
{
    history->seen = state;
    history->undo.clear();
    history->redo.clear();
}

bool EditHistoryNote(EditHistory* history, const EditState& state, EditMark before, EditMark after,
                     bool typing)
{
    if (state == history->seen)
        return false;
    history->redo.clear();
    if (typing && !history->undo.empty() && history->undo.back().typing &&
        history->undo.back().after == before) {
        // The joined step must reach back to the start of the run, so that state is rebuilt and
        // compared with the new one. The step keeps its own `before`, so Undo puts the caret where
        // the run began.
        Step& run = history->undo.back();
        const EditState start = ChangeUndone(history->seen, run.change);
        run.change = ChangeBetween(start, state);
        run.after = after;
    } else {
        history->undo.push_back({ChangeBetween(history->seen, state), before, after, typing});
        if (history->undo.size() > kEditHistorySteps)
            history->undo.pop_front();
    }
    history->seen = state;
    return true;
}

bool EditHistoryNoteText(EditHistory* history, size_t index, const std::string& text,
                         EditMark before, EditMark after, bool typing)
{
    EditState& seen = history->seen;
    // An index past the end counts as no change.
    if (index >= seen.size() || seen[index] == text)
        return false;
    const bool joins = typing && !history->undo.empty() && history->undo.back().typing &&
                       history->undo.back().after == before;
    if (joins) {
        // A run that changed only this text so far still changes only it, from its text at
        // the run's start; a run back to that text, or one over other texts, is worked out
        // from whole states.
        Change& run = history->undo.back().change;
        // The short way needs a Change that holds just this text. More typing then alters only the
        // newer side, of which a Change keeps no more than the count, so it can stay as it is:
        // after "" to "a" to "ab", older is still {""}.
        if (run.first != index || run.newerCount != 1 || run.older.size() != 1 ||
            run.older[0] == text) {
            EditState state = seen;
            state[index] = text;
            return EditHistoryNote(history, state, before, after, typing);
        }
        history->redo.clear();
        history->undo.back().after = after;
    } else {
        history->redo.clear();
        Change change;
        change.first = index;
        change.older.push_back(seen[index]);
        change.newerCount = 1;
        history->undo.push_back({std::move(change), before, after, typing});
        if (history->undo.size() > kEditHistorySteps)
            history->undo.pop_front();
    }
    seen[index] = text;
    return true;
}

const EditState& EditHistorySeen(const EditHistory* history) { return history->seen; }

void EditHistoryEndRun(EditHistory* history)
{
    if (!history->undo.empty())
        history->undo.back().typing = false;
}

bool EditHistoryCanUndo(const EditHistory* history) { return !history->undo.empty(); }

bool EditHistoryCanRedo(const EditHistory* history) { return !history->redo.empty(); }

size_t EditHistoryUndoCount(const EditHistory* history) { return history->undo.size(); }

bool EditHistoryUndo(EditHistory* history, EditState* state, EditMark* caret)
{
    if (history->undo.empty())
        return false;
    Step step = std::move(history->undo.back());
    history->undo.pop_back();
    const EditState older = ChangeUndone(history->seen, step.change);
    *caret = step.before;
    // The same step, the other way round, for Redo.
    step.change = ChangeBetween(history->seen, older);
    // A step once undone takes no more typing, even after Redo puts it back.
    step.typing = false;
    history->redo.push_back(std::move(step));
    history->seen = older;
    *state = older;
    return true;
}

bool EditHistoryRedo(EditHistory* history, EditState* state, EditMark* caret)
{
    if (history->redo.empty())
        return false;
    Step step = std::move(history->redo.back());
    history->redo.pop_back();
    const EditState newer = ChangeUndone(history->seen, step.change);
    *caret = step.after;
    step.change = ChangeBetween(history->seen, newer);
    // No bound is needed here: redo holds only steps that came out of undo, and a new step clears
    // it, so both lists together stay within kEditHistorySteps.
    history->undo.push_back(std::move(step));
    history->seen = newer;
    *state = newer;
    return true;
}

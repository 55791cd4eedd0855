// The undo and redo history of a document held as a list of texts (a sentence list's
// sentences, a world's file). The history keeps the state the document was last seen in;
// after each action that may have changed the document its owner shows it the state, and
// a change becomes one step that holds only the texts it replaced. A step remembers where
// the caret stood before and after it. A run of typed characters, each typed where the last
// ended, is one step. At most kEditHistorySteps steps are kept; the oldest go first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t kEditHistorySteps = 100;

using EditState = std::vector<std::string>;

// Where the caret stood: which text and where in it (the owner's meaning).
struct EditMark {
    int item = 0;
    int offset = 0;
    bool operator==(const EditMark&) const = default;
};

struct EditHistory;

// A history that has seen `state` and holds no step.
EditHistory* EditHistoryCreate(const EditState& state);
void EditHistoryFree(EditHistory* history);
// Forgets every step: the document now is `state` (opened from a file).
void EditHistoryReset(EditHistory* history, const EditState& state);

// After an action: when `state` differs from the state last seen it is recorded as a step
// from `before` to `after` (the caret's marks), or it joins the last step when both are
// typing and this one starts where that one ended. Any recorded step empties the redo list.
// True when a step was recorded or joined.
bool EditHistoryNote(EditHistory* history, const EditState& state, EditMark before, EditMark after,
                     bool typing);

// The same for an action that changed only text `index` of the state last seen, to `text`
// (the state keeps its count): the state is not built whole. Exactly as EditHistoryNote
// with that state.
bool EditHistoryNoteText(EditHistory* history, size_t index, const std::string& text,
                         EditMark before, EditMark after, bool typing);
// The state the history last saw (what a note or an undo or redo left).
const EditState& EditHistorySeen(const EditHistory* history);

// The last step takes no more typing (the caret was moved, a command or a click came).
void EditHistoryEndRun(EditHistory* history);

bool EditHistoryCanUndo(const EditHistory* history);
bool EditHistoryCanRedo(const EditHistory* history);
size_t EditHistoryUndoCount(const EditHistory* history);

// Takes the last step back (or the last undone one again): false when there is none;
// otherwise *state becomes the document as it must now be and *caret where the caret goes,
// and the history takes that state as seen.
bool EditHistoryUndo(EditHistory* history, EditState* state, EditMark* caret);
bool EditHistoryRedo(EditHistory* history, EditState* state, EditMark* caret);

// The program-wide shortcuts: what each window that passes keys on does with a key typed in
// it, one row per key and a column per window, so that the windows differ only where a
// column says so. A window reads its column through ShortcutPass; what the table leaves to
// the window (Own) the window's own key handling does.
#pragma once

#include "foundation/win/win.h"

#include <span>

enum class ShortcutWindow { Inspector, Keyboard, Sentence, Game, World };

enum class ShortcutRoute : unsigned char {
    Own,          // the window's own key: the table does nothing
    Drop,         // taken, nothing happens
    ToGame,       // the key message to the head of GameWindows
    ToInspector,  // the key message to InspectorWnd
    ToWorld,      // the key message to the head of WorldWindows
    ToSentence,   // the key message to the head of SentenceWindows
    Verify,       // message 5624 to the head of SentenceWindows
    CycleClaim,   // 5650, 5651 or 5652 (for W, S, T) to InspectorWnd; the focus stays
};

// Shift as a row wants it.
enum class ShortcutShift : unsigned char { Either, Down, Up };

struct ShortcutRow {
    WPARAM first;  // the keys first to last
    WPARAM last;
    bool ctrl;  // Ctrl must be down
    ShortcutShift shift;
    ShortcutRoute inspector, keyboard, sentence, game, world;
};

// The table's rows in their order, then the two rows for every other key: with Ctrl down,
// and without (their keys 0).
std::span<const ShortcutRow> ShortcutRows();

// The row a key matches with the modifiers held now: a table row, or one of the two rows
// for every other key (with Ctrl down, and without).
const ShortcutRow& ShortcutRowOf(WPARAM key);
// The same for the given modifiers.
const ShortcutRow& ShortcutRowFor(WPARAM key, bool ctrl, bool shift);
ShortcutRoute ShortcutColumn(const ShortcutRow& row, ShortcutWindow window);

enum class ShortcutResult {
    Taken,     // passed on or dropped
    Own,       // the window's own key
    NoTarget,  // bound for the sentence window, and there is none: default processing
};

// Acts on the window's column for a key typed in it.
ShortcutResult ShortcutPass(ShortcutWindow window, WPARAM key, LPARAM lParam);

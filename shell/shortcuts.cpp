#include "shell/shortcuts.h"

#include <iterator>

#include "resources/ids.h"
#include "shell/docwindows.h"

namespace {

using R = ShortcutRoute;
using S = ShortcutShift;

// Short names, so that each row of the table reads across.
constexpr R Own = R::Own, Drop = R::Drop, Game = R::ToGame, Insp = R::ToInspector;
constexpr R World = R::ToWorld, Sent = R::ToSentence, Verify = R::Verify, Cycle = R::CycleClaim;
constexpr S Any = S::Either, Down = S::Down, Up = S::Up;

// The rows are tried in their order; a key that none matches takes one of the last two.
// The claim cycles act as a click on the inspector's boxes, but a key typed elsewhere
// leaves the focus where it was typed, so that the next key (the game's Return) goes there.
// clang-format off
constexpr ShortcutRow kShortcuts[] = {
    // keys                Ctrl   Shift the inspector, keyboard, sentence, game, world
    {'W', 'W',             true,  Down, Cycle,  Cycle,  Cycle,  Cycle,  Cycle},
    {'S', 'S',             true,  Down, Cycle,  Cycle,  Cycle,  Cycle,  Cycle},
    {'T', 'T',             true,  Down, Cycle,  Cycle,  Cycle,  Cycle,  Cycle},
    // Back in the game; with Shift a letter for the world's selected block.
    {'B', 'B',             true,  Up,   Game,   Game,   Game,   Own,    Sent},
    {'B', 'B',             true,  Down, Sent,   Sent,   Game,   Own,    Own},
    // Start a game: the inspector's own Game... button.
    {'G', 'G',             true,  Any,  Own,    Insp,   Insp,   Insp,   Insp},
    // Select the next block (the game's own while it asks for a block), add a Tet.
    {'H', 'H',             true,  Any,  World,  World,  World,  Own,    Own},
    {'N', 'N',             true,  Any,  World,  World,  World,  World,  Own},
    // Verify: the keyboard passes it on as any other key, the game does nothing.
    {'V', 'V',             true,  Any,  Verify, Sent,   Verify, Drop,   Verify},
    // The sentence window types the unknown character; the game chooses formula n.
    {'Q', 'Q',             true,  Any,  Sent,   Sent,   Own,    Drop,   Sent},
    {'1', '9',             true,  Any,  Sent,   Sent,   Drop,   Own,    Sent},
    // A line break or a verification in the sentence window, OK in the game.
    {VK_RETURN, VK_RETURN, false, Any,  Sent,   Sent,   Own,    Own,    Sent},
    // Every other key with Ctrl down: the world's own rows (its selected block's letters,
    // shape, size and moves), then the sentence window.
    {0, 0,                 true,  Any,  Sent,   Sent,   Drop,   Drop,   Own},
    // Every key without Ctrl: the sentence window's editing.
    {0, 0,                 false, Any,  Sent,   Sent,   Own,    Drop,   Sent},
};
// clang-format on
constexpr size_t kKeyRows = std::size(kShortcuts) - 2;
const ShortcutRow& kOtherCtrlKey = kShortcuts[kKeyRows];
const ShortcutRow& kPlainKey = kShortcuts[kKeyRows + 1];

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

bool Matches(const ShortcutRow& row, WPARAM key, bool ctrl, bool shift)
{
    if (key < row.first || key > row.last || (row.ctrl && !ctrl))
        return false;
    return row.shift == S::Either || (row.shift == S::Down) == shift;
}

void Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WindowListHasMembers(target))
        SendMessage(target, message, wParam, lParam);
}

UINT CycleMessage(WPARAM key)
{
    return key == 'W'   ? MSG_CYCLE_WFF_CLAIM
           : key == 'S' ? MSG_CYCLE_SENTENCE_CLAIM
                        : MSG_CYCLE_TRUE_CLAIM;
}

}  // namespace

std::span<const ShortcutRow> ShortcutRows() { return kShortcuts; }

const ShortcutRow& ShortcutRowOf(WPARAM key)
{
    return ShortcutRowFor(key, KeyHeld(VK_CONTROL), KeyHeld(VK_SHIFT));
}

const ShortcutRow& ShortcutRowFor(WPARAM key, bool ctrl, bool shift)
{
    for (size_t i = 0; i < kKeyRows; ++i)
        if (Matches(kShortcuts[i], key, ctrl, shift))
            return kShortcuts[i];
    return ctrl ? kOtherCtrlKey : kPlainKey;
}

ShortcutRoute ShortcutColumn(const ShortcutRow& row, ShortcutWindow window)
{
    switch (window) {
    case ShortcutWindow::Inspector: return row.inspector;
    case ShortcutWindow::Keyboard: return row.keyboard;
    case ShortcutWindow::Sentence: return row.sentence;
    case ShortcutWindow::Game: return row.game;
    case ShortcutWindow::World: return row.world;
    }
    return R::Own;
}

ShortcutResult ShortcutPass(ShortcutWindow window, WPARAM key, LPARAM lParam)
{
    switch (ShortcutColumn(ShortcutRowOf(key), window)) {
    case R::Own: return ShortcutResult::Own;
    case R::Drop: break;
    case R::ToGame: Send(GameWindows, WM_KEYDOWN, key, lParam); break;
    case R::ToInspector: Send(InspectorWnd, WM_KEYDOWN, key, lParam); break;
    case R::ToWorld: Send(WorldWindows, WM_KEYDOWN, key, lParam); break;
    case R::ToSentence:
        if (!WindowListHasMembers(SentenceWindows))
            return ShortcutResult::NoTarget;
        SendMessage(SentenceWindows, WM_KEYDOWN, key, lParam);
        break;
    case R::Verify: Send(SentenceWindows, MSG_VERIFY_SENTENCE, 0, 0); break;
    case R::CycleClaim: Send(InspectorWnd, CycleMessage(key), 0, 0); break;
    }
    return ShortcutResult::Taken;
}

// The game window: an MDI child that plays one evaluation game about a copy of the current
// sentence in a copy of the current world. Its top third is its own picture of the world
// as it was when the game began; below it the transcript (gametranscript.h). The player
// picks a block on the picture or a formula of the transcript and presses OK; Back takes a
// move back. The window owns its GameState, its world copy and its regions; closing it
// never asks to save.
#pragma once

#include "foundation/win/win.h"
#include "shell/windowkinds.h"  // GAME_CLASS

struct Sentence;

// Registers "MDI Game Class" (the metrics record and the frame pen come first); nonzero on
// success. Also tells the companion links where to reach the game window.
BOOL RegisterGameClass(HINSTANCE instance);
LRESULT GAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// When the frame is destroyed, after the sentence class's: the face colours and the world
// palette, the frame pen and the metrics.
void GameClassCleanup();

// The sentence a new game window takes: the current sentence of the head of
// SentenceWindows, or the one given to GameWindowCreateWith while it runs. Null: none.
const Sentence* GameSourceSentence();
// CreateGameWindow (the limit, the memory test, the placement) for a game about sentence
// in the world of the head of WorldWindows.
HWND GameWindowCreateWith(LPCSTR title, const Sentence* sentence);

// Sets the Display menu's view item for a view flag.
void GameSetViewItem(int view3D);

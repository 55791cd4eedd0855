// Creation of world, sentence and game windows through the MDI client: the limit of 8
// document windows, the memory test, untitled names and cascaded places, each kind by the
// child rules of its row in the kinds in use (windowkinds.h); and opening files into new
// windows. A kind without a row (or without child rules) gets no window and no message.
// Opening files into windows is openfile.h's.
#pragma once

#include "foundation/win/win.h"
#include "shell/filename.h"

constexpr int kMaxDocWindows = 8;
// Titles and paths hold at most this many bytes with the terminating zero: any path the
// file system takes.
constexpr int kDocPathSize = int(kFilePathMaxBytes) + 1;

HWND CreateWorldWindow(LPCSTR path);     // path null: a new untitled world
HWND CreateSentenceWindow(LPCSTR path);  // path null: a new untitled sentence list
HWND CreateGameWindow(LPCSTR title);     // on the current sentence and world

// Untitled numbers and cascade counters back to 0.
void ChildCountersReset();

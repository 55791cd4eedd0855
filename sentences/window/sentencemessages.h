// The messages a sentence window receives besides those of the world window's header: the
// keyboard window's buttons. Plain numbers above WM_USER, no parameters.
#pragma once

#include "foundation/win/win.h"
#include "world/worldmessages.h"

constexpr UINT kMsgKeyboardFirst = 5501;  // 5501 to 5540: insert a key
constexpr UINT kMsgKeyboardDelete = 5507;  // acts as the Delete key
constexpr UINT kMsgKeyboardLast = 5540;
constexpr UINT kMsgKeyboardSplit = 5541;   // as Shift+Enter
constexpr WPARAM kCmdShowSentencePage = 5867;  // -> inspector

// The inspector's controls that a verification with all claims yes sets.
constexpr int kInspectorWffYes = 5615;
constexpr int kInspectorWffNo = 5616;
constexpr int kInspectorSentenceRow = 5617;
constexpr int kInspectorTrueRow = 5620;
constexpr int kInspectorGame = 5623;
constexpr int kInspectorVerify = 5624;

// The program's own messages and commands that a world window sends or receives. Plain
// numbers above WM_USER; wParam and lParam 0 unless stated.
#pragma once

#include "foundation/win/win.h"

// To the current sentence window.
constexpr UINT kMsgCurrentWorldChanged = 5000;  // relink and repaint the marks
constexpr UINT kMsgWorldContentsChanged = 5001;  // truth answers are stale
constexpr UINT kMsgVerifySentence = 5624;
// To the inspector: cycle the claim for WFF?, Sentence?, True?.
constexpr UINT kMsgCycleWffClaim = 5650;
constexpr UINT kMsgCycleSentenceClaim = 5651;
constexpr UINT kMsgCycleTrueClaim = 5652;

// WM_COMMAND numbers.
constexpr WPARAM kCmdApplyBlockEdit = 5856;     // inspector OK -> world window
constexpr WPARAM kCmdMoveSelectedBlock = 5857;  // lParam: the arrow's virtual key
constexpr WPARAM kCmdSelectionChanged = 5864;   // -> inspector, lParam SelActive
constexpr WPARAM kCmdShowBlockPage = 5865;      // -> inspector
constexpr WPARAM kCmdDropSelection = 5866;      // -> the world window holding it
constexpr WPARAM kCmdWorldLoaded = 5868;        // world file reader -> the new window

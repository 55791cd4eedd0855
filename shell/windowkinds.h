// The kinds of window the program has, one row each. A kind defines its row in its own
// folder (the world window's is WorldWindowKind in world/window/worldkind.cpp) and the
// program lists the rows in VornixWindowKinds (program/programkinds.h, part of the
// executable, so the shell library depends on no window kind). Start-up reads the rows to
// register the window classes (in the table's order) and to open the first windows (by
// their start-up order); the frame reads them for the classes' clean-up; the shell for the
// documents' files and for making document windows (children.h).
//
// A new kind adds itself by:
//   1. its class name below, when the shell or another kind must name it;
//   2. a row `extern const WindowKind XWindowKind;` in a header of its folder, defined
//      `constinit const WindowKind XWindowKind = {...};` (designated initialisers; constinit
//      because the program's table copies it while statics start up);
//   3. that row in VornixWindowKinds;
//   4. its command, control and message numbers in resources/ids.def;
//   5. the texts it gives menu items while it runs, as MenuToggle rows in resources/menu.cpp
//      (the menu itself is the program's one table and does not grow with the kinds).
#pragma once

#include "foundation/win/win.h"

#include <span>
#include <vector>

inline constexpr const char* SENTENCE_CLASS = "MDI Sentence Class";
inline constexpr const char* WORLD_CLASS = "MDI World Class";
inline constexpr const char* GAME_CLASS = "MDI Game Class";
inline constexpr const char* KEYBOARD_CLASS = "MDI Keyboard Class";
inline constexpr const char* INSPECTOR_CLASS = "MDI Inspector Class";

// Start-up opens the first windows in this order.
constexpr int kOpenInspector = 1;
constexpr int kOpenKeyboard = 2;
constexpr int kOpenWorld = 3;
constexpr int kOpenSentence = 4;

// The file procedures of a document kind (world and sentence windows).
struct DocumentFiles {
    // Fills the new, empty window from the file; false after telling the user why.
    BOOL (*read)(HWND window, LPCSTR path) = nullptr;
    // Writes the document to the path its title holds; false after telling the user why.
    BOOL (*save)(HWND window) = nullptr;
    // True while the document holds nothing (no blocks; one empty sentence): opening a file
    // then replaces the window if it is also unchanged.
    BOOL (*isEmpty)(HWND window) = nullptr;
};

// Where a new document window of the kind goes in the MDI client (W, H: the usable area).
enum class ChildPlacement {
    UpperBand,  // cascaded from 0,0; (2 W / 3) x (9 H / 20): worlds
    LowerBand,  // the same below the upper band: sentence lists
    Column,     // at W / 10, 0; (17 W / 30) x H, not cascaded: games
};

// How the shell makes a document window of the kind (world, sentence and game windows);
// tool windows leave it empty.
struct ChildRules {
    // The kind's word ("world"); null: the shell makes no window of this kind.
    LPCSTR noun = nullptr;
    // The shell's three refusals for the kind: the limit of open windows, the failed trial
    // allocation, and the MDI client making no window.
    LPCSTR maximumText = nullptr;
    LPCSTR lowMemoryText = nullptr;
    LPCSTR failureText = nullptr;
    DWORD trialBytes = 0;              // the trial allocation before the window is made
    LPCSTR untitledPattern = nullptr;  // "NEW%d.WLD"; null: the caller gives the title
    ChildPlacement placement = ChildPlacement::Column;
    HWND* windows = nullptr;  // the kind's list (docwindows.h), which the cascade follows
};

struct WindowKind {
    LPCSTR className = nullptr;
    BOOL (*registerClass)(HINSTANCE instance) = nullptr;      // nonzero on success
    int openOrder = 0;                                        // kOpen*, or 0: start-up opens none
    BOOL (*open)(HINSTANCE instance, RECT usable) = nullptr;  // its first window; nonzero: made
    void (*cleanup)() = nullptr;  // when the frame is destroyed; may be null
    DocumentFiles files = {};
    ChildRules child = {};
    // The class icon, by number (iconId) or by name (iconName); the class registration
    // reads it from the row (WindowKindIcon).
    unsigned iconId = 0;
    LPCSTR iconName = nullptr;
};

// The kinds start-up was given (VornixWindowKinds in the program; tests give their own).
void WindowKindsUse(std::span<const WindowKind> kinds);
std::span<const WindowKind> WindowKindsInUse();
// The kind of that class name (compared without regard to case), or null.
const WindowKind* WindowKindFind(LPCSTR className);
// The kind's icon from the program's resources, or 0 when it names none.
HICON WindowKindIcon(HINSTANCE instance, const WindowKind& kind);

// Start-up's first document windows, untitled.
BOOL WindowKindOpenWorld(HINSTANCE instance, RECT usable);
BOOL WindowKindOpenSentence(HINSTANCE instance, RECT usable);

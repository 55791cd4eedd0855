// The kinds of window the program has: the one table start-up reads to register the window
// classes (in the table's order), to open the first windows (by their start-up order), and
// that the frame reads for the classes' clean-up and the shell for the documents' files.
// A kind that exists is one row of VornixWindowKinds (programkinds.cpp, part of the
// executable, so the shell library does not depend on the window kinds).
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
constexpr int OPEN_INSPECTOR = 1;
constexpr int OPEN_KEYBOARD = 2;
constexpr int OPEN_WORLD = 3;
constexpr int OPEN_SENTENCE = 4;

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

struct WindowKind {
    LPCSTR className;
    BOOL (*registerClass)(HINSTANCE instance);  // nonzero on success
    int openOrder;                              // OPEN_*, or 0: start-up opens none
    BOOL (*open)(HINSTANCE instance, RECT usable);  // start-up's first window; nonzero: made
    void (*cleanup)();                          // when the frame is destroyed; may be null
    DocumentFiles files;
};

// The program's kinds, in the order their classes are registered.
extern const std::vector<WindowKind> VornixWindowKinds;
// WinMain of the program, which starts up with VornixWindowKinds.
int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show);

// The kinds start-up was given (VornixWindowKinds in the program; tests give their own).
void WindowKindsUse(std::span<const WindowKind> kinds);
std::span<const WindowKind> WindowKindsInUse();
// The kind of that class name (compared without regard to case), or null.
const WindowKind* WindowKindFind(LPCSTR className);

// Start-up's first document windows, untitled.
BOOL WindowKindOpenWorld(HINSTANCE instance, RECT usable);
BOOL WindowKindOpenSentence(HINSTANCE instance, RECT usable);
// A world window is empty when its world has no blocks.
BOOL WorldWindowIsEmpty(HWND window);

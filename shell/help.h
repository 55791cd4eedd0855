// The Help menu's pages on the dialog "HelpBox": the logic alphabet (each sign, its glyph,
// what to type for it and what it means, and the predicates with their argument counts)
// and the keys of the active kind of window. Their texts are the program's own, from the
// table in helptexts.cpp; the signs come from the alphabet's rows and the menu's keys from
// the menu's rows.
#pragma once

#include "foundation/win/win.h"

#include <string>
#include <vector>

inline constexpr const char* HELP_BOX = "HelpBox";

enum class HelpPage { Alphabet, Keys };

struct HelpPageText {
    std::string caption;
    std::vector<std::string> lines;  // columns apart by tabs
    std::vector<int> tabStops;       // the columns' stops, in dialog units
};

// The page's caption and lines; the Keys page is that of the window class given (a world,
// sentence, game, keyboard or inspector window), or of the frame alone for any other.
HelpPageText HelpPageTextOf(HelpPage page, const std::string& windowClass);

// Shows the page modally, owned by the frame: the Keys page of the active MDI child.
void HelpShow(HelpPage page);

BOOL HELPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

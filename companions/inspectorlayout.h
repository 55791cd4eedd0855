// The inspector's controls laid out for its size and font, and the place of its marks
// (inspectorlayout.cpp).
#pragma once

#include "foundation/win/win.h"

#include <string>
#include <vector>

// One control as the layout gives it.
struct InspectorControl {
    unsigned id;
    int page;  // 0 both, 1 Sentence, 2 Block
    LPCSTR className;
    DWORD style;
    std::string text;
    int x, y, width, height;
};

// The widths the layout needs from the window's font.
struct InspectorTextWidths {
    int yes, no, blank, x;  // "Yes", "No", one blank, "X"
    int nameBox;            // "a  X"
    // The width of a header text of n blanks: yes + n * blank + no, as the font measures.
    int header(int blanks) const { return yes + blanks * blank + no; }
};

constexpr int PAGE_BOTH = 0, PAGE_SENTENCE = 1, PAGE_BLOCK = 2;

std::vector<InspectorControl> InspectorLayout(int width, int height,
                                              const InspectorTextWidths& widths);
// The rectangle of the marks, and the place of one mark (row 0 WFF?, 1 Sentence?, 2 True?).
RECT InspectorMarksArea(int width, int height);
POINT InspectorMarkPlace(int width, int height, int row);

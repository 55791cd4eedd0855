// The pieces of the inspector's procedure, in files of their own: control layout, the
// Sentence page (claims, marks, Verify and Game...) and the Block page.
#pragma once

#include "foundation/win/win.h"
#include "sentences/sentencelist.h"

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

// Sentence page.
void InspectorOnClaimClick(HWND hwnd, unsigned id);
// 5650 to 5652: a click on the row's Yes or No box, the focus left where it is.
void InspectorOnCycleClaim(HWND hwnd, UINT message);
void InspectorOnVerify(HWND hwnd);
void InspectorOnGame(HWND hwnd);
void InspectorPaintMarks(HWND hwnd);
// The current sentence of the head of SentenceWindows; false when there is no sentence window.
bool InspectorCurrentSentence(SentenceList** list, int* index);
// Forget the sentence last shown (its window may be gone).
void InspectorForgetSentence();
// The check and X bitmaps, loaded at creation and deleted at destruction.
void InspectorLoadMarkBitmaps(HINSTANCE instance);
void InspectorDeleteMarkBitmaps();

// Block page.
void InspectorOnBlockCommand(HWND hwnd, unsigned id, LPARAM lParam);
void InspectorRevert();
void InspectorClearExchange();

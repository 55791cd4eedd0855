// Where the inspector's controls sit: each coordinate a share of the window's fixed size,
// so the layout follows the screen; the Yes/No header and the name boxes also measure text.
#include "companions/inspectorlayout.h"

#include "resources/ids.h"

#include <algorithm>

namespace {

// p% of a length, truncated as the layout always does.
int Percent(int length, int p) { return (length * p) / 100; }

// Neither the check nor the radio style is an automatic one, so Windows leaves the mark alone on a
// click and the program must set it.
constexpr DWORD CHECK_STYLE = BS_3STATE;
constexpr DWORD RADIO_STYLE = BS_RADIOBUTTON;
constexpr DWORD LABEL_OFF = SS_RIGHT | WS_DISABLED;
constexpr DWORD PUSH_OFF = BS_PUSHBUTTON | WS_DISABLED;

// One row of the table below; Placed turns its shares into pixels.
struct Percentages {
    unsigned id;
    int page;
    LPCSTR className;
    DWORD style;
    LPCSTR text;
    int x, y, width, height;  // % of W' (x, width) and of H' (y, height)
};

// Every control placed by shares alone; the list, the caption and the header are made apart.
constexpr Percentages SHARED_CONTROLS[] = {
    {INSPECTOR_WFF_LABEL, PAGE_SENTENCE, "STATIC", SS_RIGHT, "WFF?", 3, 40, 38, 8},
    {INSPECTOR_WFF_YES, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 51, 40, 8, 8},
    {INSPECTOR_WFF_NO, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 66, 40, 8, 8},
    {INSPECTOR_SENTENCE_ROW, PAGE_SENTENCE, "STATIC", LABEL_OFF, "Sentence?", 3, 50, 38, 8},
    {INSPECTOR_SENTENCE_YES, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 51, 50, 8, 8},
    {INSPECTOR_SENTENCE_NO, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 66, 50, 8, 8},
    {INSPECTOR_TRUE_ROW, PAGE_SENTENCE, "STATIC", LABEL_OFF, "True?", 3, 60, 38, 8},
    {INSPECTOR_TRUE_YES, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 51, 60, 8, 8},
    {INSPECTOR_TRUE_NO, PAGE_SENTENCE, "BUTTON", CHECK_STYLE, "", 66, 60, 8, 8},
    {INSPECTOR_GAME, PAGE_SENTENCE, "BUTTON", PUSH_OFF, "Game...", 24, 73, 33, 12},
    {INSPECTOR_VERIFY, PAGE_SENTENCE, "BUTTON", PUSH_OFF, "Verify", 61, 73, 33, 12},
    {INSPECTOR_NAMES_FRAME, PAGE_BLOCK, "STATIC", SS_BLACKFRAME, "", 2, 17, 93, 15},
    {INSPECTOR_SHAPE_FRAME, PAGE_BLOCK, "STATIC", SS_BLACKFRAME, "", 2, 34, 45, 37},
    {INSPECTOR_TET, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Tet", 5, 35, 40, 11},
    {INSPECTOR_TET + 1, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Cube", 5, 46, 40, 11},
    {INSPECTOR_DODEC, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Dodec", 5, 57, 40, 11},
    {INSPECTOR_SIZE_FRAME, PAGE_BLOCK, "STATIC", SS_BLACKFRAME, "", 50, 34, 45, 37},
    {INSPECTOR_SMALL, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Small", 53, 35, 40, 11},
    {INSPECTOR_SMALL + 1, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Medium", 53, 46, 40, 11},
    {INSPECTOR_LARGE, PAGE_BLOCK, "BUTTON", RADIO_STYLE, "Large", 53, 57, 40, 11},
    {INSPECTOR_REVERT, PAGE_BLOCK, "BUTTON", BS_PUSHBUTTON, "Revert", 32, 73, 30, 11},
    {IDOK, PAGE_BLOCK, "BUTTON", BS_PUSHBUTTON, "OK", 63, 73, 30, 11},
};

// Steps of 15% with boxes at most 14% wide keep neighbours apart; the last ends at 93%, inside the
// names frame, which ends at 95%.
constexpr int NAME_BOX_X[6] = {4, 19, 34, 49, 64, 79};
constexpr int NAME_BOX_LIMIT = 200;  // above this window width the boxes fit their text

// Position and size are truncated separately, so touching rows can part by a pixel but not
// overlap. With h = 150 the Tet button starts at 52 and is 16 high, ending at 68, while Cube
// starts at 69.
InspectorControl Placed(const Percentages& c, int w, int h)
{
    return {c.id,
            c.page,
            c.className,
            c.style,
            c.text,
            Percent(w, c.x),
            Percent(h, c.y),
            Percent(w, c.width),
            Percent(h, c.height)};
}

// Builds both words as one centred label, with enough blanks between them to bring each word near
// the middle of its column.
InspectorControl YesNoHeader(int w, int h, const InspectorTextWidths& t)
{
    const int yesX = Percent(w, 51), noX = Percent(w, 66);
    // The column distance less half of each word is the gap to fill. With w = 200 the columns are
    // at 102 and 132; words 20 and 16 wide and a blank of 4 give (30 - 18) / 4 = 3 blanks. At
    // least two blanks always part the words, and a blank width of 0 cannot cause a division by
    // zero.
    const int blanks = std::max(2, (noX - yesX - (t.yes + t.no) / 2) / std::max(t.blank, 1));
    const std::string text = "Yes" + std::string(size_t(blanks), ' ') + "No";
    const int width = t.header(blanks);
    // Centres the label on the midpoint of the two columns, moved right by half of t.x. With the
    // columns at 102 and 132, t.x = 10 and a width of 48, x is 98.
    return {INSPECTOR_YES_NO_HEADER,        PAGE_SENTENCE,  "STATIC", SS_CENTER,    text,
            (t.x + noX + yesX - width) / 2, Percent(h, 28), width,    Percent(h, 8)};
}

}  // namespace

std::vector<InspectorControl> InspectorLayout(int w, int h, const InspectorTextWidths& t)
{
    std::vector<InspectorControl> controls;
    // The only control given WS_VISIBLE here, as it belongs to both pages. A drop-down list's
    // height includes its opened part, hence h / 3.
    controls.push_back({INSPECTOR_PAGE_LIST, PAGE_BOTH, "COMBOBOX", CBS_DROPDOWNLIST | WS_VISIBLE,
                        "", w / 4, 2, w / 2, h / 3});
    controls.push_back({INSPECTOR_SENTENCE_LABEL, PAGE_SENTENCE, "STATIC", SS_CENTER,
                        "Sentence  1", 0, Percent(h, 17), w, Percent(h, 8)});
    const InspectorControl header = YesNoHeader(w, h, t);
    controls.push_back(header);
    // A frame one pixel high draws as a line, placed right under the header and just as wide, so
    // the header has to be worked out first.
    controls.push_back({INSPECTOR_HEADER_LINE, PAGE_SENTENCE, "STATIC", SS_BLACKFRAME, "",
                        header.x, header.y + header.height, header.width, 1});
    for (const Percentages& c : SHARED_CONTROLS)
        controls.push_back(Placed(c, w, h));
    int nameWidth = Percent(w, 14);
    // The text width can only narrow a box, never widen it past its 14% share: at w = 300 the
    // share is 42, and a t.nameBox of 30 wins.
    if (w > NAME_BOX_LIMIT)
        nameWidth = std::min(nameWidth, t.nameBox);
    // Ids, letters and positions share the index k, so the six name ids must be consecutive, from
    // a to f.
    for (int k = 0; k < 6; ++k) {
        const std::string letter(1, char('a' + k));
        controls.push_back({INSPECTOR_NAME_A + k, PAGE_BLOCK, "BUTTON", BS_3STATE | BS_LEFTTEXT,
                            letter, Percent(w, NAME_BOX_X[k]), Percent(h, 19), nameWidth,
                            Percent(h, 11)});
    }
    return controls;
}

// The last two values are the right and bottom edges, not a size. The area starts just past the No
// boxes, which end at 74%, and stops above the buttons at 73%.
RECT InspectorMarksArea(int w, int h)
{
    return {Percent(w, 75), Percent(h, 40), Percent(w, 95), Percent(h, 72)};
}

// Rows count from 0 and follow the 40, 50 and 60% lines of the WFF, Sentence and True boxes, so a
// change to those rows must be made here too. Row 2 at h = 200 gives y = 120.
POINT InspectorMarkPlace(int w, int h, int row)
{
    return {Percent(w, 80), Percent(h, 40 + 10 * row)};
}

// The keyboard's buttons and where they sit: four rows of symbols, names and variables, and
// below them three columns of predicates, with the four direction predicates as a cross.
#include "companions/keyboardlayout.h"

#include <cstdio>

#include "logic/alphabetsigns.h"
#include "shell/keyboardbuttons.h"

namespace {

// Which set of columns a button stands in, and how it is sized there.
enum class Columns { Seven, Six, Three, DeleteKey, ReturnKey };

// The top of a row: y0 + (rowBh * bh) / divisor + gap.
struct RowTop {
    // Whole key heights above the row, before the divisor is applied; they grow and shrink with
    // the window.
    int rowBh;
    // 1 for a row on the grid, 2 for one that starts half a key lower.
    int divisor;
    // The sum in pixels of all the gaps above the row; it stays fixed when the window is resized.
    int gap;
};

// The column counts from 0 within its own set. Each set has its own left edge and key width, so
// column 2 of Seven and column 2 of Six do not line up.
struct KeySpot {
    Columns columns;
    int column;
    RowTop top;
};

// Gaps add up down the window: 2 pixels between neighbouring rows, 4 where a new group starts
// (ROW3, TET_ROW and BACK_ROW).
constexpr RowTop ROW1{0, 1, 0};
constexpr RowTop ROW2{1, 1, 2};
constexpr RowTop ROW3{2, 1, 6};
constexpr RowTop ROW4{3, 1, 8};
constexpr RowTop TET_ROW{4, 1, 12};
// Halfway between TET_ROW and CUBE_ROW: 9/2 is the mean of 4 and 5 key heights, and 13 that of the
// gaps 12 and 14. LARGER_ROW sits likewise between CUBE_ROW and DODEC_ROW.
constexpr RowTop SMALLER_ROW{9, 2, 13};
constexpr RowTop CUBE_ROW{5, 1, 14};
constexpr RowTop LARGER_ROW{11, 2, 15};
constexpr RowTop DODEC_ROW{6, 1, 16};
constexpr RowTop BACK_ROW{7, 1, 20};
constexpr RowTop BETWEEN_ROW{8, 1, 22};
constexpr RowTop FRONT_ROW{9, 1, 24};

constexpr int A = 0, D = 1, E = 2;  // the predicate columns

struct KeyRow {
    unsigned number;
    KeyFace face;
    KeySpot spot;
};

// The order here is the order of both KeyboardKeys and KeyboardLayout's result, so one index means
// the same button in each.
constexpr KeyRow KEY_ROWS[] = {
    {KEYBOARD_AND, KeyFace::Symbol, {Columns::Seven, 0, ROW1}},
    {KEYBOARD_OR, KeyFace::Symbol, {Columns::Seven, 1, ROW1}},
    {KEYBOARD_NOT, KeyFace::Symbol, {Columns::Seven, 2, ROW1}},
    {KEYBOARD_FOR_ALL, KeyFace::Symbol, {Columns::Seven, 3, ROW1}},
    {KEYBOARD_EXISTS, KeyFace::Symbol, {Columns::Seven, 4, ROW1}},
    {KEYBOARD_DELETE_KEY, KeyFace::DeleteBitmap, {Columns::DeleteKey, 5, ROW1}},
    {KEYBOARD_IF, KeyFace::Symbol, {Columns::Seven, 0, ROW2}},
    {KEYBOARD_IFF, KeyFace::Symbol, {Columns::Seven, 1, ROW2}},
    {KEYBOARD_OPEN_BRACKET, KeyFace::Symbol, {Columns::Seven, 2, ROW2}},
    {KEYBOARD_COMMA, KeyFace::Text, {Columns::Seven, 3, ROW2}},
    {KEYBOARD_CLOSE_BRACKET, KeyFace::Symbol, {Columns::Seven, 4, ROW2}},
    {KEYBOARD_EQUAL, KeyFace::Symbol, {Columns::Seven, 5, ROW2}},
    {KEYBOARD_NOT_EQUAL, KeyFace::Symbol, {Columns::Seven, 6, ROW2}},
    {KEYBOARD_NAME_A, KeyFace::Text, {Columns::Six, 0, ROW3}},
    {KEYBOARD_NAME_B, KeyFace::Text, {Columns::Six, 1, ROW3}},
    {KEYBOARD_NAME_C, KeyFace::Text, {Columns::Six, 2, ROW3}},
    {KEYBOARD_NAME_D, KeyFace::Text, {Columns::Six, 3, ROW3}},
    {KEYBOARD_NAME_E, KeyFace::Text, {Columns::Six, 4, ROW3}},
    {KEYBOARD_NAME_F, KeyFace::Text, {Columns::Six, 5, ROW3}},
    {KEYBOARD_VARIABLE_U, KeyFace::Text, {Columns::Six, 0, ROW4}},
    {KEYBOARD_VARIABLE_V, KeyFace::Text, {Columns::Six, 1, ROW4}},
    {KEYBOARD_VARIABLE_W, KeyFace::Text, {Columns::Six, 2, ROW4}},
    {KEYBOARD_VARIABLE_X, KeyFace::Text, {Columns::Six, 3, ROW4}},
    {KEYBOARD_VARIABLE_Y, KeyFace::Text, {Columns::Six, 4, ROW4}},
    {KEYBOARD_VARIABLE_Z, KeyFace::Text, {Columns::Six, 5, ROW4}},
    {KEYBOARD_TET, KeyFace::Text, {Columns::Three, A, TET_ROW}},
    {KEYBOARD_SMALL, KeyFace::Text, {Columns::Three, D, TET_ROW}},
    {KEYBOARD_SMALLER, KeyFace::Text, {Columns::Three, E, SMALLER_ROW}},
    {KEYBOARD_CUBE, KeyFace::Text, {Columns::Three, A, CUBE_ROW}},
    {KEYBOARD_MEDIUM, KeyFace::Text, {Columns::Three, D, CUBE_ROW}},
    {KEYBOARD_LARGER, KeyFace::Text, {Columns::Three, E, LARGER_ROW}},
    {KEYBOARD_DODEC, KeyFace::Text, {Columns::Three, A, DODEC_ROW}},
    {KEYBOARD_LARGE, KeyFace::Text, {Columns::Three, D, DODEC_ROW}},
    {KEYBOARD_BACK_OF, KeyFace::Text, {Columns::Three, D, BACK_ROW}},
    {KEYBOARD_LEFT_OF, KeyFace::Text, {Columns::Three, A, BETWEEN_ROW}},
    {KEYBOARD_BETWEEN, KeyFace::Text, {Columns::Three, D, BETWEEN_ROW}},
    {KEYBOARD_RIGHT_OF, KeyFace::Text, {Columns::Three, E, BETWEEN_ROW}},
    {KEYBOARD_FRONT_OF, KeyFace::Text, {Columns::Three, D, FRONT_ROW}},
    {KEYBOARD_RETURN_KEY, KeyFace::ReturnBitmap, {Columns::ReturnKey, 0, FRONT_ROW}},
};
// The loops below index the table by KEYBOARD_BUTTON_COUNT, so a shorter table would be read past
// its end.
static_assert(std::size(KEY_ROWS) == KEYBOARD_BUTTON_COUNT);

// What a face shows: a sign's glyph in the Symbol font or its spelling, a character.
void KeyFaceText(const KeyRow& row, char* text, size_t size)
{
    // Each number in KEY_ROWS needs an entry in the button table, as the result is used without a
    // check.
    const KeyboardButton* button = KeyboardButtonOf(row.number);
    // Stays empty for the delete and return keys, whose faces are bitmaps.
    const char* shown = "";
    char one[2] = {};
    if (button->types == KeyboardTypes::Sign) {
        shown = AlphabetSpellingOf(button->what);
        // Only a one-character spelling can be swapped for a glyph; a longer one, or a sign
        // without a glyph, is shown as spelled.
        if (row.face == KeyFace::Symbol && SymbolGlyphOf(shown[0]) != 0 && shown[1] == '\0') {
            one[0] = char(SymbolGlyphOf(shown[0]));
            shown = one;
        }
    } else if (button->types == KeyboardTypes::Char) {
        // The brackets come here although their face is Symbol: they show their own character,
        // with no glyph lookup.
        one[0] = char(button->what);
        shown = one;
    }
    // The text goes through "%s" because a spelling may itself hold a percent sign; one too long
    // for the buffer is cut and still terminated.
    std::snprintf(text, size, "%s", shown);
}

std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> KeysOf()
{
    std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> keys{};
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].number = int(KEY_ROWS[i].number);
        keys[i].face = KEY_ROWS[i].face;
        KeyFaceText(KEY_ROWS[i], keys[i].text, sizeof keys[i].text);
    }
    return keys;
}

}  // namespace

// Filled during static initialisation, so the tables behind the lookups in KeyFaceText must be
// ready by then.
const std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> KeyboardKeys = KeysOf();

// Computes everything from the inside size alone, so it can be called again for any new size.
// Every key gets at least one pixel each way from 25 by 40 upwards.
std::array<KeyPlace, KEYBOARD_BUTTON_COUNT> KeyboardLayout(int iw, int ih)
{
    // The 30 is the 24 pixels of gaps down to FRONT_ROW plus a margin of 3 at top and bottom.
    const int bh = (ih - 30) / 10;
    // Pixels left over by the division are split between the two margins: a height of 236 gives bh
    // 20, remainder 6 and y0 6.
    const int y0 = ((ih - 30) % 10) / 2 + 3;
    // Seven keys have six gaps of 2 and two margins of 3, hence 18; the 16 and 10 below follow the
    // same way. A width of 160 gives b1 20 and x1 4.
    const int b1 = (iw - 18) / 7, x1 = ((iw - 18) % 7) / 2 + 3;
    const int b2 = (iw - 16) / 6, x2 = ((iw - 16) % 6) / 2 + 3;
    const int b3 = (iw - 10) / 3, x3 = ((iw - 10) % 3) / 2 + 3;
    std::array<KeyPlace, KEYBOARD_BUTTON_COUNT> places{};
    for (size_t i = 0; i < places.size(); ++i) {
        const KeySpot& s = KEY_ROWS[i].spot;
        KeyPlace& p = places[i];
        p.number = int(KEY_ROWS[i].number);
        // Multiplying before dividing keeps the half row: with bh 20 and y0 6, SMALLER_ROW starts
        // at 6 + 180 / 2 + 13 = 109, midway between 98 and 120.
        p.y = y0 + (s.top.rowBh * bh) / s.top.divisor + s.top.gap;
        p.height = bh;
        switch (s.columns) {
        case Columns::Seven:
            p.x = x1 + s.column * (b1 + 2);
            p.width = b1;
            break;
        case Columns::DeleteKey:
            p.x = x1 + s.column * (b1 + 2);
            // Spans the last two of the seven columns and the gap between them.
            p.width = 2 * b1 + 2;
            break;
        case Columns::Six:
            p.x = x2 + s.column * (b2 + 2);
            p.width = b2;
            break;
        case Columns::Three:
            p.x = x3 + s.column * (b3 + 2);
            p.width = b3;
            break;
        case Columns::ReturnKey:
            // About half a predicate column wide, in the right part of the third column; the row's
            // column number is not read. At width 160 it is 25 wide and starts at 3 + 100 + 2 + 25
            // = 130.
            p.width = (iw - 10) / 6;
            p.x = x3 + 2 * b3 + 2 + p.width;
            break;
        }
    }
    return places;
}

const KeyboardKey* KeyboardKeyFind(int number)
{
    for (const KeyboardKey& key : KeyboardKeys)
        if (key.number == number)
            return &key;
    // Numbers without a button on the keyboard end here, so callers must expect null.
    return nullptr;
}

// The keyboard's buttons and where they sit: four rows of symbols, names and variables, and
// below them three columns of predicates, with the four direction predicates as a cross.
#include "companions/keyboard.h"

namespace {

// Which set of columns a button stands in, and how it is sized there.
enum class Columns { Seven, Six, Three, DeleteKey, ReturnKey };

// The top of a row: y0 + (rowBh * bh) / divisor + gap.
struct RowTop {
    // The number of button heights above this row, multiplied by divisor so that half rows can be
    // written as integers.
    int rowBh;
    int divisor;
    // The pixels of spacing added up from the first row to this one: 2 after an ordinary row and 4
    // between groups.
    int gap;
};

struct KeySpot {
    Columns columns;
    // Counted from 0 within the chosen set of columns. The return key has its own formula and does
    // not use it.
    int column;
    RowTop top;
};

constexpr RowTop ROW1{0, 1, 0};
constexpr RowTop ROW2{1, 1, 2};
constexpr RowTop ROW3{2, 1, 6};
constexpr RowTop ROW4{3, 1, 8};
constexpr RowTop TET_ROW{4, 1, 12};
// Four and a half button heights, which puts this row midway between its neighbours. With a button
// height of 27 and y0 of 3, the top is 3 + 121 + 13 = 137, between 123 and 152.
constexpr RowTop SMALLER_ROW{9, 2, 13};
constexpr RowTop CUBE_ROW{5, 1, 14};
constexpr RowTop LARGER_ROW{11, 2, 15};
constexpr RowTop DODEC_ROW{6, 1, 16};
constexpr RowTop BACK_ROW{7, 1, 20};
constexpr RowTop BETWEEN_ROW{8, 1, 22};
constexpr RowTop FRONT_ROW{9, 1, 24};

constexpr int A = 0, D = 1, E = 2;  // the predicate columns

// Symbol faces are characters of the Symbol font.
constexpr char AND[] = "\xD9", OR[] = "\xDA", NOT[] = "\xD8", ALL[] = "\x22", SOME[] = "\x24";
constexpr char IMPLIES[] = "\xAE", IFF[] = "\xAB", NOT_EQUAL[] = "\xB9";

// Face and place stand together in one table, so index i means the same button in KeyboardKeys and
// in the layout.
struct KeyRow {
    KeyboardKey key;
    KeySpot spot;
};

// The order here is the creation order and differs from the number order: 5530 follows 5527, for
// example. Numbers 5506 and 5535 have no button.
constexpr KeyRow KEY_ROWS[] = {
    {{5501, KeyFace::Symbol, AND}, {Columns::Seven, 0, ROW1}},
    {{5502, KeyFace::Symbol, OR}, {Columns::Seven, 1, ROW1}},
    {{5503, KeyFace::Symbol, NOT}, {Columns::Seven, 2, ROW1}},
    {{5504, KeyFace::Symbol, ALL}, {Columns::Seven, 3, ROW1}},
    {{5505, KeyFace::Symbol, SOME}, {Columns::Seven, 4, ROW1}},
    {{5507, KeyFace::DeleteBitmap, ""}, {Columns::DeleteKey, 5, ROW1}},
    {{5508, KeyFace::Symbol, IMPLIES}, {Columns::Seven, 0, ROW2}},
    {{5509, KeyFace::Symbol, IFF}, {Columns::Seven, 1, ROW2}},
    {{5510, KeyFace::Symbol, "("}, {Columns::Seven, 2, ROW2}},
    {{5511, KeyFace::Text, ","}, {Columns::Seven, 3, ROW2}},
    {{5512, KeyFace::Symbol, ")"}, {Columns::Seven, 4, ROW2}},
    {{5513, KeyFace::Symbol, "="}, {Columns::Seven, 5, ROW2}},
    {{5514, KeyFace::Symbol, NOT_EQUAL}, {Columns::Seven, 6, ROW2}},
    {{5515, KeyFace::Text, "a"}, {Columns::Six, 0, ROW3}},
    {{5516, KeyFace::Text, "b"}, {Columns::Six, 1, ROW3}},
    {{5517, KeyFace::Text, "c"}, {Columns::Six, 2, ROW3}},
    {{5518, KeyFace::Text, "d"}, {Columns::Six, 3, ROW3}},
    {{5519, KeyFace::Text, "e"}, {Columns::Six, 4, ROW3}},
    {{5520, KeyFace::Text, "f"}, {Columns::Six, 5, ROW3}},
    {{5521, KeyFace::Text, "u"}, {Columns::Six, 0, ROW4}},
    {{5522, KeyFace::Text, "v"}, {Columns::Six, 1, ROW4}},
    {{5523, KeyFace::Text, "w"}, {Columns::Six, 2, ROW4}},
    {{5524, KeyFace::Text, "x"}, {Columns::Six, 3, ROW4}},
    {{5525, KeyFace::Text, "y"}, {Columns::Six, 4, ROW4}},
    {{5526, KeyFace::Text, "z"}, {Columns::Six, 5, ROW4}},
    {{5527, KeyFace::Text, "Tet"}, {Columns::Three, A, TET_ROW}},
    {{5530, KeyFace::Text, "Small"}, {Columns::Three, D, TET_ROW}},
    {{5533, KeyFace::Text, "Smaller"}, {Columns::Three, E, SMALLER_ROW}},
    {{5528, KeyFace::Text, "Cube"}, {Columns::Three, A, CUBE_ROW}},
    {{5531, KeyFace::Text, "Medium"}, {Columns::Three, D, CUBE_ROW}},
    {{5534, KeyFace::Text, "Larger"}, {Columns::Three, E, LARGER_ROW}},
    {{5529, KeyFace::Text, "Dodec"}, {Columns::Three, A, DODEC_ROW}},
    {{5532, KeyFace::Text, "Large"}, {Columns::Three, D, DODEC_ROW}},
    {{5536, KeyFace::Text, "BackOf"}, {Columns::Three, D, BACK_ROW}},
    {{5537, KeyFace::Text, "LeftOf"}, {Columns::Three, A, BETWEEN_ROW}},
    {{5538, KeyFace::Text, "Between"}, {Columns::Three, D, BETWEEN_ROW}},
    {{5539, KeyFace::Text, "RightOf"}, {Columns::Three, E, BETWEEN_ROW}},
    {{5540, KeyFace::Text, "FrontOf"}, {Columns::Three, D, FRONT_ROW}},
    {{5541, KeyFace::ReturnBitmap, ""}, {Columns::ReturnKey, 0, FRONT_ROW}},
};
// KeysOf and KeyboardLayout index this table up to KEYBOARD_BUTTON_COUNT, so a row added or
// removed without changing the count must not compile.
static_assert(std::size(KEY_ROWS) == KEYBOARD_BUTTON_COUNT);

std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> KeysOf()
{
    std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = KEY_ROWS[i].key;
    return keys;
}

}  // namespace

const std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> KeyboardKeys = KeysOf();

std::array<KeyPlace, KEYBOARD_BUTTON_COUNT> KeyboardLayout(int iw, int ih)
{
    // The 30 pixels are 3 above, 24 of gaps down to the last row and 3 below; ten button heights
    // share the rest. An inside height of 217 leaves 187, so bh is 18 with 7 over.
    const int bh = (ih - 30) / 10;
    // Half of what is left over goes above the buttons: 7 / 2 + 3 = 6.
    const int y0 = ((ih - 30) % 10) / 2 + 3;
    // Across, the fixed part is two margins of 3 and gaps of 2 between columns: 18 for seven
    // columns, 16 for six and 10 for three. Each set is centred with its own remainder, so their
    // left edges can differ by a pixel or two.
    const int b1 = (iw - 18) / 7, x1 = ((iw - 18) % 7) / 2 + 3;
    const int b2 = (iw - 16) / 6, x2 = ((iw - 16) % 6) / 2 + 3;
    const int b3 = (iw - 10) / 3, x3 = ((iw - 10) % 3) / 2 + 3;
    std::array<KeyPlace, KEYBOARD_BUTTON_COUNT> places{};
    for (size_t i = 0; i < places.size(); ++i) {
        const KeySpot& s = KEY_ROWS[i].spot;
        KeyPlace& p = places[i];
        p.number = KEY_ROWS[i].key.number;
        // The product comes before the division: 9 * 27 / 2 is 121, while halving 27 first would
        // give 117.
        p.y = y0 + (s.top.rowBh * bh) / s.top.divisor + s.top.gap;
        p.height = bh;
        switch (s.columns) {
        case Columns::Seven:
            p.x = x1 + s.column * (b1 + 2);
            p.width = b1;
            break;
        case Columns::DeleteKey:
            p.x = x1 + s.column * (b1 + 2);
            // Covers the last two of the seven columns and the gap between them, so it ends level
            // with the row below. With b1 of 26 it is 54 wide.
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
            // About half a predicate column wide, and placed in the right half of the third
            // column. The width must be set first because x uses it: for an inside width of 200,
            // it is 31 and x is 3 + 126 + 2 + 31 = 162.
            p.width = (iw - 10) / 6;
            p.x = x3 + 2 * b3 + 2 + p.width;
            break;
        }
    }
    return places;
}

// Returns a pointer into KeyboardKeys, which the caller must not free, or null for a number
// without a button, such as 5506.
const KeyboardKey* KeyboardKeyFind(int number)
{
    for (const KeyboardKey& key : KeyboardKeys)
        if (key.number == number)
            return &key;
    return nullptr;
}

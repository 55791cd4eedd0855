// The Help pages' texts, in the program's own words.
#include "shell/helptexts.h"

#include "logic/symbols.h"
#include "shell/windowkinds.h"

#include <iterator>

namespace {

// What each sign and predicate means, by its alphabet code.
constexpr HelpSignMeaning kSignMeanings[] = {
    {CodeAnd, "and: true when both sides are true"},
    {CodeOr, "or: true when at least one side is true"},
    {CodeIf, "if ... then: false only when the left side is true and the right side false"},
    {CodeIff, "if and only if: true when both sides are true or both are false"},
    {CodeNot, "not: true when what follows is false"},
    {CodeExists, "there is: ?x P is true when P holds of at least one block"},
    {CodeForAll, "for all: @x P is true when P holds of every block"},
    {CodeExistsUnique, "there is exactly one: ?!x P is true when P holds of one block only"},
    {CodeNotEqual, "is not: a # b is true when a and b name different blocks"},
    {CodeEqual, "is: a = b is true when a and b name the same block"},
    {CodeCube, "x is a cube"},
    {CodeDodec, "x is a dodecahedron"},
    {CodeTet, "x is a tetrahedron"},
    {CodeSmall, "x is small"},
    {CodeMedium, "x is medium"},
    {CodeLarge, "x is large"},
    {CodeSmaller, "x is smaller than y"},
    {CodeLarger, "x is larger than y"},
    {CodeLeftOf, "x stands in a column left of y's"},
    {CodeRightOf, "x stands in a column right of y's"},
    {CodeFrontOf, "x stands in a row nearer the front than y's"},
    {CodeBackOf, "x stands in a row nearer the back than y's"},
    {CodeAdjoins, "x and y stand on squares that share a side (not a corner)"},
    {CodeBetween, "x lies on the straight line from y to z, between them"},
    {CodeTrue, "always true"},
    {CodeFalse, "always false"},
};

// Belongs to the last row of kKindKeys, so it also shows when no child is active and the class
// name is empty. "Below" holds because KeysPage adds the menu's keys after these lines.
constexpr const char* kFrameKeys[] = {
    "No document window is active: the menu's keys below work everywhere.",
};

// One string is one row of the page, shown verbatim and in this order. The rows hold no tabs,
// since the page's tab stop is meant for the menu keys listed under them.
constexpr const char* kWorldKeys[] = {
    "Click a box of the palette (Tet, Cube, Dodec) to add a block; Ctrl+N adds a Tet.",
    "Click a block to select it; Ctrl+H selects the next one.",
    "Drag a block to another square; drag it off the board to delete it.",
    "Double click the selected block: the inspector shows its Block page.",
    "Ctrl+T, Ctrl+C, Ctrl+D: the selected block becomes a Tet, a Cube, a Dodec.",
    "Ctrl+S, Ctrl+M, Ctrl+L: the selected block becomes Small, Medium, Large.",
    "Ctrl+Shift+A to Ctrl+Shift+F: give the selected block that name.",
    "Ctrl+Backspace, Ctrl+Delete: take the selected block's last name, or the block.",
    "Ctrl+arrow keys: move the selected block one square.",
    "Ctrl+V: verify the current sentence in this world.",
    "Ctrl+Shift+W, Ctrl+Shift+S, Ctrl+Shift+T: change the claims; Ctrl+G: start a game.",
    "Any other key goes to the current sentence window.",
};

// These lines only describe the keys and bind none of them, so a change to the key handling needs
// the matching change here.
constexpr const char* kSentenceKeys[] = {
    "Type a sentence in the alphabet (see Logic Alphabet); Backspace and Delete take a character.",
    "Enter: break the line. Shift+Enter: start a new sentence after this one.",
    "Ctrl+Enter or Ctrl+V: verify the current sentence in the current world.",
    "Arrow keys, Home, End, Page Up, Page Down: move; with Shift they select text.",
    "Click a sentence's number to select the sentence; drag to select several.",
    "Ctrl+Q: the character for something unknown, shown as \"?\".",
    "Ctrl+Shift+W, Ctrl+Shift+S, Ctrl+Shift+T: change the claims; Ctrl+G: start a game.",
};

// Alt+F1 appears twice on this page, here and among the menu's keys as "2-D View". The line here
// tells what the command does when Route::ViewToggle sends it to the active game window.
constexpr const char* kGameKeys[] = {
    "Click a block of the picture, or Ctrl+H for the next one, when the game asks for a block.",
    "Click a formula of the transcript, or Ctrl+1 to Ctrl+9, when it asks for a formula.",
    "Enter or OK: make the move. Ctrl+B or Back: take a move back.",
    "Alt+F1: switch the picture between 3-D and 2-D.",
};

// Two rows from three literals: the first two have no comma between them and join into one string.
// The blank before the break keeps "sentence" and "window" apart.
constexpr const char* kKeyboardKeys[] = {
    "Each button types its sign, name, variable or predicate into the current sentence "
    "window.",
    "Keys typed here go to the current sentence window, as typed there.",
};

// Three rows from five literals. A comma added after "WFF?, " or "Revert " would split a sentence
// over two rows of the list.
constexpr const char* kInspectorKeys[] = {
    "Sentence page: Ctrl+Shift+W, Ctrl+Shift+S, Ctrl+Shift+T change the claims for WFF?, "
    "Sentence? and True?.",
    "Verify checks the current sentence; Game... (Ctrl+G) starts a game on it.",
    "Block page: change the selected block's names, shape and size; OK applies them, Revert "
    "discards them.",
};

// KeysPage takes the first row whose class matches, and the null class matches anything, so that
// row must stay last. It also guarantees a match, which KeysPage relies on when it reads the title
// unchecked. SENTENCE_CLASS gives the caption "Keys: the sentence window"; an empty class name
// falls through to "Keys: Vornix".
constexpr HelpKindKeys kKindKeys[] = {
    {WORLD_CLASS, "the world window", kWorldKeys},
    {SENTENCE_CLASS, "the sentence window", kSentenceKeys},
    {GAME_CLASS, "the game window", kGameKeys},
    {KEYBOARD_CLASS, "the keyboard", kKeyboardKeys},
    {INSPECTOR_CLASS, "the inspector", kInspectorKeys},
    {nullptr, "Vornix", kFrameKeys},
};

}  // namespace

// Several texts are fragments that help.cpp joins with its own blanks and punctuation, so they
// carry none at their ends: typeWord and orWord make "type & or ^", and keysCaption gets ": " and
// the window's title. The initializers must keep the order in which the members are declared.
constexpr HelpTexts kHelpTexts = {
    .alphabetCaption = "Logic Alphabet",
    .alphabetIntro =
        "Each sign as the sentence window shows it, what to type for it, and "
        "what it means.",
    .signsHeading = "Signs:",
    .namesLine = "Names, each naming at most one block:",
    .variablesLine = "Variables, for the blocks a quantifier speaks of:",
    .predicatesHeading = "Predicates, with the number of blocks each takes:",
    .typeWord = "type",
    .orWord = "or",
    .keysCaption = "Keys",
    .menuKeysHeading = "The menu's keys, in every window:",
};

// A view of the constant table, valid for the whole run. The lookup is by code, so order is free,
// but a sign or predicate without a row here shows an empty meaning.
std::span<const HelpSignMeaning> HelpSignMeanings() { return kSignMeanings; }

// Callers must search in the order given, because the row that matches any class comes last.
std::span<const HelpKindKeys> HelpKindKeyRows() { return kKindKeys; }

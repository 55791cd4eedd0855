// Blocks: one piece on the board, with its shape, size, square, names and the temporary
// label the evaluation game gives an unnamed block. A block outside a world belongs to
// whoever created it; once added to a world, the world owns it (see world.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct World;

// A board square, col first everywhere. (-1, -1) means not on the board.
struct Square {
    int8_t col;
    int8_t row;
};

constexpr int kBoardSide = 8;
constexpr int kBoardSquares = kBoardSide * kBoardSide;
constexpr int8_t kOffBoard = -1;

// Square number = row x 8 + col, 0 to 63 on the board.
constexpr int SquareNumber(Square square) { return square.row * kBoardSide + square.col; }
constexpr Square SquareFromNumber(int number)
{
    return Square{int8_t(number % kBoardSide), int8_t(number / kBoardSide)};
}

constexpr int16_t kShapeNone = 0;  // only between BlockCreate and the first BlockSetShape
constexpr int16_t kShapeTet = 1;
constexpr int16_t kShapeCube = 2;
constexpr int16_t kShapeDodec = 3;

constexpr int16_t kSizeNone = 0;
constexpr int16_t kSizeSmall = 1;
constexpr int16_t kSizeMedium = 2;
constexpr int16_t kSizeLarge = 3;

constexpr int kBlockMaxNames = 6;                 // the letters a to f
constexpr char kNoLabel = '-';                    // labels proper are the character codes 1 to 12
constexpr int kWorldMaxBlocks = 12;               // the most a world window and its file hold
constexpr int kWorldMaxLabels = kWorldMaxBlocks;  // one label per block at most
// Longest display name is "a,b,c,d,e,f" and its NUL.
constexpr size_t kBlockDisplayNameSize = 12;

struct Block {
    int16_t shape;  // kShape..., 0 until set
    int16_t size;   // kSize..., 0 until set
    int8_t col;     // -1 when not on the board
    int8_t row;
    uint16_t nameCount;  // 0 to 6: how many letters of names count
    char names[7];       // ascending letters a to f, NUL after the last counted one
    char label;          // kNoLabel, or the label number 1 to 12 as a character code
    World* world;        // the world whose lists hold this block, or null
};

Block* BlockCreate();
Block* BlockCopy(const Block* block);  // the copy is in no world
void BlockDestroy(Block* block);       // removes it from its world first

int16_t BlockShape(const Block* block);
int16_t BlockSize(const Block* block);
Square BlockSquare(const Block* block);
uint16_t BlockNameCount(const Block* block);

// Inside a world the three setters call the world's onChange: truths in it may have changed.
void BlockSetShape(Block* block, int16_t shape);
void BlockSetSize(Block* block, int16_t size);
void BlockSetNames(Block* block, const char* names);  // at most 6 letters kept; null = none
// Inside a world the grid follows the block and the world's onChange hears of it. A move
// inside a world onto another block's square or off the board is refused.
void BlockSetPosition(Block* block, Square square);

// The block's names as a string; an unnamed block with a label yields the one-character
// string whose code is the label number. Points into the block, valid until it changes.
const char* BlockNameString(Block* block);
// The character the evaluator and the game use for the block: its label once it has one,
// else its first name; an unnamed block without label gets the next free label of its
// world (result 1). With no label to give (no world, all taken) out is NUL and result 0.
int BlockTermChar(Block* block, char* out);
bool BlockHasLabel(const Block* block, char label);
void BlockClearLabel(Block* block);
// "a,c,e", "b", "n10" or "". out holds at least outSize bytes; the text is cut to fit.
void BlockDisplayName(const Block* block, char* out, size_t outSize);

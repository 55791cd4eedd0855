// The parser fed raw text: every text must parse or be refused without a fault, and a tree
// must survive copying, printing and a whole verification, which decides truth by tables in
// bounded time. Where it is cheap, the search the game plays with must give the tables'
// value: its cost grows as the block count to the power of the nesting depth, so the
// four-block world only compares texts with few quantifiers; the one-block world (which
// bears every name) compares them all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/sentence.h"
#include "eval/truthtable.h"
#include "logic/formula.h"
#include "logic/formulatext.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

void AddBlock(World* world, int16_t shape, int16_t size, int col, int row, const char* names)
{
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, size);
    BlockSetNames(block, names);
    BlockSetPosition(block, Square{int8_t(col), int8_t(row)});
    WorldAddBlock(world, block);
}

World* OneBlockWorld()
{
    World* world = WorldCreate();
    AddBlock(world, kShapeDodec, kSizeLarge, 4, 4, "abcdef");
    return world;
}

World* FourBlockWorld()
{
    World* world = WorldCreate();
    AddBlock(world, kShapeCube, kSizeSmall, 0, 0, "a");
    AddBlock(world, kShapeTet, kSizeLarge, 3, 3, "bd");
    AddBlock(world, kShapeDodec, kSizeMedium, 6, 1, "c");
    AddBlock(world, kShapeCube, kSizeMedium, 7, 7, nullptr);
    return world;
}

int QuantifierCount(const std::string& text)
{
    int count = 0;
    for (char c : text)
        count += c == '@' || c == '?';
    return count;
}

void Verify(const std::string& text, World* world)
{
    Sentence* sentence = SentenceCreate();
    SentenceSetText(sentence, text.c_str());
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = 0;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, world, &code, letters);
    SentenceMark(sentence);
    SentenceDestroy(sentence);
}

// Both evaluators on the tree; a difference is a fault. Names no block bears denote nothing
// in either.
void Compare(const FormulaNode* tree, World* world)
{
    FormulaNode* searched = TreeCopy(tree);
    EvaluationBegin(EvalContextDefault(), nullptr, world);
    int value = Evaluate(EvalContextDefault(), searched);
    TreeFree(searched);
    int tables = TruthTableEvaluate(EvalContextDefault(), tree, world);
    if (tables >= 0 && tables != value)
        std::abort();
}

constexpr int kFourBlockQuantifiers = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* oneBlock = [] {
        SymbolTableInit();
        return OneBlockWorld();
    }();
    static World* fourBlocks = FourBlockWorld();
    std::string text(reinterpret_cast<const char*>(data), size);

    FormulaNode* tree = nullptr;
    int sawNoToken = 0;
    if (FormulaParse(text.c_str(), &tree, &sawNoToken) == ParseOk && tree) {
        FormulaNode* copy = TreeCopy(tree);
        char* printed = FormulaTextCreate(copy, 1);
        delete[] printed;
        TreeFree(copy);
        Compare(tree, oneBlock);
        if (QuantifierCount(text) <= kFourBlockQuantifiers)
            Compare(tree, fourBlocks);
    }
    TreeFree(tree);

    Verify(text, oneBlock);
    Verify(text, fourBlocks);
    return 0;
}

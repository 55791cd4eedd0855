// The parser fed raw text: every text must parse or be refused without a fault, and a tree
// must survive copying, printing and a whole verification in a small world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eval/sentence.h"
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

World* SmallWorld()
{
    World* world = WorldCreate();
    AddBlock(world, kShapeCube, kSizeSmall, 0, 0, "a");
    AddBlock(world, kShapeTet, kSizeLarge, 3, 3, "bd");
    AddBlock(world, kShapeDodec, kSizeMedium, 6, 1, "c");
    AddBlock(world, kShapeCube, kSizeMedium, 7, 7, nullptr);
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = [] {
        SymbolTableInit();
        return SmallWorld();
    }();
    std::string text(reinterpret_cast<const char*>(data), size);

    FormulaNode* tree = nullptr;
    int sawNoToken = 0;
    if (FormulaParse(text.c_str(), &tree, &sawNoToken) == ParseOk && tree) {
        FormulaNode* copy = TreeCopy(tree);
        char* printed = FormulaTextCreate(copy, 1);
        delete[] printed;
        TreeFree(copy);
    }
    TreeFree(tree);

    Sentence* sentence = SentenceCreate();
    SentenceSetText(sentence, text.c_str());
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = 0;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, world, &code, letters);
    SentenceMark(sentence);
    SentenceDestroy(sentence);
    return 0;
}

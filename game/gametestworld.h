// Test support for the game: the symbol table, a small world and sentences verified in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/sentence.h"
#include "eval/testworld.h"
#include "game/gamerandom.h"
#include "logic/formula.h"
#include "logic/formulatext.h"
#include "logic/symbols.h"
#include "world/world.h"

// The text a game window would show for a tree.
inline std::string GameTestRender(const FormulaNode* tree)
{
    char* text = FormulaTextCreate(tree, 1);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

inline std::string GameTestRender(const Sentence* sentence)
{
    return GameTestRender(sentence->tree);
}

// The world fixture with the game's random choices started afresh and four blocks:
// a: small tet, b: large cube, then an unnamed medium cube and an unnamed small dodec.
class GameWorldFixture : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        GameRandomRestart();
        a = Add({0, 0, kShapeTet, kSizeSmall, "a"});
        b = Add({3, 3, kShapeCube, kSizeLarge, "b"});
        plainCube = Add({0, 6, kShapeCube, kSizeMedium, nullptr});
        plainDodec = Add({6, 6, kShapeDodec, kSizeSmall, nullptr});
    }

    void TearDown() override
    {
        for (Sentence* s : made)
            SentenceDestroy(s);
        WorldFixture::TearDown();
    }

    // A sentence of text, parsed, checked and evaluated in the world as a verification
    // would leave it; the fixture frees it.
    Sentence* Verified(const char* text)
    {
        Sentence* s = SentenceCreate();
        made.push_back(s);
        SentenceSetText(s, text);
        EXPECT_EQ(SentenceParse(s), TruthYes) << text;
        EXPECT_EQ(SentenceCheck(s, nullptr), TruthYes) << text;
        SentenceTruth(s, world);
        return s;
    }

    Block* a = nullptr;
    Block* b = nullptr;
    Block* plainCube = nullptr;
    Block* plainDodec = nullptr;
    std::vector<Sentence*> made;
};

// Test support for sentence lists: a fixture with the symbol table and some registered
// worlds, which checks that every test leaves the registries as empty as it found them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/symbols.h"
#include "sentences/registries.h"
#include "sentences/sentencelist.h"
#include "world/block.h"
#include "world/world.h"

inline Block* TestBlockAdd(World* world, int16_t shape, int col, int row, const char* names)
{
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, kSizeSmall);
    BlockSetNames(block, names);
    BlockSetPosition(block, Square{int8_t(col), int8_t(row)});
    WorldAddBlock(world, block);
    return block;
}

// A list holding the texts in order.
inline SentenceList* TestListOf(const std::vector<const char*>& texts)
{
    SentenceList* list = SentenceListCreate(false);
    for (const char* text : texts)
        SentenceSetText(SentenceListAddAt(list, SentenceListCount(list)), text);
    return list;
}

// Every sentence verified with all three claims yes, as Ctrl+Enter does.
inline void TestVerifyAll(SentenceList* list)
{
    for (int i = 0; i < SentenceListCount(list); i++) {
        SentenceSetClaims(SentenceListGet(list, i), kStatusAllYes);
        int code = 0;
        char letters[kLetterBufferSize];
        SentenceListEvaluate(list, i, &code, letters);
    }
}

// The first count bytes of a cache as digits, "1022".
inline std::string TestCacheText(const TruthCache* cache, int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += char('0' + cache->truth[i]);
    return text;
}

// The True? answers of the list's sentences as digits.
inline std::string TestTruthText(const SentenceList* list)
{
    std::string text;
    for (int i = 0; i < SentenceListCount(list); i++)
        text += char('0' + StatusGet(SentenceAnswers(SentenceListGet(list, i)), StatusTrue));
    return text;
}

class SentenceListFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        SymbolTableInit();
        SentenceRegistriesInit();
        ASSERT_EQ(DynArrayCount(openWorlds), 0);
        ASSERT_EQ(DynArrayCount(openSentenceLists), 0);
    }
    void TearDown() override
    {
        for (SentenceList* list : lists)
            SentenceListDestroy(list);
        for (World* world : worlds) {
            UnregisterWorld(world);
            WorldDestroy(world);
        }
        EXPECT_EQ(DynArrayCount(openWorlds), 0);
        EXPECT_EQ(DynArrayCount(openSentenceLists), 0);
    }
    // A registered world: a Cube named a and a Tet named b, or a Tet named a and a Cube
    // named b when flipped, so that Cube(a) is true in one and false in the other.
    World* OpenWorld(bool flipped = false)
    {
        World* world = WorldCreate();
        TestBlockAdd(world, flipped ? kShapeTet : kShapeCube, 0, 0, "a");
        TestBlockAdd(world, flipped ? kShapeCube : kShapeTet, 4, 4, "b");
        RegisterWorld(world);
        worlds.push_back(world);
        return world;
    }
    void CloseWorld(World* world)
    {
        UnregisterWorld(world);
        WorldDestroy(world);
        std::erase(worlds, world);
    }
    SentenceList* Keep(SentenceList* list)
    {
        lists.push_back(list);
        return list;
    }
    void Drop(SentenceList* list)
    {
        SentenceListDestroy(list);
        std::erase(lists, list);
    }

    std::vector<World*> worlds;
    std::vector<SentenceList*> lists;
};

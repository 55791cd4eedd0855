// The one route by which the world model tells its listeners (the sentence side) that
// truths may have changed: every change to a block in a world, and the world's own edits,
// call the world's onChange.
#include <gtest/gtest.h>

#include <string>

#include "world/block.h"
#include "world/world.h"

namespace {

int onChangeCalls = 0;
World* onChangeLast = nullptr;

void CountOnChange(World* world)
{
    ++onChangeCalls;
    onChangeLast = world;
}

// A world with one block in it, a loose block beside it, and both counters at zero.
struct Scene {
    Scene()
    {
        world = WorldCreate();
        inWorld = BlockCreate();
        BlockSetSize(inWorld, kSizeSmall);
        BlockSetPosition(inWorld, Square{3, 3});
        WorldAddBlock(world, inWorld);
        loose = BlockCreate();
        BlockSetPosition(loose, Square{0, 0});
        WorldSetChangeCallback(world, CountOnChange);
        onChangeCalls = 0;
        onChangeLast = nullptr;
    }
    ~Scene()
    {
        WorldSetChangeCallback(world, nullptr);
        if (loose->world == nullptr) {
            BlockDestroy(loose);
        }
        // A case may have taken the world's own block out; it is then the test's to free.
        if (inWorld->world == nullptr) {
            BlockDestroy(inWorld);
        }
        WorldDestroy(world);
    }

    World* world = nullptr;
    Block* inWorld = nullptr;
    Block* loose = nullptr;  // in no world until a case adds it
};

}  // namespace

TEST(WorldNotify, EachChangeCallsOnChange)
{
    struct Case {
        const char* operation;
        void (*run)(Scene* t);
        int onChange;
    };
    const Case cases[] = {
        {"shape of a block in the world", [](Scene* t) { BlockSetShape(t->inWorld, 2); }, 1},
        {"size of a block in the world", [](Scene* t) { BlockSetSize(t->inWorld, 2); }, 1},
        {"names of a block in the world", [](Scene* t) { BlockSetNames(t->inWorld, "a"); }, 1},
        {"names cleared", [](Scene* t) { BlockSetNames(t->inWorld, nullptr); }, 1},
        {"shape of a loose block", [](Scene* t) { BlockSetShape(t->loose, 1); }, 0},
        {"names of a loose block", [](Scene* t) { BlockSetNames(t->loose, "b"); }, 0},
        {"move of a loose block",
         [](Scene* t) {
             BlockSetPosition(t->loose, {5, 5});
         },
         0},
        {"move inside the world",
         [](Scene* t) {
             BlockSetPosition(t->inWorld, {6, 1});
         },
         1},
        {"refused move inside the world",
         [](Scene* t) {
             BlockSetPosition(t->inWorld, {-1, -1});
         },
         0},
        {"add", [](Scene* t) { WorldAddBlock(t->world, t->loose); }, 1},
        {"add onto a taken square",
         [](Scene* t) {
             BlockSetPosition(t->loose, {3, 3});
             WorldAddBlock(t->world, t->loose);
         },
         0},
        {"remove", [](Scene* t) { WorldRemoveBlock(t->world, t->inWorld); }, 1},
        {"remove a block not in the world", [](Scene* t) { WorldRemoveBlock(t->world, t->loose); },
         0},
        {"new block: added, then told once more",
         [](Scene* t) {
             Block* block = nullptr;
             WorldAddNewBlock(t->world, kShapeTet, &block);
         },
         2},
        {"place near", [](Scene* t) { WorldPlaceNear(t->world, t->loose, true); }, 1},
        {"rotate", [](Scene* t) { WorldRotate(t->world, kWorldRotateRight); }, 1},
        {"label given by the term character",
         [](Scene* t) {
             char term = 0;
             BlockTermChar(t->inWorld, &term);
         },
         0},
        {"label cleared",
         [](Scene* t) {
             t->inWorld->label = char(3);
             BlockClearLabel(t->inWorld);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Scene scene;
        c.run(&scene);
        EXPECT_EQ(onChangeCalls, c.onChange);
        if (c.onChange > 0) {
            EXPECT_EQ(onChangeLast, scene.world);
        }
    }
}

TEST(WorldNotify, NobodyListeningIsFine)
{
    Scene scene;
    WorldSetChangeCallback(scene.world, nullptr);
    EXPECT_EQ(scene.world->onChange, nullptr);
    WorldAddBlock(scene.world, scene.loose);
    WorldRotate(scene.world, kWorldRotateLeft);
    BlockSetShape(scene.inWorld, kShapeDodec);
    BlockSetNames(scene.inWorld, "c");
    EXPECT_EQ(onChangeCalls, 0);
    EXPECT_EQ(WorldBlockCount(scene.world), 2);
}

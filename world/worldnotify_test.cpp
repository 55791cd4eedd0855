// The two routes by which the world model tells the sentence side that truths may have
// changed: the block setters call WorldChanged, the world's own edits call onChange.
#include "world/worldnotify.h"

#include <gtest/gtest.h>
#include <string>

#include "world/world.h"

namespace {

int worldChangedCalls = 0;
World* worldChangedLast = nullptr;
int onChangeCalls = 0;

void CountOnChange(World*) { ++onChangeCalls; }

}  // namespace

// Stands in for the sentence lists' routine, which this program does not link.
void WorldChanged(World* world)
{
    ++worldChangedCalls;
    worldChangedLast = world;
}

namespace {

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
        worldChangedCalls = 0;
        worldChangedLast = nullptr;
        onChangeCalls = 0;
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

TEST(WorldNotify, EachOperationTakesItsRoute)
{
    struct Case {
        const char* operation;
        void (*run)(Scene* t);
        int worldChanged;
        int onChange;
    };
    const Case cases[] = {
        {"shape of a block in the world", [](Scene* t) { BlockSetShape(t->inWorld, 2); }, 1, 0},
        {"size of a block in the world", [](Scene* t) { BlockSetSize(t->inWorld, 2); }, 1, 0},
        {"names of a block in the world", [](Scene* t) { BlockSetNames(t->inWorld, "a"); }, 1,
         0},
        {"names cleared", [](Scene* t) { BlockSetNames(t->inWorld, nullptr); }, 1, 0},
        {"shape of a loose block", [](Scene* t) { BlockSetShape(t->loose, 1); }, 0, 0},
        {"names of a loose block", [](Scene* t) { BlockSetNames(t->loose, "b"); }, 0, 0},
        {"move of a loose block", [](Scene* t) { BlockSetPosition(t->loose, {5, 5}); }, 0, 0},
        {"move inside the world", [](Scene* t) { BlockSetPosition(t->inWorld, {6, 1}); }, 0, 1},
        {"refused move inside the world",
         [](Scene* t) { BlockSetPosition(t->inWorld, {-1, -1}); }, 0, 0},
        {"add", [](Scene* t) { WorldAddBlock(t->world, t->loose); }, 0, 1},
        {"add onto a taken square",
         [](Scene* t) {
             BlockSetPosition(t->loose, {3, 3});
             WorldAddBlock(t->world, t->loose);
         },
         0, 0},
        {"remove", [](Scene* t) { WorldRemoveBlock(t->world, t->inWorld); }, 0, 1},
        {"remove a block not in the world", [](Scene* t) { WorldRemoveBlock(t->world, t->loose); },
         0, 0},
        {"new block: added, then told once more",
         [](Scene* t) {
             Block* block = nullptr;
             WorldAddNewBlock(t->world, kShapeTet, &block);
         },
         0, 2},
        {"place near", [](Scene* t) { WorldPlaceNear(t->world, t->loose, true); }, 0, 1},
        {"rotate", [](Scene* t) { WorldRotate(t->world, kWorldRotateRight); }, 0, 1},
        {"label given by the term character",
         [](Scene* t) {
             char term = 0;
             BlockTermChar(t->inWorld, &term);
         },
         0, 0},
        {"label cleared",
         [](Scene* t) {
             t->inWorld->label = char(3);
             BlockClearLabel(t->inWorld);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Scene scene;
        c.run(&scene);
        EXPECT_EQ(worldChangedCalls, c.worldChanged);
        EXPECT_EQ(onChangeCalls, c.onChange);
        if (c.worldChanged > 0) {
            EXPECT_EQ(worldChangedLast, scene.world);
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
    EXPECT_EQ(onChangeCalls, 0);
    EXPECT_EQ(WorldBlockCount(scene.world), 2);
}

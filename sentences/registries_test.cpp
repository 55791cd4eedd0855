/*
 * Tests how the two registries carry world changes, closings and registrations over to the
 * sentence lists. The fixture verifies one list in two worlds, so both caches hold known answers,
 * and leaves it linked to the first. The tests then disturb a world and compare the sentences'
 * answers, both caches and the notice flags. In the compared texts 1 is true, 0 false and 2
 * unknown, one character per sentence.
 */
#include "sentences/registries.h"

#include <gtest/gtest.h>

#include "sentences/sentencetesting.h"

namespace {

class Registries : public SentenceListFixture {
public:
    void SetUp() override
    {
        SentenceListFixture::SetUp();
        first = OpenWorld();
        second = OpenWorld(true);
        list = Keep(TestListOf({"Cube(a)", "Tet(a)", "Cube(b)"}));
        // Verifying writes only to the linked cache, so the list is linked to and verified in each
        // world in turn. The first world comes last because the tests expect to start linked to
        // it.
        SentenceListLink(list, second);
        TestVerifyAll(list);
        SentenceListLink(list, first);
        TestVerifyAll(list);
        ASSERT_EQ(TestTruthText(list), "100");
        ASSERT_EQ(TestCacheText(SentenceListCache(list, 1), 3), "011");
    }
    World* first = nullptr;
    World* second = nullptr;
    SentenceList* list = nullptr;
};

// A change resets the whole cache of that world, so Cube(b) becomes unknown along with the
// sentences about a. The second cache keeps its 011.
TEST_F(Registries, ChangingABlockOfTheLinkedWorldForgetsEveryTruth)
{
    Block* a = WorldBlockAt(first, Square{0, 0});
    BlockSetShape(a, kShapeDodec);
    EXPECT_EQ(TestTruthText(list), "222");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 3), "222");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 3), "011");
    EXPECT_TRUE(SentenceListTakeNotice(list));
    // The first call marked the change as noticed, so the same change is not reported twice.
    EXPECT_FALSE(SentenceListTakeNotice(list));
}

TEST_F(Registries, ChangingAnotherWorldResetsOnlyItsCache)
{
    BlockSetNames(WorldBlockAt(second, Square{4, 4}), "c");
    // The list is linked to cache 0 and the change concerns cache 1, so the sentences keep the
    // answers they show.
    EXPECT_EQ(TestTruthText(list), "100");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 3), "100");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 3), "222");
    EXPECT_FALSE(SentenceListTakeNotice(list));
}

TEST_F(Registries, AnotherWorldThenTheLinkedOneForgetsBoth)
{
    BlockSetSize(WorldBlockAt(second, Square{0, 0}), kSizeMedium);
    BlockSetSize(WorldBlockAt(first, Square{0, 0}), kSizeMedium);
    EXPECT_EQ(TestTruthText(list), "222");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 3), "222");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 3), "222");
}

TEST_F(Registries, RegisteredWorldsHearOfAddedAndMovedBlocks)
{
    Block* c = TestBlockAdd(first, kShapeTet, 7, 7, "c");  // through the world's onChange
    EXPECT_EQ(TestTruthText(list), "222");
    // Fills the cache again; without this the move below would find it already unknown and the
    // check would prove nothing.
    TestVerifyAll(list);
    BlockSetPosition(c, Square{7, 6});
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 3), "222");

    UnregisterWorld(second);
    EXPECT_EQ(second->onChange, nullptr);
    TestBlockAdd(second, kShapeTet, 7, 7, "c");  // nobody listens any more
    // The cache goes together with the registration, which keeps one cache per entry of
    // openWorlds.
    EXPECT_EQ(DynArrayCount(list->truthCaches), 1);
    RegisterWorld(second);
    RegisterWorld(second);  // a second time changes nothing
    EXPECT_EQ(DynArrayCount(openWorlds), 2);
    EXPECT_EQ(DynArrayCount(list->truthCaches), 2);
}

TEST_F(Registries, ClosingTheLastWorldUnlinksAndDropsTheTruthClaims)
{
    SentenceSetClaims(SentenceListGet(list, 0), 0x04);  // WFF? no, Sentence? yes, True? no
    CloseWorld(second);
    // The second world had index 1 and the list is linked to index 0, so this closing leaves the
    // link alone.
    EXPECT_EQ(SentenceListLinkedWorld(list), first);
    CloseWorld(first);
    EXPECT_EQ(SentenceListLinkedCache(list), nullptr);
    EXPECT_EQ(DynArrayCount(list->truthCaches), 0);
    // Each question takes two bits, with True? in the top pair. Setting that pair to 2 turns 0x04
    // into 0x24 and 0x15 into 0x25, while the other two claims stay.
    EXPECT_EQ(SentenceClaims(SentenceListGet(list, 0)), 0x24);
    EXPECT_EQ(SentenceClaims(SentenceListGet(list, 1)), 0x25);
}

TEST_F(Registries, ClosingAWorldKeepsEveryOtherLinkOnItsOwnWorld)
{
    // The three lists are linked to indices 0, 1 and 2, one for each case in UnregisterWorld.
    // Closing the second world leaves them at 0, 0 and 1.
    World* third = OpenWorld(true);
    SentenceList* onSecond = Keep(TestListOf({"Cube(a)"}));
    SentenceList* onThird = Keep(TestListOf({"Cube(a)"}));
    SentenceListLink(onSecond, second);
    SentenceListLink(onThird, third);
    TestVerifyAll(onThird);

    CloseWorld(second);
    EXPECT_EQ(SentenceListLinkedWorld(list), first);      // before the closed one: unmoved
    EXPECT_EQ(SentenceListLinkedWorld(onSecond), first);  // its world closed: the first one
    EXPECT_EQ(SentenceListLinkedWorld(onThird), third);   // after it: still the same world
    // The known answer moved down with its cache from index 2 to 1; had the link not followed,
    // this lookup would find no cache.
    EXPECT_EQ(TestCacheText(SentenceListLinkedCache(onThird), 1), "0");
    // Neither had anything pending, so neither is told: the window relinks on its own.
    EXPECT_FALSE(SentenceListTakeNotice(onSecond));
    EXPECT_FALSE(SentenceListTakeNotice(onThird));

    CloseWorld(first);
    // Only the third world is left. This list lost its world and falls back to index 0, while
    // onThird moves from 1 to 0, so both end up on the same one.
    EXPECT_EQ(SentenceListLinkedWorld(list), third);
    EXPECT_EQ(SentenceListLinkedWorld(onThird), third);
}

TEST_F(Registries, NoticeFlagsFollowTheirTable)
{
    SentenceList* other = Keep(TestListOf({"Cube(a)"}));
    // The change of the second world in the table sets this list's flag, and the later change of
    // the first world clears it again, which is why the last check expects false.
    SentenceListLink(other, second);
    // The steps build on one another: each starts from the flags the one before left, so they
    // can't be reordered on their own. The lambdas capture nothing, as a plain function pointer
    // requires, and get the fixture as an argument.
    struct Step {
        const char* event;
        void (*apply)(Registries*);
        bool linkedWorldChanged;
        bool noticed;
    } steps[] = {
        {"change of the linked world", [](Registries* t) { WorldChanged(t->first); }, true, false},
        {"take notice", [](Registries* t) { SentenceListTakeNotice(t->list); }, true, true},
        {"change of another world", [](Registries* t) { WorldChanged(t->second); }, false, true},
        {"change of the linked world", [](Registries* t) { WorldChanged(t->first); }, true, false},
        {"evaluate",
         [](Registries* t) {
             int code;
             SentenceListEvaluate(t->list, 0, &code, nullptr);
         },
         false, false},
        {"change of a world nobody registered",
         [](Registries*) {
             // An unregistered world has no index, so WorldChanged returns before it touches a
             // list and the flags left by the evaluation remain.
             World* stranger = WorldCreate();
             WorldChanged(stranger);
             WorldDestroy(stranger);
         },
         false, false},
        {"linked world closed, notice not taken", [](Registries* t) { t->CloseWorld(t->first); },
         true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        step.apply(this);
        EXPECT_EQ(list->noticeFlags.linkedWorldChanged, step.linkedWorldChanged);
        EXPECT_EQ(list->noticeFlags.noticed, step.noticed);
    }
    // The other list was linked to the second world all along.
    EXPECT_FALSE(other->noticeFlags.linkedWorldChanged);
}

TEST_F(Registries, ClosingListsTrimsBothRegistries)
{
    for (int i = 0; i < 9; i++)
        Keep(SentenceListCreate(true));
    // Nine lists and the fixture's own make ten. Destroying a list trims both registries, so the
    // groups shrink as the lists go.
    EXPECT_EQ(openSentenceLists->groups, 3);
    while (lists.size() > 1)
        Drop(lists.back());
    EXPECT_EQ(openSentenceLists->groups, 1);
    EXPECT_EQ(openWorlds->groups, 1);
}

}  // namespace

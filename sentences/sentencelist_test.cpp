/*
 * Tests the sentence list on its own: its limits, its handling of bad indices, and how the cached
 * truths follow the sentences. The plain tests build small lists as they need them. The
 * VerifiedList tests start from four sentences verified in two worlds with opposite answers, so a
 * mix-up between caches shows in the digits. There 1 means true, 0 false and 2 unknown, and texts
 * longer than the list also show the unused bytes behind it.
 */
#include "sentences/sentencelist.h"

#include <gtest/gtest.h>

#include "sentences/sentencetesting.h"

namespace {

using SentenceList_ = SentenceListFixture;

TEST_F(SentenceList_, CreatedWithAFreshCacheForEveryOpenWorld)
{
    OpenWorld();
    OpenWorld();
    OpenWorld();
    SentenceList* list = Keep(SentenceListCreate(true));
    EXPECT_EQ(SentenceListCount(list), 1);
    EXPECT_EQ(SentenceText(SentenceListGet(list, 0)), nullptr);
    EXPECT_EQ(DynArrayCount(list->truthCaches), 3);
    // These three caches come from SentenceListCreate, as the worlds were open first. The fourth
    // world below opens after the list, so its cache has to come from RegisterWorld.
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(TestCacheText(SentenceListCache(list, k), 99), std::string(99, '2'));
    EXPECT_EQ(SentenceListLinkedWorld(list), nullptr);
    EXPECT_TRUE(list->noticeFlags.noticed);
    EXPECT_FALSE(list->noticeFlags.linkedWorldChanged);
    // Index 0 also shows that the registry was empty when the test began, so no list from an
    // earlier test was left behind.
    EXPECT_EQ(DynArrayFind(openSentenceLists, list), 0);

    OpenWorld();
    EXPECT_EQ(DynArrayCount(list->truthCaches), 4);
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 3), 99), std::string(99, '2'));
    EXPECT_EQ(SentenceListCache(list, 4), nullptr);
}

TEST_F(SentenceList_, HoldsAtMost99Sentences)
{
    SentenceList* list = Keep(SentenceListCreate(true));
    // Stops at 98 so that the addition that reaches the limit can be checked by itself.
    while (SentenceListCount(list) < 98)
        ASSERT_NE(SentenceListAddAfter(list, SentenceListCount(list) - 1), nullptr);
    EXPECT_NE(SentenceListAddAfter(list, 97), nullptr);
    EXPECT_EQ(SentenceListCount(list), 99);
    // Index 98 is the last sentence and position 0 is valid too, so both refusals come from the
    // limit of 99 and not from the index.
    EXPECT_EQ(SentenceListAddAfter(list, 98), nullptr);
    EXPECT_EQ(SentenceListAddAt(list, 0), nullptr);
    EXPECT_EQ(SentenceListCount(list), 99);
}

TEST_F(SentenceList_, AddsOutsideTheListAreRefused)
{
    SentenceList* list = Keep(TestListOf({"P", "Q"}));
    // With two sentences, adding after accepts -1 to 1 and adding at accepts 0 to 2. The four
    // calls try the first value outside each end.
    EXPECT_EQ(SentenceListAddAfter(list, 2), nullptr);
    EXPECT_EQ(SentenceListAddAfter(list, -2), nullptr);
    EXPECT_EQ(SentenceListAddAt(list, 3), nullptr);
    EXPECT_EQ(SentenceListAddAt(list, -1), nullptr);
    EXPECT_EQ(SentenceListCount(list), 2);
    EXPECT_EQ(SentenceListGet(list, 2), nullptr);
    EXPECT_EQ(SentenceListGet(list, -1), nullptr);
    // Neither call returns anything, so the count afterwards is what shows that they did nothing.
    SentenceListRemove(list, 2);
    SentenceListTextChanged(list, -1);
    EXPECT_EQ(SentenceListCount(list), 2);
}

TEST_F(SentenceList_, IndicesPastSixteenBitsAreOutOfRangeToo)
{
    World* world = OpenWorld();
    SentenceList* list = Keep(TestListOf({"Cube(a)", "Tet(a)"}));
    SentenceListLink(list, world);
    TestVerifyAll(list);
    // Cut to 16 bits these would be 0, 1, 4464 and 0, so three of the four would land on a real
    // sentence if a check came after the cast.
    for (int index : {65536, 65537, 70000, -65536}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(SentenceListGet(list, index), nullptr);
        EXPECT_EQ(SentenceListCache(list, index), nullptr);
        EXPECT_EQ(OpenWorldAt(index), nullptr);
        // Starts at -1 so that the check below proves the code is written even when there is no
        // sentence to verify.
        int code = -1;
        EXPECT_EQ(SentenceListEvaluate(list, index, &code, nullptr), kStatusUnknown);
        EXPECT_EQ(code, VerifyNothingToReport);
        EXPECT_FALSE(SentenceListSetClaims(list, index, 0x2A));
        StatusWord claims = 0, match = 0;
        SentenceListInspectorStatus(list, index, &claims, &match);
        EXPECT_EQ(claims, kStatusUnknown);
        SentenceListTextChanged(list, index);
        SentenceListRemove(list, index);
        // The checks from here on look at sentence 0 and the linked cache, where a wrapped index
        // would have left its mark: a removed sentence, claims of 0x2A or a forgotten truth.
        ASSERT_EQ(SentenceListCount(list), 2);
        EXPECT_EQ(SentenceText(SentenceListGet(list, 0)), std::string("Cube(a)"));
        EXPECT_EQ(SentenceClaims(SentenceListGet(list, 0)), kStatusAllYes);
        EXPECT_EQ(TestTruthText(list), "10");
        EXPECT_EQ(TestCacheText(SentenceListLinkedCache(list), 2), "10");
    }
}

// Cube(a) is true in the first world and false in the flipped one; Tet(a) the other way.
class VerifiedList : public SentenceListFixture {
public:
    void SetUp() override
    {
        SentenceListFixture::SetUp();
        first = OpenWorld();
        second = OpenWorld(true);
        list = Keep(TestListOf({"Cube(a)", "Tet(a)", "Cube(b)", "Tet(b)"}));
        // Each verification fills only the linked cache, so both worlds are linked in turn. The
        // list ends on the first one, cache 0.
        SentenceListLink(list, second);
        TestVerifyAll(list);
        SentenceListLink(list, first);
        TestVerifyAll(list);
        // The fifth digit lies past the four sentences and is still unknown.
        ASSERT_EQ(TestCacheText(SentenceListCache(list, 0), 5), "10012");
        ASSERT_EQ(TestCacheText(SentenceListCache(list, 1), 5), "01102");
    }
    World* first = nullptr;
    World* second = nullptr;
    SentenceList* list = nullptr;
};

TEST_F(VerifiedList, InsertingShiftsTheCachedTruthsOfEveryWorld)
{
    Sentence* added = SentenceListAddAt(list, 2);
    ASSERT_EQ(SentenceListGet(list, 2), added);
    // The first two bytes stay, a 2 goes in at index 2 and the rest moves up: 10 and 012 become
    // 102012, and in the other world 01 and 102 become 012102.
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 6), "102012");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 6), "012102");
    EXPECT_EQ(SentenceText(SentenceListGet(list, 3)), std::string("Cube(b)"));
}

TEST_F(VerifiedList, AddingAfterShiftsUnlessTheSentenceGoesLast)
{
    SentenceListAddAfter(list, 3);
    // No gap was opened: these are the old digits, and the new last sentence took over a byte that
    // was already 2.
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 6), "100122");
    SentenceListAddAfter(list, 0);
    // Now the position lies inside the list, so a 2 goes in after the first digit and 00122 moves
    // up, in the second world's cache likewise.
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 7), "1200122");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 7), "0211022");
    // An index of -1 puts the sentence in front of all the others, so the whole cache shifts.
    SentenceListAddAfter(list, -1);
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 8), "21200122");
}

TEST_F(VerifiedList, RemovingMovesTheCachedTruthsDown)
{
    SentenceListRemove(list, 0);
    EXPECT_EQ(SentenceListCount(list), 3);
    EXPECT_EQ(SentenceText(SentenceListGet(list, 0)), std::string("Tet(a)"));
    // The first digit is gone from both caches: 10012 leaves 0012 and 01102 leaves 1102.
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 4), "0012");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 4), "1102");
    // Closing the gap pulls the bytes down and leaves the last one free, so it has to be filled
    // with unknown.
    EXPECT_EQ(SentenceListCache(list, 0)->truth[98], 2);
}

TEST_F(VerifiedList, TheLastCacheByteFallsOffAndIsRefilled)
{
    // Grows the list to 98 sentences, so the last one is at index 97 and there is room for exactly
    // one more.
    while (SentenceListCount(list) < 98)
        SentenceListAddAfter(list, SentenceListCount(list) - 1);
    SentenceSetClaims(SentenceListGet(list, 97), kStatusAllYes);
    SentenceSetText(SentenceListGet(list, 97), "Cube(a)");
    int code;
    SentenceListEvaluate(list, 97, &code, nullptr);
    ASSERT_EQ(SentenceListCache(list, 0)->truth[97], 1);
    // The insertion at the front pushes the known answer from byte 97 to 98, the last one a cache
    // has.
    SentenceListAddAt(list, 0);
    EXPECT_EQ(SentenceListCache(list, 0)->truth[98], 1);
    SentenceListRemove(list, 98);
    // With no byte behind it to move down, the old 1 would stay here if the freed byte were not
    // refilled.
    EXPECT_EQ(SentenceListCache(list, 0)->truth[98], 2);
}

TEST_F(VerifiedList, AnEditForgetsThatSentenceInEveryWorld)
{
    SentenceListTextChanged(list, 1);
    // All three answers are forgotten, not only True?, since new text may also change whether it
    // is a formula or a sentence.
    EXPECT_EQ(SentenceAnswers(SentenceListGet(list, 1)), kStatusUnknown);
    // Only the digit at index 1 turns to 2, in both caches: 1001 becomes 1201 and 0110 becomes
    // 0210.
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 0), 4), "1201");
    EXPECT_EQ(TestCacheText(SentenceListCache(list, 1), 4), "0210");
}

TEST_F(VerifiedList, LinkingShowsTheCachedTruthsOfThatWorld)
{
    SentenceListLink(list, second);
    EXPECT_EQ(SentenceListLinkedWorld(list), second);
    // Nothing is verified between the link and this check, so the digits can only come from the
    // second world's cache.
    EXPECT_EQ(TestTruthText(list), "0110");
    SentenceListLink(list, nullptr);
    EXPECT_EQ(SentenceListLinkedWorld(list), nullptr);
    EXPECT_EQ(TestTruthText(list), "2222");
    World* stranger = WorldCreate();  // never registered: counts as no world
    SentenceListLink(list, stranger);
    EXPECT_EQ(SentenceListLinkedCache(list), nullptr);
    WorldDestroy(stranger);
}

TEST_F(VerifiedList, EvaluatingStoresTheTruthInTheLinkedCacheOnly)
{
    // Forgets sentence 0 in both caches, so that a 1 found afterwards must come from the new
    // evaluation.
    SentenceListTextChanged(list, 0);
    SentenceSetText(SentenceListGet(list, 0), "Tet(b)");
    int code = -1;
    char letters[kLetterBufferSize];
    StatusWord match = SentenceListEvaluate(list, 0, &code, letters);
    EXPECT_EQ(code, VerifyNothingToReport);
    EXPECT_EQ(match, kStatusAllYes);  // the claims are still all yes, and Tet(b) is true
    EXPECT_EQ(SentenceListCache(list, 0)->truth[0], 1);
    EXPECT_EQ(SentenceListCache(list, 1)->truth[0], 2);  // the edit forgot it, nothing since
    // Both flags end up false, unlike a new list, which starts as noticed.
    EXPECT_FALSE(list->noticeFlags.noticed);
    EXPECT_FALSE(list->noticeFlags.linkedWorldChanged);
}

TEST_F(VerifiedList, InspectorJudgesTheTruthClaimFromTheCache)
{
    // Each question takes two bits, with WFF? lowest and True? highest: 1 is yes, 0 no and 2
    // unknown. Sentence 0 has yes for all its answers, so each claim is its own verdict: yes
    // agrees, no differs and unknown is not judged. That is why the three columns are equal; with
    // other answers they would not be.
    struct Case {
        StatusWord claims;
        StatusWord claimsSeen;
        StatusWord match;
    } cases[] = {
        {0x15, 0x15, 0x15},  // claimed true, cached true
        {0x05, 0x05, 0x05},  // claimed false: WFF? and Sentence? agree, True? differs
        {0x25, 0x25, 0x25},  // no truth claim: not judged
        {0x2A, 0x2A, 0x2A},  // nothing claimed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims);
        SentenceSetClaims(SentenceListGet(list, 0), c.claims);
        StatusWord claims = 0, match = 0;
        SentenceListInspectorStatus(list, 0, &claims, &match);
        EXPECT_EQ(claims, c.claimsSeen);
        EXPECT_EQ(match, c.match);
    }
    // Unlinked, or once the cache forgot it, the truth claim is not judged.
    SentenceSetClaims(SentenceListGet(list, 0), 0x15);
    // The claim stays yes, but the cached answer is now unknown, so there is nothing to compare it
    // with.
    SentenceListTextChanged(list, 0);
    StatusWord claims = 0, match = 0;
    SentenceListInspectorStatus(list, 0, &claims, &match);
    EXPECT_EQ(StatusGet(match, StatusTrue), TruthUnknown);
}

TEST_F(VerifiedList, SettingClaimsTellsWhetherTheMarksMayChange)
{
    Sentence* s = SentenceListGet(list, 0);
    EXPECT_FALSE(SentenceListSetClaims(list, 0, 0x15));  // unchanged
    // The claim goes from yes to no while the answer is known, so the mark beside the sentence may
    // change.
    EXPECT_TRUE(SentenceListSetClaims(list, 0, 0x05));   // True? known, claim changed
    EXPECT_EQ(SentenceClaims(s), 0x05);
    SentenceListTextChanged(list, 0);  // nothing known any more
    // The claims do change here, from 0x05 to 0x2A, but no answer is known, so the result is still
    // false.
    EXPECT_FALSE(SentenceListSetClaims(list, 0, 0x2A));
    // The list has four sentences, so index 7 has none to change.
    EXPECT_FALSE(SentenceListSetClaims(list, 7, 0x15));
}

TEST_F(VerifiedList, CopyHasItsOwnSentencesAndTheSameCachesAndLink)
{
    SentenceList* copy = Keep(SentenceListCopy(list));
    EXPECT_EQ(DynArrayCount(openSentenceLists), 2);
    ASSERT_EQ(SentenceListCount(copy), 4);
    EXPECT_NE(SentenceListGet(copy, 0), SentenceListGet(list, 0));
    EXPECT_EQ(SentenceText(SentenceListGet(copy, 3)), std::string("Tet(b)"));
    EXPECT_EQ(SentenceAnswers(SentenceListGet(copy, 0)),
              SentenceAnswers(SentenceListGet(list, 0)));
    // Creating the copy already made two caches; copying by appending would have left four and
    // broken the match with openWorlds.
    EXPECT_EQ(DynArrayCount(copy->truthCaches), 2);  // one per open world, not two
    EXPECT_EQ(TestCacheText(SentenceListCache(copy, 1), 5), "01102");
    EXPECT_EQ(SentenceListLinkedWorld(copy), first);
    // Once the original is gone, the copy can only answer from sentences of its own. The pointer
    // is cleared so that nothing uses the dropped list.
    Drop(list);
    list = nullptr;
    EXPECT_EQ(SentenceText(SentenceListGet(copy, 0)), std::string("Cube(a)"));
}

}  // namespace

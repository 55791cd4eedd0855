/*
 * Checks DynArray through its public functions, and also reads the groups and elemSize fields to
 * pin down when capacity changes. Pointer-mode tests start from one helper that stores addresses
 * of a shared static array, so expected results are written as addresses; by-value tests store
 * small records or bytes. Each test destroys the arrays it makes, which leaves the shared items as
 * the only state between tests.
 */
#include "foundation/dynarray.h"

#include <gtest/gtest.h>

namespace {

// Only the addresses matter. The ints are never written and all stay zero, so a search that
// compared what the pointers lead to would match the wrong element.
int gItems[10];

// Puts &gItems[i] at index i. n may be at most 10, the size of gItems, and the caller must destroy
// the result.
DynArray* PointerArrayOf(int n)
{
    DynArray* a = DynArrayCreate(99, false);
    for (int i = 0; i < n; i++)
        DynArrayAppend(a, &gItems[i]);
    return a;
}

TEST(DynArray, NewArrayInEitherModeHoldsFourAndIgnoresSizeInPointerMode)
{
    DynArray* p = DynArrayCreate(99, false);
    DynArray* v = DynArrayCreate(3, true);
    EXPECT_EQ(DynArrayCount(p), 0);
    EXPECT_EQ(p->groups, 1);
    EXPECT_EQ(p->elemSize, sizeof(void*));
    EXPECT_EQ(v->elemSize, 3);
    EXPECT_EQ(v->groups, 1);
    DynArrayDestroy(p);
    DynArrayDestroy(v);
}

TEST(DynArray, GrowsOneGroupAtATime)
{
    DynArray* a = PointerArrayOf(4);
    EXPECT_EQ(a->groups, 1);
    DynArrayAppend(a, &gItems[4]);
    EXPECT_EQ(a->groups, 2);
    // Items 5 to 8 bring the count to 9, one more than two groups hold, hence the third group.
    for (int i = 5; i < 9; i++)
        DynArrayAppend(a, &gItems[i]);
    EXPECT_EQ(a->groups, 3);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(DynArrayGet(a, uint16_t(i)), &gItems[i]);
    DynArrayDestroy(a);
}

TEST(DynArray, OutOfRangeIndicesReadNullAndWriteNothing)
{
    DynArray* a = PointerArrayOf(3);
    EXPECT_EQ(DynArrayGet(a, 3), nullptr);
    EXPECT_EQ(DynArrayGet(a, 100), nullptr);
    // Converts to 65535, far above the count of 3.
    EXPECT_EQ(DynArrayGet(a, uint16_t(-1)), nullptr);
    // Index 3 lies inside the allocated group of four but is not in use: the limit is count, not
    // capacity.
    DynArraySet(a, &gItems[9], 3);
    DynArrayInsert(a, &gItems[9], 4);  // count + 1: unchanged
    DynArrayRemoveAt(a, 3);
    EXPECT_EQ(DynArrayCount(a), 3);
    DynArrayInsert(a, &gItems[9], 3);  // count: append
    EXPECT_EQ(DynArrayCount(a), 4);
    EXPECT_EQ(DynArrayGet(a, 3), &gItems[9]);
    DynArrayDestroy(a);

    DynArray* e = DynArrayCreate(4, true);
    // The count is unsigned, so going below zero would wrap to 65535.
    DynArrayDropLast(e);
    DynArrayRemoveAt(e, 0);
    EXPECT_EQ(DynArrayCount(e), 0);
    EXPECT_EQ(DynArrayFind(e, &gItems[0]), -1);
    DynArrayDestroy(e);
}

TEST(DynArray, InsertAndRemoveMoveLaterElements)
{
    DynArray* a = PointerArrayOf(4);
    DynArrayInsert(a, &gItems[9], 1);  // grows: was full
    EXPECT_EQ(a->groups, 2);
    int* expected[] = {&gItems[0], &gItems[9], &gItems[1], &gItems[2], &gItems[3]};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(DynArrayGet(a, uint16_t(i)), expected[i]);
    DynArrayRemoveAt(a, 4);  // the last: nothing moves
    DynArrayRemoveAt(a, 0);
    ASSERT_EQ(DynArrayCount(a), 3);
    EXPECT_EQ(DynArrayGet(a, 0), &gItems[9]);
    EXPECT_EQ(DynArrayGet(a, 2), &gItems[2]);
    EXPECT_EQ(a->groups, 2);  // removal never trims
    DynArrayDestroy(a);
}

TEST(DynArray, FindReturnsHighestMatchInBothModes)
{
    DynArray* a = PointerArrayOf(3);
    // gItems[1] now sits at indices 1 and 3, and the search must report 3.
    DynArrayAppend(a, &gItems[1]);
    EXPECT_EQ(DynArrayFind(a, &gItems[1]), 3);
    EXPECT_EQ(DynArrayFind(a, &gItems[7]), -1);
    DynArrayDestroy(a);

    DynArray* bytes = DynArrayCreate(1, true);
    for (unsigned char c : {'x', 'y', 'z', 'y'})
        DynArrayAppend(bytes, &c);
    // A separate variable from the one appended, so only comparing bytes can find it.
    unsigned char y = 'y', q = 'q';
    EXPECT_EQ(DynArrayFind(bytes, &y), 3);
    EXPECT_EQ(DynArrayFind(bytes, &q), -1);
    EXPECT_EQ(*static_cast<unsigned char*>(DynArrayGet(bytes, 2)), 'z');
    DynArrayDestroy(bytes);
}

TEST(DynArray, TrimSetsCapacityStrictlyAboveCount)
{
    DynArray* a = PointerArrayOf(4);
    // Four elements fill one group exactly, so here the trim raises capacity to eight.
    DynArrayTrim(a);
    EXPECT_EQ(a->groups, 2);
    DynArrayDestroy(a);

    DynArray* b = PointerArrayOf(9);
    EXPECT_EQ(b->groups, 3);
    while (DynArrayCount(b))
        DynArrayDropLast(b);
    DynArrayTrim(b);
    EXPECT_EQ(b->groups, 1);
    DynArrayDestroy(b);

    DynArray* c = PointerArrayOf(7);
    // Seven elements took two groups; clearing alone goes back to one, with no trim call.
    DynArrayClear(c);
    EXPECT_EQ(DynArrayCount(c), 0);
    EXPECT_EQ(c->groups, 1);
    DynArrayDestroy(c);
}

TEST(DynArray, CopyTakesSourceCapacityAndSharesPointers)
{
    DynArray* a = PointerArrayOf(9);
    DynArray* c = DynArrayCopy(a);
    EXPECT_EQ(c->groups, 3);
    ASSERT_EQ(DynArrayCount(c), 9);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(DynArrayGet(c, uint16_t(i)), &gItems[i]);
    // Both arrays point at the same static ints, so destroying either must leave the elements
    // alone.
    DynArrayDestroy(a);
    DynArrayDestroy(c);

    struct Rec {
        int a, b;
    } r{1, 2};
    DynArray* v = DynArrayCreate(sizeof r, true);
    DynArrayAppend(v, &r);
    DynArray* vc = DynArrayCopy(v);
    r.a = 5;  // the copy holds its own bytes
    EXPECT_EQ(static_cast<Rec*>(DynArrayGet(vc, 0))->a, 1);
    EXPECT_EQ(vc->groups, 1);
    DynArrayDestroy(v);
    DynArrayDestroy(vc);
}

// The typed view reads and writes the pointer-mode array it wraps, out-of-range as null.
TEST(DynPtrArray, ViewsThePointersOfItsArray)
{
    DynArray* a = PointerArrayOf(3);
    DynPtrArray<int> view{a};
    EXPECT_EQ(view.Count(), 3);
    EXPECT_EQ(view.Get(1), &gItems[1]);
    EXPECT_EQ(view.Get(3), nullptr);
    view.Append(&gItems[5]);
    // The order is now items 4, 0, 1, 2, 5, which puts item 5 at index 4; removing index 1 then
    // drops item 0.
    view.Insert(&gItems[4], 0);
    EXPECT_EQ(view.Find(&gItems[5]), 4);
    view.RemoveAt(1);
    EXPECT_EQ(DynArrayCount(a), 4);
    EXPECT_EQ(DynArrayGet(a, 0), &gItems[4]);
    EXPECT_EQ(view.Get(1), &gItems[1]);
    EXPECT_EQ(view.Find(&gItems[9]), -1);
    DynArrayDestroy(a);
}

}  // namespace

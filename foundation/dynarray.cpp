/*
 * A growable array in one heap block, sized in groups of four slots. Elements are kept either by
 * value, as copies of elemSize bytes, or as bare pointers whose targets the array never frees.
 * Removing only lowers the count; trimming or clearing gives room back. Adding, trimming and
 * clearing may move the block, so a pointer got from a by-value array must not be kept across
 * them.
 */
#include "foundation/dynarray.h"

#include <cstdlib>
#include <cstring>

namespace {

size_t StorageBytes(const DynArray* array) { return size_t{4} * array->groups * array->elemSize; }

char* Slot(const DynArray* array, uint16_t index)
{
    return static_cast<char*>(array->data) + size_t{index} * array->elemSize;
}

// The new size comes from groups, so callers change that first.
void Reallocate(DynArray* array)
{
    void* data = std::realloc(array->data, StorageBytes(array));
    if (data)
        array->data = data;
}

void GrowIfFull(DynArray* array)
{
    // Four elements fill one group; adding a fifth first makes it two groups, eight slots.
    if (array->count == 4u * array->groups) {
        array->groups++;
        Reallocate(array);
    }
}

}  // namespace

DynArray* DynArrayCreate(uint16_t elemSize, bool byValue)
{
    auto* array = static_cast<DynArray*>(std::malloc(sizeof(DynArray)));
    array->byValue = byValue ? 1 : 0;
    // A pointer array ignores the caller's size.
    array->elemSize = byValue ? elemSize : uint16_t{sizeof(void*)};
    array->groups = 1;
    array->count = 0;
    array->data = std::malloc(StorageBytes(array));
    return array;
}

DynArray* DynArrayCopy(const DynArray* source)
{
    DynArray* copy = DynArrayCreate(source->elemSize, source->byValue != 0);
    // A new array has one group, enough for four elements; a source of nine needs more, so its own
    // group count is taken over.
    if (4u * copy->groups < source->count) {
        copy->groups = source->groups;
        Reallocate(copy);
    }
    // In a pointer array this copies the pointers, and both arrays then share the items.
    std::memcpy(copy->data, source->data, size_t{source->count} * source->elemSize);
    copy->count = source->count;
    return copy;
}

void DynArrayDestroy(DynArray* array)
{
    if (!array)
        return;
    std::free(array->data);
    std::free(array);
}

uint16_t DynArrayCount(const DynArray* array) { return array->count; }

void* DynArrayGet(const DynArray* array, uint16_t index)
{
    if (index >= array->count)
        return nullptr;
    if (array->byValue)
        return Slot(array, index);
    void* item;
    std::memcpy(&item, Slot(array, index), sizeof item);
    return item;
}

void DynArraySet(DynArray* array, const void* item, uint16_t index)
{
    if (index >= array->count)
        return;
    if (array->byValue)
        std::memcpy(Slot(array, index), item, array->elemSize);
    else
        std::memcpy(Slot(array, index), &item, sizeof item);
}

void DynArrayAppend(DynArray* array, const void* item)
{
    GrowIfFull(array);
    // The count goes up before the store, because DynArraySet ignores an index at or past it.
    uint16_t index = array->count++;
    DynArraySet(array, item, index);
}

void DynArrayInsert(DynArray* array, const void* item, uint16_t index)
{
    if (index > array->count)
        return;
    if (index == array->count) {
        DynArrayAppend(array, item);
        return;
    }
    GrowIfFull(array);
    // With three elements and index 1, slots 1 and 2 move to 2 and 3. The ranges overlap, hence
    // memmove.
    std::memmove(Slot(array, index + 1), Slot(array, index),
                 size_t(array->count - index) * array->elemSize);
    array->count++;
    DynArraySet(array, item, index);
}

void DynArrayRemoveAt(DynArray* array, uint16_t index)
{
    if (index >= array->count)
        return;
    if (index + 1 < array->count)
        std::memmove(Slot(array, index), Slot(array, index + 1),
                     size_t(array->count - index - 1) * array->elemSize);
    array->count--;
}

void DynArrayDropLast(DynArray* array)
{
    if (array->count > 0)
        array->count--;
}

int DynArrayFind(const DynArray* array, const void* item)
{
    // Searches from the end, so among duplicates the last is found: 5 in 5, 7, 5 gives 2.
    for (int i = array->count - 1; i >= 0; i--) {
        const char* slot = Slot(array, uint16_t(i));
        if (array->byValue ? std::memcmp(slot, item, array->elemSize) == 0
                           : std::memcmp(slot, &item, sizeof item) == 0)
            return i;
    }
    return -1;
}

void DynArrayClear(DynArray* array)
{
    array->count = 0;
    DynArrayTrim(array);
}

void DynArrayTrim(DynArray* array)
{
    // One group more than the full ones: four elements keep two groups, and an empty array keeps
    // one, so the size is never zero.
    uint16_t groups = uint16_t(array->count / 4 + 1);
    if (groups != array->groups) {
        array->groups = groups;
        Reallocate(array);
    }
}

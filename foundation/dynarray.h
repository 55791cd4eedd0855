// DynArray: the one growable container. Pointer mode stores caller-owned pointers; by-value
// mode copies fixed-size records into its own storage. Capacity grows one group of four
// elements at a time. Out-of-range indices are never errors: they read as null and write
// nothing. Indices are 16-bit and compared unsigned, so a negative index is out of range.
#pragma once

#include <cstdint>

struct DynArray {
    void* data;         // 4 * groups * elemSize bytes, contiguous
    uint16_t groups;    // capacity in groups of four elements, at least 1
    uint16_t count;     // elements in use, at indices 0 .. count - 1
    uint16_t elemSize;  // bytes per element; sizeof(void*) in pointer mode
    uint16_t byValue;   // nonzero: by-value mode
};

DynArray* DynArrayCreate(uint16_t elemSize, bool byValue);
DynArray* DynArrayCopy(const DynArray* source);
void DynArrayDestroy(DynArray* array);

uint16_t DynArrayCount(const DynArray* array);
void* DynArrayGet(const DynArray* array, uint16_t index);
void DynArraySet(DynArray* array, const void* item, uint16_t index);
void DynArrayAppend(DynArray* array, const void* item);
void DynArrayInsert(DynArray* array, const void* item, uint16_t index);
void DynArrayRemoveAt(DynArray* array, uint16_t index);
void DynArrayDropLast(DynArray* array);
int DynArrayFind(const DynArray* array, const void* item);
void DynArrayClear(DynArray* array);
void DynArrayTrim(DynArray* array);

// Typed view of a pointer-mode array, for callers that know their element type.
template <typename T>
struct DynPtrArray {
    DynArray* array;
    uint16_t Count() const { return DynArrayCount(array); }
    T* Get(uint16_t index) const { return static_cast<T*>(DynArrayGet(array, index)); }
    void Append(T* item) { DynArrayAppend(array, item); }
    void Insert(T* item, uint16_t index) { DynArrayInsert(array, item, index); }
    void RemoveAt(uint16_t index) { DynArrayRemoveAt(array, index); }
    int Find(const T* item) const { return DynArrayFind(array, item); }
};

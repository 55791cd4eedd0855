#include "eval/scratch.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE)

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

void* ScratchAllocate(size_t bytes, size_t* size)
{
    // A huge page must start on its own boundary: map one more, and give back the ends.
    *size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapped = mmap(nullptr, *size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + kHugePage > aligned)
        munmap(reinterpret_cast<void*>(aligned + *size), start + kHugePage - aligned);
    void* block = reinterpret_cast<void*>(aligned);
    // Only a hint: without huge pages the block is still good.
    madvise(block, *size, MADV_HUGEPAGE);
    return block;
}

void ScratchFree(void* block, size_t size)
{
    if (block)
        munmap(block, size);
}

#else

void* ScratchAllocate(size_t bytes, size_t* size)
{
    *size = bytes;
    return ::operator new(bytes);
}

void ScratchFree(void* block, size_t) { ::operator delete(block); }

#endif

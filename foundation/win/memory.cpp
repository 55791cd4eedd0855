// Local and global memory blocks by handle, with lock counts, in-place or moving
// reallocation, and the local heap's limit.
#include "foundation/win/memory.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Bytes the caller did not ask to be zeroed get this value, so nothing depends on chance.
constexpr unsigned char kFreshByte = 0xCC;

// One allocation, owned by its table entry. Of the stored flags, the later code reads only the
// moveable and discardable bits.
struct Block {
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
    // The largest size the block can take without moving. Shrinking leaves it alone, so a block of
    // 16 bytes cut to 8 can grow back to 12 at the same address.
    size_t capacity = 0;
    UINT flags = 0;
    int locks = 0;
};

// A handle is an index into entries. A freed slot holds null until it is given out again, which is
// how a stale handle is told from a live one.
struct Heap {
    std::vector<std::unique_ptr<Block>> entries{1};  // slot 0 is never used
    std::deque<WORD> freeSlots;  // reused oldest first, once all handles have been given out
    // The sum of the live blocks' sizes, not of their capacities; each change of a block's size
    // must be booked here too.
    size_t used = 0;
    size_t limit = SIZE_MAX;

    Block* Find(WORD handle)
    {
        return handle && handle < entries.size() ? entries[handle].get() : nullptr;
    }

    // Compares with the room left instead of adding, since a sum could wrap around. With a limit
    // of 1000 and 600 used, 500 more is refused because 400 remain. The first test covers a limit
    // lowered below what is already in use, where the subtraction would wrap.
    bool Fits(size_t extra) const { return used <= limit && extra <= limit - used; }

    // Extends the table up to handle 0xFFFE before it reuses a freed slot, so a stale handle stays
    // refused as long as possible. When neither way is open the result is 0 and the block is
    // destroyed on return.
    WORD Add(std::unique_ptr<Block> block)
    {
        if (entries.size() < 0xFFFF) {
            entries.push_back(std::move(block));
            return WORD(entries.size() - 1);
        }
        if (freeSlots.empty())
            return 0;
        const WORD handle = freeSlots.front();
        freeSlots.pop_front();
        entries[handle] = std::move(block);
        return handle;
    }
};

Heap& LocalHeap()
{
    static Heap heap = [] {
        Heap h;
        h.limit = kLocalHeapDefaultLimit;
        return h;
    }();
    return heap;
}

// This heap keeps the default limit of SIZE_MAX, so in practice only memory or handles can run
// out.
Heap& GlobalHeap()
{
    static Heap heap;
    return heap;
}

void Fill(unsigned char* from, size_t count, bool zero)
{
    std::memset(from, zero ? 0 : kFreshByte, count);
}

// The result is 0 when the limit, the memory or the handles run out. The size is booked only once
// a handle exists, so a failed Add leaves nothing to undo.
WORD HeapAlloc(Heap& heap, UINT flags, size_t size, UINT zeroFlag)
{
    if (!heap.Fits(size))
        return 0;
    auto block = std::make_unique<Block>();
    block->data.reset(new (std::nothrow) unsigned char[std::max<size_t>(size, 1)]);
    if (!block->data)
        return 0;
    Fill(block->data.get(), size, flags & zeroFlag);
    block->size = block->capacity = size;
    block->flags = flags;
    const WORD handle = heap.Add(std::move(block));
    if (handle)
        heap.used += size;
    return handle;
}

void* HeapLock(Heap& heap, WORD handle)
{
    Block* block = heap.Find(handle);
    if (!block || block->size == 0)
        return nullptr;
    // The count stops at 255 because HeapFlags reports it in the low byte, below the discardable
    // bits.
    if (block->locks < 0xFF)
        ++block->locks;
    return block->data.get();
}

BOOL HeapUnlock(Heap& heap, WORD handle)
{
    Block* block = heap.Find(handle);
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0;
}

// The handle survives a move, so success returns the one passed in. A result of 0 leaves an
// existing block with its old size, contents and address.
WORD HeapReAlloc(Heap& heap, WORD handle, size_t size, UINT flags, UINT moveable, UINT zeroFlag,
                 UINT modifyFlag)
{
    Block* block = heap.Find(handle);
    if (!block)
        return 0;
    // A modify call changes the moveable bit alone and ignores the size.
    if (flags & modifyFlag) {
        block->flags = (block->flags & ~moveable) | (flags & moveable);
        return handle;
    }
    const bool zero = flags & zeroFlag;
    // Within the capacity the address stays the same, so this path is open to locked and fixed
    // blocks as well.
    if (size <= block->capacity) {
        if (size > block->size)
            Fill(block->data.get() + block->size, size - block->size, zero);
        heap.used -= block->size;
        heap.used += size;
        block->size = size;
        return handle;
    }
    // Growing needs a new place; a locked block's address is in use, so it moves only
    // when the caller says it may.
    const bool mayMove = (flags & moveable) || ((block->flags & moveable) && block->locks == 0);
    // The size is above the capacity here, and so above the block's size: the difference cannot
    // wrap. Only the growth has to fit, not the whole new size.
    if (!mayMove || !heap.Fits(size - block->size))
        return 0;
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[size]);
    if (!data)
        return 0;
    std::memcpy(data.get(), block->data.get(), block->size);
    Fill(data.get() + block->size, size - block->size, zero);
    heap.used += size - block->size;
    // This frees the old bytes, so the copy must come first, and addresses from earlier locks are
    // invalid from here on.
    block->data = std::move(data);
    block->size = block->capacity = size;
    return handle;
}

WORD HeapFree(Heap& heap, WORD handle)
{
    Block* block = heap.Find(handle);
    if (!block)
        return handle;
    // The size must be read before the reset below destroys the block.
    heap.used -= block->size;
    heap.entries[handle].reset();
    heap.freeSlots.push_back(handle);
    return 0;
}

size_t HeapSize(Heap& heap, WORD handle)
{
    const Block* block = heap.Find(handle);
    return block ? block->size : 0;
}

UINT HeapFlags(Heap& heap, WORD handle, UINT discardable)
{
    const Block* block = heap.Find(handle);
    if (!block)
        return 0;
    return UINT(block->locks) | (block->flags & discardable);
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, UINT size)
{
    return HeapAlloc(LocalHeap(), flags, size, LMEM_ZEROINIT);
}
void* LocalLock(HLOCAL block) { return HeapLock(LocalHeap(), block); }
BOOL LocalUnlock(HLOCAL block) { return HeapUnlock(LocalHeap(), block); }
HLOCAL LocalReAlloc(HLOCAL block, UINT size, UINT flags)
{
    return HeapReAlloc(LocalHeap(), block, size, flags, LMEM_MOVEABLE, LMEM_ZEROINIT, LMEM_MODIFY);
}
HLOCAL LocalFree(HLOCAL block) { return HeapFree(LocalHeap(), block); }
UINT LocalSize(HLOCAL block) { return UINT(HeapSize(LocalHeap(), block)); }
UINT LocalFlags(HLOCAL block) { return HeapFlags(LocalHeap(), block, LMEM_DISCARDABLE); }

UINT LocalCompact(UINT)
{
    const Heap& heap = LocalHeap();
    if (heap.used >= heap.limit)
        return 0;
    // Nothing is moved: blocks take no fixed place within the limit, so all the room left counts
    // as one free block. It is capped because the limit may be wider than the result.
    return UINT(std::min<size_t>(heap.limit - heap.used, UINT(-1)));
}

void LocalHeapSetLimit(size_t bytes) { LocalHeap().limit = bytes; }
size_t LocalHeapLimit() { return LocalHeap().limit; }

HGLOBAL GlobalAlloc(UINT flags, DWORD size)
{
    return HeapAlloc(GlobalHeap(), flags, size, GMEM_ZEROINIT);
}
void* GlobalLock(HGLOBAL block) { return HeapLock(GlobalHeap(), block); }
BOOL GlobalUnlock(HGLOBAL block) { return HeapUnlock(GlobalHeap(), block); }
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags)
{
    return HeapReAlloc(GlobalHeap(), block, size, flags, GMEM_MOVEABLE, GMEM_ZEROINIT,
                       GMEM_MODIFY);
}
HGLOBAL GlobalFree(HGLOBAL block) { return HeapFree(GlobalHeap(), block); }
DWORD GlobalSize(HGLOBAL block) { return DWORD(HeapSize(GlobalHeap(), block)); }
UINT GlobalFlags(HGLOBAL block) { return HeapFlags(GlobalHeap(), block, GMEM_DISCARDABLE); }

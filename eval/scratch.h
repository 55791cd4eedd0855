// Scratch memory for the truth tables: large blocks taken from the system at once and kept by
// their context. On Linux they are laid on huge pages where the kernel offers them, so that
// the first evaluation that fills them meets a page fault for each 2 MB rather than for each
// 4 KB; elsewhere they are plain heap blocks.
#pragma once

#include <cstddef>

// Room for at least bytes, aligned for any row; throws std::bad_alloc when there is none.
// The size given back is what ScratchFree takes.
void* ScratchAllocate(size_t bytes, size_t* size);
void ScratchFree(void* block, size_t size);

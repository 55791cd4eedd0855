#include "shell/doclock.h"

#include "shell/docwindows.h"

namespace {

// Ahead of the document in its block, aligned so that the document is.
struct alignas(std::max_align_t) DocBlockHeader {
    int lockDepth;  // DocLock scopes open on the block
    int doomed;     // destroyed while locked: the last lock frees it
    DocRelease release;
};

DocBlockHeader* HeaderOf(void* document) { return static_cast<DocBlockHeader*>(document) - 1; }

const DocBlockHeader* HeaderOf(const void* document)
{
    return static_cast<const DocBlockHeader*>(document) - 1;
}

// The block is locked once (by the caller) when this runs.
void ReleaseAndFree(HGLOBAL block, void* document)
{
    if (DocRelease release = HeaderOf(document)->release)
        release(document);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

HGLOBAL DocBlockCreate(size_t size, DocRelease release)
{
    const HGLOBAL block = GlobalAlloc(GHND, DWORD(sizeof(DocBlockHeader) + size));
    if (block == 0)
        return 0;
    auto* header = static_cast<DocBlockHeader*>(GlobalLock(block));
    header->release = release;
    GlobalUnlock(block);
    return block;
}

void DocBlockDestroy(HGLOBAL block)
{
    void* document = DocBlockLock(block);
    if (document == nullptr)
        return;
    DocBlockHeader* header = HeaderOf(document);
    if (header->lockDepth > 0) {
        header->doomed = 1;  // a handler further out still works on it
        GlobalUnlock(block);
        return;
    }
    ReleaseAndFree(block, document);
}

HGLOBAL DocBlockOf(HWND hwnd) { return HGLOBAL(GetWindowLong(hwnd, DOC_BLOCK)); }

void* DocBlockLock(HGLOBAL block)
{
    auto* header = block != 0 ? static_cast<DocBlockHeader*>(GlobalLock(block)) : nullptr;
    return header != nullptr ? header + 1 : nullptr;
}

void DocBlockUnlock(HGLOBAL block) { GlobalUnlock(block); }

bool DocDoomed(const void* document) { return HeaderOf(document)->doomed != 0; }

DocLock::DocLock(HWND hwnd) : block_(DocBlockOf(hwnd)), document_(DocBlockLock(block_))
{
    if (document_ == nullptr)
        return;
    if (DocDoomed(document_)) {
        GlobalUnlock(block_);
        document_ = nullptr;
        return;
    }
    ++HeaderOf(document_)->lockDepth;
}

void DocLock::Release()
{
    if (document_ == nullptr)
        return;
    void* document = document_;
    document_ = nullptr;
    DocBlockHeader* header = HeaderOf(document);
    if (--header->lockDepth == 0 && header->doomed) {
        ReleaseAndFree(block_, document);
        return;
    }
    GlobalUnlock(block_);
}

// The document block of a world, sentence or game window (DOC_BLOCK in its extra data): a
// movable global block holding the kind's document record, locked by a DocLock while one
// message is handled.
//
// The block never grows, so the document's address holds while any lock is held, also in a
// nested message loop (a message box) that handles another message of the same window. A
// window destroyed while one of its messages is still being handled keeps its document
// until the outermost lock lets go: the kind's release function runs then, and handlers
// that ran a nested loop ask DocDoomed before they go on.
//
// Every kind's window procedure has the same second stage, DocDispatch: the messages that
// work on the document are handed to the kind's handler with the document locked.
#pragma once

#include "foundation/win/win.h"

#include <cstddef>
#include <optional>

// Frees what the document owns (lists, tables, regions); the block itself goes after it.
using DocRelease = void (*)(void* document);

// A block for a zeroed document of `size` bytes; 0 when memory is short.
HGLOBAL DocBlockCreate(size_t size, DocRelease release);
// The document is released and its block freed: at once, or when the last DocLock on it
// lets go.
void DocBlockDestroy(HGLOBAL block);
// The window's document block, or 0 (refused at creation, or destroyed).
HGLOBAL DocBlockOf(HWND hwnd);

// The document of a block locked without a DocLock (creation, tests); pair each with
// DocBlockUnlock. Null for a freed block.
void* DocBlockLock(HGLOBAL block);
void DocBlockUnlock(HGLOBAL block);

// True when the document's window was destroyed while a lock held it.
bool DocDoomed(const void* document);

// Locks the window's document for the scope; document() is null for a window without one.
class DocLock {
public:
    explicit DocLock(HWND hwnd);
    ~DocLock() { Release(); }
    DocLock(const DocLock&) = delete;
    DocLock& operator=(const DocLock&) = delete;

    void* document() const { return document_; }
    // Lets go before the scope ends (the window is about to destroy itself).
    void Release();

private:
    HGLOBAL block_;
    void* document_;
};

// A DocLock that knows its kind's document record.
template <typename Document>
class DocLockOf : public DocLock {
public:
    using DocLock::DocLock;
    Document* get() const { return static_cast<Document*>(document()); }
};

// The locked stage of a document window's procedure: handle answers the message with the
// window's document locked (get() null when the window has none), or gives std::nullopt
// to leave it to DefMDIChildProc.
template <typename Document>
using DocMessageHandler = std::optional<LRESULT> (*)(HWND hwnd, DocLockOf<Document>& lock,
                                                     UINT message, WPARAM wParam, LPARAM lParam);

template <typename Document>
LRESULT DocDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                    DocMessageHandler<Document> handle)
{
    std::optional<LRESULT> result;
    {
        DocLockOf<Document> lock(hwnd);
        result = handle(hwnd, lock, message, wParam, lParam);
    }
    return result ? *result : DefMDIChildProc(hwnd, message, wParam, lParam);
}

/*
 * Gives a message handler locked access to its window's SentenceView and decides when the view's
 * memory goes. A SentenceViewLock counts itself in lockDepth; SentenceViewFree releases the view
 * at once at depth 0 and otherwise marks it doomed, which leaves the release to the last lock.
 */
#include "sentences/window/sentenceview.h"

#include <cstring>

#include "shell/docwindows.h"

SentenceClassData* SentenceClass = nullptr;

namespace {

void ViewRelease(SentenceView* view)
{
    if (view->list != nullptr)
        SentenceListDestroy(view->list);
    view->list = nullptr;
    delete[] view->lines;
    view->lines = nullptr;
    view->lineCount = 0;
    view->lineCapacity = 0;
}

}  // namespace

HGLOBAL SentenceWindowViewBlock(HWND hwnd) { return HGLOBAL(GetWindowLong(hwnd, DOC_BLOCK)); }

SentenceList* SentenceWindowList(HWND hwnd)
{
    return reinterpret_cast<SentenceList*>(GetWindowLong(hwnd, DOC_MODEL));
}

SentenceViewLock::SentenceViewLock(HWND hwnd)
    : block_(SentenceWindowViewBlock(hwnd)), view_(nullptr)
{
    if (block_ != 0)
        view_ = static_cast<SentenceView*>(GlobalLock(block_));
    if (view_ != nullptr)
        ++view_->lockDepth;
}

void SentenceViewLock::Release()
{
    if (view_ == nullptr)
        return;
    SentenceView* view = view_;
    // Cleared first, so the destructor does nothing after an explicit Release.
    view_ = nullptr;
    --view->lockDepth;
    // Worked out before the unlock, while view may still be read. At depth 2 a doomed view
    // survives the inner release, which leaves 1, and goes with the outer one, which leaves 0.
    const bool lastOfDoomed = view->doomed && view->lockDepth == 0;
    if (lastOfDoomed)
        ViewRelease(view);
    GlobalUnlock(block_);
    if (lastOfDoomed)
        GlobalFree(block_);
}

void SentenceViewFree(HGLOBAL block)
{
    auto* view = static_cast<SentenceView*>(GlobalLock(block));
    if (view == nullptr)
        return;
    if (view->lockDepth > 0) {
        view->doomed = 1;  // a handler further out still works on it
        GlobalUnlock(block);
        return;
    }
    ViewRelease(view);
    GlobalUnlock(block);
    GlobalFree(block);
}

const char* ViewText(const SentenceView* view, int sentence)
{
    const Sentence* s = SentenceListGet(view->list, sentence);
    const char* text = s ? SentenceText(s) : nullptr;
    return text ? text : "";
}

int ViewTextLength(const SentenceView* view, int sentence)
{
    return int(std::strlen(ViewText(view, sentence)));
}

// Document windows are made here, each kind by the child rules of its row (windowkinds.h).
#include "shell/children.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

#include <vector>

namespace {

constexpr int kCascadeStep = 10;
constexpr int kCascadePeriod = 25;
constexpr UINT kLeastLocalHeap = 500;

struct Cascade {
    int x = 0;
    int y = 0;
};

// What the shell counts for a kind: its next untitled number and its cascade.
struct ChildCounters {
    LPCSTR className;
    short newNumber = 0;
    Cascade cascade;
};

std::vector<ChildCounters> Counters;

// Finds the entry by class name, ignoring case, or appends one that starts at zero. Appending can
// move the vector, so use the reference at once and don't hold it across another call.
ChildCounters& CountersOf(const WindowKind& kind)
{
    for (ChildCounters& counters : Counters)
        if (lstrcmpi(counters.className, kind.className) == 0)
            return counters;
    Counters.push_back({kind.className, 0, Cascade{}});
    return Counters.back();
}

// The box has no owner window, so the modal flag passed by the caller is what keeps the program's
// other windows from taking input.
void ChildRefuse(LPCSTR text, LPCSTR caption, UINT flags) { MessageBox(0, text, caption, flags); }

bool ChildLimitReached(const ChildRules& rules)
{
    // One count and one limit cover the document windows of all kinds together.
    if (DocWindowCount < kMaxDocWindows)
        return false;
    ChildRefuse(rules.maximumText, APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
    return true;
}

bool ChildMemoryShort(const ChildRules& rules)
{
    // A trial block of the size the kind asks for is allocated and released straight away. Memory
    // counts as short if that fails or if the largest free local block is under 500 bytes.
    const HGLOBAL trial = GlobalAlloc(GMEM_MOVEABLE, rules.trialBytes);
    const bool shortOfMemory = !trial || LocalCompact(0) < kLeastLocalHeap;
    if (trial)
        GlobalFree(trial);
    if (shortOfMemory)
        ChildRefuse(rules.lowMemoryText, "Error", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    return shortOfMemory;
}

// Windows of a kind step down and right while others of the kind stay open; the first one
// after all are closed starts again at the corner.
POINT CascadeNext(Cascade* cascade, const HWND* list)
{
    if (!list || !WindowListHasMembers(*list)) {
        *cascade = Cascade{};
        return {0, 0};
    }
    // The stored offset keeps growing and wraps on return, so successive windows sit at 0, 10, 20,
    // 5, 15 and then 0 again.
    cascade->x += kCascadeStep;
    cascade->y += kCascadeStep;
    return {cascade->x % kCascadePeriod, cascade->y % kCascadePeriod};
}

RECT ChildPlace(const WindowKind& kind)
{
    const int w = UsableWidth();
    const int h = UsableHeight();
    // For a usable height of 768 this is 345, so the lower band spans 345 to 690 and leaves room
    // below for the cascade's offset of at most 20.
    const int bandHeight = (9 * h) / 20;
    switch (kind.child.placement) {
    case ChildPlacement::UpperBand: {
        const POINT at = CascadeNext(&CountersOf(kind).cascade, kind.child.windows);
        return {at.x, at.y, (2 * w) / 3, bandHeight};
    }
    case ChildPlacement::LowerBand: {
        const POINT at = CascadeNext(&CountersOf(kind).cascade, kind.child.windows);
        return {at.x, at.y + bandHeight, (2 * w) / 3, bandHeight};
    }
    case ChildPlacement::Column: break;
    }
    return {w / 10, 0, (17 * w) / 30, h};
}

// Left and top are the place, right and bottom the width and height.
HWND ChildCreate(const WindowKind& kind, LPCSTR title, RECT place)
{
    MDICREATESTRUCT create = {};
    create.szClass = kind.className;
    create.szTitle = title;
    create.hOwner = AppInstance;
    create.x = place.left;
    create.y = place.top;
    create.cx = place.right;
    create.cy = place.bottom;
    create.style = 0;
    create.lParam = 0;
    // SendMessage returns after the window is made, so the structure can live on the stack.
    const auto window = HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
    if (!window)
        ChildRefuse(kind.child.failureText, "Error", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    return window;
}

// The kind in use for the class, when the shell makes its windows.
const WindowKind* ChildKindOf(LPCSTR className)
{
    const WindowKind* kind = WindowKindFind(className);
    return kind && kind->child.noun ? kind : nullptr;
}

HWND DocumentCreate(LPCSTR className, LPCSTR path)
{
    const WindowKind* kind = ChildKindOf(className);
    // Tested in this order and stopping at the first failure, so at most one box appears. A class
    // the shell doesn't make is refused silently.
    if (!kind || ChildLimitReached(kind->child) || ChildMemoryShort(kind->child))
        return 0;
    char untitled[kDocPathSize];
    // The number is used up even if creation then fails, so untitled numbers can skip. A window
    // opened from a path takes none.
    if (!path)
        wsprintf(untitled, kind->child.untitledPattern, int(CountersOf(*kind).newNumber++));
    const HWND window = ChildCreate(*kind, path ? path : untitled, ChildPlace(*kind));
    if (!window)
        return 0;
    // The destroy message is posted, so after a failed read the caller still gets a window handle,
    // which stays valid until the message loop handles the request.
    if (path && (!kind->files.read || !kind->files.read(window, path)))
        PostMessage(MdiClientWnd, WM_MDIDESTROY, window, 0);
    SetWindowWord(window, DOC_UNTITLED, 1);
    // Cleared after the read, so changes made while loading don't count as edits.
    SetWindowWord(window, DOC_MODIFIED, 0);
    return window;
}

}  // namespace

HWND CreateWorldWindow(LPCSTR path) { return DocumentCreate(WORLD_CLASS, path); }

HWND CreateSentenceWindow(LPCSTR path) { return DocumentCreate(SENTENCE_CLASS, path); }

HWND CreateGameWindow(LPCSTR title)
{
    const WindowKind* kind = ChildKindOf(GAME_CLASS);
    if (!kind || ChildLimitReached(kind->child) || ChildMemoryShort(kind->child))
        return 0;
    // A game window takes the caller's title, so it uses no untitled number and reads no file.
    return ChildCreate(*kind, title, ChildPlace(*kind));
}

// Numbering restarts at 0 and cascades at the corner.
void ChildCountersReset() { Counters.clear(); }

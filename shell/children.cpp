// Document windows are made here, each kind described once in ChildKinds.
#include "shell/children.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

namespace {

constexpr int CASCADE_STEP = 10;
constexpr int CASCADE_PERIOD = 25;
constexpr UINT LEAST_LOCAL_HEAP = 500;

enum class Placement { World, Sentence, Game };

struct Cascade {
    int x = 0;
    int y = 0;
};

struct ChildKind {
    LPCSTR className;
    DWORD trialBytes;
    LPCSTR maximumText;
    LPCSTR lowMemoryText;
    LPCSTR failureText;
    LPCSTR untitledPattern;  // null: the caller gives the title
    Placement placement;
};

const ChildKind WorldChild = {
    WORLD_CLASS,
    5348,
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new world window.",
    "Low memory\n\nTry closing other windows or applications before opening a new world "
    "window.",
    "Failed to create the requested world window -- memory could be low.",
    "NEW%d.WLD",
    Placement::World,
};

const ChildKind SentenceChild = {
    SENTENCE_CLASS,
    128,
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new sentence window.",
    "Low memory\n\nTry closing other windows or applications before opening a new sentence "
    "window.",
    "Failed to create the requested sentence window -- memory could be low.",
    "NEW%d.SEN",
    Placement::Sentence,
};

const ChildKind GameChild = {
    GAME_CLASS,
    2738,
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new game window.",
    "Low memory\n\nTry closing other windows or applications before opening a new game "
    "window.",
    "Failed to create the requested game window -- memory could be low.",
    nullptr,
    Placement::Game,
};

short NewWorldNumber = 0;
short NewSentenceNumber = 0;
Cascade WorldCascade;
Cascade SentenceCascade;

bool ChildLimitReached(const ChildKind& kind)
{
    if (DocWindowCount < MAX_DOC_WINDOWS)
        return false;
    MessageBox(0, kind.maximumText, APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
    return true;
}

bool ChildMemoryShort(const ChildKind& kind)
{
    const HGLOBAL trial = GlobalAlloc(GMEM_MOVEABLE, kind.trialBytes);
    const bool shortOfMemory = !trial || LocalCompact(0) < LEAST_LOCAL_HEAP;
    if (trial)
        GlobalFree(trial);
    if (shortOfMemory)
        MessageBox(0, kind.lowMemoryText, "Error", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    return shortOfMemory;
}

// Windows of a kind step down and right while others of the kind stay open; the first one
// after all are closed starts again at the corner.
POINT CascadeNext(Cascade* cascade, HWND list)
{
    if (!WindowListHasMembers(list)) {
        *cascade = Cascade{};
        return {0, 0};
    }
    cascade->x += CASCADE_STEP;
    cascade->y += CASCADE_STEP;
    return {cascade->x % CASCADE_PERIOD, cascade->y % CASCADE_PERIOD};
}

RECT ChildPlace(Placement placement)
{
    const int w = UsableWidth();
    const int h = UsableHeight();
    const int bandHeight = (9 * h) / 20;
    switch (placement) {
    case Placement::World: {
        const POINT at = CascadeNext(&WorldCascade, WorldWindows);
        return {at.x, at.y, (2 * w) / 3, bandHeight};
    }
    case Placement::Sentence: {
        const POINT at = CascadeNext(&SentenceCascade, SentenceWindows);
        return {at.x, at.y + bandHeight, (2 * w) / 3, bandHeight};
    }
    case Placement::Game:
        break;
    }
    return {w / 10, 0, (17 * w) / 30, h};
}

// Left and top are the place, right and bottom the width and height.
HWND ChildCreate(const ChildKind& kind, LPCSTR title, RECT place)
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
    const auto window = HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
    if (!window)
        MessageBox(0, kind.failureText, "Error", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    return window;
}

HWND DocumentCreate(const ChildKind& kind, short* newNumber, LPCSTR path)
{
    if (ChildLimitReached(kind) || ChildMemoryShort(kind))
        return 0;
    char untitled[DOC_PATH_SIZE];
    if (!path)
        wsprintf(untitled, kind.untitledPattern, int((*newNumber)++));
    const HWND window = ChildCreate(kind, path ? path : untitled, ChildPlace(kind.placement));
    if (!window)
        return 0;
    if (path) {
        const WindowKind* files = WindowKindFind(kind.className);
        if (!files || !files->files.read || !files->files.read(window, path))
            PostMessage(MdiClientWnd, WM_MDIDESTROY, window, 0);
    }
    SetWindowWord(window, DOC_UNTITLED, 1);
    SetWindowWord(window, DOC_MODIFIED, 0);
    return window;
}

}  // namespace

HWND CreateWorldWindow(LPCSTR path) { return DocumentCreate(WorldChild, &NewWorldNumber, path); }

HWND CreateSentenceWindow(LPCSTR path)
{
    return DocumentCreate(SentenceChild, &NewSentenceNumber, path);
}

HWND GameChildCreate(LPCSTR title)
{
    if (ChildLimitReached(GameChild) || ChildMemoryShort(GameChild))
        return 0;
    return ChildCreate(GameChild, title, ChildPlace(Placement::Game));
}

void ChildCountersReset()
{
    NewWorldNumber = 0;
    NewSentenceNumber = 0;
    WorldCascade = Cascade{};
    SentenceCascade = Cascade{};
}

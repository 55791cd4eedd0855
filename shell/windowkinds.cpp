/*
 * Keeps a view of the table of window kinds handed over at start-up and answers lookups by class
 * name from it; nothing is found until WindowKindsUse has run.
 */
#include "shell/windowkinds.h"

#include "shell/children.h"

namespace {

// A span does not own its rows, so the table passed in must outlive every lookup.
std::span<const WindowKind> kindsInUse;

}  // namespace

void WindowKindsUse(std::span<const WindowKind> kinds) { kindsInUse = kinds; }

std::span<const WindowKind> WindowKindsInUse() { return kindsInUse; }

const WindowKind* WindowKindFind(LPCSTR className)
{
    for (const WindowKind& kind : kindsInUse)
        if (lstrcmpi(kind.className, className) == 0)
            return &kind;
    return nullptr;
}

HICON WindowKindIcon(HINSTANCE instance, const WindowKind& kind)
{
    if (kind.iconName)
        return LoadIcon(instance, kind.iconName);
    if (kind.iconId)
        return LoadIcon(instance, MAKEINTRESOURCE(kind.iconId));
    return 0;
}

BOOL WindowKindOpenWorld(HINSTANCE, RECT) { return CreateWorldWindow(nullptr) != 0; }

BOOL WindowKindOpenSentence(HINSTANCE, RECT) { return CreateSentenceWindow(nullptr) != 0; }

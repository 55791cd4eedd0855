#include "shell/windowkinds.h"

#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/world.h"

namespace {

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

BOOL WindowKindOpenWorld(HINSTANCE, RECT) { return CreateWorldWindow(nullptr) != 0; }

BOOL WindowKindOpenSentence(HINSTANCE, RECT) { return CreateSentenceWindow(nullptr) != 0; }

BOOL WorldWindowIsEmpty(HWND window)
{
    const auto* world = reinterpret_cast<const World*>(GetWindowLong(window, DOC_MODEL));
    return world && WorldBlockCount(world) == 0;
}

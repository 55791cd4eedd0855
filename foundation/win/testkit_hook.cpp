// The modal-loop hook of the test kit. It lives in the layer itself, since every modal loop
// calls it, also in the program, where no hook is ever set.
#include "foundation/win/testkit.h"

namespace {

TestKitModalCallback modalHook = nullptr;

}  // namespace

void TestKitSetModalHook(TestKitModalCallback hook) { modalHook = hook; }

int TestKitModalHook(int kind, HWND hwnd, LPCSTR text, LPCSTR caption, UINT flags)
{
    return modalHook ? modalHook(kind, hwnd, text, caption, flags) : 0;
}

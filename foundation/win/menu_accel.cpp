// Accelerator tables: keys offered to the table before the window sees them become commands.
#include "foundation/win/input.h"
#include "foundation/win/menu_qt.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/resourcekey.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A table's handle is its index here. Slot 0 holds no table, so 0 can mean failure and the first
// table created gets handle 1. Each table sits behind its own pointer, so its entries stay put
// when this vector grows, even if a window creates a table while TranslateAccelerator is sending
// it a message.
std::vector<std::unique_ptr<std::vector<ACCEL>>> tables(1);
std::map<std::string, std::vector<ACCEL>> resources;
// Remembers the handle given for each resource, so loading the same name again returns it and does
// not add another copy to the tables.
std::map<std::string, HACCEL> loaded;

bool IsKeyDown(UINT m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }
bool IsChar(UINT m) { return m == WM_CHAR || m == WM_SYSCHAR; }

}  // namespace

BOOL RegisterAcceleratorResource(LPCSTR name, const ACCEL* entries, size_t count)
{
    if (!name || !entries || count == 0)
        return FALSE;
    resources[ResourceKey(name)] = std::vector<ACCEL>(entries, entries + count);
    // The next load then builds a table from the new entries. Handles given out earlier keep the
    // old ones.
    loaded.erase(ResourceKey(name));
    return TRUE;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return 0;
    tables.push_back(std::make_unique<std::vector<ACCEL>>(entries, entries + count));
    return HACCEL(tables.size() - 1);
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    if (!name)
        return 0;
    std::string key = ResourceKey(name);
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second;
    auto found = resources.find(key);
    if (found == resources.end())
        return 0;
    HACCEL h = CreateAcceleratorTable(found->second.data(), int(found->second.size()));
    loaded[key] = h;
    return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    if (!msg || table == 0 || table >= tables.size() || !tables[table] || !IsWindow(hwnd))
        return 0;
    if (!IsKeyDown(msg->message) && !IsChar(msg->message))
        return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = (msg->lParam & KF_ALTDOWN) || GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : *tables[table]) {
        bool virt = a.fVirt & FVIRTKEY;
        // A key-down message carries a virtual key and a character message a character, so each
        // kind is compared only with entries of its own kind.
        if (virt != IsKeyDown(msg->message) || a.key != msg->wParam)
            continue;
        if (bool(a.fVirt & FALT) != alt)
            continue;
        // Shift and Ctrl must match exactly for virtual keys: Shift+F1 does not match a plain F1
        // entry. Character entries skip this test, though Alt counts for both kinds.
        if (virt && (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != ctrl))
            continue;
        // The window prepares the item's pop-up as for opening it; a command whose item is
        // grey then is not carried out, and the key is used up.
        MenuInitPopupOf(hwnd, a.cmd);
        if (!MenuCommandIsDisabled(hwnd, a.cmd))
            SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, COMMAND_FROM_ACCELERATOR));
        return 1;
    }
    return 0;
}

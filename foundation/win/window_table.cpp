// The window and class tables, per-window storage, properties and class queries.
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Slot per handle value; handles are handed out round the table so that a destroyed
// window's handle is not seen again until every other value has been used.
std::vector<std::unique_ptr<WindowRecord>>& Table()
{
    // Lookups index this table straight by handle with no range check, so it needs a slot for each
    // value an HWND can take, 0 and 1 included.
    static std::vector<std::unique_ptr<WindowRecord>> table(65536);
    return table;
}
HWND nextHandle = 2;  // 0 is no window, 1 is HWND_BOTTOM
// Handles in use, oldest first. Windows with a remoteHandle are in here too; WindowAllHandles
// filters them out.
std::vector<HWND> creationOrder;

std::vector<std::unique_ptr<ClassRecord>>& Classes()
{
    // Records are held by pointer so that their addresses stay put when the vector grows: each
    // window's cls points at one, and the stored WNDCLASS points into the record's own strings.
    static std::vector<std::unique_ptr<ClassRecord>> classes;
    return classes;
}

// Ignores case, and a null b matches nothing.
bool NameEquals(const std::string& a, LPCSTR b) { return b && strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// Searches onward from nextHandle and takes the first empty slot. The 65534 tries look at each
// handle from 2 to 65535 once, so null means that all are taken. The new record has only its
// handle filled in; the rest is up to the caller.
WindowRecord* WindowAllocate()
{
    auto& table = Table();
    for (int tries = 0; tries < 65534; ++tries) {
        HWND h = nextHandle;
        nextHandle = HWND(nextHandle + 1);
        // After 65535 the cast wraps to 0, which is moved up to 2 to keep the two reserved values
        // out.
        if (nextHandle < 2)
            nextHandle = 2;
        if (!table[h]) {
            table[h] = std::make_unique<WindowRecord>();
            table[h]->handle = h;
            creationOrder.push_back(h);
            return table[h].get();
        }
    }
    return nullptr;
}

// Does nothing for a reserved or unused handle. Any WindowRecord pointer obtained earlier for this
// handle dangles afterwards.
void WindowFree(HWND hwnd)
{
    auto& table = Table();
    if (hwnd < 2 || !table[hwnd])
        return;
    WindowRecord* w = table[hwnd].get();
    // Runs while the slot is still filled, so a lookup of this handle from inside the callback
    // still finds the record.
    if (w->freeClassData && w->classData)
        w->freeClassData(w->classData);
    table[hwnd].reset();
    creationOrder.erase(std::remove(creationOrder.begin(), creationOrder.end(), hwnd),
                        creationOrder.end());
}

// Finds only windows without a remoteHandle; the others come from WindowGetRemote, so one handle
// never answers to both. The pointer lasts until WindowFree.
WindowRecord* WindowGet(HWND hwnd)
{
    if (hwnd < 2)
        return nullptr;
    WindowRecord* w = Table()[hwnd].get();
    return w && !w->remoteHandle ? w : nullptr;
}

WindowRecord* WindowGetRemote(HWND hwnd)
{
    if (hwnd < 2)
        return nullptr;
    WindowRecord* w = Table()[hwnd].get();
    return w && w->remoteHandle ? w : nullptr;
}

// Returns a copy, so a caller may create or destroy windows while walking it, but must look each
// handle up again, as it may have gone meanwhile.
std::vector<HWND> WindowAllHandles()
{
    std::vector<HWND> local;
    for (HWND h : creationOrder)
        if (WindowGet(h))
            local.push_back(h);
    return local;
}

QWidget* WindowOuterWidget(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    return w ? w->outer.data() : nullptr;
}

bool WindowIsChild(const WindowRecord* w) { return w && (w->style & WS_CHILD); }

bool WindowIsMdiChild(const WindowRecord* w)
{
    // Owned children of the client are the icon titles, not documents.
    if (!WindowIsChild(w) || w->owner)
        return false;
    WindowRecord* p = WindowGet(w->parent);
    return p && ClassNameIs(p, "MDICLIENT");
}

// Climbs from the window itself and stops at the first one that is not a child, so a popup owned
// by a document gives 0, not that document.
HWND WindowMdiChildOf(HWND hwnd)
{
    for (WindowRecord* w = WindowGet(hwnd); w; w = WindowGet(w->parent)) {
        if (WindowIsMdiChild(w))
            return w->handle;
        if (!WindowIsChild(w))
            break;
    }
    return 0;
}

// Stops early at a child whose parent WindowGet does not find, and returns that child.
HWND WindowTopLevelOf(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    while (w && WindowIsChild(w) && WindowGet(w->parent))
        w = WindowGet(w->parent);
    return w ? w->handle : 0;
}

// ---- Classes --------------------------------------------------------------------------------

ClassRecord* ClassFind(LPCSTR name)
{
    // An integer passed in place of a name is not a readable string and must not reach strcasecmp.
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    for (auto& c : Classes())
        if (NameEquals(c->name, name))
            return c.get();
    return nullptr;
}

bool ClassNameIs(const WindowRecord* w, LPCSTR name)
{
    return w && w->cls && NameEquals(w->cls->name, name);
}

BOOL RegisterClass(const WNDCLASS* wc)
{
    // Names are unique regardless of case: with "Fill" registered, "FILL" is refused.
    // UnregisterClass relies on this when it stops at the first match.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || ClassFind(wc->lpszClassName) || wc->cbWndExtra < 0 ||
        wc->cbWndExtra > 1024)
        return FALSE;
    auto c = std::make_unique<ClassRecord>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        c->menuName = wc->lpszMenuName;
    // Both pointers are turned to the record's own strings, so the caller's buffers may go once
    // this returns. An integer menu name leaves menuName empty and is kept as it came.
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = c->menuName.empty() ? wc->lpszMenuName : c->menuName.c_str();
    Classes().push_back(std::move(c));
    return TRUE;
}

BOOL ClassRegisterBuiltin(LPCSTR name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor)
{
    // Registering twice counts as success and leaves the existing class as it was.
    if (ClassFind(name))
        return TRUE;
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = background;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    auto& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (!NameEquals((*it)->name, className))
            continue;
        // A window keeps a bare pointer to its class, which would dangle if the class were erased
        // under it.
        for (HWND h : WindowAllHandles())
            if (WindowGet(h)->cls == it->get())
                return FALSE;  // still in use
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

// The copy's name pointers still lead into the class record, so they hold only until the class is
// unregistered.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out)
{
    ClassRecord* c = ClassFind(className);
    if (!c || !out)
        return FALSE;
    *out = c->wc;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: "Button" into a buffer of 5 gives "Butt" and returns 4.
    int n = std::min<int>(int(w->cls->name.size()), size - 1);
    std::memcpy(buffer, w->cls->name.data(), size_t(n));
    buffer[n] = 0;
    return n;
}

WORD GetClassWord(HWND hwnd, int offset)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    switch (offset) {
    case GCW_HBRBACKGROUND: return w->cls->wc.hbrBackground;
    case GCW_HCURSOR: return w->cls->wc.hCursor;
    case GCW_HICON: return w->cls->wc.hIcon;
    case GCW_STYLE: return WORD(w->cls->wc.style);
    default: return 0;
    }
}

// ---- Extra bytes and properties ---------------------------------------------------------

namespace {

// A word or long written over part of a pointer-wide long cuts it back to four bytes.
void ForgetLongsOverlapping(WindowRecord* w, int offset, int size)
{
    for (auto it = w->longHigh.begin(); it != w->longHigh.end();) {
        // Two ranges overlap when each starts before the other ends. For a long at 4, a word at 6
        // hits it (4 < 8 and 6 < 8), while a word at 8 does not (8 < 8 fails).
        if (it->first < offset + size && offset < it->first + 4)
            it = w->longHigh.erase(it);
        else
            ++it;
    }
}

bool ExtraInRange(const WindowRecord* w, int offset, int size)
{
    // The sign is tested first, since a negative offset would turn into a huge size_t. With 8
    // extra bytes a long fits at 4 but not at 5.
    return offset >= 0 && size_t(offset) + size_t(size) <= w->extra.size();
}

}  // namespace

WORD GetWindowWord(HWND hwnd, int offset)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    switch (offset) {
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return WindowIsChild(w) ? w->parent : w->owner;
    default: break;
    }
    if (!ExtraInRange(w, offset, 2))
        return 0;
    WORD value;
    // Copied bytewise because the offset need not be aligned for a WORD.
    std::memcpy(&value, &w->extra[size_t(offset)], 2);
    return value;
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    WORD old = GetWindowWord(hwnd, offset);
    // Of the named offsets only GWW_ID can be written. The others are negative, so they fail the
    // range test below and return 0 with nothing changed.
    if (offset == GWW_ID) {
        w->id = value;
        return old;
    }
    if (!ExtraInRange(w, offset, 2))
        return 0;
    ForgetLongsOverlapping(w, offset, 2);
    std::memcpy(&w->extra[size_t(offset)], &value, 2);
    return old;
}

LONG GetWindowLong(HWND hwnd, int offset)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    switch (offset) {
    case GWL_STYLE: return LONG(w->style);
    case GWL_EXSTYLE: return LONG(w->exStyle);
    case GWL_WNDPROC: return LONG(reinterpret_cast<intptr_t>(w->proc));
    default: break;
    }
    if (!ExtraInRange(w, offset, 4))
        return 0;
    uint32_t low;
    std::memcpy(&low, &w->extra[size_t(offset)], 4);
    auto it = w->longHigh.find(offset);
    // The upper half counts only while the four bytes still equal the low half it was saved with;
    // if they were changed some other way, the plain four-byte value is returned.
    if (it != w->longHigh.end() && it->second.first == low)
        return LONG((uint64_t(it->second.second) << 32) | low);
    // Sign-extended, so stored bytes of 0xFFFFFFFF read back as -1.
    return LONG(int32_t(low));
}

LONG SetWindowLong(HWND hwnd, int offset, LONG value)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, offset);
    switch (offset) {
    case GWL_STYLE:
        // The frame follows the new style at once, so sizes computed afterwards are right.
        w->style = DWORD(value);
        WindowRelayout(w);
        return old;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); return old;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    default: break;
    }
    if (!ExtraInRange(w, offset, 4))
        return 0;
    // This also drops the entry of an earlier value at the same offset, so its upper half cannot
    // join the new low half.
    ForgetLongsOverlapping(w, offset, 4);
    auto bits = uint64_t(value);
    auto low = uint32_t(bits);
    auto high = uint32_t(bits >> 32);
    std::memcpy(&w->extra[size_t(offset)], &low, 4);
    // Only a value that sign extension cannot rebuild needs an entry. -1 has the low half
    // 0xFFFFFFFF, which extends back to -1, so none is made; 0x100000005 is kept as low 5 and high
    // 1.
    if (LONG(int32_t(low)) != value)
        w->longHigh[offset] = {low, high};
    return old;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    return w && WindowIsChild(w) ? w->id : 0;
}

BOOL SetProp(HWND hwnd, LPCSTR name, LONG data)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !name)
        return FALSE;
    // Replacing in place keeps each name in the list once, whatever its case, so GetProp and
    // RemoveProp can stop at the first match.
    for (auto& p : w->props)
        if (NameEquals(p.first, name)) {
            p.second = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    return TRUE;
}

LONG GetProp(HWND hwnd, LPCSTR name)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !name)
        return 0;
    for (auto& p : w->props)
        if (NameEquals(p.first, name))
            return p.second;
    // A missing property cannot be told from one stored as 0.
    return 0;
}

LONG RemoveProp(HWND hwnd, LPCSTR name)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !name)
        return 0;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (NameEquals(it->first, name)) {
            // Read before the erase, which invalidates the iterator.
            LONG value = it->second;
            w->props.erase(it);
            return value;
        }
    return 0;
}

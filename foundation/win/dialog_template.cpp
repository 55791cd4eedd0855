// Dialog templates as the program's resource tables, their fonts and dialog units.
#include "foundation/win/dialog_qt.h"

#include "foundation/win/memory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// A template copied with every string it points at.
struct StoredDialog {
    // Holds the form KeyOf gives, so a numbered template is stored under text such as "#5".
    std::string name;
    // Its pointers lead into the strings and items below, so a plain copy of a StoredDialog would
    // still point into the object it came from.
    DialogTemplate dialog{};
    std::string caption;
    std::string face;
    std::vector<std::string> classNames;
    std::vector<std::string> texts;
    std::vector<DialogItemTemplate> items;
};

// Each entry is held by pointer, so a template handed out by DialogFindTemplate keeps its address
// when the vector grows.
std::vector<std::unique_ptr<StoredDialog>>& Store()
{
    static std::vector<std::unique_ptr<StoredDialog>> store;
    return store;
}

// A number becomes "#" and its decimal digits: MAKEINTRESOURCE(5) and the string "#5" therefore
// name the same template. The name must not be null.
std::string KeyOf(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(unsigned(uintptr_t(name)));
    return name;
}

StoredDialog* Find(LPCSTR name)
{
    if (!name)
        return nullptr;
    const std::string key = KeyOf(name);
    for (auto& d : Store())
        if (strcasecmp(d->name.c_str(), key.c_str()) == 0)
            return d.get();
    return nullptr;
}

// Faces of the original system that stand for the desktop's own sans-serif.
bool IsDesktopSans(const char* face)
{
    static const char* const names[] = {"Helv", "MS Sans Serif", "MS Shell Dlg", "System"};
    for (const char* n : names)
        if (strcasecmp(face, n) == 0)
            return true;
    return false;
}

}  // namespace

BOOL RegisterDialogResource(LPCSTR name, const DialogTemplate* dialog)
{
    if (!name || !dialog || (dialog->itemCount && !dialog->items))
        return FALSE;
    auto stored = std::make_unique<StoredDialog>();
    stored->name = KeyOf(name);
    stored->dialog = *dialog;
    stored->caption = dialog->caption ? dialog->caption : "";
    stored->face = dialog->faceName ? dialog->faceName : "";
    const size_t n = dialog->itemCount;
    stored->classNames.resize(n);
    stored->texts.resize(n);
    // The copied items still point at the caller's strings until the second loop redirects them.
    stored->items.assign(dialog->items, dialog->items + n);
    for (size_t i = 0; i < n; ++i) {
        // A class name must be a real string, not a number. Refusing here, before the store is
        // touched, leaves an earlier template of that name in place.
        if (!dialog->items[i].className || IS_INTRESOURCE(dialog->items[i].className))
            return FALSE;
        stored->classNames[i] = dialog->items[i].className;
        stored->texts[i] = dialog->items[i].text ? dialog->items[i].text : "";
    }
    // Neither vector may be resized after this, since a short string can keep its characters
    // inside the string object itself.
    for (size_t i = 0; i < n; ++i) {
        stored->items[i].className = stored->classNames[i].c_str();
        stored->items[i].text = stored->texts[i].c_str();
    }
    stored->dialog.caption = stored->caption.c_str();
    stored->dialog.faceName = dialog->faceName ? stored->face.c_str() : nullptr;
    stored->dialog.items = stored->items.data();
    auto& store = Store();
    for (auto& d : store)
        if (strcasecmp(d->name.c_str(), stored->name.c_str()) == 0) {
            // Registering a name again frees the old template, so pointers to it from
            // DialogFindTemplate end here.
            d = std::move(stored);
            return TRUE;
        }
    store.push_back(std::move(stored));
    return TRUE;
}

const DialogTemplate* DialogFindTemplate(LPCSTR name)
{
    StoredDialog* d = Find(name);
    return d ? &d->dialog : nullptr;
}

HFONT DialogTemplateFont(const DialogTemplate* dialog, bool* owned)
{
    *owned = false;
    if (!dialog->faceName || !*dialog->faceName || dialog->pointSize <= 0)
        return HFONT(GetStockObject(SYSTEM_FONT));
    HDC screen = CreateCompatibleDC(0);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        DeleteDC(screen);
    // Points to pixels, rounded by adding half of 72: 8 points at 96 dpi give (768 + 36) / 72 =
    // 11. The minus sign asks for a character height, not a cell height.
    const int height = -((dialog->pointSize * dpi + 36) / 72);
    const char* face = IsDesktopSans(dialog->faceName) ? "sans-serif" : dialog->faceName;
    HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, face);
    // *owned stays false, so the caller knows not to delete the stock font.
    if (!font)
        return HFONT(GetStockObject(SYSTEM_FONT));
    *owned = true;
    return font;
}

void DialogFontUnits(HFONT font, int* baseX, int* baseY)
{
    *baseX = 8;
    *baseY = 16;
    // Without a DC or metrics the 8 x 16 set above stands.
    HDC screen = CreateCompatibleDC(0);
    if (!screen)
        return;
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRIC tm{};
    if (GetTextMetrics(screen, &tm)) {
        *baseX = std::max(1, tm.tmAveCharWidth);
        *baseY = std::max(1, tm.tmHeight);
        // A proportional font's average is that of the 52 letters, rounded, as the
        // original dialog manager measures it (the bit set means variable pitch).
        if (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) {
            static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            // Halving width / 26 rounds width / 52 to the nearest: 338 gives 13, then 14 / 2 = 7
            // for an average of 6.5.
            const int width = LOWORD(GetTextExtent(screen, letters, 52));
            *baseX = std::max(1, (width / 26 + 1) / 2);
        }
    }
    // The font must leave the DC first, as one still selected cannot be properly deleted by its
    // owner.
    if (old)
        SelectObject(screen, old);
    DeleteDC(screen);
}

int DialogUnitsToPixels(int units, int base, int perBase)
{
    // Rounded to the nearest pixel, halves away from zero.
    const long long product = (long long)units * base;
    const long long half = perBase / 2;
    // Division truncates toward zero, so a negative product is rounded as its positive twin: 7
    // units at base 6 per 4 give 44 / 4 = 11, and -7 units give -11.
    return int(product >= 0 ? (product + half) / perBase : -((-product + half) / perBase));
}

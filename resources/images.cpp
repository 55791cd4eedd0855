// Icons, cursors and bitmaps, from the XPM pictures drawn by drawimages.py.
#include "resources/resources.h"

#include "foundation/win/win.h"
#include "resources/ids.h"

#include "resources/xpm/gamewndicon_16.xpm"
#include "resources/xpm/gamewndicon_32.xpm"
#include "resources/xpm/icon5890_16.xpm"
#include "resources/xpm/icon5890_32.xpm"
#include "resources/xpm/icon5891_16.xpm"
#include "resources/xpm/icon5891_32.xpm"
#include "resources/xpm/icon5892_16.xpm"
#include "resources/xpm/icon5892_32.xpm"
#include "resources/xpm/keyboarddelete.xpm"
#include "resources/xpm/keyboardreturn.xpm"
#include "resources/xpm/newsentencecursor.xpm"
#include "resources/xpm/rightarrowcursor.xpm"
#include "resources/xpm/sentwndcheck.xpm"
#include "resources/xpm/sentwndx.xpm"

namespace {

// One icon in two sizes, the 32-pixel picture first and the 16-pixel one second. The name may be a
// number made by MAKEINTRESOURCE, so it must not be read as text.
struct IconResource {
    LPCSTR name;
    const char* const* sizes[2];
};

// The hot spot is the pixel of the picture that counts as the mouse position, so it must move with
// the drawing when the XPM changes.
struct CursorResource {
    LPCSTR name;
    const char* const* xpm;
    int hotX;
    int hotY;
};

struct BitmapResource {
    LPCSTR name;
    const char* const* xpm;
};

BOOL RegisterIcons()
{
    const IconResource icons[] = {
        {MAKEINTRESOURCE(ICON_VORNIX), {xpm_icon5890_32, xpm_icon5890_16}},
        {MAKEINTRESOURCE(ICON_WORLD), {xpm_icon5891_32, xpm_icon5891_16}},
        {MAKEINTRESOURCE(ICON_SENTENCE), {xpm_icon5892_32, xpm_icon5892_16}},
        {GAME_WND_ICON, {xpm_gamewndicon_32, xpm_gamewndicon_16}},
    };
    BOOL ok = TRUE;
    // The call stands left of && so that it runs even when ok is already FALSE. If the second of
    // the four icons fails, the third and fourth are still registered and the result stays FALSE.
    for (const IconResource& icon : icons)
        ok = RegisterIconResource(icon.name, icon.sizes, 2) && ok;
    return ok;
}

BOOL RegisterCursors()
{
    const CursorResource cursors[] = {
        {RIGHT_ARROW_CURSOR, xpm_rightarrowcursor, 16, 13},
        {NEW_SENTENCE_CURSOR, xpm_newsentencecursor, 15, 15},
    };
    BOOL ok = TRUE;
    // As with the icons, a failed cursor does not stop the next one.
    for (const CursorResource& cursor : cursors)
        ok = RegisterCursorResource(cursor.name, cursor.xpm, cursor.hotX, cursor.hotY) && ok;
    return ok;
}

BOOL RegisterBitmaps()
{
    const BitmapResource bitmaps[] = {
        {SENT_WND_CHECK, xpm_sentwndcheck},
        {SENT_WND_X, xpm_sentwndx},
        {KEYBOARD_RETURN, xpm_keyboardreturn},
        {KEYBOARD_DELETE, xpm_keyboarddelete},
    };
    BOOL ok = TRUE;
    // The call comes before ok here too, so each bitmap is tried.
    for (const BitmapResource& bitmap : bitmaps)
        ok = RegisterBitmapResource(bitmap.name, bitmap.xpm) && ok;
    return ok;
}

}  // namespace

BOOL ResourcesRegisterImages()
{
    // The three groups run before their results are joined; a direct chain of && would skip the
    // cursors and bitmaps after a failed icon.
    const BOOL icons = RegisterIcons();
    const BOOL cursors = RegisterCursors();
    const BOOL bitmaps = RegisterBitmaps();
    return icons && cursors && bitmaps;
}

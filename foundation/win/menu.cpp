// Menus: the layer's own records, built from the program's resource tables, and the Qt menu
// bar and pop-ups that show them.
#include "foundation/win/menu_qt.h"

#include "foundation/win/msgloop_qt.h"
#include "foundation/win/resourcekey.h"
#include "foundation/win/sysinfo.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

namespace {

// Keeps menus as records reached by handle and mirrors them into Qt widgets. The records are what
// the query and change functions work on; a QMenu is made only when a pop-up is first needed, a
// QMenuBar when a menu is attached to a window, and Sync or Refresh carries later changes over to
// them. In the other direction, a chosen QAction is traced back to its item and posted to the
// owning window as WM_COMMAND, and a pop-up about to show sends WM_INITMENUPOPUP. Resource tables
// must be registered before LoadMenu can build from them.
struct Item {
    UINT flags;
    UINT id;
    HMENU popup;
    std::string text;
    QPointer<QAction> action;
};

// Either qmenu or qbar shows the items, chosen by bar; both are null as long as nothing is shown,
// and the items then live in the record alone.
struct Menu {
    bool bar = false;
    std::vector<Item> items;
    // Owns the widget, so destroying the record also destroys the pop-up and its menuAction.
    std::unique_ptr<QMenu> qmenu;  // pop-ups
    QPointer<QMenuBar> qbar;       // a bar shown by a window
};

// Indexed by handle. Slot 0 stays empty so that handle 0 means no menu, and a destroyed menu
// leaves an empty slot, so its handle is not given out again.
std::vector<std::unique_ptr<Menu>> menus(1);
std::map<std::string, std::vector<MenuTemplateItem>> menuResources;
// Holds the texts that menuResources points to. Each string has its own allocation, because growth
// of the vector would otherwise move short strings and leave the pointers dangling.
std::vector<std::unique_ptr<std::string>> resourceTexts;

// Alt alone belongs to the program's loop (DefWindowProc), not to Qt's menu bar.
class NoAltStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* out) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, out);
    }
};

Menu* Get(HMENU h) { return h < menus.size() ? menus[h].get() : nullptr; }

HMENU NewMenu(bool bar)
{
    auto m = std::make_unique<Menu>();
    m->bar = bar;
    menus.push_back(std::move(m));
    return HMENU(menus.size() - 1);
}

// True when target is menu itself or lies at any depth among its pop-ups.
bool Contains(HMENU menu, HMENU target)
{
    if (menu == target)
        return true;
    Menu* m = Get(menu);
    if (!m)
        return false;
    for (auto& it : m->items)
        if ((it.flags & MF_POPUP) && Contains(it.popup, target))
            return true;
    return false;
}

// Records hold no link back to their window, so the owner is searched for on each call; 0 when no
// window's menu contains this one.
HWND OwnerOf(HMENU menu)
{
    for (HWND h : WindowAllHandles()) {
        WindowRecord* w = WindowGet(h);
        if (w && w->menu && Contains(w->menu, menu))
            return h;
    }
    return 0;
}

// The item for (menu, item, flags), searching pop-ups when by command.
bool Locate(HMENU menu, UINT item, UINT flags, HMENU* where, size_t* index)
{
    Menu* m = Get(menu);
    if (!m)
        return false;
    // A position counts within this menu only; pop-ups are not entered.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        *where = menu;
        *index = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        // A pop-up is searched, not matched, since it has no command of its own. In a bar whose
        // first pop-up starts with command 100, looking for 100 gives that pop-up as where and 0
        // as index. The first match in depth-first order wins.
        if (it.flags & MF_POPUP) {
            if (Locate(it.popup, item, flags, where, index))
                return true;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            *where = menu;
            *index = i;
            return true;
        }
    }
    return false;
}

// Declared early because QtMenu, MakeAction and Sync call one another: filling a menu makes the
// widgets of its pop-ups, which are filled in turn.
void Sync(HMENU menu);

QMenu* QtMenu(HMENU popup)
{
    Menu* m = Get(popup);
    if (!m)
        return nullptr;
    if (!m->qmenu) {
        m->qmenu = std::make_unique<QMenu>();
        // The handle is captured, not the record, and the owner is looked up at each showing, so
        // the pop-up may move to another window's menu. The message is sent, not posted, so the
        // program can still change the items before they appear.
        QObject::connect(m->qmenu.get(), &QMenu::aboutToShow, [popup] {
            HWND owner = OwnerOf(popup);
            if (owner)
                SendMessage(owner, WM_INITMENUPOPUP, WPARAM(popup), 0);
        });
        // Must come after qmenu is set, since Sync does nothing for a menu without a widget.
        Sync(popup);
    }
    return m->qmenu.get();
}

void Apply(QAction* a, const Item& it)
{
    a->setText(QString::fromUtf8(it.text.c_str()));
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    // Checkable only while checked: Qt toggles a checkable action when it is chosen and would
    // otherwise tick an unchecked item by itself.
    a->setCheckable(it.flags & MF_CHECKED);
    a->setChecked(it.flags & MF_CHECKED);
}

// Makes the action for one item and remembers it there. Separators and commands are children of
// the widget they go into; a pop-up's action belongs to its own QMenu. Sync relies on this
// difference when it deletes. Null when the pop-up no longer exists.
QAction* MakeAction(HMENU menu, Item& it, QWidget* into)
{
    QAction* a = nullptr;
    if (it.flags & MF_SEPARATOR) {
        a = new QAction(into);
        a->setSeparator(true);
    } else if (it.flags & MF_POPUP) {
        QMenu* sub = QtMenu(it.popup);
        if (!sub)
            return nullptr;
        a = sub->menuAction();
    } else {
        a = new QAction(into);
        QObject::connect(a, &QAction::triggered, a, [menu, a] {
            Menu* m = Get(menu);
            if (!m)
                return;
            // The item is found by its action at the moment of choice, so a command changed by
            // ModifyMenu since then is the one that gets posted.
            for (auto& item : m->items)
                if (item.action == a) {
                    if (HWND owner = OwnerOf(menu))
                        PostMessage(owner, WM_COMMAND, WPARAM(item.id), 0);
                    return;
                }
        });
    }
    if (!(it.flags & MF_SEPARATOR))
        Apply(a, it);
    it.action = a;
    return a;
}

// Rebuilds the widget's actions from the records. Without a widget there is nothing to do, since
// attaching the bar or making the pop-up calls this again.
void Sync(HMENU menu)
{
    Menu* m = Get(menu);
    if (!m)
        return;
    QWidget* target = m->bar ? static_cast<QWidget*>(m->qbar.data()) : m->qmenu.get();
    if (!target)
        return;
    for (QAction* a : target->actions()) {
        target->removeAction(a);
        // Only actions made for this widget are deleted; a pop-up's action is just taken out, as
        // its QMenu still owns it.
        if (a->parent() == target)
            delete a;
    }
    for (auto& it : m->items)
        if (QAction* a = MakeAction(menu, it, target))
            target->addAction(a);
}

// Updates one item in place where possible. The index must come from Locate, as neither it nor the
// handle is checked here.
void Refresh(HMENU menu, size_t index)
{
    Menu* m = Get(menu);
    Item& it = m->items[index];
    // True when a plain command has an action without a menu, or a pop-up has one with a menu.
    // Separators, and items without an action yet, go to Sync instead.
    if (it.action && !(it.flags & (MF_SEPARATOR | MF_POPUP)) == !it.action->menu())
        Apply(it.action, it);
    else
        Sync(menu);
}

Item MakeItem(UINT flags, UINT idOrPopup, LPCSTR text)
{
    // These two flags describe the call or the template line, not the item, so they are not
    // stored.
    Item it{flags & ~(MF_BYPOSITION | MF_END), 0, 0, {}, {}};
    if (flags & MF_POPUP)
        it.popup = HMENU(idOrPopup);
    else
        it.id = idOrPopup;
    if (text && !(flags & MF_SEPARATOR))
        it.text = text;
    return it;
}

// Builds one menu level, starting at the shared position at. A pop-up line is followed directly by
// its own lines, which the recursive call consumes up to the one marked MF_END; this level then
// goes on after them. For File, Exit with MF_END, Window with MF_END, Arrange with MF_END, the bar
// gets two items, and each pop-up gets one.
HMENU BuildFromTemplate(const std::vector<MenuTemplateItem>& t, size_t& at, bool bar)
{
    HMENU menu = bar ? NewMenu(true) : NewMenu(false);
    while (at < t.size()) {
        const MenuTemplateItem& line = t[at++];
        Item it = MakeItem(line.flags, line.id, line.text);
        if (line.flags & MF_POPUP)
            it.popup = BuildFromTemplate(t, at, false);
        Get(menu)->items.push_back(it);
        // Tested on the template line, as MakeItem has removed the flag from the item, and only
        // after the pop-up's lines are read: the last pop-up of a level carries the mark too.
        if (line.flags & MF_END)
            break;
    }
    return menu;
}

}  // namespace

BOOL RegisterMenuResource(LPCSTR name, const MenuTemplateItem* items, size_t count)
{
    if (!name || !items || count == 0)
        return FALSE;
    // Both the table and its texts are copied, so the caller's array need not outlive the call.
    // Registering a name again replaces the table; menus already loaded keep their own items.
    std::vector<MenuTemplateItem> copy(items, items + count);
    for (auto& line : copy)
        if (line.text) {
            resourceTexts.push_back(std::make_unique<std::string>(line.text));
            line.text = resourceTexts.back()->c_str();
        }
    menuResources[ResourceKey(name)] = std::move(copy);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    if (!name)
        return 0;
    auto found = menuResources.find(ResourceKey(name));
    if (found == menuResources.end())
        return 0;
    size_t at = 0;
    // Each call builds a fresh set of menus, so changing one loaded copy does not touch another.
    return BuildFromTemplate(found->second, at, true);
}

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }
BOOL IsMenu(HMENU menu) { return Get(menu) != nullptr; }

// Destroys the menu together with all pop-ups below it; their handles are refused afterwards.
BOOL DestroyMenu(HMENU menu)
{
    Menu* m = Get(menu);
    if (!m)
        return FALSE;
    for (auto& it : m->items)
        if (it.flags & MF_POPUP)
            DestroyMenu(it.popup);
    if (m->qbar)
        m->qbar->clear();
    menus[menu].reset();
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    return w && !WindowIsChild(w) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || WindowIsChild(w) || (menu && !Get(menu)))
        return FALSE;
    // The old bar has to go first, because detaching finds the old record through w->menu. The old
    // menu itself is not destroyed and can be attached again.
    MenuDetachFromWindow(w);
    w->menu = menu;
    if (menu)
        MenuAttachToWindow(w);
    WindowRelayout(w);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0;
    const Item& it = m->items[size_t(position)];
    return (it.flags & MF_POPUP) ? it.popup : 0;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = Get(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return UINT(-1);
    const Item& it = m->items[size_t(position)];
    return (it.flags & MF_POPUP) ? UINT(-1) : it.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    HMENU where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index))
        return 0;
    const std::string& text = Get(where)->items[index].text;
    // Without a buffer the full length is returned, so a caller can ask for the size first.
    if (!buffer || size <= 0)
        return int(text.size());
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index))
        return UINT(-1);
    const Item& it = Get(where)->items[index];
    UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    // A pop-up reports its number of items above the low byte: 3 items add 0x300.
    if (it.flags & MF_POPUP)
        state |= UINT(GetMenuItemCount(it.popup)) << 8;
    return state;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* m = Get(menu);
    // For a pop-up, idOrPopup is a menu handle and must name an existing menu.
    if (!m || ((flags & MF_POPUP) && !Get(HMENU(idOrPopup))))
        return FALSE;
    m->items.push_back(MakeItem(flags, idOrPopup, text));
    Sync(menu);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT idOrPopup, LPCSTR text)
{
    HMENU where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index))
        return FALSE;
    Item& it = Get(where)->items[index];
    bool shapeChanged =
        (it.flags & (MF_POPUP | MF_SEPARATOR)) != (flags & (MF_POPUP | MF_SEPARATOR));
    // MakeItem returns an item without an action, so the old one is carried over; Refresh needs it
    // to update in place, and Sync replaces it.
    QPointer<QAction> action = it.action;
    it = MakeItem(flags, idOrPopup, text);
    it.action = action;
    if (shapeChanged)
        Sync(where);
    else
        Refresh(where, index);
    return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT item, UINT flags, bool destroy)
{
    HMENU where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index))
        return FALSE;
    Menu* m = Get(where);
    // A copy, since erasing ends the life of the item and its pop-up handle is still needed below.
    Item it = m->items[index];
    m->items.erase(m->items.begin() + long(index));
    // The widget is rebuilt before the pop-up is destroyed, so it no longer shows the action that
    // goes with it.
    Sync(where);
    if (destroy && (it.flags & MF_POPUP))
        DestroyMenu(it.popup);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return Remove(menu, item, flags, true); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU where;
    size_t index;
    if (!Locate(menu, item, flags, &where, &index))
        return UINT(-1);
    Item& it = Get(where)->items[index];
    // Both bits are returned as they were and then replaced together, so flags with neither of
    // them enable the item. UINT(-1) above means that no such item exists.
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    Refresh(where, index);
    return old;
}

void DrawMenuBar(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    if (w && w->menuBar)
        w->menuBar->update();
}

void MenuAttachToWindow(WindowRecord* w)
{
    Menu* m = Get(w->menu);
    if (!m || !w->outer)
        return;
    // One style serves all bars and is never deleted, because setStyle does not take ownership.
    static NoAltStyle* style = new NoAltStyle;
    auto* bar = new QMenuBar(w->outer);
    bar->setNativeMenuBar(false);
    bar->setStyle(style);
    bar->setFocusPolicy(Qt::NoFocus);
    // A menu made as a pop-up may be attached too; without this, Sync would fill its qmenu and
    // leave the bar empty.
    m->bar = true;
    m->qbar = bar;
    w->menuBar = bar;
    // Needs qbar to be set already, since that is the widget it fills.
    Sync(w->menu);
    bar->show();
}

void MenuDetachFromWindow(WindowRecord* w)
{
    // From here on Sync finds no bar and leaves the old widget alone while it waits to be deleted.
    if (Menu* m = Get(w->menu))
        m->qbar = nullptr;
    if (w->menuBar) {
        w->menuBar->hide();
        QueueDeleteLater(w->menuBar);
        w->menuBar = nullptr;
    }
}

void MenuOpenFromKeyboard(HWND topLevel, char mnemonic)
{
    WindowRecord* w = WindowGet(topLevel);
    Menu* m = w ? Get(w->menu) : nullptr;
    if (!m || !w->menuBar)
        return;
    for (auto& it : m->items) {
        // Items without an action are not shown, and disabled ones are passed over, so they cannot
        // be opened from the keyboard.
        if (!it.action || !it.action->isEnabled() || (it.flags & MF_SEPARATOR))
            continue;
        const char* amp = std::strchr(it.text.c_str(), '&');
        // Mnemonic 0 takes the first usable item. Otherwise the letter after '&' decides, in
        // either case: 'w' finds "&Window". Without a match only the beep below follows.
        bool match =
            mnemonic == 0 || (amp && std::tolower(static_cast<unsigned char>(amp[1])) ==
                                         std::tolower(static_cast<unsigned char>(mnemonic)));
        if (match) {
            w->menuBar->setActiveAction(it.action);
            return;
        }
    }
    if (mnemonic)
        MessageBeep(0);
}

bool MenuCommandIsDisabled(HWND hwnd, UINT command)
{
    WindowRecord* w = WindowGet(WindowTopLevelOf(hwnd));
    HMENU where;
    size_t index;
    // A command that is in no menu counts as enabled.
    if (!w || !w->menu || !Locate(w->menu, command, MF_BYCOMMAND, &where, &index))
        return false;
    return Get(where)->items[index].flags & (MF_GRAYED | MF_DISABLED);
}

// Sends WM_INITMENUPOPUP for the pop-up holding the command without showing it, so the program can
// bring the item's state up to date first. A command placed directly on the bar has no pop-up, and
// nothing is sent.
void MenuInitPopupOf(HWND hwnd, UINT command)
{
    WindowRecord* w = WindowGet(WindowTopLevelOf(hwnd));
    HMENU where;
    size_t index;
    if (!w || !w->menu || !Locate(w->menu, command, MF_BYCOMMAND, &where, &index) ||
        where == w->menu)
        return;
    if (HWND owner = OwnerOf(where))
        SendMessage(owner, WM_INITMENUPOPUP, WPARAM(where), 0);
}

QAction* MenuActionFor(HWND hwnd, UINT command)
{
    WindowRecord* w = WindowGet(WindowTopLevelOf(hwnd));
    HMENU where;
    size_t index;
    if (!w || !w->menu || !Locate(w->menu, command, MF_BYCOMMAND, &where, &index))
        return nullptr;
    // Null while the item has no widget yet. Sync deletes and remakes actions, so the pointer
    // should not be kept across a menu change.
    return Get(where)->items[index].action;
}

// The test kit's route into a window's system menu: a click on its system-menu box opens it,
// a click on the item chooses it, as a user does.
#include "foundation/win/testkit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

QAction* SystemMenuAction(QMenu* menu, WPARAM command)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toULongLong() == command)
            return a;
    return nullptr;
}

// Opens the window's system menu with a click on its box; the menu shown, or null.
QMenu* SystemMenuOpen(HWND hwnd)
{
    TestKitNonClientClick(hwnd, HTSYSMENU);
    TestKitRunUntilIdle();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

BOOL TestKitChooseSystemMenuItem(HWND hwnd, WPARAM command)
{
    QMenu* menu = SystemMenuOpen(hwnd);
    if (!menu)
        return FALSE;
    QAction* item = SystemMenuAction(menu, command);
    if (!item || !item->isEnabled()) {
        menu->close();
        TestKitRunUntilIdle();
        return item != nullptr;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::KeyboardModifiers(),
                      menu->actionGeometry(item).center());
    TestKitRunUntilIdle();
    return TRUE;
}

BOOL TestKitSystemMenuItemEnabled(HWND hwnd, WPARAM command)
{
    QMenu* menu = SystemMenuOpen(hwnd);
    if (!menu)
        return FALSE;
    QAction* item = SystemMenuAction(menu, command);
    const BOOL enabled = item && item->isEnabled();
    menu->close();
    TestKitRunUntilIdle();
    return enabled;
}

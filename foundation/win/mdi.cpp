// The MDI client: creating, activating, minimising, maximising and destroying its children,
// the window menu, and the frame and child default procedures.
#include "foundation/win/control_qt.h"
#include "foundation/win/mdi_qt.h"

#include "foundation/win/gdi.h"
#include "foundation/win/input_qt.h"
#include "foundation/win/menu.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window_widget_qt.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr const char* ICON_TITLE_CLASS = "#IconTitle";

// Per-client state, kept in the window record's classData. ClientOnCreate allocates it and
// installs the function that frees it. Nearly every routine here reaches it through Data().
struct ClientData {
    HMENU windowMenu = 0;
    UINT firstId = 0;
    HWND active = 0;
    // Holds 0 for a child whose CreateWindow is still running, so loops over it look each handle
    // up and skip those without a record.
    std::vector<HWND> order;  // creation order: child i has identifier firstId + i
    bool separatorAdded = false;
    // Remembered so that UpdateFrame, which runs after many small changes, can leave the corner
    // widgets alone while the same child stays maximised.
    HWND cornersFor = 0;  // the maximised child whose buttons the frame's menu bar shows
};

// The class check comes before the cast because other window classes may keep something else in
// classData. Null therefore means "not an MDI client", and callers that can be handed an arbitrary
// handle test for it.
ClientData* Data(HWND client)
{
    WindowRecord* w = WindowGet(client);
    return w && ClassNameIs(w, MDICLIENT_CLASS) ? static_cast<ClientData*>(w->classData) : nullptr;
}

HWND ClientOf(HWND child)
{
    WindowRecord* w = WindowGet(child);
    return w && WindowIsMdiChild(w) ? w->parent : 0;
}

HWND FrameOf(HWND client)
{
    WindowRecord* w = WindowGet(client);
    return w && WindowIsChild(w) ? w->parent : 0;
}

// Minimised children pass this test. Callers that lay out windows, such as Cascade and Tile,
// exclude them separately.
bool Eligible(HWND child)
{
    WindowRecord* w = WindowGet(child);
    return w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// The maximised child is not stored anywhere: it is the first one in creation order with
// WS_MAXIMIZE. Zoom restores any other maximised child before it sets the bit, so the search
// normally has one candidate.
HWND ZoomedChild(HWND client)
{
    ClientData* d = Data(client);
    if (!d)
        return 0;
    for (HWND h : d->order)
        if (WindowRecord* w = WindowGet(h); w && (w->style & WS_MAXIMIZE))
            return h;
    return 0;
}

void SetZOrderTop(WindowRecord* w) { WindowStackChild(w, true); }

void SetZOrderBottom(WindowRecord* w) { WindowStackChild(w, false); }

// Brings the child list at the end of the window menu up to date by deleting the old entries and
// appending new ones. Call it after any change to titles, visibility, activation or identifiers.
void RebuildWindowMenu(HWND client)
{
    ClientData* d = Data(client);
    if (!d || !IsMenu(d->windowMenu))
        return;
    // Runs from the last position to the first, so that a deletion does not shift the items still
    // to be looked at.
    for (int i = GetMenuItemCount(d->windowMenu) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(d->windowMenu, i);
        // The range is 256 identifiers wide rather than the current child count, so entries of
        // children that have since gone are removed too.
        if (id >= d->firstId && id < d->firstId + 0x100)
            DeleteMenu(d->windowMenu, UINT(i), MF_BYPOSITION);
    }
    // With the child entries gone, a separator added earlier is the last item. The flag keeps a
    // separator that belongs to the application's own menu from being deleted in its place.
    if (d->separatorAdded) {
        int last = GetMenuItemCount(d->windowMenu) - 1;
        if (last >= 0 && (GetMenuState(d->windowMenu, UINT(last), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(d->windowMenu, UINT(last), MF_BYPOSITION);
        d->separatorAdded = false;
    }
    int number = 0;
    for (HWND h : d->order) {
        WindowRecord* w = WindowGet(h);
        if (!w || w->destroying || !(w->style & WS_VISIBLE))
            continue;
        // The separator goes in just before the first listed child, and only if the menu has other
        // items to be set apart from.
        if (!d->separatorAdded && GetMenuItemCount(d->windowMenu) > 0) {
            AppendMenu(d->windowMenu, MF_SEPARATOR, 0, nullptr);
            d->separatorAdded = true;
        }
        ++number;
        std::string title;
        // A single ampersand in a menu text marks the access key, so those in the title are
        // doubled: "R&D" becomes "R&&D" and is shown as "R&D".
        for (char c : w->title)
            title += c == '&' ? std::string("&&") : std::string(1, c);
        // Only the first nine entries get an access key: "&3 Notes", but "10 Notes". The number
        // counts listed children, so a hidden child uses none up; the command is identified by
        // w->id and not by this number.
        std::string text =
            (number < 10 ? "&" + std::to_string(number) : std::to_string(number)) + " " + title;
        AppendMenu(d->windowMenu, MF_STRING | (h == d->active ? MF_CHECKED : 0), w->id,
                   text.c_str());
    }
}

// Takes each corner widget off the bar and hides it at once, but only queues its deletion, so that
// a button still inside its own click handler is not destroyed under it.
void DropCorners(QMenuBar* bar)
{
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (QWidget* c = bar->cornerWidget(corner)) {
            bar->setCornerWidget(nullptr, corner);
            c->hide();
            QueueDeleteLater(c);
        }
}

// The frame shows the maximised child's title, system box and buttons.
void UpdateFrame(HWND client)
{
    HWND frame = FrameOf(client);
    WindowRecord* f = WindowGet(frame);
    if (!f)
        return;
    if (f->outer)
        f->outer->setWindowTitle(QString::fromUtf8(MdiFrameTitle(frame).c_str()));
    if (!f->menuBar)
        return;
    HWND zoomed = ZoomedChild(client);
    WindowRecord* z = WindowGet(zoomed);
    ClientData* d = Data(client);
    // Nothing to rebuild if the same child is still maximised and the bar has its buttons, or if
    // no child was or is maximised. The corner widget is checked as well because the bar may lack
    // it even though cornersFor matches.
    if (d->cornersFor == zoomed && (!z || f->menuBar->cornerWidget(Qt::TopRightCorner)))
        return;
    d->cornersFor = zoomed;
    if (!z) {
        DropCorners(f->menuBar);
        return;
    }
    // The buttons refuse the focus so that a click on them leaves the keyboard with the child
    // window.
    auto button = [](QWidget* parent, const QString& text, auto action) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, b, action);
        return b;
    };
    auto* left = new QWidget;
    auto* ll = new QHBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    // The handlers capture the handle and not the record, since the child may be gone by the time
    // of the click. The handle is looked up again then.
    QToolButton* box = button(left, QString(), [zoomed] {
        WindowRecord* w = WindowGet(zoomed);
        if (w && WindowGet(FrameOf(w->parent)))
            WindowShowSystemMenu(zoomed, QCursor::pos());
    });
    box->setIcon(QIcon(IconPixmap(z->cls->wc.hIcon, 16)));
    ll->addWidget(box);
    auto* right = new QWidget;
    auto* rl = new QHBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    // The command is posted, not sent: minimising, restoring or closing the child removes the
    // corner widgets, and the clicked button should have left its handler before that happens.
    auto command = [zoomed](WPARAM sc) {
        return [zoomed, sc] { PostMessage(zoomed, WM_SYSCOMMAND, sc, 0); };
    };
    if (z->style & WS_MINIMIZEBOX)
        rl->addWidget(button(right, QStringLiteral("\u2581"), command(SC_MINIMIZE)));
    rl->addWidget(button(right, QStringLiteral("\u2750"), command(SC_RESTORE)));
    rl->addWidget(button(right, QStringLiteral("\u2715"), command(SC_CLOSE)));
    DropCorners(f->menuBar);
    f->menuBar->setCornerWidget(left, Qt::TopLeftCorner);
    f->menuBar->setCornerWidget(right, Qt::TopRightCorner);
    left->show();
    right->show();
}

QRect ClientRect(HWND client)
{
    RECT r;
    GetClientRect(client, &r);
    return QRect(0, 0, r.right, r.bottom);
}

QSize IconSize()
{
    return QSize(GetSystemMetrics(SM_CXICON) + 4, GetSystemMetrics(SM_CYICON) + 4);
}

// Slots run from left to right, starting with the bottom row and moving up. In a 300 by 400 client
// with a spacing of 75 and an icon size of 36, four fit in a row, so slot 5 is column 1, row 1, at
// x = 75 + 19 = 94 and y = 400 - 150 + 2 = 252.
QRect IconSlotRect(HWND client, int slot)
{
    QRect c = ClientRect(client);
    int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
    // At least one per row, or a client narrower than one slot would make the next line divide by
    // zero.
    int perRow = std::max(1, c.width() / sx);
    int col = slot % perRow, row = slot / perRow;
    QSize is = IconSize();
    return QRect(QPoint(col * sx + (sx - is.width()) / 2, c.height() - (row + 1) * sy + 2), is);
}

// The title under an icon is a window of its own, a sibling of the minimised child. It is found by
// its owner field and class, so a second call moves and retitles the existing one instead of
// creating another.
void PlaceIconTitle(WindowRecord* child)
{
    HWND title = 0;
    for (HWND h : WindowAllHandles())
        if (WindowRecord* t = WindowGet(h);
            t && t->owner == child->handle && ClassNameIs(t, ICON_TITLE_CLASS))
            title = h;
    int sx = GetSystemMetrics(SM_CXICONSPACING);
    QRect r = child->rect;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to start just below the
    // icon. With a spacing of 75 and an icon height of 36, the title is 35 high and ends 2 pixels
    // short of the slot's lower edge.
    QRect place(r.center().x() - sx / 2, r.bottom() + 1, sx,
                GetSystemMetrics(SM_CYICONSPACING) - r.height() - 4);
    if (!title) {
        title =
            CreateWindow(ICON_TITLE_CLASS, child->title.c_str(), WS_CHILD, place.x(), place.y(),
                         place.width(), place.height(), child->parent, 0, 0, nullptr);
        // The parent is the client, so this owner link is the only tie to the minimised child.
        // Painting, clicks, hiding and removal all depend on it.
        if (WindowRecord* t = WindowGet(title))
            t->owner = child->handle;
        ShowWindow(title, SW_SHOWNA);
    } else {
        MoveWindow(title, place.x(), place.y(), place.width(), place.height(), TRUE);
        SetWindowText(title, child->title.c_str());
    }
}

void RemoveIconTitle(HWND child)
{
    for (HWND h : WindowAllHandles())
        if (WindowRecord* t = WindowGet(h);
            t && t->owner == child && ClassNameIs(t, ICON_TITLE_CLASS))
            DestroyWindow(h);
}

// Tries slots from 0 up until one overlaps no other minimised child. The search has no upper
// limit: when the visible rows are full, it goes on above the top edge of the client. `except` is
// the window being placed, which already carries WS_MINIMIZE while still at its old position.
int FreeIconSlot(HWND client, HWND except)
{
    ClientData* d = Data(client);
    for (int slot = 0;; ++slot) {
        QRect r = IconSlotRect(client, slot);
        bool used = false;
        for (HWND h : d->order)
            if (WindowRecord* w = WindowGet(h);
                w && h != except && (w->style & WS_MINIMIZE) && w->rect.intersects(r))
                used = true;
        if (!used)
            return slot;
    }
}

// Callers change the style bits first, so that whatever handles the resulting WM_SIZE sees the new
// state.
void SetRectForState(WindowRecord* w, const QRect& r)
{
    w->sentClientSize = QSize(-1, -1);  // the kind of WM_SIZE changes with the state
    WindowSetRect(w, r);
}

// Moving a window sends messages whose handlers may destroy it. Here and in the routines below,
// the handle is therefore kept and the record fetched again after each such step; an old
// WindowRecord pointer must not be used past one.
void Unzoom(WindowRecord* w)
{
    HWND h = w->handle;
    w->style &= ~WS_MAXIMIZE;
    SetRectForState(w, w->restoreRect);
    if ((w = WindowGet(h)))
        UpdateFrame(w->parent);
}

void Zoom(WindowRecord* w)
{
    if (w->style & WS_MAXIMIZE)
        return;
    HWND h = w->handle, client = w->parent;
    // The other child gives up its maximised state first, which keeps ZoomedChild unambiguous. Its
    // messages may destroy the window about to be maximised, so that one is looked up again.
    if (HWND other = ZoomedChild(client); other && other != h)
        Unzoom(WindowGet(other));
    if (!(w = WindowGet(h)))
        return;
    // For a minimised child, rect is the icon's place and restoreRect already holds the normal
    // position, so it must not be overwritten.
    if (w->style & WS_MINIMIZE) {
        w->style &= ~WS_MINIMIZE;
        RemoveIconTitle(h);
    } else {
        w->restoreRect = w->rect;
    }
    if (!(w = WindowGet(h)))
        return;
    w->style |= WS_MAXIMIZE;
    // The rectangle is enlarged by the non-client margins so that the child's client area covers
    // the MDI client exactly, with caption and borders outside. In a 600 by 400 client with
    // margins of 4 at the sides and bottom and 24 at the top, it becomes (-4, -24), 608 by 428.
    QMargins m = WindowNcMargins(w);
    SetRectForState(w, ClientRect(client).marginsAdded(m));
    // Its WM_SIZE may have restored it again (a window of fixed size does).
    if ((w = WindowGet(h)) && (w->style & WS_MAXIMIZE))
        SetZOrderTop(w);
    UpdateFrame(client);
}

void Iconize(WindowRecord* w)
{
    if (w->style & WS_MINIMIZE)
        return;
    HWND h = w->handle, client = w->parent;
    // A maximised child saved its normal position in restoreRect when it was maximised, so only a
    // child in the normal state saves it now. As a result, maximise, minimise, restore ends at the
    // normal size and not at the maximised one.
    if (w->style & WS_MAXIMIZE)
        w->style &= ~WS_MAXIMIZE;
    else
        w->restoreRect = w->rect;
    w->style |= WS_MINIMIZE;
    SetRectForState(w, IconSlotRect(client, FreeIconSlot(client, h)));
    if ((w = WindowGet(h)) && (w->style & WS_MINIMIZE))
        PlaceIconTitle(w);
    UpdateFrame(client);
}

// Returns a minimised or maximised child to restoreRect and does nothing for one in the normal
// state. The two bits exclude each other, because Zoom and Iconize each clear the other's.
void Restore(WindowRecord* w)
{
    HWND h = w->handle;
    if (w->style & WS_MINIMIZE) {
        w->style &= ~WS_MINIMIZE;
        RemoveIconTitle(h);
        if (!(w = WindowGet(h)))
            return;
        SetRectForState(w, w->restoreRect);
        if ((w = WindowGet(h)))
            UpdateFrame(w->parent);
    } else if (w->style & WS_MAXIMIZE) {
        Unzoom(w);
    }
}

// Gives the visible minimised children consecutive slots in creation order, closing any gaps.
// Hidden ones take no slot.
void ArrangeIcons(HWND client)
{
    ClientData* d = Data(client);
    int slot = 0;
    for (HWND h : d->order) {
        WindowRecord* w = WindowGet(h);
        if (!w || !(w->style & WS_MINIMIZE) || !(w->style & WS_VISIBLE))
            continue;
        WindowSetRect(w, IconSlotRect(client, slot++));
        if ((w = WindowGet(h)))
            PlaceIconTitle(w);
    }
}

// The next child after `from` in stacking order (or, with previous, the bottom one).
void ActivateNext(HWND client, HWND from, bool previous)
{
    ClientData* d = Data(client);
    WindowRecord* c = WindowGet(client);
    if (!d || !c)
        return;
    // A null handle, as WM_MDINEXT may carry in wParam, means the active child.
    if (!from)
        from = d->active;
    // The client's children are in stacking order but include the icon titles. Requiring
    // membership in d->order leaves those out.
    std::vector<HWND> list;
    for (HWND h : c->children)
        if (std::find(d->order.begin(), d->order.end(), h) != d->order.end() && Eligible(h))
            list.push_back(h);
    if (list.empty())
        return;
    // `from` may be missing from the list, for instance when it is hidden, disabled or being
    // destroyed. Going forward then starts at the top child.
    auto at = std::find(list.begin(), list.end(), from);
    HWND target;
    if (previous)
        target = list.back();
    else if (at == list.end())
        target = list.front();
    else
        target = *(at + 1 == list.end() ? list.begin() : at + 1);
    if (target == from)
        return;
    MdiActivate(target, true);
    // Sending the old child to the bottom makes repeated calls visit every child instead of
    // swapping the top two. From the stack A B C, going on from A raises B and drops A, giving B C
    // A. Going back raises C, giving C A B, and needs no such step.
    if (!previous && at != list.end())
        if (WindowRecord* f = WindowGet(from))
            SetZOrderBottom(f);
}

// Default positions step down and to the right, starting over after eight children: with a step of
// 24, the third child lands at (48, 48) and the ninth at (0, 0) again. CW_USEDEFAULT in x also
// replaces y, and in cx also replaces cy.
QRect DefaultChildRect(HWND client, int x, int y, int cx, int cy)
{
    ClientData* d = Data(client);
    QRect c = ClientRect(client);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = int(d->order.size()) % 8;
    if (x == CW_USEDEFAULT) {
        x = n * step;
        y = n * step;
    }
    if (cx == CW_USEDEFAULT) {
        cx = std::max(c.width() * 2 / 3, GetSystemMetrics(SM_CXMIN));
        cy = std::max(c.height() * 2 / 3, GetSystemMetrics(SM_CYMIN));
    }
    return QRect(x, y, cx, cy);
}

// Creates the child hidden and in the normal state, then shows, maximises or minimises it and
// activates it. Each of these steps can run application code that destroys the child, in which
// case 0 is returned.
HWND CreateChild(HWND client, const MDICREATESTRUCT* mcs)
{
    ClientData* d = Data(client);
    if (!d || !mcs)
        return 0;
    QRect r = DefaultChildRect(client, mcs->x, mcs->y, mcs->cx, mcs->cy);
    // The state bits are held back because Zoom and Iconize have to set them: they save
    // restoreRect, place the window and update the frame. They are read from mcs->style again
    // further down.
    DWORD style =
        (MDI_CHILD_STYLE | mcs->style) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_POPUP);
    HWND zoomed = ZoomedChild(client);
    // Taken before the placeholder is added, so it matches the child's index: with firstId 100 and
    // three children, the new one gets 103.
    WORD id = WORD(d->firstId + d->order.size());
    // The child counts as one of the client's from its WM_CREATE on.
    d->order.push_back(0);
    HWND h = CreateWindow(mcs->szClass, mcs->szTitle, style, r.x(), r.y(), r.width(), r.height(),
                          client, HMENU(id), mcs->hOwner, const_cast<MDICREATESTRUCT*>(mcs));
    d = Data(client);
    if (!d)
        return 0;
    // The placeholder is searched for instead of remembered by index, because children destroyed
    // during WM_CREATE make MdiAfterChildDestroyed rebuild the list. That routine keeps the 0
    // entries for this reason.
    auto slot = std::find(d->order.begin(), d->order.end(), HWND(0));
    if (!h) {
        if (slot != d->order.end())
            d->order.erase(slot);
        return 0;
    }
    if (slot != d->order.end())
        *slot = h;
    WindowRecord* w = WindowGet(h);
    if (!w)
        return 0;
    w->style |= WS_VISIBLE;
    SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = WindowGet(h)))
        return 0;
    if (w->outer)
        w->outer->show();
    // If a child was already maximised, the new one is maximised in its place, even when
    // WS_MINIMIZE was asked for.
    if ((mcs->style & WS_MAXIMIZE) || zoomed)
        Zoom(w);
    else if (mcs->style & WS_MINIMIZE)
        Iconize(w);
    if (IsWindow(h))
        MdiActivate(h, true);
    RebuildWindowMenu(client);
    return IsWindow(h) ? h : 0;
}

LRESULT ClientOnCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    WindowRecord* w = WindowGet(hwnd);
    auto* d = new ClientData;
    // Without a CLIENTCREATESTRUCT there is no window menu, and RebuildWindowMenu does nothing
    // until WM_MDISETMENU supplies one.
    if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        d->windowMenu = ccs->hWindowMenu;
        d->firstId = ccs->idFirstChild;
    }
    w->classData = d;
    w->freeClassData = [](void* p) { delete static_cast<ClientData*>(p); };
    return 0;
}

// A maximised child is fitted to the new size, and the icons are laid out again because their
// slots are measured from the bottom edge and the width.
LRESULT ClientOnSize(HWND hwnd)
{
    if (HWND z = ZoomedChild(hwnd)) {
        WindowRecord* w = WindowGet(z);
        SetRectForState(w, ClientRect(hwnd).marginsAdded(WindowNcMargins(w)));
    }
    ArrangeIcons(hwnd);
    return 0;
}

void Cascade(HWND client)
{
    ClientData* d = Data(client);
    int n = 0, step = GetSystemMetrics(SM_CYCAPTION);
    // The default width brings the default height with it, so the 0 passed for the height is not
    // used.
    QRect base = DefaultChildRect(client, 0, 0, CW_USEDEFAULT, 0);
    for (HWND h : d->order) {
        WindowRecord* w = WindowGet(h);
        if (!w || !Eligible(h) || (w->style & WS_MINIMIZE))
            continue;
        // Unzoom moves the child to its restoreRect first; the cascaded position then replaces
        // that.
        if (w->style & WS_MAXIMIZE)
            Unzoom(w);
        if ((w = WindowGet(h)))
            WindowSetRect(w, base.translated(n * step, n * step));
        ++n;
    }
}

void Tile(HWND client)
{
    ClientData* d = Data(client);
    std::vector<HWND> list;
    for (HWND h : d->order)
        if (WindowRecord* w = WindowGet(h); w && Eligible(h) && !(w->style & WS_MINIMIZE))
            list.push_back(h);
    if (list.empty())
        return;
    QRect c = ClientRect(client);
    int n = int(list.size());
    int cols = 1;
    // Finds the smallest square grid that holds all windows, then drops the rows that are not
    // needed. Five windows give 3 columns and 2 rows; in a 600 by 400 client the fifth goes to
    // (200, 200), and the sixth cell stays empty.
    while (cols * cols < n)
        ++cols;
    int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        WindowRecord* w = WindowGet(list[size_t(i)]);
        if (w->style & WS_MAXIMIZE)
            Unzoom(w);
        if ((w = WindowGet(list[size_t(i)])))
            WindowSetRect(w, QRect(c.width() * (i % cols) / cols, c.height() * (i / cols) / rows,
                                   c.width() / cols, c.height() / rows));
    }
}

// Messages that name a child check that it belongs to this client and ignore it otherwise. Changes
// of state go through ShowWindow instead of calling Zoom or Restore directly.
LRESULT MDICLIENTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientData* d = Data(hwnd);
    switch (message) {
    case WM_CREATE: return ClientOnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_MDICREATE:
        return LRESULT(CreateChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:
        if (ClientOf(HWND(wParam)) == hwnd)
            DestroyWindow(HWND(wParam));
        return 0;
    case WM_MDIACTIVATE:
        if (ClientOf(HWND(wParam)) == hwnd)
            MdiActivate(HWND(wParam), true);
        return 0;
    case WM_MDIGETACTIVE: return d && IsWindow(d->active) ? LRESULT(d->active) : 0;
    case WM_MDINEXT: ActivateNext(hwnd, HWND(wParam), lParam != 0); return 0;
    case WM_MDIRESTORE:
        // A child in the normal state is left alone, because SW_RESTORE would otherwise still
        // activate it.
        if (ClientOf(HWND(wParam)) == hwnd && (IsIconic(HWND(wParam)) || IsZoomed(HWND(wParam))))
            ShowWindow(HWND(wParam), SW_RESTORE);
        return 0;
    case WM_MDIMAXIMIZE:
        if (ClientOf(HWND(wParam)) == hwnd)
            ShowWindow(HWND(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd); return 0;
    case WM_MDICASCADE: Cascade(hwnd); return 0;
    case WM_MDITILE: Tile(hwnd); return 0;
    // The low word of lParam is the frame's new menu, the high word the new window menu; a zero
    // word leaves that menu as it is. The frame's previous menu is returned.
    case WM_MDISETMENU: {
        HWND frame = FrameOf(hwnd);
        HMENU old = GetMenu(frame);
        if (LOWORD(lParam))
            SetMenu(frame, HMENU(LOWORD(lParam)));
        if (HIWORD(lParam) && d)
            d->windowMenu = HMENU(HIWORD(lParam));
        RebuildWindowMenu(hwnd);
        return old;
    }
    case WM_SIZE: return ClientOnSize(hwnd);
    // The client does not keep the focus while it has an active child.
    case WM_SETFOCUS:
        if (d && IsWindow(d->active))
            SetFocus(d->active);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ICONTITLEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = WindowGet(hwnd);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // The title is highlighted while its owner is the active child, which is why MdiActivate
        // invalidates the titles of both children involved.
        bool active = w && MdiActiveChild(w->parent) == w->owner;
        HBRUSH ground = GetSysColorBrush(active ? COLOR_HIGHLIGHT : COLOR_APPWORKSPACE);
        FillRect(hdc, &r, ground);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOW));
        char text[256];
        int n = GetWindowText(hwnd, text, sizeof text);
        DrawText(hdc, text, n, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // WM_PAINT fills the whole area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
        if (w && IsWindow(w->owner))
            MdiActivate(w->owner, true);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Sent as a system command so that the child's own window procedure sees it and can act on
        // it.
        if (w && IsWindow(w->owner))
            SendMessage(w->owner, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void MdiRegisterClasses()
{
    ClassRegisterBuiltin(MDICLIENT_CLASS, MDICLIENTPROC, 0, GetSysColorBrush(COLOR_APPWORKSPACE),
                         LoadCursor(0, IDC_ARROW));
    // CS_DBLCLKS is needed for the title to receive WM_LBUTTONDBLCLK, which restores the child.
    ClassRegisterBuiltin(ICON_TITLE_CLASS, ICONTITLEPROC, CS_DBLCLKS, 0, LoadCursor(0, IDC_ARROW));
}

void WindowClassesEnsureBuiltin()
{
    static bool done = false;
    if (!done) {
        // Set before registering, so that a nested call does not register the classes a second
        // time.
        done = true;
        MdiRegisterClasses();
        ControlClassesEnsureBuiltin();
    }
}

HWND MdiActiveChild(HWND client)
{
    ClientData* d = Data(client);
    return d && IsWindow(d->active) ? d->active : 0;
}

// Makes a child the active one: records it, tells the old child, passes on the maximised state,
// raises the new child and tells it, then updates icon titles and menu. If the child is already
// active, only the focus is dealt with.
void MdiActivate(HWND child, bool focus)
{
    WindowRecord* c = WindowGet(child);
    HWND client = ClientOf(child);
    ClientData* d = Data(client);
    if (!c || !d || c->destroying)
        return;
    HWND old = IsWindow(d->active) ? d->active : 0;
    if (old != child) {
        // The maximised state moves to the newly activated child, unless that one is minimised. It
        // has to be read now, before the messages below can change the old child.
        bool carryZoom = old && IsZoomed(old) && !(c->style & WS_MINIMIZE);
        // Recorded before any message goes out, so that handlers asking for the active child, such
        // as WM_SETFOCUS in DefMDIChildProc, already get the new one and do not activate it again.
        d->active = child;
        if (old) {
            SendMessage(old, WM_NCACTIVATE, FALSE, 0);
            SendMessage(old, WM_MDIACTIVATE, 0, MAKELPARAM(child, old));
            if (WindowRecord* o = WindowGet(old); o && o->outer)
                o->outer->update();
        }
        // The old child's handlers may have activated another child or destroyed this one; going
        // on would then undo their work.
        if (d->active != child || !(c = WindowGet(child)))
            return;
        if (carryZoom) {
            Zoom(c);
            if (!(c = WindowGet(child)))
                return;
        }
        SetZOrderTop(c);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, 1, MAKELPARAM(child, old));
        if (!(c = WindowGet(child)))
            return;
        if (c->outer)
            c->outer->update();
        for (HWND h : WindowAllHandles())
            if (WindowRecord* t = WindowGet(h);
                t && ClassNameIs(t, ICON_TITLE_CLASS) && (t->owner == child || t->owner == old))
                InvalidateRect(h, nullptr, TRUE);
        RebuildWindowMenu(client);
    }
    if (focus && d->active == child) {
        // If the focus is already on a control inside the child, it stays there.
        HWND f = GetFocus();
        if (f != child && !IsChild(child, f))
            SetFocus(child);
    }
}

void MdiBeforeChildDestroyed(HWND child)
{
    HWND client = ClientOf(child);
    ClientData* d = Data(client);
    if (!d)
        return;
    // From here on ZoomedChild passes over the dying window, so the frame's title and buttons no
    // longer refer to it.
    if (WindowRecord* w = WindowGet(child))
        w->style &= ~WS_MAXIMIZE;
    if (d->active != child)
        return;
    // When the client itself goes, its children go without passing activation round.
    WindowRecord* c = WindowGet(client);
    if (!c || c->destroying) {
        d->active = 0;
        return;
    }
    // If the active child is unchanged after this, there was no other eligible one. The dying
    // child is then told that it is losing activation, and the focus moves to the client so that
    // it does not stay in a window about to vanish.
    ActivateNext(client, child, false);
    if (d->active != child)
        return;
    d->active = 0;
    SendMessage(child, WM_MDIACTIVATE, 0, MAKELPARAM(0, child));
    HWND f = GetFocus();
    if (f == child || IsChild(child, f))
        SetFocus(client);
}

// Drops the dead handles and numbers the rest anew, so that a child's identifier is again firstId
// plus its index, as DefFrameProc expects. With firstId 100, destroying child 101 turns 102 into
// 101. The menu must be rebuilt afterwards, since its entries carry the identifiers.
void MdiAfterChildDestroyed(HWND client)
{
    ClientData* d = Data(client);
    if (!d)
        return;
    std::vector<HWND> kept;
    for (HWND h : d->order)
        if (h == 0 || WindowGet(h))
            kept.push_back(h);
    d->order = kept;
    for (size_t i = 0; i < d->order.size(); ++i)
        if (WindowRecord* w = WindowGet(d->order[i]))
            w->id = WORD(d->firstId + i);
    RebuildWindowMenu(client);
    UpdateFrame(client);
}

// Carries out the show commands for an MDI child. The result is whether the child was visible
// before the call, not whether the call succeeded.
BOOL MdiShowChild(WindowRecord* w, int command)
{
    HWND h = w->handle, client = w->parent;
    bool was = w->style & WS_VISIBLE;
    if (command == SW_HIDE) {
        if (!was)
            return FALSE;
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = WindowGet(h)))
            return was;
        w->style &= ~WS_VISIBLE;
        if (w->outer)
            w->outer->hide();
        // Windows owned by the child, its icon title among them, are hidden and shown along with
        // it.
        for (HWND t : WindowAllHandles())
            if (WindowRecord* tw = WindowGet(t); tw && tw->owner == h)
                ShowWindow(t, SW_HIDE);
        HWND f = GetFocus();
        if (f == h || IsChild(h, f))
            SetFocus(client);
        RebuildWindowMenu(client);
        return was;
    }
    if (!was) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = WindowGet(h)))
            return was;
        w->style |= WS_VISIBLE;
        if (w->outer)
            w->outer->show();
        for (HWND t : WindowAllHandles())
            if (WindowRecord* tw = WindowGet(t); tw && tw->owner == h)
                ShowWindow(t, SW_SHOWNA);
    }
    if (!(w = WindowGet(h)))
        return was;
    bool activate = true;
    // SW_SHOWMINIMIZED leaves the minimised child active, whereas SW_MINIMIZE hands activation to
    // the next one. Commands not listed, such as SW_SHOW, keep the size state and only activate.
    switch (command) {
    case SW_SHOWMINIMIZED: Iconize(w); break;
    case SW_MINIMIZE:
        Iconize(w);
        activate = false;
        ActivateNext(client, h, false);
        break;
    case SW_SHOWMINNOACTIVE:
        Iconize(w);
        activate = false;
        break;
    case SW_SHOWMAXIMIZED: Zoom(w); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: Restore(w); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: activate = false; break;
    default: break;
    }
    if (activate && IsWindow(h))
        MdiActivate(h, true);
    RebuildWindowMenu(client);
    return was;
}

// Brings everything that repeats the child's title or state into line again: its icon title, the
// window menu and the frame.
void MdiChildChanged(HWND child)
{
    WindowRecord* w = WindowGet(child);
    if (!w || !WindowIsMdiChild(w))
        return;
    HWND client = w->parent;
    if (w->style & WS_MINIMIZE)
        PlaceIconTitle(w);
    RebuildWindowMenu(client);
    UpdateFrame(client);
}

// Builds the title from the frame's stored one, for example "Editor - [Notes]". UpdateFrame puts
// the result only on the outer widget and not into f->title, so the suffix does not pile up.
std::string MdiFrameTitle(HWND frame)
{
    WindowRecord* f = WindowGet(frame);
    if (!f)
        return std::string();
    for (HWND c : f->children) {
        WindowRecord* cw = WindowGet(c);
        if (!cw || !ClassNameIs(cw, MDICLIENT_CLASS))
            continue;
        if (HWND z = ZoomedChild(c))
            return f->title + " - [" + WindowGet(z)->title + "]";
    }
    return f->title;
}

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientData* d = Data(mdiClient);
    switch (message) {
    case WM_COMMAND:
        // The identifier is turned back into an index into d->order: with firstId 100 and three
        // children, 100 to 102 are accepted. This holds only while MdiAfterChildDestroyed keeps
        // the numbering free of gaps.
        if (d && wParam >= d->firstId && wParam < d->firstId + d->order.size()) {
            HWND child = d->order[wParam - d->firstId];
            if (IsIconic(child))
                ShowWindow(child, SW_RESTORE);
            MdiActivate(child, true);
            return 0;
        }
        return 0;
    case WM_SIZE:
        if (IsWindow(mdiClient))
            MoveWindow(mdiClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (IsWindow(mdiClient))
            SetFocus(mdiClient);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & SC_MASK) == SC_NEXTWINDOW || (wParam & SC_MASK) == SC_PREVWINDOW) {
            // A null wParam makes the client start from its active child; a nonzero lParam asks
            // for the previous one.
            SendMessage(mdiClient, WM_MDINEXT, 0, (wParam & SC_MASK) == SC_PREVWINDOW);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = ClientOf(hwnd);
    // A window that is not an MDI child gets the ordinary default handling.
    if (!client)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & SC_MASK) {
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 1); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_SHOWMINIMIZED); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    // The child is destroyed by way of the client's WM_MDIDESTROY, so the client's procedure gets
    // to see the request.
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, hwnd, 0); return 0;
    case WM_SETFOCUS:
        // The focus has already arrived here, perhaps by a click, so activation must not move it
        // again.
        if (MdiActiveChild(client) != hwnd)
            MdiActivate(hwnd, false);
        return 0;
    case WM_CHILDACTIVATE: MdiActivate(hwnd, true); return 0;
    case WM_NCLBUTTONDBLCLK:
        if (IsIconic(hwnd))
            return SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        if (IsIconic(hwnd))
            return 0;  // an icon is not dragged about
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Handles Ctrl+F4, Ctrl+F6 and Ctrl+Shift+F6 for the active child. TRUE means the key has been
// used up and the message loop should not dispatch it.
BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    HWND active = MdiActiveChild(mdiClient);
    if (!active || !IsWindowEnabled(active))
        return FALSE;
    bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // With Alt held as well, the combination is left to others.
    if (!ctrl || alt)
        return FALSE;
    if (msg->wParam == VK_F4) {
        SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (msg->wParam == VK_F6) {
        SendMessage(active, WM_SYSCOMMAND, shift ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return TRUE;
    }
    return FALSE;
}

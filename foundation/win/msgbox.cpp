// Message boxes: the desktop's QMessageBox, run in the layer's nested loop.
#include "foundation/win/msgbox.h"

#include "foundation/win/modal.h"
#include "foundation/win/testkit.h"
#include "foundation/win/window_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct BoxButton {
    QMessageBox::StandardButton button;
    int id;
};

struct ButtonSet {
    std::vector<BoxButton> buttons;  // in the order shown; MB_DEFBUTTONn counts in it
    int closeAnswer;  // the answer when the box ends without a button (the program quits)
};

// Indexed by the flags' button type.
const ButtonSet& ButtonSetAt(UINT type)
{
    using B = QMessageBox;
    static const ButtonSet sets[] = {
        {{{B::Ok, IDOK}}, IDOK},
        {{{B::Ok, IDOK}, {B::Cancel, IDCANCEL}}, IDCANCEL},
        {{{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}}, IDABORT},
        {{{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}}, IDCANCEL},
        {{{B::Yes, IDYES}, {B::No, IDNO}}, IDNO},
        {{{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}}, IDCANCEL},
    };
    return sets[type];
}
constexpr UINT kButtonSetCount = 6;

QMessageBox::Icon IconFor(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct RunningBox {
    QMessageBox* box;
    const ButtonSet* set;
};

std::vector<RunningBox>& RunningBoxes()
{
    static std::vector<RunningBox> boxes;
    return boxes;
}

std::unique_ptr<QMessageBox> BoxBuild(LPCSTR text, LPCSTR caption, UINT flags,
                                      const ButtonSet& set)
{
    auto box = std::make_unique<QMessageBox>();
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromUtf8(text ? text : ""));
    box->setWindowTitle(QString::fromUtf8(caption ? caption : "Error"));
    box->setIcon(IconFor(flags));
    std::vector<QPushButton*> shown;
    for (const BoxButton& b : set.buttons)
        shown.push_back(box->addButton(b.button));
    const size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    box->setDefaultButton(shown[defaultIndex < shown.size() ? defaultIndex : 0]);
    if ((flags & MB_MODEMASK) == MB_SYSTEMMODAL)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

// Keeps the box above the owner's top-level window. The box has no Qt parent: a disabled
// owner would disable it too.
void BoxKeepAbove(QMessageBox& box, HWND owner)
{
    QWidget* over = owner ? WindowOuterWidget(WindowTopLevelOf(owner)) : nullptr;
    box.winId();
    if (over && over->window()->windowHandle() && box.windowHandle())
        box.windowHandle()->setTransientParent(over->window()->windowHandle());
}

// Centres the shown box over the owner's top-level window (the screen without one). Only
// once shown does the box have its final size: it fits its width to the text as it shows.
void BoxPlace(QMessageBox& box, HWND owner)
{
    QWidget* over = owner ? WindowOuterWidget(WindowTopLevelOf(owner)) : nullptr;
    QRect area;
    if (over) {
        area = over->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid())
        return;
    const QSize size = box.frameGeometry().size().expandedTo(box.size());
    QPoint corner = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // Over a small owner near the screen's edge the box would hang off the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        corner.setX(std::clamp(corner.x(), desk.left(),
                               std::max(desk.left(), desk.right() + 1 - size.width())));
        corner.setY(std::clamp(corner.y(), desk.top(),
                               std::max(desk.top(), desk.bottom() + 1 - size.height())));
    }
    box.move(corner);
}

int BoxAnswer(const QMessageBox& box, const ButtonSet& set)
{
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton standard =
        clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (const BoxButton& b : set.buttons)
        if (b.button == standard)
            return b.id;
    return set.closeAnswer;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    const UINT type = flags & MB_TYPEMASK;
    if (type >= kButtonSetCount || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    const ButtonSet& set = ButtonSetAt(type);
    std::unique_ptr<QMessageBox> box = BoxBuild(text, caption, flags, set);

    bool done = false;
    const QMetaObject::Connection finished =
        QObject::connect(box.get(), &QMessageBox::finished, box.get(), [&done] {
            done = true;
            ModalWake(0);
        });
    const ModalFocus before = ModalFocusSave();
    box->adjustSize();
    BoxPlace(*box, owner);  // near enough, so that it does not show elsewhere first
    BoxKeepAbove(*box, owner);
    box->show();
    BoxPlace(*box, owner);

    ModalRequest request;
    request.owner = owner;
    request.taskModal = (flags & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0;
    request.hookKind = TESTKIT_MESSAGEBOX;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    RunningBoxes().push_back({box.get(), &set});
    const ModalResult run = ModalRun(request, &done);
    RunningBoxes().pop_back();

    QObject::disconnect(finished);
    int answer = set.closeAnswer;
    if (run.end == ModalEnd::Hook)
        answer = run.hookAnswer;
    else if (run.end == ModalEnd::Done)
        answer = BoxAnswer(*box, set);
    box->hide();
    ModalActivateOwner(owner);
    ModalFocusRestore(before);
    return answer;
}

int MessageBoxDepth() { return int(RunningBoxes().size()); }

BOOL MessageBoxPressButton(int id)
{
    if (RunningBoxes().empty())
        return FALSE;
    const RunningBox& running = RunningBoxes().back();
    for (const BoxButton& b : running.set->buttons) {
        if (b.id != id)
            continue;
        if (QAbstractButton* button = running.box->button(b.button)) {
            button->click();
            return TRUE;
        }
    }
    return FALSE;
}

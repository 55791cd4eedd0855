/*
 * Draws the parts of a button that come from the desktop's QStyle. The three drawing functions
 * follow one path: open a DcPainter on the DC, give up with false if it isn't active, fill a style
 * option through ControlInitStyleOption, add what is particular to the part, and hand it to
 * ControlStyle(). The focus frame comes last, so it lies over the bevel or indicator.
 * ButtonIndicatorSide needs no DC and only asks the style for a size.
 */
#include "foundation/win/button_qt.h"

#include "foundation/win/control_qt.h"

namespace {

// A value other than the two tested here, BST_UNCHECKED included, draws as off.
QStyle::State CheckState(WPARAM check)
{
    if (check == BST_CHECKED)
        return QStyle::State_On;
    if (check == BST_INDETERMINATE)
        return QStyle::State_NoChange;
    return QStyle::State_Off;
}

void DrawFocusFrame(HWND hwnd, QPainter* painter, const QRect& rect)
{
    QStyleOptionFocusRect focus;
    ControlInitStyleOption(hwnd, &focus, rect);
    ControlStyle()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
}

}  // namespace

bool ButtonDrawBevel(HWND hwnd, HDC hdc, const RECT& rc, bool isDefault, bool pushed, bool focus)
{
    DcPainter p(hdc);
    if (!p.active())
        return false;
    QStyleOptionButton option;
    ControlInitStyleOption(hwnd, &option, ControlQRect(rc));
    if (isDefault)
        option.features |= QStyleOptionButton::DefaultButton;
    option.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
    ControlStyle()->drawControl(QStyle::CE_PushButtonBevel, &option, &p.painter());
    // The frame sits three pixels in from each edge: a bevel of 80 by 24 gets a focus frame of 74
    // by 18.
    if (focus)
        DrawFocusFrame(hwnd, &p.painter(), ControlQRect(rc).adjusted(3, 3, -3, -3));
    return true;
}

int ButtonIndicatorSide(bool radio)
{
    return ControlStyle()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                             : QStyle::PM_IndicatorWidth);
}

bool ButtonDrawIndicator(HWND hwnd, HDC hdc, const RECT& box, bool radio, WPARAM check,
                         bool pushed, const RECT* focusText)
{
    DcPainter p(hdc);
    if (!p.active())
        return false;
    QStyleOptionButton option;
    ControlInitStyleOption(hwnd, &option, ControlQRect(box));
    option.state |= CheckState(check);
    if (pushed)
        option.state |= QStyle::State_Sunken;
    ControlStyle()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton
                                        : QStyle::PE_IndicatorCheckBox,
                                  &option, &p.painter());
    // QRect takes a width and height where RECT has edges, so growing by one pixel on both sides
    // adds 2: left 20 and right 60 become x 19 and width 42.
    if (focusText)
        DrawFocusFrame(hwnd, &p.painter(),
                       QRect(focusText->left - 1, focusText->top - 1,
                             focusText->right - focusText->left + 2,
                             focusText->bottom - focusText->top + 2));
    return true;
}

bool ButtonDrawGroupFrame(HWND hwnd, HDC hdc, const RECT& rc, int textHeight)
{
    DcPainter p(hdc);
    if (!p.active())
        return false;
    QStyleOptionFrame option;
    // The halving drops the remainder: a text height of 15 moves the top line down by 7.
    ControlInitStyleOption(hwnd, &option, ControlQRect(rc).adjusted(0, textHeight / 2, 0, 0));
    option.lineWidth = 1;
    ControlStyle()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &p.painter());
    return true;
}

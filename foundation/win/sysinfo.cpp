// System metrics from the desktop and the layer's own window parts, system colours, the
// version and the beep.
#include "foundation/win/sysinfo.h"

#include "foundation/win/gdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

namespace {

// Answers questions about the system from three sources: fixed numbers, the running Qt
// application's font, style and screen, and a table of colours. Text height, menu height and
// brushes are worked out on first use and then kept, while screen sizes and scroll bar widths are
// asked for anew each time. The font, style and menu measurements need a QApplication to exist
// before the first call.
int beeps = 0;

int TextHeight()
{
    // Measured once, so a font set on the application after the first call does not change it.
    static int h = QFontMetrics(QApplication::font()).height();
    return h;
}

int MenuHeight()
{
    // Measures a temporary menu bar holding one menu, and never answers less than the text height
    // plus 6.
    static int h = [] {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&File"));
        return std::max(bar.sizeHint().height(), TextHeight() + 6);
    }();
    return h;
}

QRect Screen()
{
    // Without a primary screen the answer is a fixed 1024 by 768, so callers don't get an empty
    // size.
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QRect Available()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A light scheme: white windows, grey faces, blue active captions.
constexpr COLORREF sysColours[COLOR_COUNT] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlighted text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

}  // namespace

int GetSystemMetrics(int index)
{
    // A text height of 17 gives a caption of 23; one of 10 gives 16, which is raised to 18.
    int caption = std::max(18, TextHeight() + 6);
    switch (index) {
    case SM_CXSCREEN: return Screen().width();
    case SM_CYSCREEN: return Screen().height();
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
        // The style may ask for a wider bar, but never gets one narrower than 16.
        return std::max(16, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
        return std::max(16, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    case SM_CYCAPTION: return caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return MenuHeight();
    case SM_CXFULLSCREEN: return Available().width();
    // The work area less one caption: 768 high with a caption of 23 leaves 745.
    case SM_CYFULLSCREEN: return Available().height() - caption;
    // With the smallest caption, 18, this gives 80 wide, and the height below gives 26.
    case SM_CXMIN: return 4 * caption + 8;
    case SM_CYMIN: return caption + 8;
    case SM_CXSIZE:
    case SM_CYSIZE: return caption;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 4 * caption + 8;
    case SM_CYMINTRACK: return caption + 8;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 72;
    case SM_CYICONSPACING: return 64;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    // An unknown index gives 0, which can't be told apart from a metric that is really 0.
    default: return 0;
    }
}

COLORREF GetSysColor(int index)
{
    // An index outside the table gives black, whereas GetSysColorBrush gives no brush.
    return index >= 0 && index < COLOR_COUNT ? sysColours[index] : RGB(0, 0, 0);
}

HBRUSH GetSysColorBrush(int index)
{
    // Each brush is created when first asked for and then shared by all callers. They must not
    // delete it, since the same handle is handed out again.
    static HBRUSH brushes[COLOR_COUNT] = {};
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    if (!brushes[index])
        brushes[index] = CreateSolidBrush(sysColours[index]);
    return brushes[index];
}

// The low byte is the major version, 3, and the high byte the minor, 0x5F or 95: version 3.95.
DWORD GetVersion() { return 0x5F03; }

void MessageBeep(UINT)
{
    // Counts every call, whichever sound was asked for, and MessageBeepCount reads the total;
    // nothing here resets it.
    ++beeps;
    QApplication::beep();
}

int MessageBeepCount() { return beeps; }

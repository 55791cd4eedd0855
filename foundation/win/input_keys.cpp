// Keyboard and mouse input from the desktop: virtual keys, the keyboard state, and the
// messages posted for each event.
#include "foundation/win/input_qt.h"

#include "foundation/win/msgloop_qt.h"
#include "foundation/win/window_qt.h"

#include <QGuiApplication>

#include <optional>

namespace {

// Turns Qt key and mouse events into queued window messages. Each event first updates liveKeys;
// then a target is chosen (the focus window for keys, the capture window for the mouse, else the
// window the event came to) and the message is queued with the live table beside it. Key presses
// also carry the character they type. The translation tables serve both directions between Qt keys
// and virtual keys, and give US characters when the desktop supplies no text.
KeyStateTable liveKeys{};
// Replaced as a whole by InputSetMessageKeys. GetKeyState reads this table and not liveKeys, so a
// handler sees the keys as they were when its message was queued.
KeyStateTable messageKeys{};

struct KeyPair {
    int qt;
    UINT vk;
};
// Searched from the top in both directions, so order matters where a virtual key appears twice:
// InputQtKeyFromVirtual returns the first entry. VK_OEM_MINUS gives Key_Minus, not Key_Underscore,
// and VK_TAB gives Key_Tab, not Key_Backtab. Keep the unshifted key first.
constexpr KeyPair keyTable[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of a US keyboard arrive as their symbols.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// What the unshifted and shifted key types on a US layout.
struct CharPair {
    UINT vk;
    char plain;
    char shifted;
};
constexpr CharPair charTable[] = {
    {'1', '1', '!'},          {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},          {'5', '5', '%'},           {'6', '6', '^'},
    {'7', '7', '&'},          {'8', '8', '*'},           {'9', '9', '('},
    {'0', '0', ')'},          {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_1, ';', ':'},
    {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},
    {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},
    {VK_TAB, '\t', '\t'},     {VK_ESCAPE, 0x1B, 0x1B},
};

bool Down(const KeyStateTable& t, UINT vk) { return t[vk & 0xFF] & 0x80; }

// Updates one live key. Bit 0 flips only when the key goes from up to down, so auto-repeat does
// not toggle it: from 0x00 a press gives 0x81, a repeat leaves 0x81, the release gives 0x01, and
// the next press gives 0x80.
void SetDown(UINT vk, bool down)
{
    uint8_t& k = liveKeys[vk & 0xFF];
    if (down && !(k & 0x80))
        k ^= 0x01;  // each press toggles
    k = uint8_t((k & 0x01) | (down ? 0x80 : 0));
}

// Every key and mouse event passes its modifiers here, so a Shift, Ctrl or Alt change that
// happened while the program got no key events is caught up with at the next event.
void NoteModifiers(Qt::KeyboardModifiers m)
{
    SetDown(VK_SHIFT, m & Qt::ShiftModifier);
    SetDown(VK_CONTROL, m & Qt::ControlModifier);
    SetDown(VK_MENU, m & Qt::AltModifier);
}

// The character a key message types, from the desktop's text when it has one.
int CharOfKey(UINT vk, const QString& text)
{
    bool ctrl = Down(liveKeys, VK_CONTROL), alt = Down(liveKeys, VK_MENU);
    // Ctrl alone ignores the desktop's text and makes control codes: Ctrl+C gives 'C' - 'A' + 1 =
    // 3. With Alt also down, as AltGr does on many keyboards, the text below decides, so
    // characters typed that way still come through.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z')
            return int(vk - 'A' + 1);
        if (vk == VK_RETURN)
            return '\n';
        if (vk == VK_BACK)
            return 0x7F;
        return -1;
    }
    if (!text.isEmpty()) {
        // The character's code; TranslateMessage types it as its UTF-8 bytes.
        const char32_t c = text.toUcs4().value(0);
        if (c == '\n')
            return '\r';
        // Zero and the control codes 0x80 to 0x9F count as no character. Only the first code point
        // of the text is used.
        return c >= 1 && c <= 0x10FFFF && !(c >= 0x80 && c < 0xA0) ? int(c) : -1;
    }
    bool shift = Down(liveKeys, VK_SHIFT);
    char ch = InputCharForVirtualKey(vk, shift);
    return ch ? int(BYTE(ch)) : -1;
}

}  // namespace

const KeyStateTable& InputLiveKeys() { return liveKeys; }
void InputSetMessageKeys(const KeyStateTable& keys) { messageKeys = keys; }

short GetKeyState(int virtualKey)
{
    uint8_t k = messageKeys[virtualKey & 0xFF];
    // Bit 7 of the table moves to the sign bit of the short: 0x81 becomes 0x8001, which is
    // negative and has the toggle bit set.
    return short((k & 0x80 ? 0x8000 : 0) | (k & 0x01));
}

UINT InputVirtualKeyFromQt(int qtKey)
{
    // Qt names letters and digits by their ASCII codes, which are also the virtual key values, so
    // they need no table entry.
    if ((qtKey >= 'A' && qtKey <= 'Z') || (qtKey >= '0' && qtKey <= '9'))
        return UINT(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + UINT(qtKey - Qt::Key_F1);
    for (const KeyPair& p : keyTable)
        if (p.qt == qtKey)
            return p.vk;
    // Keys of other letters and signs are named by their character's code.
    if (qtKey >= 0x20 && qtKey < Qt::Key_Escape)
        return VK_OEM_OTHER;
    // Qt's codes from Key_Escape up are keys without a character; one that the table does not list
    // has no virtual key, and InputPostKey drops it.
    return 0;
}

int InputQtKeyFromVirtual(UINT vk)
{
    // Digits return before the table is searched, so '1' gives Key_1 and never the Key_Exclam
    // entry.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + int(vk - VK_F1);
    for (const KeyPair& p : keyTable)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

char InputCharForVirtualKey(UINT vk, bool shift)
{
    // Shift alone decides the case; Caps Lock plays no part here.
    if (vk >= 'A' && vk <= 'Z')
        return char(shift ? vk : vk - 'A' + 'a');
    for (const CharPair& p : charTable)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}

WPARAM InputMouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

namespace {
// Where the pointer was last seen, for the point of key messages: asking the desktop for
// it is a round trip to the display server for every key of a burst.
std::optional<QPoint> pointerSeen;
}  // namespace

void InputNoteMouseEvent(const QMouseEvent* e)
{
    pointerSeen = e->globalPosition().toPoint();
    NoteModifiers(e->modifiers());
    SetDown(VK_LBUTTON, e->buttons() & Qt::LeftButton);
    SetDown(VK_RBUTTON, e->buttons() & Qt::RightButton);
    SetDown(VK_MBUTTON, e->buttons() & Qt::MiddleButton);
}

void InputPostKey(HWND hwnd, const QKeyEvent* e)
{
    bool down = e->type() == QEvent::KeyPress;
    UINT vk = InputVirtualKeyFromQt(e->key());
    // A modifier key's own event names the state before it; the others the state with them.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        // On a press of Shift the event's modifiers still lack Shift, so the key itself must be
        // set after them; in the other order NoteModifiers would clear it again.
        NoteModifiers(e->modifiers());
        SetDown(vk, down);
    } else {
        NoteModifiers(e->modifiers());
    }
    if (!vk)
        return;
    // Must be read before SetDown below, or every first press of an ordinary key would look like a
    // repeat.
    bool wasDown = Down(liveKeys, vk);
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
        SetDown(vk, down);
    // The live table is already up to date here, so a key dropped for a disabled window still
    // counts in the state of later messages.
    HWND target = GetFocus();
    if (!target)
        target = hwnd;
    if (!IsWindow(target) || !IsWindowEnabled(target))
        return;
    bool alt = Down(liveKeys, VK_MENU), ctrl = Down(liveKeys, VK_CONTROL);
    // Ctrl+Alt together does not make a system key, in line with CharOfKey, which takes the
    // desktop's text for that pair.
    bool sys = (alt && !ctrl) || vk == VK_F10;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The character travels with its message in the queue, so however many keys wait
    // there, each is translated to its own.
    const int character = down ? CharOfKey(vk, e->text()) : -1;
    LPARAM l = LPARAM(1);
    if (alt)
        l |= KF_ALTDOWN;
    // A release always has KF_REPEAT, since the key was down before it: without Alt its lParam is
    // 1 + KF_REPEAT + KF_UP = 0xC0000001.
    if (down ? (e->isAutoRepeat() || wasDown) : true)
        l |= KF_REPEAT;
    if (!down)
        l |= KF_UP;
    // Asked of the desktop only when a key comes before the first mouse event; afterwards the
    // stored point is used.
    if (!pointerSeen)
        pointerSeen = QCursor::pos();
    const QPoint g = *pointerSeen;
    QueuePostInput(MSG{target, message, WPARAM(vk), l, QueueTicks(), POINT{g.x(), g.y()}},
                   liveKeys, character);
}

int InputCharOfVirtualKeyMessage(const MSG* msg)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    char c = InputCharForVirtualKey(UINT(msg->wParam), shift);
    return c ? int(BYTE(c)) : -1;
}

void InputPostMouse(HWND hwnd, const QMouseEvent* e, MouseKind kind)
{
    // Comes before any return, so the live buttons and modifiers stay right even when no message
    // is posted.
    InputNoteMouseEvent(e);
    HWND target = GetCapture();
    // Only a window found without capture is tested for being enabled; the capture window gets the
    // mouse without that test.
    if (!target) {
        target = hwnd;
        if (!IsWindowEnabled(target))
            return;
    }
    WindowRecord* w = WindowGet(target);
    if (!w || !w->client)
        return;
    CursorNoteMouseWindow(target);
    QPoint g = e->globalPosition().toPoint();
    // The event's own position is relative to hwnd, so for another capture window the point is
    // worked out again from the screen position.
    QPoint p = target == hwnd ? e->position().toPoint() : w->client->mapFromGlobal(g);
    UINT message = WM_MOUSEMOVE;
    int base = WM_LBUTTONDOWN;
    if (kind != MouseKind::Move) {
        base = e->button() == Qt::RightButton    ? WM_RBUTTONDOWN
               : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                 : WM_LBUTTONDOWN;
        // Other buttons post nothing. Without this return they would go out as left button
        // messages, the fallback of the choice above.
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton &&
            e->button() != Qt::MiddleButton)
            return;
        bool doubles = w->cls && (w->cls->wc.style & CS_DBLCLKS);
        switch (kind) {
        case MouseKind::Press: message = UINT(base); break;
        // Relies on the down, up and double click messages of each button having consecutive
        // numbers. A class without CS_DBLCLKS gets a second plain down message instead of base +
        // 2.
        case MouseKind::Release: message = UINT(base + 1); break;
        case MouseKind::DoubleClick: message = UINT(doubles ? base + 2 : base); break;
        default: break;
        }
    }
    // Each coordinate is cut to 16 bits with its sign kept, so -40 travels as 0xFFD8; receivers
    // must cast the word back to int16_t to read points outside the window.
    LPARAM l = MAKELPARAM(WORD(int16_t(p.x())), WORD(int16_t(p.y())));
    // The desktop may give the second press of a double click as a press and then a double
    // click; the window gets one message for it.
    if (kind == MouseKind::DoubleClick && QueueReplaceLastInput(target, UINT(base), message))
        return;
    QueuePostInput(MSG{target, message, InputMouseKeyFlags(e->buttons(), e->modifiers()), l,
                       QueueTicks(), POINT{g.x(), g.y()}},
                   liveKeys);
    // Done after queuing and for moves only, so presses and releases leave the cursor as it is.
    if (kind == MouseKind::Move)
        CursorApplyTo(target);
}

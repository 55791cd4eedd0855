// The clipboard: CF_TEXT blocks on one side, the desktop's QClipboard on the other.
#include "foundation/win/clipboard.h"

#include "foundation/win/memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace {

// A block the clipboard holds, with the desktop text it stands for.
struct HeldBlock {
    HGLOBAL block = 0;
    QString text;
};

// At most one of the two blocks is held at a time: both are released before either is filled.
struct ClipboardState {
    bool open = false;
    HWND opener = 0;
    HeldBlock given;    // the program's block, now on the desktop's clipboard
    HeldBlock fetched;  // a block made from text another program put there
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

// Null when the application object is missing or isn't a QGuiApplication, so the callers test the
// result before using it.
QClipboard* Desktop()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

bool IsTextFormat(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT; }

void HeldRelease(HeldBlock& held)
{
    if (held.block)
        GlobalFree(held.block);
    held = HeldBlock{};
}

// The text ends at the first zero, or at the block's end if it has none: a block of 16 bytes that
// starts with "ab" and a zero gives 2 bytes. The bytes are copied before the unlock, so out
// doesn't depend on the block.
bool BlockReadText(HGLOBAL block, QByteArray* out)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return false;
    const size_t size = GlobalSize(block);
    const void* end = std::memchr(bytes, 0, size);
    *out = QByteArray(bytes, end ? static_cast<const char*>(end) - bytes : qsizetype(size));
    GlobalUnlock(block);
    return true;
}

HGLOBAL BlockFromText(const QByteArray& bytes)
{
    // One byte more than the text, for the closing zero; an empty text still gets a block of 1
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size() + 1));
    auto* to = static_cast<char*>(GlobalLock(block));
    if (!to) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    std::memcpy(to, bytes.constData(), size_t(bytes.size()));
    to[bytes.size()] = 0;
    GlobalUnlock(block);
    return block;
}

bool DesktopHasText()
{
    QClipboard* desktop = Desktop();
    const QMimeData* data = desktop ? desktop->mimeData() : nullptr;
    return data && data->hasText();
}

}  // namespace

BOOL OpenClipboard(HWND owner)
{
    ClipboardState& s = State();
    if (s.open)
        return FALSE;
    s.open = true;
    s.opener = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = 0;
    return TRUE;
}

HWND GetOpenClipboardWindow() { return State().open ? State().opener : 0; }

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    QClipboard* desktop = Desktop();
    if (!s.open || !desktop)
        return FALSE;
    // Frees both held blocks, so a handle got earlier from GetClipboardData is no longer valid
    // after this.
    HeldRelease(s.given);
    HeldRelease(s.fetched);
    desktop->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& s = State();
    QClipboard* desktop = Desktop();
    QByteArray bytes;
    // Reading the block comes last, once the other conditions hold. On a refusal nothing has
    // changed, and the block still belongs to the caller.
    if (!s.open || !desktop || !IsTextFormat(format) || !data || !BlockReadText(data, &bytes))
        return 0;
    // The program may hand back a block the clipboard already holds. It is forgotten here without
    // being freed, because HeldRelease below would otherwise free the very block that is about to
    // be kept.
    if (s.given.block == data)
        s.given = HeldBlock{};
    if (s.fetched.block == data)
        s.fetched = HeldBlock{};
    HeldRelease(s.given);
    HeldRelease(s.fetched);
    s.given = HeldBlock{data, QString::fromUtf8(bytes)};
    desktop->setText(s.given.text);
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& s = State();
    if (!s.open || !IsTextFormat(format) || !DesktopHasText())
        return 0;
    // Desktop() can't be null here, since DesktopHasText has just found text through it.
    const QString text = Desktop()->text();
    // Equal text means the held block still matches the desktop, so the same handle is returned
    // and no new block is made. The program's own block also gives back its original bytes, even
    // where the desktop's text has replacement marks for them.
    if (s.given.block && s.given.text == text)
        return s.given.block;
    if (s.fetched.block && s.fetched.text == text)
        return s.fetched.block;
    // Another program's text has replaced whatever the clipboard held.
    HeldRelease(s.given);
    HeldRelease(s.fetched);
    const HGLOBAL block = BlockFromText(text.toUtf8());
    // If the allocation fails, the call returns 0 and nothing is held, so the next call tries
    // again.
    if (block)
        s.fetched = HeldBlock{block, text};
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return IsTextFormat(format) && DesktopHasText() ? TRUE : FALSE;
}

// The clipboard: CF_TEXT to and from the desktop's clipboard, UTF-8 both ways, CF_OEMTEXT,
// emptying, and the open/close discipline.
#include "foundation/win/clipboard.h"
#include "foundation/win/memory.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies the closing zero along with the text, hence the + 1 twice. The caller owns the block
// until SetClipboardData accepts it.
HGLOBAL TextBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    char* to = static_cast<char*>(GlobalLock(block));
    std::memcpy(to, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The text of the clipboard's block for a format, read as the program reads it.
std::string ClipboardText(UINT format)
{
    // The two marks in angle brackets keep a failed open and missing data apart from an empty
    // text, which comes back as "".
    if (!OpenClipboard(0))
        return "<not opened>";
    std::string text = "<none>";
    if (HANDLE block = GetClipboardData(format)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // Copied while the block is locked and the clipboard is open, because the block
            // belongs to the clipboard and may be read only until then.
            text = bytes;
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

// An ASSERT that fails here ends this helper but not the test that called it. The block isn't
// freed, since it has passed to the clipboard.
void PutText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock(text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
}

class ClipboardTest : public ::testing::Test {
protected:
    // The clipboard outlives a single test, so it is cleared before and after each one.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT may leave the clipboard open, which would make the
        // next OpenClipboard fail. If it is closed already, this just returns FALSE.
        CloseClipboard();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(ClipboardTest, TextGoesToTheDesktopAndComesBack)
{
    // The last letter takes two bytes in UTF-8, so the round trip covers more than ASCII.
    const std::string text = "Cube(a) & Large(b)\ncaf\xC3\xA9";
    PutText(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text.c_str()));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_EQ(ClipboardText(CF_TEXT), text);
    EXPECT_EQ(ClipboardText(CF_OEMTEXT), text);
}

TEST_F(ClipboardTest, DesktopTextArrivesAsUtf8)
{
    struct Case {
        const char* name;
        QString desktop;
        std::string expected;
    };
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: without the split, the b and e of "ber" would be read as part of \x9C.
    const Case cases[] = {
        {"ascii", QStringLiteral("Tet(a) | Dodec(b)"), "Tet(a) | Dodec(b)"},
        {"latin-1 letters",
         QString::fromUtf8("\xC3\x9C"
                           "ber \xC3\xA9t\xC3\xA9"),
         "\xC3\x9C"
         "ber \xC3\xA9t\xC3\xA9"},
        {"logic signs keep their own bytes", QString::fromUtf8("\xE2\x88\x80x \xE2\x88\x83y"),
         "\xE2\x88\x80x \xE2\x88\x83y"},
        {"a character beyond 16 bits",
         QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         "a\xF0\x9F\x98\x80"
         "b"},
        {"line breaks pass unchanged", QStringLiteral("a\nb\r\nc"), "a\nb\r\nc"},
        {"empty text", QString(), ""},
    };
    // The text is set through Qt, as another program would put it there, so the clipboard holds no
    // block for it and the first read has to make one. The empty text must still count as
    // available and read as "", not as missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.desktop);
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
        EXPECT_EQ(ClipboardText(CF_TEXT), c.expected);
        EXPECT_EQ(ClipboardText(CF_OEMTEXT), c.expected);
    }
}

TEST_F(ClipboardTest, AnotherProgramsTextReplacesOurs)
{
    PutText("ours");
    // Set without SetClipboardData, so the block from PutText is still held when the read comes.
    // The read must notice that its text no longer matches the desktop's.
    QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));
    EXPECT_EQ(ClipboardText(CF_TEXT), "theirs");
}

TEST_F(ClipboardTest, EmptyClearsTheDesktopClipboard)
{
    PutText("something");
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_TRUE(EmptyClipboard());
    // Asked while the clipboard is still open, so the 0 comes from the missing text and not from a
    // closed clipboard.
    EXPECT_EQ(GetClipboardData(CF_TEXT), HANDLE(0));
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ClipboardTest, OnlyOneOpenerAndNothingWhileClosed)
{
    // 7 and 8 are plain numbers standing in for windows: OpenClipboard stores the handle without
    // looking it up.
    EXPECT_TRUE(OpenClipboard(7));
    EXPECT_EQ(GetOpenClipboardWindow(), HWND(7));
    EXPECT_FALSE(OpenClipboard(8));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), HWND(0));

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    HGLOBAL block = TextBlock("refused");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), HANDLE(0));
    EXPECT_EQ(GetClipboardData(CF_TEXT), HANDLE(0));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // The clipboard refused the block, so it still belongs to the test, which has to free it.
    GlobalFree(block);
}

TEST_F(ClipboardTest, OtherFormatsAreRefused)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    ASSERT_TRUE(OpenClipboard(0));
    HGLOBAL block = TextBlock("bits");
    // A format that is neither CF_TEXT nor CF_OEMTEXT. The clipboard is open and has text, so the
    // format is the one reason for the refusals.
    const UINT bitmap = 2;
    EXPECT_EQ(SetClipboardData(bitmap, block), HANDLE(0));
    EXPECT_EQ(GetClipboardData(bitmap), HANDLE(0));
    EXPECT_FALSE(IsClipboardFormatAvailable(bitmap));
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), HANDLE(0));
    CloseClipboard();
    GlobalFree(block);
    // Neither the refused format nor the null handle may disturb the text that was there before.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text"));
}

}  // namespace

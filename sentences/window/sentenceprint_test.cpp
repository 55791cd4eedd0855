/*
 * Prints sentence windows into a PDF file and reads the result back as a page count, text and
 * rendered pixels. Each test sends CMD_PRINT_SENTENCE to a window and then looks at the file or,
 * when there is no printer, at the recorded message boxes. Row positions and page totals come from
 * SentencePrintLayout on a separate printer DC, so they can be held against the printed pages.
 */
#include "sentences/window/sentenceprint.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "resources/ids.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/pdftesting.h"
#include "shell/printjob.h"

namespace {

class SentencePrintTest : public SentenceWindowTest {
protected:
    // The printer is set up only once the directory exists, since the output path lies inside it.
    void SetUp() override
    {
        SentenceWindowTest::SetUp();
        char pattern[] = "/tmp/vornix-sentenceprint-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        pdf = dir + "/SENTENCES.PDF";
        PdfPrinterUse(pdf);
    }
    void TearDown() override
    {
        // The printer lets go of its file before the directory that holds it is removed.
        PdfPrinterRelease();
        SentenceWindowTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Measures on a DC that writes to MEASURE.PDF, so that nothing done here can make Printed()
    // true or disturb the pages under test.
    SentencePrintRows Layout(int lineCount)
    {
        HDC dc = CreateDC("PDF", "Vornix PDF", (dir + "/MEASURE.PDF").c_str(), nullptr);
        const SentencePrintRows rows = SentencePrintLayout(dc, lineCount);
        DeleteDC(dc);
        return rows;
    }
    bool Printed() const { return access(pdf.c_str(), F_OK) == 0; }
    std::string dir;
    std::string pdf;
};

std::string Today()
{
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%m/%d/%y", std::localtime(&now));
    return date;
}

TEST_F(SentencePrintTest, WithoutAPrinterTheOnlyEffectIsAMessage)
{
    // A null value deletes the device entry, which takes away the default printer that SetUp has
    // just put in place.
    WriteProfileString("windows", "device", nullptr);
    HWND w = NewSentenceWindow();
    Command(w, CMD_PRINT_SENTENCE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot print window");
    EXPECT_EQ(captions[0], "Error");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
    EXPECT_FALSE(Printed());
}

TEST_F(SentencePrintTest, OneEmptySentencePrintsOnePageWithItsHeaderAndNumber)
{
    HWND w = NewSentenceWindow("C:\\LISTS\\EMPTY.SEN");
    Command(w, CMD_PRINT_SENTENCE);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(Printed());
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("C:\\LISTS\\EMPTY.SEN"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find(Today()), std::string::npos) << text;
    EXPECT_NE(text.find("1."), std::string::npos) << text;
    // Printing must leave the frame enabled and no abort dialog behind.
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);
}

TEST_F(SentencePrintTest, MarksGlyphsAndWrappedRowsPrintWithoutColour)
{
    AddWorld();
    HWND w = NewSentenceWindow("LIST.SEN", 220, 300);
    SetTexts(w, {"@x (Cube(x) $ ~Tet(x))", "Tet(a)", "Cube(x)",
                 "Cube(a) & Tet(b) & Small(a) & Small(b) & ~Large(a)"});
    Command(w, CMD_VERIFY_ALL);
    const int wrapped = SentenceLastLineOf(View(w), FirstLineOfSentence(View(w), 3)) -
                        FirstLineOfSentence(View(w), 3) + 1;
    ASSERT_GE(wrapped, 3);
    Command(w, CMD_PRINT_SENTENCE);
    ASSERT_TRUE(Printed());
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("\u2200"), std::string::npos) << text;  // for all
    EXPECT_NE(text.find("\u2192"), std::string::npos) << text;  // right arrow
    EXPECT_NE(text.find("\u00AC"), std::string::npos) << text;  // not
    EXPECT_NE(text.find("\u22C0"), std::string::npos) << text;  // and, as the n-ary sign
    for (const char* mark : {"T", "F", "*"})
        EXPECT_NE(text.find(mark), std::string::npos) << mark;
    // The wrapped sentence prints on as many rows as the window shows, each its own piece.
    EXPECT_NE(text.find("Small(a)"), std::string::npos) << text;
    PageImage page;
    ASSERT_TRUE(RenderPage(pdf, dir + "/page", &page));
    int ink = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const COLORREF c = page.At(x, y);
            // A single coloured or grey pixel fails the test.
            ASSERT_TRUE(c == RGB(255, 255, 255) || c == 0) << std::hex << c;
            ink += c == 0 ? 1 : 0;
        }
    EXPECT_GT(ink, 100);
    // Rows of ink: the header, then the window's lines, separators empty.
    HDC dc = CreateDC("PDF", "Vornix PDF", (dir + "/M.PDF").c_str(), nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // The image covers the whole paper while row positions count from the printable area, so the
    // offset between the two is added below.
    POINT offset{};
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
    DeleteDC(dc);
    const SentencePrintRows rows = Layout(View(w)->lineCount);
    auto rowHasInk = [&](int row) {
        // Printer units become image pixels by the factor kRenderDpi / dpi: at 300 dpi and a
        // render resolution of 150, a row that starts at unit 600 starts at pixel 300.
        const int top = (offset.y + rows.firstRowY + row * rows.lineHeight) * kRenderDpi / dpi;
        const int bottom =
            (offset.y + rows.firstRowY + (row + 1) * rows.lineHeight) * kRenderDpi / dpi;
        // One pixel at each end is left out, because the rounding of the division can put a
        // neighbour's edge there.
        for (int y = top + 1; y < bottom - 1; ++y)
            for (int x = 0; x < page.width; ++x)
                if (page.At(x, y) == 0)
                    return true;
        return false;
    };
    for (int k = 0; k < View(w)->lineCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rowHasInk(k), !IsSeparator(View(w), k));
    }
}

TEST_F(SentencePrintTest, LinesThatFillTwoPagesExactlyPrintTwoPagesAndNoThird)
{
    // The test counts on rowsPerPage being the same for every line count, so one line is enough to
    // size the list.
    const SentencePrintRows one = Layout(1);
    const int rows = one.rowsPerPage;
    ASSERT_GT(rows, 4);
    // 2 * rows lines: sentences of one line each, and one with a line break for the even
    // count.
    std::vector<std::string> texts(size_t(rows - 1), "Cube(a)");
    // With 50 rows a page, 49 one-line sentences and their 50 separators make 99 lines; the line
    // break here adds the hundredth, so the last line falls on the last row of page 2.
    texts[0] = "P\nQ";
    HWND w = NewSentenceWindow("TWO.SEN", 600, 300);
    SetTexts(w, texts);
    ASSERT_EQ(View(w)->lineCount, 2 * rows);
    EXPECT_EQ(Layout(View(w)->lineCount).pageTotal, 2);
    Command(w, CMD_PRINT_SENTENCE);
    ASSERT_TRUE(Printed());
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Page 1 of 2"), std::string::npos);
    EXPECT_NE(text.find("Page 2 of 2"), std::string::npos);
    EXPECT_EQ(text.find("Page 3"), std::string::npos);
    PageImage second;
    ASSERT_TRUE(RenderPage(pdf, dir + "/second", &second, 2));
    EXPECT_GT(second.width, 0);
}

}  // namespace

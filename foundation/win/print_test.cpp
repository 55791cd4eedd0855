// Printing: jobs printed to PDF through the profile's "device" entry and checked as images
// (pdftoppm), cancelled and failing jobs that leave no file, the abort procedure pumping the
// queue, the printer DC's capabilities, and the DCs that are refused.
#include "foundation/win/print.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pages are rendered at 60 dots per inch: one image pixel is five printer pixels.
constexpr int kImageDpi = 60;
// The printer's 300 dots per inch must stay a multiple of kImageDpi, or this integer division
// would round and shift each probed position.
constexpr int kScale = 300 / kImageDpi;

// The abort procedure is a plain function with no context argument, so the tests talk to it
// through these globals; SetUp sets them back to zero.
int abortCalls = 0;
int frame = 0;        // the NEWFRAME the test is at (1 for the first page)
int stopAtFrame = 0;  // the abort procedure answers 0 during this NEWFRAME (0: never)

// Counts its calls and answers by frame. With stopAtFrame 2, the call inside the first NEWFRAME
// sees frame 1 and returns 1; the call inside the second sees frame 2 and returns 0, which stops
// the job.
BOOL COUNTINGABORTPROC(HDC, int)
{
    ++abortCalls;
    return stopAtFrame != 0 && frame == stopAtFrame ? 0 : 1;
}

// What the shell does with the profile entry: name, driver and port, blanks after commas
// skipped.
HDC PrinterFromProfile()
{
    char entry[256];
    GetProfileString("windows", "device", "", entry, sizeof entry);
    // "Test printer, PDF, /tmp/job.pdf" splits into "Test printer", "PDF" and "/tmp/job.pdf".
    std::string parts[3];
    int part = 0;
    for (const char* p = entry; *p; ++p) {
        // Only the first two commas separate parts, so a port path with commas of its own stays
        // whole.
        if (*p == ',' && part < 2) {
            ++part;
            while (p[1] == ' ')
                ++p;
            continue;
        }
        parts[part] += *p;
    }
    // An entry with fewer than two commas, such as "Office", names no driver and port, so there is
    // no DC.
    if (part < 2)
        return 0;
    // The entry has the printer's name first, but CreateDC takes the driver first, hence parts[1]
    // before parts[0].
    return CreateDC(parts[1].c_str(), parts[0].c_str(), parts[2].c_str(), nullptr);
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// Dark pixels in a rectangle of an image (image pixels, right and bottom excluded).
int DarkPixels(const QImage& image, QRect area)
{
    int dark = 0;
    // The intersection keeps pixel() inside the image, and an area wholly outside it gives 0.
    // QRect's right() and bottom() are the last pixels inside, hence the <= in the loops.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += IsDark(image.pixel(x, y)) ? 1 : 0;
    return dark;
}

// Gives each test a temporary directory of its own and a printer entry whose port is job.pdf in
// it. Most tests print through StartedJob and EndPage, delete the DC, and then look at the file
// with Pages or at the directory.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        // A fatal failure in SetUp keeps the test body from running, so no test prints to a path
        // that was never made.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("job.pdf").toStdString();
        abortCalls = 0;
        frame = 0;
        stopAtFrame = 0;
    }
    void TearDown() override
    {
        // The profile outlives the fixture, so the entry is cleared lest the next test find this
        // one's printer.
        WriteProfileString("windows", "device", nullptr);
        TestKitReset();
    }

    // A "PDF" printer entry for the given port, set as the program's default printer.
    HDC PdfPrinter(const std::string& port)
    {
        const std::string entry = "Test printer, PDF, " + port;
        WriteProfileString("windows", "device", entry.c_str());
        return PrinterFromProfile();
    }

    // Makes the DC, sets the counting abort procedure and starts the job, in that order, so the
    // procedure is in place before the first page. It uses EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    HDC StartedJob()
    {
        HDC dc = PdfPrinter(path);
        EXPECT_NE(dc, 0);
        EXPECT_GT(SetAbortProc(dc, COUNTINGABORTPROC), 0);
        // The count 6 is the length of "Vornix" without its terminator.
        EXPECT_GT(Escape(dc, STARTDOC, 6, "Vornix", nullptr), 0);
        return dc;
    }

    // Raises frame before the escape because the abort procedure runs inside NEWFRAME and compares
    // frame with stopAtFrame. Tests that call NEWFRAME directly leave frame at 0.
    int EndPage(HDC dc)
    {
        ++frame;
        return Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    }

    // Renders the finished PDF with the external pdftoppm and returns one image per page. The
    // images go into a subdirectory of the job's own directory, so DirectoryEmpty cannot hold
    // after this call.
    std::vector<QImage> Pages()
    {
        const QString out = dir.filePath("png");
        QDir().mkpath(out);
        const int rc =
            QProcess::execute("pdftoppm", {"-r", QString::number(kImageDpi), "-png",
                                           QString::fromStdString(path), out + "/page"});
        // A failed rendering is recorded here but does not stop the function; the callers then
        // assert the page count before they index the result.
        EXPECT_EQ(rc, 0) << "pdftoppm (poppler-utils) could not render " << path;
        std::vector<QImage> pages;
        // Sorting by name gives page order, since pdftoppm pads the page numbers to equal width.
        for (const QString& name : QDir(out).entryList({"page*.png"}, QDir::Files, QDir::Name))
            pages.push_back(QImage(out + "/" + name).convertToFormat(QImage::Format_RGB32));
        return pages;
    }

    // Nothing at all in the job's directory: no file, and nothing written beside it.
    bool DirectoryEmpty() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    QTemporaryDir dir;
    std::string path;
};

TEST_F(PrintTest, TwoPagesComeOutWhereTheyWereDrawn)
{
    HDC dc = StartedJob();
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ASSERT_EQ(dpi, 300);
    // Drawing coordinates start at the corner of the printable area, but the rendered image shows
    // the whole sheet, so this offset is added to each position looked up later.
    POINT offset{};
    ASSERT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);

    // Page 1: a header line in a font a fifth of an inch high, and a black square.
    HFONT font =
        CreateFont(dpi / 5, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helvetica");
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // A positive height passed to CreateFont asks for the cell height, so 300 / 5 = 60 should come
    // back as tmHeight, give or take rounding.
    EXPECT_NEAR(tm.tmHeight, dpi / 5, 2);
    const char* header = "Page 1 of 2";
    const int headerWidth = LOWORD(GetTextExtent(dc, header, lstrlen(header)));
    EXPECT_GT(headerWidth, 5 * tm.tmAveCharWidth);
    TextOut(dc, 0, 0, header, lstrlen(header));
    const RECT square{300, 300, 600, 600};
    FillRect(dc, &square, GetStockObject(BLACK_BRUSH));
    EXPECT_GT(EndPage(dc), 0);

    // Page 2: a square in isotropic mapping, as the world is printed.
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extent is set before the viewport extent, as isotropic mapping fits the viewport
    // to it. Here 100 logical units become width / 2 device pixels both ways, so the rectangle
    // below runs from (0, height / 5) to (width / 2, height / 5 + width / 2).
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, width / 2, width / 2);
    SetViewportOrg(dc, 0, height / 5);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 100, 100);
    EXPECT_GT(EndPage(dc), 0);
    // The PDF is put in place only by ENDDOC, so Pages must come after it.
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    // The font is taken out of the DC before it is deleted, since a selected object must not be
    // deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    // Each NEWFRAME asks the procedure once before the page goes out and again during a long page,
    // so two pages give two calls or more.
    EXPECT_GE(abortCalls, 2);

    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    // Device position to image pixel: with an offset of 75, device 450 lands on (75 + 450) / 5 =
    // 105.
    auto at = [&](int deviceX, int deviceY) {
        return QPoint((offset.x + deviceX) / kScale, (offset.y + deviceY) / kScale);
    };
    // A QRect built from two points includes both corners, so one pixel is taken off to leave the
    // right and bottom edges out.
    auto box = [&](int left, int top, int right, int bottom) {
        return QRect(at(left, top), at(right, bottom) - QPoint(1, 1));
    };
    const QImage& one = pages[0];
    const QImage& two = pages[1];
    struct Spot {
        const char* name;
        const QImage* page;
        QPoint device;
        bool dark;
    };
    // The probes keep 20 device pixels, or 4 image pixels, away from the edges so that
    // antialiasing cannot sway them. With an offset of 75 the black square starts at image column
    // (75 + 300) / 5 = 75, and the probe at 280 reads column 71.
    const Spot spots[] = {
        {"inside the square", &one, {450, 450}, true},
        {"left of the square", &one, {280, 450}, false},
        {"right of the square", &one, {620, 450}, false},
        {"below the square", &one, {450, 620}, false},
        {"inside the mapped square", &two, {width / 4, height / 5 + width / 4}, true},
        {"page 1's square is not on page 2", &two, {450, 450}, false},
        {"below the mapped square", &two, {width / 4, height / 5 + width / 2 + 20}, false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(IsDark(s.page->pixel(at(s.device.x(), s.device.y()))), s.dark);
    }
    // The header's glyphs lie in its line and nowhere else above the square.
    EXPECT_GT(DarkPixels(one, box(0, 0, headerWidth, tm.tmHeight)), 20);
    // The 10 device pixels of slack, 2 in the image, leave room for glyph edges that reach past
    // the measured width.
    EXPECT_EQ(DarkPixels(one, box(headerWidth + 10, 0, width, tm.tmHeight)), 0);
    // Stops at 280, short of the square that starts at 300.
    EXPECT_EQ(DarkPixels(one, box(0, tm.tmHeight + 10, width, 280)), 0);
    // The same strip on page 2 must be white: the header recorded for page 1 is not replayed
    // there.
    EXPECT_EQ(DarkPixels(two, box(0, 0, width, tm.tmHeight + 10)), 0);
}

// Every kind of drawing call reaches the page, each in a cell of its own, in the cell.
TEST_F(PrintTest, EveryKindOfDrawingReachesThePage)
{
    using Draw = std::function<void(HDC, const RECT&)>;
    struct Case {
        const char* name;
        Draw draw;
    };
    // Insets a cell by 60 on each side: a 300-pixel cell leaves a 180-pixel shape, 36 image pixels
    // wide, well clear of the neighbouring cells.
    const auto inner = [](const RECT& c) {
        return RECT{c.left + 60, c.top + 60, c.right - 60, c.bottom - 60};
    };
    // The empty case must stay first, because the check at the end expects white in the first cell
    // and ink in the others. Each case puts back what it selects, since they all share one DC and
    // one page.
    const Case cases[] = {
        {"nothing (stays white)", [](HDC, const RECT&) {}},
        {"LineTo with a wide pen",
         [](HDC dc, const RECT& c) {
             // A 40-pixel pen over a length of 180 gives about 8 by 36 image pixels, far above the
             // 40 dark ones asked for.
             HPEN pen = CreatePen(PS_SOLID, 40, RGB(0, 0, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             MoveTo(dc, c.left + 60, (c.top + c.bottom) / 2);
             LineTo(dc, c.right - 60, (c.top + c.bottom) / 2);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
        {"Rectangle",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             Rectangle(dc, r.left, r.top, r.right, r.bottom);
         }},
        {"RoundRect",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             RoundRect(dc, r.left, r.top, r.right, r.bottom, 40, 40);
         }},
        {"Ellipse",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             Ellipse(dc, r.left, r.top, r.right, r.bottom);
         }},
        {"Polygon",
         [](HDC dc, const RECT& c) {
             const POINT p[] = {{c.left + 40, c.bottom - 40},
                                {(c.left + c.right) / 2, c.top + 40},
                                {c.right - 40, c.bottom - 40}};
             Polygon(dc, p, 3);
         }},
        {"FillRgn of a polygon region",
         [](HDC dc, const RECT& c) {
             const POINT p[] = {{c.left + 40, c.top + 40},
                                {c.right - 40, c.top + 40},
                                {c.right - 40, c.bottom - 40},
                                {c.left + 40, c.bottom - 40}};
             HRGN region = CreatePolygonRgn(p, 4, ALTERNATE);
             FillRgn(dc, region, GetStockObject(BLACK_BRUSH));
             DeleteObject(region);
         }},
        {"PaintRgn",
         [&](HDC dc, const RECT& c) {
             // PaintRgn takes no brush argument: it fills with the DC's selected brush, which is
             // the black one set before the loop.
             const RECT r = inner(c);
             HRGN region = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
             PaintRgn(dc, region);
             DeleteObject(region);
         }},
        {"FrameRgn",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
             // The frame is 30 device pixels thick, 6 in the image, so it still counts as dark
             // after rendering.
             FrameRgn(dc, region, GetStockObject(BLACK_BRUSH), 30, 30);
             DeleteObject(region);
         }},
        {"InvertRect on white paper",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             // Inverting leaves ink only if the untouched page counts as white, though nothing has
             // been drawn in this cell.
             InvertRect(dc, &r);
         }},
        {"PatBlt",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
         }},
        {"BitBlt from a memory DC",
         [&](HDC dc, const RECT& c) {
             const RECT r = inner(c);
             const int w = r.right - r.left, h = r.bottom - r.top;
             HDC memory = CreateCompatibleDC(dc);
             // A bitmap made without bits has undefined contents, so it is blackened before it is
             // copied to the page.
             HBITMAP bitmap = CreateBitmap(w, h, 1, 1, nullptr);
             HGDIOBJ old = SelectObject(memory, bitmap);
             PatBlt(memory, 0, 0, w, h, BLACKNESS);
             BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
             // The bitmap is deselected first, as it cannot be deleted while a DC holds it.
             SelectObject(memory, old);
             DeleteObject(bitmap);
             DeleteDC(memory);
         }},
        {"DrawText",
         [](HDC dc, const RECT& c) {
             // DrawText takes a rectangle it may change, so it gets a copy of the const cell.
             RECT r = c;
             DrawText(dc, "WWW\nWWW", -1, &r, DT_CENTER);
         }},
        {"a Symbol glyph",
         [](HDC dc, const RECT& c) {
             HFONT symbol = CreateFont(200, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
             HGDIOBJ old = SelectObject(dc, symbol);
             // Code 0x22 is the for-all sign in the Symbol character set and a double quote in
             // ANSI.
             const char forAll = '\x22';
             TextOut(dc, c.left + 60, c.top + 40, &forAll, 1);
             SelectObject(dc, old);
             DeleteObject(symbol);
         }},
    };
    HDC dc = StartedJob();
    POINT offset{};
    ASSERT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    // Rectangle, RoundRect, Ellipse, Polygon and PaintRgn fill with this brush; with the default
    // white one they would leave little or no ink.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    constexpr int kCell = 300;
    const int columns = GetDeviceCaps(dc, HORZRES) / kCell;
    // Cells fill the page row by row. With 7 columns, case 8 sits in column 1 of row 1 and starts
    // at (300, 300).
    auto cellOf = [&](int i) {
        const int x = (i % columns) * kCell, y = (i / columns) * kCell;
        return RECT{x, y, x + kCell, y + kCell};
    };
    int i = 0;
    for (const Case& c : cases)
        c.draw(dc, cellOf(i++));
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);

    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = cellOf(i++);
        // A cell's image, less a border that antialiasing of its neighbours may reach.
        const QRect cell(
            QPoint((offset.x + r.left) / kScale + 2, (offset.y + r.top) / kScale + 2),
            QPoint((offset.x + r.right) / kScale - 3, (offset.y + r.bottom) / kScale - 3));
        // With an offset of 75, the first cell covers image columns 17 to 72, which is 56 of its
        // 60 pixels.
        const int dark = DarkPixels(pages[0], cell);
        // The index was already raised by cellOf(i++), so 1 here means the first case, the empty
        // one.
        if (i == 1) {
            EXPECT_EQ(dark, 0);
        } else {
            EXPECT_GT(dark, 40);
        }
    }
}

// The job is never started here: the metrics, the sheet size and the offset must be there before
// STARTDOC, since programs lay out their pages from them.
TEST_F(PrintTest, CapabilitiesDescribeThePrintableArea)
{
    HDC dc = PdfPrinter(path);
    ASSERT_NE(dc, 0);
    POINT sheet{}, offset{};
    ASSERT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &sheet), 0);
    ASSERT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(offset.x, 75);
    EXPECT_EQ(offset.y, 75);
    // The printable area is the sheet less the same margin on both sides; 75 pixels at 300 dots
    // per inch are a quarter of an inch.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), sheet.x - 2 * offset.x);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), sheet.y - 2 * offset.y);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    // The device's own font is made for 300 dots per inch, not for the screen.
    TEXTMETRIC printer{}, screen{};
    ASSERT_TRUE(GetTextMetrics(dc, &printer));
    // A memory DC made from 0 has the screen's metrics, which makes it the yardstick for the
    // printer's own font.
    HDC memory = CreateCompatibleDC(0);
    SelectObject(memory, GetStockObject(DEVICE_DEFAULT_FONT));
    ASSERT_TRUE(GetTextMetrics(memory, &screen));
    EXPECT_GT(printer.tmHeight, 2 * screen.tmHeight);
    DeleteDC(memory);
    DeleteDC(dc);
    // Creating and deleting the DC must not touch the port, because the file is opened only by
    // STARTDOC.
    EXPECT_TRUE(DirectoryEmpty());
}

// How a case gets rid of its job. The first two name the NEWFRAME during which the abort procedure
// answers 0.
enum class Ending { AbortProcAtFrame1, AbortProcAtFrame2, AbortDoc, DeleteWithoutEndDoc };

TEST_F(PrintTest, AnAbandonedJobLeavesNoFile)
{
    struct Case {
        const char* name;
        Ending ending;
        bool fileBefore;
    };
    const Case cases[] = {
        {"abort procedure stops the first page", Ending::AbortProcAtFrame1, false},
        {"abort procedure stops the second page", Ending::AbortProcAtFrame2, false},
        {"ABORTDOC", Ending::AbortDoc, false},
        {"DeleteDC without ENDDOC", Ending::DeleteWithoutEndDoc, false},
        {"an earlier file stays as it was", Ending::AbortProcAtFrame2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case sets the frame count and the stopping
        // frame itself.
        frame = 0;
        stopAtFrame = c.ending == Ending::AbortProcAtFrame1   ? 1
                      : c.ending == Ending::AbortProcAtFrame2 ? 2
                                                              : 0;
        QFile::remove(QString::fromStdString(path));
        // The block closes the file before the job starts, so its contents are on disk when they
        // are compared later.
        if (c.fileBefore) {
            QFile before(QString::fromStdString(path));
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write("earlier");
        }
        HDC dc = StartedJob();
        const RECT r{0, 0, 100, 100};
        FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
        const int first = EndPage(dc);
        // In the first case the job is already abandoned here. Drawing on its DC must still be
        // harmless: the recorder then has no page and drops the calls.
        FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
        if (c.ending == Ending::AbortProcAtFrame1) {
            EXPECT_EQ(first, SP_APPABORT);
            // The job is no longer running after SP_APPABORT, so a further NEWFRAME is an error
            // and does not start a new page.
            EXPECT_LT(EndPage(dc), 0);
        } else {
            EXPECT_GT(first, 0);
        }
        if (c.ending == Ending::AbortProcAtFrame2) {
            EXPECT_EQ(EndPage(dc), SP_APPABORT);
        }
        if (c.ending == Ending::AbortDoc) {
            EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
        }
        if (c.ending != Ending::DeleteWithoutEndDoc) {
            EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
        }
        // Deleting the DC runs the release hook, which abandons a job that is still started. The
        // directory is therefore read only after this.
        DeleteDC(dc);
        const QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (c.fileBefore) {
            // The list must match exactly: the earlier file is there, and no half-written one lies
            // beside it.
            ASSERT_EQ(left, QStringList{"job.pdf"});
            QFile after(QString::fromStdString(path));
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), QByteArray("earlier"));
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        }
    }
}

TEST_F(PrintTest, AJobThatCannotStartOrEndLeavesNothing)
{
    struct Case {
        const char* name;
        std::string port;
    };
    const Case cases[] = {
        {"the port's directory does not exist", path + ".d/job.pdf"},
        {"the port is a directory", dir.path().toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = PdfPrinter(c.port);
        // A bad port does not stop CreateDC; it shows only when STARTDOC opens the target.
        ASSERT_NE(dc, 0);
        EXPECT_LT(Escape(dc, STARTDOC, 6, "Vornix", nullptr), 0);
        // After a failed STARTDOC the job was never started, so NEWFRAME and ENDDOC must fail as
        // well.
        EXPECT_LT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
        EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
        DeleteDC(dc);
    }
    EXPECT_TRUE(DirectoryEmpty());

    // The directory vanishes while the job runs: the file cannot be put in place.
    QTemporaryDir gone;
    const std::string port = gone.filePath("job.pdf").toStdString();
    HDC dc = PdfPrinter(port);
    ASSERT_NE(dc, 0);
    ASSERT_GT(Escape(dc, STARTDOC, 6, "Vornix", nullptr), 0);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    // The directory goes after the job has opened its file, so the failure can only show at
    // ENDDOC, when the file should move to its final path.
    ASSERT_TRUE(QDir(gone.path()).removeRecursively());
    EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(port)));
}

// A full disk, as a limit on the size of the files the process may write.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ kills the process that writes past the limit. Ignored, it lets the
        // write fail with an error, as on a full disk.
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit saved_{};
    sighandler_t previousSignal_;
};

TEST_F(PrintTest, AFullDiskFailsThePageAndLeavesNothing)
{
    // Noise does not compress, so the page is far larger than the disk's room.
    constexpr int kSide = 400;
    // The bitmap holds 400 * 400 * 4 = 640000 bytes, against a limit of 64 * 1024 = 65536.
    std::vector<uint32_t> noise(kSide * kSide);
    // A fixed seed gives the same noise on every run. The shift drops the low bits, which repeat
    // quickly in this kind of generator, and leaves 24 bits of colour.
    uint32_t seed = 12345;
    for (uint32_t& pixel : noise) {
        seed = seed * 1103515245u + 12345u;
        pixel = seed >> 8;
    }
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, noise.data());
    HDC memory = CreateCompatibleDC(0);
    SelectObject(memory, bitmap);
    // Results are kept here and checked after the block, because the limit holds for every file
    // the process writes, the test's own output included.
    int firstPage = 0, secondPage = 0, end = 0;
    {
        FileSizeLimit limit(64 * 1024);
        HDC dc = StartedJob();
        BitBlt(dc, 0, 0, kSide, kSide, memory, 0, 0, SRCCOPY);
        // The PDF takes each page as it is ended, so the failed write already shows at this
        // NEWFRAME. That abandons the job, and the calls after it fail too.
        firstPage = EndPage(dc);
        BitBlt(dc, 0, 0, kSide, kSide, memory, 0, 0, SRCCOPY);
        secondPage = EndPage(dc);
        end = Escape(dc, ENDDOC, 0, nullptr, nullptr);
        DeleteDC(dc);
    }
    // The DC goes before the bitmap that is still selected in it.
    DeleteDC(memory);
    DeleteObject(bitmap);
    EXPECT_EQ(firstPage, SP_ERROR);
    EXPECT_LT(secondPage, 0);
    EXPECT_LT(end, 0);
    EXPECT_TRUE(DirectoryEmpty());
}

// The abort procedure of the program: it keeps a modeless dialog alive by pumping the queue,
// and a click on the dialog's Cancel (here a posted command) stops the job.
int userAbort = 0;
HWND dialog = 0;

// Takes any WM_COMMAND as Cancel, whatever its number, and leaves the other messages to the
// default procedure.
LRESULT CANCELDLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        userAbort = 1;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL PUMPINGABORTPROC(HDC, int)
{
    MSG msg;
    // PeekMessage returns at once when the queue is empty, so printing is never held up. The loop
    // also ends as soon as a dispatched message sets userAbort, leaving later messages in the
    // queue.
    while (!userAbort && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !userAbort;
}

TEST_F(PrintTest, TheAbortProcedureKeepsTheCancelDialogWorking)
{
    // SetUp does not know this flag, so the test clears it itself.
    userAbort = 0;
    TestKitRegisterClass("Cancel Dialog", CANCELDLGPROC);
    dialog = CreateWindow("Cancel Dialog", "Printing", WS_OVERLAPPEDWINDOW, 20, 20, 200, 100, 0, 0,
                          1, nullptr);
    ASSERT_NE(dialog, 0);
    HDC dc = PdfPrinter(path);
    ASSERT_NE(dc, 0);
    // Here the procedure goes in through the SETABORTPROC escape, as a pointer in the input
    // argument; StartedJob covers the other way, SetAbortProc.
    ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&PUMPINGABORTPROC), nullptr),
              0);
    ASSERT_GT(Escape(dc, STARTDOC, 6, "Vornix", nullptr), 0);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_EQ(userAbort, 0);
    // Posting only queues the command. It is dispatched when the next NEWFRAME calls the abort
    // procedure, which pumps the queue, sees userAbort set and answers 0.
    PostMessage(dialog, WM_COMMAND, 2, 0);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(userAbort, 1);
    DeleteDC(dc);
    EXPECT_TRUE(DirectoryEmpty());
}

TEST_F(PrintTest, ARefusedDeviceGivesNoDC)
{
    struct Case {
        const char* name;
        const char* driver;
        const char* device;
        const char* port;
    };
    const Case cases[] = {
        {"no driver (an entry without commas)", nullptr, "Office", nullptr},
        {"empty driver", "", "Office", "Office"},
        {"PDF without a port", "PDF", "Test", nullptr},
        {"PDF with an empty port", "pdf", "Test", ""},
        {"a printer the print system does not know", "CUPS", "No such printer 3f9a", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateDC(c.driver, c.device, c.port, nullptr), 0);
    }
    // "Office" has no commas, so PrinterFromProfile gives up before it calls CreateDC.
    WriteProfileString("windows", "device", "Office");
    EXPECT_EQ(PrinterFromProfile(), 0);
}

TEST_F(PrintTest, EscapesSupportedAndNot)
{
    HDC dc = PdfPrinter(path);
    ASSERT_NE(dc, 0);
    struct Case {
        int escape;
        int supported;
    };
    const Case cases[] = {{NEWFRAME, 1},
                          {ABORTDOC, 1},
                          {SETABORTPROC, 1},
                          {STARTDOC, 1},
                          {ENDDOC, 1},
                          {GETPHYSPAGESIZE, 1},
                          {GETPRINTINGOFFSET, 1},
                          {3, 0},
                          {7, 0},
                          {4000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        EXPECT_EQ(
            Escape(dc, QUERYESCSUPPORT, sizeof(int), reinterpret_cast<LPCSTR>(&c.escape), nullptr),
            c.supported);
        // The number may also come as 16 bits with a count of 2, and both forms must give the same
        // answer.
        const int16_t small = int16_t(c.escape);
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&small), nullptr),
                  c.supported);
    }
    // An unsupported escape answers 0, not a negative error.
    EXPECT_EQ(Escape(dc, 3, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    HDC memory = CreateCompatibleDC(0);
    // A memory DC has no print job, so even a supported escape answers 0.
    EXPECT_EQ(Escape(memory, STARTDOC, 6, "Vornix", nullptr), 0);
    DeleteDC(memory);
}

}  // namespace

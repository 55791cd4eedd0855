/*
 * Runs the print job code against the test kit's windows and a PDF printer that writes real files.
 * Splitting a printer entry is checked on plain strings; the other tests share a fixture that sets
 * up a frame, one document window and a temporary directory, and records message boxes. A job goes
 * through PrintJobBegin and then PrintJobEnd, and whether its PDF exists afterwards tells a
 * finished job from an abandoned one. The printer entry, UserAbort and AbortDialogWnd are global,
 * so they carry over between calls.
 */
#include "shell/printjob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/win/dialog.h"
#include "foundation/win/msgbox.h"
#include "foundation/win/print.h"
#include "foundation/win/testkit.h"
#include "resources/resources.h"
#include "shell/app.h"

namespace {

TEST(PrinterEntrySplit, DeviceDriverAndPort)
{
    // Missing and empty parts differ: "A,," has both commas, so driver and port are empty strings,
    // while "Lonely" has none and both are null.
    const struct {
        const char* entry;
        const char* device;
        const char* driver;  // null: missing
        const char* port;
    } cases[] = {
        {"Name,Driver,  Port", "Name", "Driver", "Port"},
        {"HP LaserJet,HPPCL,LPT1:", "HP LaserJet", "HPPCL", "LPT1:"},
        {"Name, Driver", "Name", "Driver", nullptr},
        {"Lonely", "Lonely", nullptr, nullptr},
        {",PDF,/tmp/x.pdf", "", "PDF", "/tmp/x.pdf"},
        {"A,,", "A", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        char text[kPrinterEntrySize];
        // Split writes a terminator over each comma it cuts at, so it needs a writable copy and
        // not the literal.
        lstrcpyn(text, c.entry, sizeof text);
        const PrinterEntry parts = PrinterEntrySplit(text);
        EXPECT_STREQ(parts.device, c.device);
        if (c.driver == nullptr)
            EXPECT_EQ(parts.driver, nullptr);
        else
            EXPECT_STREQ(parts.driver, c.driver);
        if (c.port == nullptr)
            EXPECT_EQ(parts.port, nullptr);
        else
            EXPECT_STREQ(parts.port, c.port);
    }
}

// Stands in for the system's printer lookup, so a printer installed on the machine cannot change
// the results.
std::string NoPrinter() { return ""; }

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        AppStateReset();
        ResourcesRegister();
        TestKitStartFrame();
        // PrintJobBegin and PrintJobEnd disable and enable the frame through this global, so it
        // has to name the kit's frame before a job starts.
        FrameWnd = TestKitFrame();
        MdiClientWnd = TestKitMdiClient();
        AppInstance = INSTANCE_THIS;
        ProfileSetSystemPrinterLookup(NoPrinter);
        WriteProfileString("windows", "device", nullptr);
        // An array and not a pointer to the literal: mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/vornix-printjob-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        pdf = dir + "/JOB.PDF";
        TestKitRegisterClass("PrintJobDocument", DefMDIChildProc);
        // The title is what the abort dialog is expected to show as the name of the printed
        // window.
        document = TestKitCreateChild("PrintJobDocument", "C:\\DOCS\\A.WLD", 0, 0, 300, 200);
        messages.clear();
        TestKitSetModalHook(Record);
    }
    void TearDown() override
    {
        TestKitSetModalHook(nullptr);
        WriteProfileString("windows", "device", nullptr);
        ProfileSetSystemPrinterLookup(nullptr);
        TestKitReset();
        AppStateReset();
        std::filesystem::remove_all(dir);
    }

    // Keeps text, caption and flags in one string, so a single comparison checks all three, and
    // answers OK.
    static int Record(int kind, HWND, LPCSTR text, LPCSTR caption, UINT flags)
    {
        if (kind == TESTKIT_MESSAGEBOX)
            messages.push_back(std::string(text) + "|" + caption + "|" + std::to_string(flags));
        return IDOK;
    }

    void UsePdf(const std::string& path)
    {
        // The blank after the second comma is deliberate: the path is only right if the split
        // skips it.
        WriteProfileString("windows", "device", ("Vornix PDF,PDF, " + path).c_str());
    }
    bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

    // Static because the hook is a plain function without a fixture object; SetUp therefore
    // empties it for each test.
    static std::vector<std::string> messages;
    std::string dir;
    std::string pdf;
    HWND document = 0;
};

std::vector<std::string> PrintJobTest::messages;

const std::string kStopFlags = std::to_string(MB_TASKMODAL | MB_ICONSTOP);

TEST_F(PrintJobTest, ThePrinterComesFromTheProfile)
{
    EXPECT_EQ(PrinterDC(), 0);
    // An entry that is there but has no commas yields a device with null driver and port, a
    // different path from the empty entry above.
    WriteProfileString("windows", "device", "NoCommas");
    EXPECT_EQ(PrinterDC(), 0);
    UsePdf(pdf);
    HDC dc = PrinterDC();
    ASSERT_NE(dc, 0);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    DeleteDC(dc);
    EXPECT_FALSE(Exists(pdf));  // no job, no file
}

TEST_F(PrintJobTest, WithoutAPrinterTheJobDoesNotStart)
{
    EXPECT_EQ(PrintJobBegin(document), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot print window|Error|" + kStopFlags);
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);
}

TEST_F(PrintJobTest, AJobThatCannotStartIsReported)
{
    // The directory does not exist, yet the DC can still be made; the failure comes at STARTDOC,
    // hence the other message.
    UsePdf(dir + "/MISSING/JOB.PDF");
    EXPECT_EQ(PrintJobBegin(document), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to start print job|Error|" + kStopFlags);
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_EQ(AbortDialogWnd, 0);
}

TEST_F(PrintJobTest, ARunningJobShowsItsDialogAndShutsTheFrameOut)
{
    UsePdf(pdf);
    HDC dc = PrintJobBegin(document);
    ASSERT_NE(dc, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(UserAbort, 0);
    ASSERT_NE(AbortDialogWnd, 0);
    EXPECT_TRUE(IsWindowVisible(AbortDialogWnd));
    char text[128];
    GetWindowText(AbortDialogWnd, text, sizeof text);
    EXPECT_STREQ(text, "Printing");
    GetDlgItemText(AbortDialogWnd, ABORT_DIALOG_TITLE, text, sizeof text);
    EXPECT_STREQ(text, "C:\\DOCS\\A.WLD");
    EXPECT_FALSE(IsWindowEnabled(FrameWnd));
    // PrintJobEnd sets the global to 0, so the handle is kept to check that the window itself is
    // gone.
    const HWND dialog = AbortDialogWnd;
    // A result of 0 means no page has been ended yet, so PrintJobEnd ends the page and then the
    // document.
    PrintJobEnd(document, dc, 0);
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(AbortDialogWnd, 0);
    EXPECT_TRUE(Exists(pdf));  // the last page ended and the document with it
}

// Each control of the dialog (the three texts and Cancel) has drawn something other than
// its background before the job's first page is sent, without the queue having run.
TEST_F(PrintJobTest, TheDialogIsPaintedBeforeTheFirstPage)
{
    UsePdf(pdf);
    HDC dc = PrintJobBegin(document);
    ASSERT_NE(dc, 0);
    int controls = 0;
    for (HWND c = GetWindow(AbortDialogWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[64];
        GetWindowText(c, text, sizeof text);
        SCOPED_TRACE(text);
        RECT r;
        GetClientRect(c, &r);
        // The corner pixel serves as the background; pixels of another colour count as drawn.
        const COLORREF ground = TestKitPixel(c, 0, 0);
        ASSERT_NE(ground, CLR_INVALID);
        int drawn = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                drawn += TestKitPixel(c, x, y) != ground;
        EXPECT_GT(drawn, 10);
        ++controls;
    }
    // Without this count the loop would also pass on a dialog with no controls.
    EXPECT_EQ(controls, 4);
    PrintJobEnd(document, dc, 0);
}

TEST_F(PrintJobTest, AFailedPageEndLeavesNoDocument)
{
    UsePdf(pdf);
    HDC dc = PrintJobBegin(document);
    ASSERT_NE(dc, 0);
    // A negative result makes PrintJobEnd skip both NEWFRAME and ENDDOC, but the frame is still
    // enabled again.
    PrintJobEnd(document, dc, SP_ERROR);
    EXPECT_FALSE(Exists(pdf));
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
}

TEST_F(PrintJobTest, EscapeInTheDialogCancelsAtThePageEnd)
{
    UsePdf(pdf);
    HDC dc = PrintJobBegin(document);
    ASSERT_NE(dc, 0);
    // The key waits in the queue; the abort procedure hands it to the dialog.
    SetFocus(GetDlgItem(AbortDialogWnd, IDCANCEL));
    TestKitKeyClick(VK_ESCAPE);
    // Ending the page calls ABORTPROC, which takes the key from the queue; IsDialogMessage turns
    // it into a command, ABORTDLG sets UserAbort, and the procedure's FALSE comes back as
    // SP_APPABORT.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(UserAbort, 1);
    PrintJobEnd(document, dc, SP_APPABORT);
    EXPECT_FALSE(Exists(pdf));
}

TEST_F(PrintJobTest, TheAbortProcedureGoesOnUntilTheUserCancels)
{
    UserAbort = 0;
    EXPECT_TRUE(ABORTPROC(0, 0));
    // Only WM_COMMAND cancels; other messages are left to the dialog's default handling.
    EXPECT_FALSE(ABORTDLG(0, WM_INITDIALOG, 0, 0));
    EXPECT_EQ(UserAbort, 0);
    EXPECT_TRUE(ABORTDLG(0, WM_COMMAND, IDCANCEL, 0));
    EXPECT_EQ(UserAbort, 1);
    EXPECT_FALSE(ABORTPROC(0, 0));
    // The flag is global and would outlive this test.
    UserAbort = 0;
}

}  // namespace

#include "shell/children.h"
#include "shell/printjob.h"

#include <ctime>

#include "foundation/win/msgbox.h"
#include "foundation/win/dialog.h"
#include "foundation/win/print.h"
#include "shell/app.h"

short UserAbort = 0;
HWND AbortDialogWnd = 0;

namespace {

inline constexpr const char* PRINT_JOB_NAME = "Vornix";

std::string PdfTarget;  // while a PrintJobToPdf lives: its file

void PrintError(HWND window, LPCSTR text)
{
    MessageBox(window, text, "Error", MB_TASKMODAL | MB_ICONSTOP);
}

// From `at` to the next comma, which becomes the end of this part; the start of the next
// part (blanks skipped), or null when there is no comma.
LPSTR PrinterEntryCut(LPSTR at)
{
    while (*at != '\0' && *at != ',')
        at = AnsiNext(at);
    if (*at != ',')
        return nullptr;
    *at = '\0';
    ++at;
    while (*at == ' ')
        at = AnsiNext(at);
    return at;
}

}  // namespace

PrinterEntry PrinterEntrySplit(LPSTR entry)
{
    PrinterEntry parts{entry, nullptr, nullptr};
    parts.driver = PrinterEntryCut(entry);
    if (parts.driver != nullptr)
        parts.port = PrinterEntryCut(parts.driver);
    return parts;
}

PrintJobToPdf::PrintJobToPdf(const std::string& path) { PdfTarget = path; }

PrintJobToPdf::~PrintJobToPdf() { PdfTarget.clear(); }

HDC PrinterDC()
{
    if (!PdfTarget.empty())
        return CreateDC("PDF", "Vornix PDF", PdfTarget.c_str(), nullptr);
    char entry[kPrinterEntrySize];
    GetProfileString("windows", "device", "", entry, sizeof entry);
    if (entry[0] == '\0')
        return 0;
    const PrinterEntry parts = PrinterEntrySplit(entry);
    return CreateDC(parts.driver, parts.device, parts.port, nullptr);
}

BOOL ABORTPROC(HDC, int)
{
    MSG msg;
    while (!UserAbort && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!AbortDialogWnd || !IsDialogMessage(AbortDialogWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !UserAbort;
}

BOOL ABORTDLG(HWND, UINT message, WPARAM, LPARAM)
{
    if (message != WM_COMMAND)
        return FALSE;
    UserAbort = 1;
    return TRUE;
}

HDC PrintJobBegin(HWND window)
{
    const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    HDC dc = PrinterDC();
    if (dc == 0) {
        SetCursor(previous);
        PrintError(window, "Cannot print window");
        return 0;
    }
    SetAbortProc(dc, ABORTPROC);
    if (Escape(dc, STARTDOC, lstrlen(PRINT_JOB_NAME), PRINT_JOB_NAME, nullptr) < 0) {
        DeleteDC(dc);
        SetCursor(previous);
        PrintError(window, "Unable to start print job");
        return 0;
    }
    UserAbort = 0;
    AbortDialogWnd = CreateDialog(AppInstance, ABORT_DIALOG, window, ABORTDLG);
    if (AbortDialogWnd == 0) {
        DeleteDC(dc);
        SetCursor(previous);
        PrintError(window, "NULL window handle -- aborting print job");
        return 0;
    }
    char title[kDocPathSize];
    GetWindowText(window, title, sizeof title);
    SetDlgItemText(AbortDialogWnd, ABORT_DIALOG_TITLE, title);
    ShowWindow(AbortDialogWnd, SW_SHOW);
    // Painted, controls and all, and on the screen before the first page keeps the program
    // busy: the user reads it and can press Cancel.
    RedrawWindow(AbortDialogWnd, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    EnableWindow(FrameWnd, FALSE);
    SetCursor(previous);
    return dc;
}

void PrintJobEnd(HWND window, HDC dc, int lastResult)
{
    // A page end that failed or was cancelled has abandoned the job: no ENDDOC after it.
    if (lastResult >= 0 && !UserAbort && Escape(dc, NEWFRAME, 0, nullptr, nullptr) >= 0 &&
        !UserAbort)
        Escape(dc, ENDDOC, 0, nullptr, nullptr);
    EnableWindow(FrameWnd, TRUE);
    if (AbortDialogWnd != 0)
        DestroyWindow(AbortDialogWnd);
    AbortDialogWnd = 0;
    DeleteDC(dc);
    // The frame was disabled and the dialog held the focus: the printed window takes the
    // keys again, so the next one typed is not lost.
    if (IsWindow(window) && GetFocus() == 0)
        SetFocus(window);
}

void PrintJobDate(char (&out)[16])
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(out, sizeof out, "%m/%d/%y", &local);
}

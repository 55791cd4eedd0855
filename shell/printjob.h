// Print support shared by world and sentence printing: the default printer from the system
// profile, the abort procedure and the modeless "Printing" dialog with its Cancel, and the
// steps every job runs before and after its pages. While a job runs the frame is disabled;
// the abort procedure keeps the dialog working between the printer's callbacks.
#pragma once

#include "foundation/win/win.h"
#include "resources/ids.h"  // ABORT_DIALOG_TITLE, the control of the printed window's title

#include <string>

extern short UserAbort;      // 1 once the user has cancelled; 0 when a job starts
extern HWND AbortDialogWnd;  // the running job's "AbortDlg"

inline constexpr const char* ABORT_DIALOG = "AbortDlg";
constexpr int kPrinterEntrySize = 80;

// The parts of a "device" entry "name,driver,port" (blanks after a comma skipped); a part
// that is missing is null. The text is split in place.
struct PrinterEntry {
    LPSTR device;
    LPSTR driver;
    LPSTR port;
};
PrinterEntry PrinterEntrySplit(LPSTR entry);

// A DC for the default printer of section "windows", entry "device"; 0 when there is none.
// While a PrintJobToPdf lives, a DC of the layer's "PDF" device writing its file instead.
HDC PrinterDC();

// While it lives, print jobs (F11, F12 and their commands) go to the PDF file at path
// instead of the default printer; the jobs run as they do on a printer.
class PrintJobToPdf {
public:
    explicit PrintJobToPdf(const std::string& path);
    ~PrintJobToPdf();
    PrintJobToPdf(const PrintJobToPdf&) = delete;
    PrintJobToPdf& operator=(const PrintJobToPdf&) = delete;
};

BOOL ABORTPROC(HDC hdc, int code);
BOOL ABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The printer DC of a started job with its dialog up and the frame disabled, or 0 when the
// job did not start (the user has been told why).
HDC PrintJobBegin(HWND window);
// Today as the printed headers show it: MM/DD/YY.
void PrintJobDate(char (&out)[16]);

// Ends the last page and the document unless the job failed or was cancelled (lastResult:
// the last page end's result, 0 when no page was ended yet), then gives the frame back and
// deletes the dialog and the DC.
void PrintJobEnd(HWND window, HDC dc, int lastResult);

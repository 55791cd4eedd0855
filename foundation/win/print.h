// Printing in the window layer: printer device contexts and the job escapes. Rules:
// - CreateDC (driver, device, port) makes a printer DC. The driver "PDF" (in any letter case)
//   writes the job as a PDF file at the path given as the port; any other driver names no
//   file, and the device is then a printer of the print system (CUPS) by its name. A DC is
//   refused (0) without a driver, for a printer the print system does not know, and for
//   "PDF" without a port.
// - A printer DC is an ordinary DC of the drawing services (gdi.h): GetDeviceCaps answers for
//   the printable area of the page in the printer's pixels (HORZRES, VERTRES, LOGPIXELSY ...),
//   fonts are made for its resolution, and every mapping mode and drawing call works on it.
//   The "PDF" device has 300 dots per inch, the paper size of the user's locale (Letter or
//   A4) and a quarter inch of unprintable margin on each side.
// - A job runs through Escape: SETABORTPROC, STARTDOC (negative when the job cannot start:
//   the printer is unusable or the file cannot be created), NEWFRAME to end each page, and
//   ENDDOC. Nothing reaches the printer, and no file appears at the port's path, before
//   ENDDOC has succeeded; a job that is abandoned (ABORTDOC, DeleteDC without ENDDOC, or
//   its abort procedure answered 0) produces no page and leaves no file, and an existing
//   file of that name stays as it was. A printer is given the whole job at ENDDOC, since
//   the print system cannot take back a job once it has it.
// - NEWFRAME calls the abort procedure as the page ends and, for a PDF file, again every so
//   often while the page is written, so the procedure can keep a modeless "cancel" dialog
//   working. When it answers 0 the job is abandoned and NEWFRAME returns SP_APPABORT; a
//   printer error (a full disk, for a file) gives SP_ERROR and abandons the job too. A
//   page on which nothing was drawn still comes out, blank.
#pragma once

#include "foundation/win/gdi.h"
#include "foundation/win/printprofile.h"
#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

// Escapes.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int QUERYESCSUPPORT = 8;  // in: an int holding the escape asked about
constexpr int SETABORTPROC = 9;     // in: the PRINTABORTPROC, cast to const char*
constexpr int STARTDOC = 10;        // in: the document's name, count: its length
constexpr int ENDDOC = 11;
constexpr int GETPHYSPAGESIZE = 12;    // out: POINT, the whole sheet in device pixels
constexpr int GETPRINTINGOFFSET = 13;  // out: POINT, where the printable area starts on it

// Escape results besides success (positive) and "not supported" (0).
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// The abort procedure: called with the printer DC and 0 (or an SP_ code the printer met);
// nonzero goes on printing, 0 abandons the job.
using PRINTABORTPROC = BOOL (*)(HDC, int);

// initData is accepted and ignored (the printer's own settings are used).
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* initData);
int Escape(HDC hdc, int escape, int count, LPCSTR inData, void* outData);
// The same as the SETABORTPROC escape, typed.
int SetAbortProc(HDC hdc, PRINTABORTPROC proc);

/*
 * Prints the active document window to a PDF by choosing the print command from its window class,
 * asking for a path, and sending that command while the job is redirected.
 */
#include "shell/printpdf.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/filedlg.h"
#include "shell/filename.h"
#include "shell/printjob.h"
#include "shell/windowkinds.h"

#include <cstring>

void PrintActiveToPdfFile()
{
    const HWND active = HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0));
    if (active == 0)
        return;
    char name[64] = {};
    GetClassName(active, name, sizeof name);
    UINT print = 0;
    if (std::strcmp(name, WORLD_CLASS) == 0)
        print = CMD_PRINT_WORLD;
    else if (std::strcmp(name, SENTENCE_CLASS) == 0)
        print = CMD_PRINT_SENTENCE;
    else
        return;
    char title[kDocPathSize];
    GetWindowText(active, title, sizeof title);
    std::string path;
    if (!SaveFileDialog(active, "*.pdf", "Print to PDF File", FileReplaceEnding(title, ".pdf"),
                        &path))
        return;
    // Must outlive the SendMessage below, which returns only once the window has handled the
    // command; the destructor then sends later jobs to the default printer again.
    const PrintJobToPdf target(path);
    SendMessage(active, WM_COMMAND, print, 0);
}

// The program's entry point: start-up in its fixed order, then the message loop.
#pragma once

#include "foundation/win/win.h"
#include "shell/windowkinds.h"

#include <span>
#include <string>
#include <vector>

// Files to open once the first windows exist; a later copy hands them to the running one.
void StartupSetFiles(std::vector<std::string> files);
// Start-up given its kinds: steps up to the first windows, then the loop. The exit code.
int StartupRun(HINSTANCE instance, HINSTANCE previous, int show,
               std::span<const WindowKind> kinds);
// Everything before the loop; nonzero when the loop is to run with *accelerators.
BOOL StartupInit(HINSTANCE instance, HINSTANCE previous, int show,
                 std::span<const WindowKind> kinds, HACCEL* accelerators);
// Until the quit message; its wParam.
int StartupMessageLoop(HACCEL accelerators);
// One message of the loop: the MDI system accelerators, then the table, then translated and
// dispatched.
void StartupDispatchMessage(MSG* msg, HACCEL accelerators);

// The decisions of start-up, each from what the system reports.
short StartupIsPreWin95(DWORD version);
short StartupIsPaletteDevice(int rasterCaps, int sizePalette, int numColors);
int StartupFontHeight(int usableHeight);
int StartupFrameShow(int show);
RECT StartupUsableArea();

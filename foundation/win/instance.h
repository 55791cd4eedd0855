// One copy of the program per user session, and its entry point. Rules:
// - The first copy holds a lock file and listens on a local socket in the user's runtime
//   directory; a later copy learns of it (a nonzero previous-instance handle) and can reach
//   its top-level windows: FindWindow finds them, and IsWindow, IsIconic, IsZoomed,
//   IsWindowVisible, GetWindowText, GetClassName, ShowWindow, BringWindowToTop,
//   SetActiveWindow, PostMessage and SendMessage (plain-number parameters only) act on them
//   in the other process.
// - The lock of a copy that died is taken over by the next one.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

// The program's own instance handle, and the previous copy's (0 when this is the first).
constexpr HINSTANCE INSTANCE_THIS = 1;
constexpr HINSTANCE INSTANCE_PREVIOUS = 2;

// Procedure instances: a procedure handed to the system is used as it is, so these only
// keep the program's calls.
template <typename Proc>
Proc MakeProcInstance(Proc proc, HINSTANCE)
{
    return proc;
}
template <typename Proc>
void FreeProcInstance(Proc)
{}

// Takes the session's lock for `programName` (letters, digits, '-' and '_'), or finds the
// copy that holds it. The previous-instance handle, or 0 when this copy is the first.
HINSTANCE InstanceStart(LPCSTR programName);
// Gives up the lock and the socket (also done at exit).
void InstanceStop();

// The program's entry point: WinMain(instance, previous, command line, show command).
using WINMAINPROC = int (*)(HINSTANCE, HINSTANCE, LPCSTR, int);
// Starts the desktop application, the session lock (InstanceStart), and runs WinMain with
// SW_SHOWNORMAL, or the show command given by the option --show=N. Returns its result.
int WinRunProgram(int argc, char** argv, LPCSTR programName, WINMAINPROC winMain);
// True for the options WinRunProgram reads itself (--show=N, --instance=NAME).
bool WinIsLayerOption(const char* argument);

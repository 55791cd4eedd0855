// One copy of the program per user session, and its entry point. Rules:
// - The first copy holds a lock file and listens on a local socket in the user's runtime
//   directory; a later copy learns of it (a nonzero previous-instance handle) and can reach
//   its top-level windows: FindWindow finds them, and IsWindow, IsIconic, IsZoomed,
//   IsWindowVisible, GetWindowText, GetClassName, ShowWindow, BringWindowToTop,
//   SetActiveWindow, PostMessage and SendMessage (plain-number parameters only) act on them
//   in the other process.
// - Whether a copy runs is decided by a lock the system holds on the lock file for as long
//   as that copy lives (flock), never by the file being there or what it holds: the lock of
//   a copy that died is taken over by the next one, and what stands in the file's place and
//   is no regular file (a link, never followed; a FIFO, never waited on; a folder, moved
//   aside whole) is replaced, as is what stands in the socket's place and is no socket.
//   Where no lock can be had, a copy that answers on the socket is the running one.
// - The first copy serves at most a fixed number of connections at once and closes the
//   rest as they come; a request's reply is written only while its peer is still there,
//   and a peer's next request waits until the one before has its answer, and until the
//   peer has read most of the answers it was given. Should its server ever stop, it
//   listens again from the queue's pump.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <cstddef>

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

// An instance name: 1 to kInstanceNameMax letters, digits, '-' and '_' (ASCII), so the lock
// and the socket stay inside the user's private folder.
constexpr std::size_t kInstanceNameMax = 64;
bool InstanceNameIsValid(LPCSTR name);
// Takes the session's lock for `programName`, or finds the copy that holds it. A name that
// is not valid is not used: the default name "program" is. The previous-instance handle, or
// 0 when this copy is the first.
HINSTANCE InstanceStart(LPCSTR programName);
// Gives up the lock and the socket (also done at exit).
void InstanceStop();

// The program's entry point: WinMain(instance, previous, command line, show command).
using WINMAINPROC = int (*)(HINSTANCE, HINSTANCE, LPCSTR, int);
// Starts the desktop application, the session lock (InstanceStart), and runs WinMain with
// SW_SHOWNORMAL, or the show command given by the option --show=N. Returns its result.
// After "--" no argument is taken for an option.
int WinRunProgram(int argc, char** argv, LPCSTR programName, WINMAINPROC winMain);
// True for the options WinRunProgram reads itself (--show=N, --instance=NAME with a valid
// name); anything else, --instance=../x too, is the program's to refuse.
bool WinIsLayerOption(const char* argument);

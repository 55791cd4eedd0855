// Opening document files into windows: from the Open dialogs (the frame's F3 and F4), from
// the command line, and from a later copy of the program that hands its files over.
#pragma once

#include "foundation/win/win.h"
#include "resources/ids.h"

#include <string>
#include <vector>

// The first document window (icon titles skipped) whose title names the same file: both
// made absolute with "." and ".." resolved, then compared exactly; or 0.
HWND FindWindowByTitle(LPCSTR path);

// The frame's Open commands: the Open dialog, then a new window for the file.
void OpenWorldFile();
void OpenSentenceFile();

// The tag of WM_COPYDATA that carries files to open (MSG_OPEN_NEXT then opens them).
constexpr DWORD kOpenFilesData = 0x56584F46;

// Each file in a window of its kind by its extension (.wld, .sen, any letter case), as the
// Open commands would after their dialog: the reader's own messages, the untouched untitled
// window of the kind replaced by the first file of that kind, a file already open brought
// to the top, the window limit. Other extensions are refused with a message naming the
// file. The files open from the queue, one per MSG_OPEN_NEXT to the frame, once it exists.
void OpenDocumentFiles(const std::vector<std::string>& paths);
void OpenFilesNext();
// Drops the files still waiting (the frame is gone), and forgets the receiver.
void OpenFilesForget();

// The copy that runs takes a later copy's files from the moment it listens, before its
// frame exists (while its About box is up): a hidden window of RECEIVER_CLASS, made before
// the About box, takes them, and they wait until start-up has opened its own windows
// (OpenFilesStart). The receiver goes with the frame.
BOOL OpenFilesReceiverCreate(HINSTANCE instance);
void OpenFilesReceiverDestroy();
// The end of start-up: the command line's own files first, then those handed over meanwhile,
// open from the frame's queue.
void OpenFilesStart(const std::vector<std::string>& paths);

// The files as absolute paths for the copy that runs; false when it did not take them.
BOOL OpenFilesHandOver(HWND running, const std::vector<std::string>& paths);
// The frame's WM_COPYDATA: a whole, well-formed list is queued to open (1), so the later
// copy has its answer at once; anything else opens nothing (0).
LRESULT OpenFilesReceive(const COPYDATASTRUCT* copy);

// The form the files travel in, and its reading.
std::string OpenFilesEncode(const std::vector<std::string>& paths);
bool OpenFilesDecode(const char* data, size_t size, std::vector<std::string>* paths);

// Directory lists in dialogs, on this platform's file system. Rules:
// - Paths are separated by "/" and keep their letter case: the layer never changes the case
//   of a path, it only compares file names with patterns without regard to case. Titles the
//   program compares without regard to case compare with lstrcmpi (memory.h).
// - A pattern matches a whole file name: "*" any run of characters, "?" any one; "*.*"
//   matches every name, also one without a dot ("*.wld" finds a.wld, B.WLD and c.Wld).
// - DlgDirList takes a path ending in a pattern ("worlds/*.wld", "*.sen"), a directory
//   ("..", "/home/user/worlds", "worlds/") or a pattern alone. It changes the current
//   directory to the path's directory, leaves the pattern in the buffer (a directory gives
//   "*"; the text never grows beyond its old length), fills the list box (when listBoxId is
//   not 0) and shows the current directory in the static control (when staticId is not 0).
//   It answers 0, changing nothing, when the directory cannot be entered.
// - The list box gets the matching files (DDL_READWRITE), with DDL_DIRECTORY also the
//   subdirectories shown as "[name]", and "[..]" for the directory above except at "/";
//   with DDL_EXCLUSIVE only the kinds asked for. Names starting with "." are left out unless
//   DDL_HIDDEN is given. This platform has no drives: DDL_DRIVES adds nothing.
// - DlgDirSelect gives the selected entry: a file name, or a directory's name followed by
//   "/" (then the answer is nonzero). Entries are told apart by what they are, not by their
//   brackets, so a file named "[x]" stays a file.
// - File names are the file system's bytes, shown and returned unchanged.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;  // files the user may not write
constexpr UINT DDL_HIDDEN = 0x0002;    // names starting with "."
constexpr UINT DDL_SYSTEM = 0x0004;    // accepted; this platform has no such files
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;  // accepted; every file counts as one
constexpr UINT DDL_DRIVES = 0x4000;   // accepted; this platform has no drives
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// The buffer DlgDirSelect fills holds this many bytes, the terminating zero included.
constexpr int DLGDIR_SELECT_SIZE = 128;

int DlgDirList(HWND dialog, LPSTR pathSpec, int listBoxId, int staticId, UINT fileType);
// An entry that does not fit the buffer gives an empty text and 0.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listBoxId);
BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int size, int listBoxId);

// Whether a file name matches a pattern, without regard to case.
bool DlgDirMatch(const char* pattern, const char* name);

// The file dialogs on the template "FileBox": Open for worlds and sentence lists, and Save
// As for a document window. Both list the current directory's matching files and its
// subdirectories and move the program's current directory as the user goes.
#pragma once

#include "foundation/win/win.h"

#include <string>
#include "resources/ids.h"  // the controls of "FileBox", FILEBOX_*

inline constexpr const char* FILENAME_PROPERTY = "Filename Property";

// 1 when the user confirmed a name: the window's title is then the new full path and its
// UntitledFlag is 0. 0 when cancelled.
BOOL SaveAsDialog(HWND document, BOOL isWorld);
// Afterwards the buffer (128 characters) holds the full path of an existing file, or is
// empty when the user cancelled.
void OpenDialog(LPSTR buffer, BOOL isWorld);
// A file the program writes that is no document (a picture, a PDF file): the Save As dialog
// captioned so, listing the files of the pattern ("*.svg") and proposing the path
// suggested; true with the full path chosen (the pattern's ending added to a name typed
// without one), false when cancelled. The replace prompt and the name rules are Save As's.
bool SaveFileDialog(HWND owner, const char* pattern, const char* caption,
                    const std::string& suggested, std::string* path);
// What the Open dialog says of a path that names no file it can open.
std::string OpenDialogCannotOpenText(const std::string& path);

BOOL SAVEASDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FILEOPENDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

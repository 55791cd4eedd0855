// The Open and Save As dialogs on the template "FileBox". Their target (the caller's name
// buffer, or the document window) lives in the dialog's "Filename Property".
#include "shell/filedlg.h"

#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/dlgdir.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filename.h"

#include <string>

namespace {

// The edit takes a name, or a pattern with the folders before it, as long as a path.
constexpr int kEditRead = kDocPathSize;
constexpr int kEditLimit = kEditRead - 1;
constexpr UINT kListDirectories = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;
constexpr UINT kListFiles = DDL_READWRITE;

// What the dialog is opened with: the target (Open: the caller's name buffer; Save As: the
// document window; a file to write that is no document: 0), the pattern of the files it
// lists and its caption.
struct FileDialogRequest {
    LONG target;
    const char* pattern;
    const char* caption;
    std::string* chosen = nullptr;  // a file to write: where the path chosen goes
    std::string suggested = {};     // a file to write: the path proposed
};

const FileDialogRequest* FileDialogShown = nullptr;  // while a file dialog is open
// The folder a file dialog showed last, for when the current directory has been removed.
std::string FileDialogShownFolder;

const char* Pattern() { return FileDialogShown->pattern; }

HWND SaveAsDocument(HWND dialog) { return HWND(GetProp(dialog, FILENAME_PROPERTY)); }

LPSTR OpenBuffer(HWND dialog)
{
    return reinterpret_cast<LPSTR>(GetProp(dialog, FILENAME_PROPERTY));
}

void FileDialogEnd(HWND dialog, int result)
{
    RemoveProp(dialog, FILENAME_PROPERTY);
    EndDialog(dialog, result);
}

// OK makes sense only with a name.
void FileDialogEnableOk(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDOK),
                 GetWindowTextLength(GetDlgItem(dialog, FILEBOX_EDIT)) > 0);
}

// With a pattern in the edit: move to its directory, list its files, keep only the pattern.
// `text` (kEditRead bytes) ends holding what the edit holds.
void FileDialogNavigate(HWND dialog, LPSTR text)
{
    GetDlgItemText(dialog, FILEBOX_EDIT, text, kEditRead);
    if (!HasWildcard(text))
        return;
    const std::string part(FileNamePart(text));
    DlgDirList(dialog, text, FILEBOX_DIRECTORIES, FILEBOX_DIRECTORY, kListDirectories);
    lstrcpyn(text, part.c_str(), kEditRead);
    DlgDirList(dialog, text, FILEBOX_FILES, 0, kListFiles);
    lstrcpyn(text, part.c_str(), kEditRead);
    SetDlgItemText(dialog, FILEBOX_EDIT, text);
    if (const std::string here = FileCurrentDirectory(); !here.empty())
        FileDialogShownFolder = here;
}

// The directory chosen in the right-hand list, followed by the pattern, when the two fit
// what the dialog reads of its edit; a longer text leaves the edit as it was rather than
// overrun `text` or name a folder cut short.
void FileDialogDirectoryChosen(HWND dialog, LPSTR text)
{
    char folder[kEditRead];
    DlgDirSelectEx(dialog, folder, kEditRead, FILEBOX_DIRECTORIES);
    const std::string chosen = std::string(folder) + Pattern();
    if (folder[0] == '\0' || int(chosen.size()) >= kEditRead)
        return;
    lstrcpyn(text, chosen.c_str(), kEditRead);
    SetDlgItemText(dialog, FILEBOX_EDIT, text);
}

// The full path of a name typed in the current directory, or empty when it would not fit
// a title (a path of kDocPathSize bytes or more: cutting it would name a file the user did
// not choose) or the current directory was removed.
std::string FileDialogFullPath(LPCSTR name)
{
    const std::string here = FileCurrentDirectory();
    // "." and ".." resolved, so the title names the file one way only.
    std::string path = FilePathAbsolute(FilePathJoin(here, name));
    return !here.empty() && int(path.size()) < kDocPathSize ? path : std::string();
}

// Lists the folder, or when it is gone (or cannot be entered) the nearest one above it
// that can, so the dialog always shows where a name typed would go. An empty folder means
// the current directory.
void FileDialogListNearest(HWND dialog, const std::string& folder)
{
    std::string start = folder.empty() ? FileCurrentDirectory() : folder;
    if (start.empty())
        start = FileDialogShownFolder;
    for (std::string at = FileNearestFolder(start);;
         at = FileNearestFolder(FileParentFolder(at))) {
        std::string listed = FilePathJoin(at, Pattern());
        if (DlgDirList(dialog, listed.data(), FILEBOX_DIRECTORIES, FILEBOX_DIRECTORY,
                       kListDirectories)) {
            DlgDirList(dialog, listed.data(), FILEBOX_FILES, 0, kListFiles);
            FileDialogShownFolder = FileCurrentDirectory();
            return;
        }
        if (at == "/")
            return;
    }
}

void FileDialogBegin(HWND dialog, const FileDialogRequest* request)
{
    FileDialogShown = request;
    SetProp(dialog, FILENAME_PROPERTY, request->target);
    SendDlgItemMessage(dialog, FILEBOX_EDIT, EM_LIMITTEXT, kEditLimit, 0);
    SetWindowText(dialog, request->caption);
}

// ---- Save As ------------------------------------------------------------------------------

BOOL SaveAsOnInit(HWND dialog, const FileDialogRequest* request)
{
    FileDialogBegin(dialog, request);
    char title[kDocPathSize + 1];
    if (request->chosen != nullptr)
        lstrcpyn(title, request->suggested.c_str(), sizeof title);
    else
        GetWindowText(SaveAsDocument(dialog), title, sizeof title);
    FileDialogListNearest(dialog, FileReplaceName(title, ""));
    SetDlgItemText(dialog, FILEBOX_EDIT, std::string(FileNamePart(title)).c_str());
    return TRUE;
}

bool SaveAsReplaceConfirmed(HWND dialog, const std::string& path)
{
    if (!FileExists(path.c_str()))
        return true;
    char text[kDocPathSize + 48];
    wsprintf(text, "%s\nalready exists.\n\nReplace existing file?", path);
    return MessageBox(dialog, text, APP_CAPTION, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_YESNO) ==
           IDYES;
}

// The name typed, with the kind's ending when it has none, or empty after telling the user
// why it cannot be a file name here.
std::string SaveAsName(HWND dialog, const char* typed)
{
    const std::string name = FileNameWithEnding(typed, std::string_view(Pattern()).substr(1));
    FileNameProblem problem = FileNameProblemOf(typed);
    if (problem == FileNameProblem::None)
        problem = FileNameProblemOf(name);
    if (problem == FileNameProblem::None)
        return name;
    const std::string text =
        FileNameProblemText(problem, problem == FileNameProblem::TooLong ? name : typed);
    MessageBox(dialog, text.c_str(), APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
    return std::string();
}

void SaveAsOnOk(HWND dialog)
{
    char typed[kEditRead];
    GetDlgItemText(dialog, FILEBOX_EDIT, typed, sizeof typed);
    if (FileCurrentDirectory().empty()) {
        // The folder shown was removed meanwhile: show where the name would go instead.
        FileDialogListNearest(dialog, FileDialogShownFolder);
        return;
    }
    char text[kEditRead];
    FileDialogNavigate(dialog, text);
    if (HasWildcard(typed))
        return;
    const std::string name = SaveAsName(dialog, typed);
    if (name.empty())
        return;
    const std::string path = FileDialogFullPath(name.c_str());
    if (path.empty()) {
        const std::string problem =
            FilePathTooLongText(FilePathJoin(FileCurrentDirectory(), name));
        MessageBox(dialog, problem.c_str(), APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    if (!SaveAsReplaceConfirmed(dialog, path))
        return;
    if (FileDialogShown->chosen != nullptr)
        *FileDialogShown->chosen = path;
    else
        SetWindowText(SaveAsDocument(dialog), path.c_str());
    FileDialogEnd(dialog, 0);
}

BOOL SaveAsOnCommand(HWND dialog, WPARAM control, WORD notification)
{
    char text[kEditRead];
    switch (control) {
    case FILEBOX_EDIT:
        if (notification == EN_CHANGE)
            FileDialogEnableOk(dialog);
        return TRUE;
    case FILEBOX_FILES:
        if (notification == LBN_SELCHANGE) {
            DlgDirSelectEx(dialog, text, kEditRead, FILEBOX_FILES);
            SetDlgItemText(dialog, FILEBOX_EDIT, text);
        } else if (notification == LBN_DBLCLK) {
            SaveAsOnOk(dialog);
        }
        return TRUE;
    case FILEBOX_DIRECTORIES:
        if (notification == LBN_SELCHANGE)
            FileDialogDirectoryChosen(dialog, text);
        else if (notification == LBN_DBLCLK)
            FileDialogNavigate(dialog, text);
        return TRUE;
    case IDOK: SaveAsOnOk(dialog); return TRUE;
    case IDCANCEL: FileDialogEnd(dialog, 1); return TRUE;
    default: return FALSE;
    }
}

// ---- Open ---------------------------------------------------------------------------------

BOOL OpenOnInit(HWND dialog, const FileDialogRequest* request)
{
    FileDialogBegin(dialog, request);
    if (FileCurrentDirectory().empty())
        FileDialogListNearest(dialog, FileDialogShownFolder);
    SetDlgItemText(dialog, FILEBOX_EDIT, Pattern());
    FileDialogNavigate(dialog, OpenBuffer(dialog));
    return TRUE;
}

void OpenOnOk(HWND dialog)
{
    const LPSTR buffer = OpenBuffer(dialog);
    FileDialogNavigate(dialog, buffer);
    if (HasWildcard(buffer))
        return;
    // The limit is on typing: a long name chosen from the list is read whole.
    char name[kEditRead];
    GetDlgItemText(dialog, FILEBOX_EDIT, name, sizeof name);
    const std::string path = FileDialogFullPath(name);
    if (!path.empty() && FileExists(path.c_str())) {
        lstrcpyn(buffer, path.c_str(), kDocPathSize);
        FileDialogEnd(dialog, 1);
        return;
    }
    const std::string shown = path.empty() ? FilePathJoin(FileCurrentDirectory(), name) : path;
    const std::string text = OpenDialogCannotOpenText(shown);
    MessageBox(dialog, text.c_str(), APP_CAPTION, MB_TASKMODAL | MB_ICONSTOP);
    SetActiveWindow(dialog);
}

BOOL OpenOnCommand(HWND dialog, WPARAM control, WORD notification)
{
    const LPSTR buffer = OpenBuffer(dialog);
    switch (control) {
    case FILEBOX_EDIT: FileDialogEnableOk(dialog); return TRUE;
    case FILEBOX_FILES:
        if (notification == LBN_SELCHANGE) {
            DlgDirSelectEx(dialog, buffer, kDocPathSize, FILEBOX_FILES);
            SetDlgItemText(dialog, FILEBOX_EDIT, buffer);
        } else if (notification == LBN_DBLCLK) {
            OpenOnOk(dialog);
        }
        return TRUE;
    case FILEBOX_DIRECTORIES:
        if (notification == LBN_SELCHANGE)
            FileDialogDirectoryChosen(dialog, buffer);
        else if (notification == LBN_DBLCLK)
            FileDialogNavigate(dialog, buffer);
        return TRUE;
    case IDOK: OpenOnOk(dialog); return TRUE;
    case IDCANCEL:
        buffer[0] = '\0';
        FileDialogEnd(dialog, 2);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

BOOL SAVEASDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return SaveAsOnInit(dialog, reinterpret_cast<const FileDialogRequest*>(lParam));
    case WM_COMMAND: return SaveAsOnCommand(dialog, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

BOOL FILEOPENDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OpenOnInit(dialog, reinterpret_cast<const FileDialogRequest*>(lParam));
    case WM_COMMAND: return OpenOnCommand(dialog, wParam, HIWORD(lParam));
    default: return FALSE;
    }
}

std::string OpenDialogCannotOpenText(const std::string& path)
{
    std::string text =
        "Cannot open %s.\n\nCheck to ensure that the path and file name are correct.";
    return text.replace(text.find("%s"), 2, path);
}

BOOL SaveAsDialog(HWND document, BOOL isWorld)
{
    const FileDialogRequest request = {LONG(document), FilePattern(isWorld),
                                       isWorld ? "Save World File As" : "Save Sentence File As"};
    const int result =
        DialogBoxParam(AppInstance, "FileBox", document, SAVEASDLGPROC, LPARAM(&request));
    if (result != 0)
        return 0;
    SetWindowWord(document, DOC_UNTITLED, 0);
    return 1;
}

void OpenDialog(LPSTR buffer, BOOL isWorld)
{
    buffer[0] = '\0';
    const FileDialogRequest request = {LONG(buffer), FilePattern(isWorld),
                                       isWorld ? "Open World File" : "Open Sentence File"};
    if (DialogBoxParam(AppInstance, "FileBox", FrameWnd, FILEOPENDLGPROC, LPARAM(&request)) != 1)
        buffer[0] = '\0';
}

bool SaveFileDialog(HWND owner, const char* pattern, const char* caption,
                    const std::string& suggested, std::string* path)
{
    FileDialogRequest request = {0, pattern, caption, path, suggested};
    path->clear();
    const int result =
        DialogBoxParam(AppInstance, "FileBox", owner, SAVEASDLGPROC, LPARAM(&request));
    return result == 0 && !path->empty();
}

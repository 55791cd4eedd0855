// Opening a file into a new window: refused when a window already shows it, and replacing
// the current window of the kind when that one is still untouched. Files come from the Open
// dialog, from the command line and from a later copy of the program.
#include "shell/openfile.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "shell/filename.h"
#include "shell/windowkinds.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

namespace {

// Files still to open, a message each, so what one leaves behind (the window of a file
// that could not be read) is gone before the next; a batch replaces one window per kind.
struct PendingBatch {
    std::vector<std::string> paths;
    size_t next = 0;
    bool replaced[2] = {false, false};
};
std::deque<PendingBatch> PendingBatches;
BOOL OpenPosted = FALSE;
bool OpenRunning = false;
HWND Receiver = 0;

// Files come before the frame exists only from a later copy: they wait for it.
void OpenFilesPost()
{
    if (!OpenPosted && FrameWnd && !PendingBatches.empty())
        OpenPosted = PostMessage(FrameWnd, MSG_OPEN_NEXT, 0, 0);
}

LRESULT RECEIVERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
        return OpenFilesReceive(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool DocumentIsUntouched(HWND window, LPCSTR className)
{
    if (!WindowListHasMembers(window) || GetWindowWord(window, DOC_MODIFIED) != 0)
        return false;
    const WindowKind* kind = WindowKindFind(className);
    return kind && kind->files.isEmpty && kind->files.isEmpty(window);
}

// True when the window given way was the maximised one: its place goes to the new window.
bool DocumentReplaceUntouched(BOOL isWorld)
{
    const HWND current = isWorld ? WorldWindows : SentenceWindows;
    if (!DocumentIsUntouched(current, isWorld ? WORLD_CLASS : SENTENCE_CLASS))
        return false;
    const bool maximised = IsZoomed(current);
    SendMessage(MdiClientWnd, WM_MDIDESTROY, current, 0);
    return maximised;
}

// A new window is maximised when the active one is; when the maximised window gave way for
// it, the client has already restored the next one, so the new window takes the state back.
HWND DocumentCreate(LPCSTR path, BOOL isWorld, bool maximise = false)
{
    const HWND window = isWorld ? CreateWorldWindow(path) : CreateSentenceWindow(path);
    if (maximise && IsWindow(window) && !IsZoomed(window))
        SendMessage(MdiClientWnd, WM_MDIMAXIMIZE, WPARAM(window), 0);
    return window;
}

// Titles of opened and saved documents are absolute paths; untitled ones are not.
bool DocumentHasFile(HWND window)
{
    char title[2] = {};
    GetWindowText(window, title, sizeof title);
    return title[0] == '/';
}

void OpenFileRefuse(const std::string& text)
{
    MessageBox(0, text.c_str(), APP_CAPTION, MB_TASKMODAL | MB_ICONSTOP);
}

// Letter case stays as the user chose it: this file system tells cases apart.
void DocumentOpen(BOOL isWorld)
{
    char path[kDocPathSize];
    OpenDialog(path, isWorld);
    if (path[0] == '\0')
        return;
    if (const HWND open = FindWindowByTitle(path)) {
        char text[kDocPathSize + 32];
        wsprintf(text, "%s\nis already open.", path);
        MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
        BringWindowToTop(open);
        return;
    }
    const bool maximise = DocumentReplaceUntouched(isWorld);
    DocumentCreate(path, isWorld, maximise);
}

// Opens one file of a batch; `replaced` says, by kind, whether the batch replaced a window.
void OpenDocumentPath(const std::string& given, bool replaced[2])
{
    const FileKind kind = FileKindOf(given);
    if (kind == FileKind::Other) {
        const std::string_view extension = FileExtension(given);
        OpenFileRefuse("Cannot open " + given +
                       ".\n\nVornix opens worlds (.wld) and sentence lists (.sen), not " +
                       (extension.empty() ? std::string("files without an extension")
                                          : "files ending in " + std::string(extension)) +
                       ".");
        return;
    }
    const std::string path = FilePathAbsolute(given);
    if (int(path.size()) >= kDocPathSize) {
        OpenFileRefuse("Cannot open " + path + ".\n\nIts path is longer than " +
                       std::to_string(kDocPathSize - 1) + " bytes.");
        return;
    }
    if (const HWND open = FindWindowByTitle(path.c_str())) {
        BringWindowToTop(open);
        return;
    }
    // A FIFO, a folder or a device is refused as the Open dialog refuses it, before any
    // reader could wait on it; a missing file goes on to the reader's own message.
    std::error_code error;
    if (std::filesystem::exists(path, error) && !FileExists(path.c_str())) {
        OpenFileRefuse(OpenDialogCannotOpenText(path));
        return;
    }
    const BOOL isWorld = kind == FileKind::World;
    // Only a window that never had a file gives way, and not for a file that cannot be read.
    bool maximise = false;
    if (!replaced[isWorld] && FileExists(path.c_str())) {
        const HWND current = isWorld ? WorldWindows : SentenceWindows;
        if (WindowListHasMembers(current) && !DocumentHasFile(current))
            maximise = DocumentReplaceUntouched(isWorld);
        replaced[isWorld] = true;
    }
    DocumentCreate(path.c_str(), isWorld, maximise);
}

}  // namespace

HWND FindWindowByTitle(LPCSTR path)
{
    const std::string wanted = FilePathAbsolute(path);
    for (HWND w = GetWindow(MdiClientWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER))
            continue;
        // Whole titles: a path of up to 127 characters cut short would match no window.
        char title[kDocPathSize];
        GetWindowText(w, title, sizeof title);
        if (title[0] == '/' && FilePathAbsolute(title) == wanted)
            return w;
    }
    return 0;
}

void OpenWorldFile() { DocumentOpen(TRUE); }

void OpenSentenceFile() { DocumentOpen(FALSE); }

void OpenDocumentFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    PendingBatches.push_back(PendingBatch{paths});
    OpenFilesPost();
}

void OpenFilesStart(const std::vector<std::string>& paths)
{
    if (!paths.empty())
        PendingBatches.push_front(PendingBatch{paths});
    OpenFilesPost();
}

BOOL OpenFilesReceiverCreate(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RECEIVERWNDPROC;
    wc.hInstance = instance;
    wc.lpszClassName = RECEIVER_CLASS;
    RegisterClass(&wc);  // a second start-up in one process finds it registered
    OpenFilesReceiverDestroy();
    Receiver = CreateWindow(RECEIVER_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0, instance, nullptr);
    return Receiver != 0;
}

void OpenFilesReceiverDestroy()
{
    if (Receiver && IsWindow(Receiver))
        DestroyWindow(Receiver);
    Receiver = 0;
}

void OpenFilesNext()
{
    OpenPosted = FALSE;
    // A message box of one file runs the queue: the next file waits for it.
    if (OpenRunning || PendingBatches.empty())
        return;
    OpenRunning = true;
    PendingBatch& batch = PendingBatches.front();
    const std::string given = batch.paths[batch.next++];
    bool replaced[2] = {batch.replaced[0], batch.replaced[1]};
    OpenDocumentPath(given, replaced);
    OpenRunning = false;
    if (PendingBatches.empty())
        return;  // the frame went while the file opened
    PendingBatch& same = PendingBatches.front();
    same.replaced[0] = replaced[0];
    same.replaced[1] = replaced[1];
    if (same.next == same.paths.size())
        PendingBatches.pop_front();
    OpenFilesPost();
}

// "<count>\0<path>\0...<path>\0": each path absolute; nothing else, nothing missing.
std::string OpenFilesEncode(const std::vector<std::string>& paths)
{
    std::string data = std::to_string(paths.size());
    data += '\0';
    for (const std::string& path : paths) {
        data += FilePathAbsolute(path);
        data += '\0';
    }
    return data;
}

bool OpenFilesDecode(const char* data, size_t size, std::vector<std::string>* paths)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < size) {
        const void* end = std::memchr(data + start, '\0', size - start);
        if (!end)
            return false;  // cut short inside a field
        const size_t length = size_t(static_cast<const char*>(end) - (data + start));
        fields.emplace_back(data + start, length);
        start += length + 1;
    }
    if (fields.empty() || fields[0].empty() || fields[0].size() > 4 ||
        fields[0].find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(fields[0]) != fields.size() - 1)
        return false;
    for (size_t i = 1; i < fields.size(); ++i)
        if (fields[i].empty() || fields[i][0] != '/')
            return false;
    paths->assign(fields.begin() + 1, fields.end());
    return true;
}

BOOL OpenFilesHandOver(HWND running, const std::vector<std::string>& paths)
{
    const std::string data = OpenFilesEncode(paths);
    const COPYDATASTRUCT copy = {kOpenFilesData, DWORD(data.size()), data.data()};
    return SendMessage(running, WM_COPYDATA, 0, LPARAM(&copy)) != 0;
}

LRESULT OpenFilesReceive(const COPYDATASTRUCT* copy)
{
    std::vector<std::string> paths;
    if (!copy || copy->dwData != kOpenFilesData ||
        !OpenFilesDecode(static_cast<const char*>(copy->lpData), copy->cbData, &paths))
        return 0;
    OpenDocumentFiles(paths);
    return 1;
}

void OpenFilesForget()
{
    PendingBatches.clear();
    OpenPosted = FALSE;
    OpenRunning = false;
    Receiver = 0;
}

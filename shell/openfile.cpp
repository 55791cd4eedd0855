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
// A file of a batch that could not be opened: its path, the message it would have alone, and
// why, for a message that names several.
struct Refusal {
    std::string path;
    std::string text;
    std::string reason;
};
// A message names at most this many files, and counts the rest.
constexpr size_t kRefusalsListed = 10;

struct PendingBatch {
    std::vector<std::string> paths;
    size_t next = 0;
    bool replaced[2] = {false, false};
    std::vector<Refusal> refused;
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
// A file that cannot be opened at all is added to `refused`, for the batch's one message.
void OpenDocumentPath(const std::string& given, bool replaced[2], std::vector<Refusal>* refused)
{
    const FileKind kind = FileKindOf(given);
    if (kind == FileKind::Other) {
        const std::string_view extension = FileExtension(given);
        refused->push_back({given,
                            "Cannot open " + given +
                                ".\n\nVornix opens worlds (.wld) and sentence lists (.sen), not " +
                                (extension.empty() ? std::string("files without an extension")
                                                   : "files ending in " + std::string(extension)) +
                                ".",
                            "not a world (.wld) or a sentence list (.sen)"});
        return;
    }
    const std::string path = FilePathAbsolute(given);
    const std::string longest = std::to_string(kDocPathSize - 1) + " bytes";
    if (int(path.size()) >= kDocPathSize) {
        refused->push_back(
            {path, "Cannot open " + path + ".\n\nIts path is longer than " + longest + ".",
             "its path is longer than " + longest});
        return;
    }
    if (const HWND open = FindWindowByTitle(path.c_str())) {
        BringWindowToTop(open);
        return;
    }
    // A FIFO, a folder or a device is refused as the Open dialog refuses it, before any
    // reader could wait on it, and a missing file as its reader would refuse it.
    if (!FileExists(path.c_str())) {
        std::error_code error;
        if (std::filesystem::exists(path, error))
            refused->push_back({path, OpenDialogCannotOpenText(path), "not a file it can read"});
        else
            refused->push_back({path, "Cannot open " + path + ".", "no such file"});
        return;
    }
    const BOOL isWorld = kind == FileKind::World;
    // Only a window that never had a file gives way.
    bool maximise = false;
    if (!replaced[isWorld]) {
        const HWND current = isWorld ? WorldWindows : SentenceWindows;
        if (WindowListHasMembers(current) && !DocumentHasFile(current))
            maximise = DocumentReplaceUntouched(isWorld);
        replaced[isWorld] = true;
    }
    if (DocWindowCount >= kMaxDocWindows) {
        refused->push_back(
            {path, "Cannot open " + path + ".\n\nThe maximum number of windows is already open.",
             "the maximum number of windows is already open"});
        return;
    }
    DocumentCreate(path.c_str(), isWorld, maximise);
}

// One message for all the files of a batch that could not be opened: a single file's own
// text, or a list of at most kRefusalsListed files, each with why.
void OpenFilesReport(const std::vector<Refusal>& refused)
{
    if (refused.empty())
        return;
    if (refused.size() == 1) {
        OpenFileRefuse(refused.front().text);
        return;
    }
    std::string text = "Cannot open " + std::to_string(refused.size()) + " files:\n";
    for (size_t i = 0; i < refused.size() && i < kRefusalsListed; ++i)
        text += "\n" + refused[i].path + ": " + refused[i].reason + ".";
    if (refused.size() > kRefusalsListed)
        text += "\n... and " + std::to_string(refused.size() - kRefusalsListed) + " more.";
    OpenFileRefuse(text);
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
    PendingBatches.push_back(PendingBatch{paths, 0, {false, false}, {}});
    OpenFilesPost();
}

void OpenFilesStart(const std::vector<std::string>& paths)
{
    if (!paths.empty())
        PendingBatches.push_front(PendingBatch{paths, 0, {false, false}, {}});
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
    std::vector<Refusal> refused;
    OpenDocumentPath(given, replaced, &refused);
    if (!PendingBatches.empty()) {  // else the frame went while the file opened
        PendingBatch& same = PendingBatches.front();
        same.replaced[0] = replaced[0];
        same.replaced[1] = replaced[1];
        same.refused.insert(same.refused.end(), refused.begin(), refused.end());
        if (same.next == same.paths.size()) {
            const std::vector<Refusal> all = std::move(same.refused);
            PendingBatches.pop_front();
            OpenFilesReport(all);
        }
    }
    OpenRunning = false;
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

// Directory lists in dialog list boxes: changing the current directory, listing files that
// match a pattern and the subdirectories, and reading back the chosen entry.
#include "foundation/win/dlgdir.h"

#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/memory.h"
#include "foundation/win/msgloop.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stored as each row's item data, so DlgDirSelectEx can tell a directory from a file whose own
// name happens to have brackets.
constexpr LPARAM ENTRY_FILE = 0;
constexpr LPARAM ENTRY_DIRECTORY = 1;

// Works on a copy because AnsiLower changes its argument in place; null counts as empty text.
std::string Lowered(const char* text)
{
    std::string s = text ? text : "";
    AnsiLower(s.data());
    return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

struct Listing {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

// The name must not be empty, since its first character is read. Without DDL_EXCLUSIVE the
// attribute bits only add hidden files; with it a file must have an attribute that was asked for,
// so DDL_EXCLUSIVE | DDL_READONLY drops a writable file. DDL_ARCHIVE lets every file through that
// passed the hidden test.
bool Wanted(const std::string& name, bool readOnly, UINT type)
{
    const bool hidden = name[0] == '.';
    if (hidden && !(type & DDL_HIDDEN))
        return false;
    if (!(type & DDL_EXCLUSIVE))
        return true;
    return ((type & DDL_READONLY) && readOnly) || ((type & DDL_HIDDEN) && hidden) ||
           (type & DDL_ARCHIVE);
}

Listing ListCurrentDirectory(const std::string& pattern, UINT type)
{
    Listing out;
    std::error_code ec;
    // The error_code forms keep a failed read from throwing; the entries gathered so far are still
    // returned.
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == "..")
            continue;
        // Kept apart from ec, which the loop tests, so one unreadable entry is skipped without
        // ending the listing.
        std::error_code statError;
        const fs::file_status status = it->status(statError);
        if (statError)
            continue;
        if (fs::is_directory(status)) {
            // The pattern is not applied to directories: "*.txt" still shows every subdirectory
            // the flags allow.
            if ((type & DDL_DIRECTORY) && (name[0] != '.' || (type & DDL_HIDDEN)))
                out.directories.push_back(name);
        } else if (fs::is_regular_file(status)) {
            // The bare name is enough because the directory being read is the current one.
            const bool readOnly = access(name.c_str(), W_OK) != 0;
            if (Wanted(name, readOnly, type) && DlgDirMatch(pattern.c_str(), name.c_str()))
                out.files.push_back(name);
        }
    }
    auto byName = [](const std::string& a, const std::string& b) {
        return lstrcmpi(a.c_str(), b.c_str()) < 0;
    };
    std::sort(out.files.begin(), out.files.end(), byName);
    std::sort(out.directories.begin(), out.directories.end(), byName);
    return out;
}

void Add(HWND list, const std::string& text, LPARAM kind)
{
    // The returned index is used because a sorted list box may place the row anywhere; a negative
    // one means nothing was added.
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
    if (at >= 0)
        SendMessage(list, LB_SETITEMDATA, WPARAM(at), kind);
}

void Fill(HWND list, const std::string& pattern, UINT type)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const Listing found = ListCurrentDirectory(pattern, type);
    for (const std::string& f : found.files)
        Add(list, f, ENTRY_FILE);
    if (!(type & DDL_DIRECTORY))
        return;
    std::error_code ec;
    // The root has no parent to go up to.
    if (fs::current_path(ec) != fs::path("/") && !ec)
        Add(list, "[..]", ENTRY_DIRECTORY);
    for (const std::string& d : found.directories)
        Add(list, "[" + d + "]", ENTRY_DIRECTORY);
}

}  // namespace

// Compares without regard to case and remembers only the last star. With "*.c" and "a.b.c", the
// first dot matches but "b" is not "c", so the star takes in more until the second dot fits.
bool DlgDirMatch(const char* pattern, const char* name)
{
    const std::string p = Lowered(pattern);
    const std::string n = Lowered(name);
    // Also accepts names that have no dot.
    if (p == "*.*")
        return true;
    size_t pi = 0;
    size_t ni = 0;
    size_t starAt = std::string::npos;
    size_t resumeAt = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            starAt = pi++;
            resumeAt = ni;
        } else if (starAt != std::string::npos) {
            // Lets the last star swallow one more character and tries the rest of the pattern
            // again.
            pi = starAt + 1;
            ni = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

int DlgDirList(HWND dialog, LPSTR pathSpec, int listBoxId, int staticId, UINT fileType)
{
    const std::string listed = pathSpec ? pathSpec : "";
    std::string directory;
    std::string pattern;
    std::error_code ec;
    if (listed.empty()) {
        pattern = "*";
    } else if (!HasWildcard(listed) && fs::is_directory(listed, ec)) {
        directory = listed;
        pattern = "*";
    } else {
        const size_t slash = listed.rfind('/');
        if (slash == std::string::npos) {
            pattern = listed;
        } else {
            directory = listed.substr(0, slash + 1);
            pattern = listed.substr(slash + 1);
        }
        if (pattern.empty())
            pattern = "*";
    }
    if (!directory.empty()) {
        fs::current_path(directory, ec);
        // Returns before pathSpec or the controls are touched.
        if (ec)
            return 0;
    }
    // The buffer's capacity is unknown, so only text no longer than the original is written back;
    // an empty pathSpec stays empty.
    if (pathSpec && pattern.size() <= listed.size())
        std::memcpy(pathSpec, pattern.c_str(), pattern.size() + 1);
    if (listBoxId)
        if (HWND list = GetDlgItem(dialog, listBoxId))
            Fill(list, pattern, fileType);
    if (staticId) {
        const std::string here = fs::current_path(ec).string();
        if (!ec)
            SetDlgItemText(dialog, staticId, here.c_str());
    }
    return TRUE;
}

// TRUE means a directory was chosen. FALSE covers both a file and a failure, and on failure a
// usable buffer holds an empty string.
BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int size, int listBoxId)
{
    if (!buffer || size <= 0)
        return FALSE;
    buffer[0] = 0;
    HWND list = GetDlgItem(dialog, listBoxId);
    const LRESULT index = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (index < 0)
        return FALSE;
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return FALSE;
    std::string text(size_t(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(size_t(length));
    const bool directory = SendMessage(list, LB_GETITEMDATA, WPARAM(index), 0) == ENTRY_DIRECTORY;
    if (directory) {
        // "[src]" becomes "src/" and "[..]" becomes "../", ready to be put before a pattern for
        // DlgDirList.
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
            text = text.substr(1, text.size() - 2);
        text += '/';
    }
    // The terminator counts: "src/" needs a size of 5. Text that does not fit is refused, not cut.
    if (int(text.size()) + 1 > size)
        return FALSE;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return directory;
}

BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listBoxId)
{
    // No size is passed in, so the caller's buffer must hold at least DLGDIR_SELECT_SIZE
    // characters.
    return DlgDirSelectEx(dialog, buffer, DLGDIR_SELECT_SIZE, listBoxId);
}

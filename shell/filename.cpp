/*
 * Checks typed names against the 8.3 rule and takes apart, joins and normalizes the paths the file
 * dialogs work with. FileNamePart finds the last "/", and replacing a name or reading an extension
 * builds on it; FileKindOf then compares that extension with the patterns of FilePattern.
 * FileNamePart and FileExtension return views into the caller's text, which must outlive them. The
 * folder functions use the error_code forms of std::filesystem, so a folder that has vanished
 * gives a result and no exception.
 */
#include "shell/filename.h"

#include "foundation/utf8.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/docfile.h"

FileNameCheck IsValidFileName(std::string_view text)
{
    int dots = 0;
    int before = 0;
    int after = 0;
    // Characters, not bytes: a letter of a name in UTF-8 counts once.
    for (size_t at = 0; at < text.size();
         at += size_t(Utf8CharLength(text.data() + at, text.size() - at))) {
        const char c = text[at];
        // The scan stops here, so dots covers only the text before the wildcard: "*.WLD" reports
        // 0.
        if (c == '*' || c == '?')
            return {false, dots};
        if (c == '.')
            ++dots;
        else if (dots == 0)
            ++before;
        else
            ++after;
    }
    return {dots <= 1 && before <= 8 && after <= 3, dots};
}

bool HasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// The document readers' own open: a folder, a FIFO or a device holds no document and is
// refused at once.
bool FileExists(const char* path)
{
    std::FILE* file = DocFileOpen(path);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

const char* FilePattern(bool isWorld) { return isWorld ? "*.wld" : "*.sen"; }

std::string_view FileNamePart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FileReplaceName(std::string_view path, std::string_view name)
{
    // Keeps everything up to and including the last "/": "/home/a.wld" has 11 bytes, less 5 for
    // the name, which leaves "/home/".
    std::string result(path.substr(0, path.size() - FileNamePart(path).size()));
    result += name;
    return result;
}

std::string FilePathJoin(std::string_view directory, std::string_view name)
{
    if (!name.empty() && name.front() == '/')
        return std::string(name);
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

namespace {

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::string FileNearestFolder(std::string_view folder)
{
    std::string at = WithoutTrailingSlash(std::string(folder));
    std::error_code error;
    // Each step shortens the path. "/" needs its own test because it is its own parent, and a
    // relative path runs out to empty and ends as "/".
    while (!at.empty() && !std::filesystem::is_directory(at, error) && at != "/")
        at = FileParentFolder(at);
    return at.empty() ? std::string("/") : at;
}

std::string FileParentFolder(std::string_view folder)
{
    const std::string at = WithoutTrailingSlash(std::string(folder));
    const size_t slash = at.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : at.substr(0, slash);
}

std::string FileCurrentDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

std::string FilePathAbsolute(std::string_view path)
{
    std::filesystem::path p{std::string(path)};
    if (p.is_relative())
        p = std::filesystem::path(FileCurrentDirectory()) / p;
    std::string normal = p.lexically_normal().string();
    // lexically_normal keeps a trailing "/", which would make "/a/b/" and "/a/b" compare as
    // different paths.
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string_view FileExtension(std::string_view path)
{
    const std::string_view name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    // A dot in first place marks a hidden file, so ".wld" has no extension.
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

FileKind FileKindOf(std::string_view path)
{
    const std::string_view extension = FileExtension(path);
    auto is = [extension](const char* pattern) {
        const std::string_view wanted = std::string_view(pattern).substr(1);  // past the "*"
        if (extension.size() != wanted.size())
            return false;
        for (size_t i = 0; i < wanted.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(extension[i])) != wanted[i])
                return false;
        return true;
    };
    if (is(FilePattern(true)))
        return FileKind::World;
    if (is(FilePattern(false)))
        return FileKind::Sentence;
    return FileKind::Other;
}

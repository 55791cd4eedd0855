/*
 * Checks, splits and rebuilds file names and paths as plain bytes. FileNamePart cuts at the last
 * "/", FileExtension looks for the last dot inside that part, and the functions that test or
 * replace an ending or a name build on these two. Both return views into the caller's text, which
 * must outlive them. The disk is asked by FileExists and FileNearestFolder; FilePathAbsolute needs
 * only the current directory, and that only for relative paths.
 */
#include "shell/filename.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/docfile.h"

// The first problem found wins, so a 300-byte name with a "/" in it is reported as Slash and not
// as TooLong.
FileNameProblem FileNameProblemOf(std::string_view name)
{
    if (name.empty())
        return FileNameProblem::Empty;
    if (name == "." || name == "..")
        return FileNameProblem::Dots;
    if (name.find('/') != std::string_view::npos)
        return FileNameProblem::Slash;
    if (name.find('\0') != std::string_view::npos)
        return FileNameProblem::Zero;
    if (name.size() > kFileNameMaxBytes)
        return FileNameProblem::TooLong;
    return FileNameProblem::None;
}

std::string FileNameProblemText(FileNameProblem problem, std::string_view name)
{
    std::string text = "Invalid filename\n\n";
    switch (problem) {
    case FileNameProblem::None: return std::string();
    case FileNameProblem::Empty: return text + "Type a name for the file.";
    case FileNameProblem::Dots:
        return text + "\"" + std::string(name) + "\" names a folder, not a file.";
    case FileNameProblem::Slash:
        return text +
               "A file name cannot contain \"/\", which separates folders. Choose the "
               "folder in the Directories list.";
    case FileNameProblem::Zero: return text + "A file name cannot contain a zero byte.";
    case FileNameProblem::TooLong:
        return text + "A file name can have at most " + std::to_string(kFileNameMaxBytes) +
               " bytes here; this one has " + std::to_string(name.size()) +
               ". A letter outside English takes two to four bytes.";
    }
    // Each enumerator has returned by now; only a value cast from outside the enum gets this far.
    return std::string();
}

std::string FilePathTooLongText(std::string_view path)
{
    return "Invalid filename\n\nThe folder and the file name together can have at most " +
           std::to_string(kFilePathMaxBytes) + " bytes here; they would have " +
           std::to_string(path.size()) + ".";
}

// The extension is a suffix of the path, so its size tells how much to cut: "a/b.wld" keeps 7 - 4
// = 3 bytes, "a/b". Without an extension nothing is cut.
std::string FileReplaceEnding(std::string_view path, std::string_view ending)
{
    std::string result(path.substr(0, path.size() - FileExtension(path).size()));
    return result += ending;
}

std::string FileNameWithEnding(std::string_view name, bool isWorld)
{
    // The second argument must be a string_view. A bare const char* would convert to bool first
    // and call this same overload again, without end.
    return FileNameWithEnding(name, std::string_view(FilePattern(isWorld)).substr(1));
}

std::string FileNameWithEnding(std::string_view name, std::string_view ending)
{
    std::string result(name);
    if (FileExtension(name).empty())
        result += ending;
    return result;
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
    std::string result(path.substr(0, path.size() - FileNamePart(path).size()));
    result += name;
    return result;
}

std::string FilePathJoin(std::string_view directory, std::string_view name)
{
    // The empty test comes first because front() on an empty view is undefined.
    if (!name.empty() && name.front() == '/')
        return std::string(name);
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

namespace {

// Stops at one character, so "/" survives and "//" becomes "/".
std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

// Climbs one folder at a time: "/a/gone/x", "/a/gone", "/a". An error from is_directory counts as
// no folder. The test for "/" ends the loop, as the parent of "/" is "/" again; a relative path
// runs out to empty and yields "/".
std::string FileNearestFolder(std::string_view folder)
{
    std::string at = WithoutTrailingSlash(std::string(folder));
    std::error_code error;
    while (!at.empty() && !std::filesystem::is_directory(at, error) && at != "/")
        at = FileParentFolder(at);
    return at.empty() ? std::string("/") : at;
}

std::string FileParentFolder(std::string_view folder)
{
    const std::string at = WithoutTrailingSlash(std::string(folder));
    const size_t slash = at.rfind('/');
    // A single relative name has no folder above it in its text; the empty result is what ends the
    // loop in FileNearestFolder.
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
    // If the current directory can't be read, its text is empty and the path stays relative.
    if (p.is_relative())
        p = std::filesystem::path(FileCurrentDirectory()) / p;
    std::string normal = p.lexically_normal().string();
    // lexically_normal keeps a closing slash, and "/a/b/" would then differ from "/a/b" when paths
    // are compared.
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string_view FileExtension(std::string_view path)
{
    const std::string_view name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

FileKind FileKindOf(std::string_view path)
{
    const std::string_view extension = FileExtension(path);
    auto is = [extension](const char* pattern) {
        // Only the extension is lowered below, so the patterns themselves must be in lower case.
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

// File names and paths for the file dialogs. Paths use "/" and keep the letter case the user
// typed; there are no drive letters.
#pragma once

#include <string>
#include <string_view>

// The most bytes of one name in a folder on this system (a letter in UTF-8 takes several),
// and of a whole path.
constexpr size_t kFileNameMaxBytes = 255;
constexpr size_t kFilePathMaxBytes = 4095;

// What keeps a typed name from being a file name here, if anything.
enum class FileNameProblem {
    None,
    Empty,
    Dots,     // "." or "..": they name folders
    Slash,    // "/" separates folders
    Zero,     // a zero byte ends a name
    TooLong,  // more than kFileNameMaxBytes bytes
};
FileNameProblem FileNameProblemOf(std::string_view name);
// The "Invalid filename" box's text for a problem of the name.
std::string FileNameProblemText(FileNameProblem problem, std::string_view name);
// The "Invalid filename" box's text for a path longer than kFilePathMaxBytes.
std::string FilePathTooLongText(std::string_view path);
// The name with the kind's ending (".wld" or ".sen"), or the ending given, when it has no
// ending of its own.
std::string FileNameWithEnding(std::string_view name, bool isWorld);
std::string FileNameWithEnding(std::string_view name, std::string_view ending);

bool HasWildcard(std::string_view text);
// The file is a regular file and can be opened for reading (it is closed again at once).
bool FileExists(const char* path);

// The file pattern of a kind: "*.wld" or "*.sen".
const char* FilePattern(bool isWorld);
// The part after the last "/" (the whole text when there is none).
std::string_view FileNamePart(std::string_view path);
// The path with its ending replaced by the one given ("a/b.wld", ".svg": "a/b.svg"), or
// the ending added when it has none.
std::string FileReplaceEnding(std::string_view path, std::string_view ending);
// The path with its file-name part replaced.
std::string FileReplaceName(std::string_view path, std::string_view name);
// A name typed in a directory: the directory, "/" unless it ends with one, the name. A name
// that is itself a full path (starting with "/") stands as it is.
std::string FilePathJoin(std::string_view directory, std::string_view name);
// The path made absolute against the current directory, with "." and ".." resolved by
// its text (links are not followed). Two paths name the same file when these are equal.
std::string FilePathAbsolute(std::string_view path);
// Whether the name part ends in ".wld" (worlds) or ".sen" (sentence lists), in any letter
// case; and the extension itself (with its dot, empty when there is none).
enum class FileKind { World, Sentence, Other };
FileKind FileKindOf(std::string_view path);
std::string_view FileExtension(std::string_view path);
// The program's current directory; empty when it was removed.
std::string FileCurrentDirectory();
// The folder itself when it is one, else the nearest folder above it that is ("/" at the
// last). Without a trailing "/" except for "/" itself.
std::string FileNearestFolder(std::string_view folder);
// The folder above ("/" for "/").
std::string FileParentFolder(std::string_view folder);

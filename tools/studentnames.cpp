#include "tools/studentnames.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folders above the file, from the root down, of its path made absolute (so that a file
// of the current folder has folders too); nothing is resolved on the disk.
std::vector<std::string> FoldersOf(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        absolute = fs::path(path);
    std::vector<std::string> folders;
    for (const fs::path& part : absolute.lexically_normal().parent_path().relative_path())
        if (!part.empty())
            folders.push_back(part.string());
    return folders;
}

std::string FileKey(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::string TailOf(const std::vector<std::string>& folders, size_t count)
{
    std::string tail;
    for (size_t i = folders.size() > count ? folders.size() - count : 0; i < folders.size(); i++)
        tail += (tail.empty() ? "" : "/") + folders[i];
    return tail;
}

// True when no two different files got one name.
bool Distinct(const std::vector<std::string>& names, const std::vector<std::string>& keys)
{
    for (size_t i = 0; i < names.size(); i++)
        for (size_t j = i + 1; j < names.size(); j++)
            if (names[i] == names[j] && keys[i] != keys[j])
                return false;
    return true;
}

}  // namespace

std::string StudentBaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

namespace {

// A name is also a folder inside the output folder: "." and ".." there would lead out of it.
std::vector<std::string> AsFolders(std::vector<std::string> names)
{
    for (std::string& name : names)
        if (name.empty() || name == "." || name == "..")
            name = "_" + name;
    return names;
}

std::vector<std::string> NamesOf(const std::vector<std::string>& paths)
{
    std::vector<std::string> keys, names;
    std::vector<std::vector<std::string>> folders;
    size_t deepest = 0;
    for (const std::string& path : paths) {
        keys.push_back(FileKey(path));
        names.push_back(StudentBaseName(path));
        folders.push_back(FoldersOf(path));
        deepest = std::max(deepest, folders.back().size());
    }
    if (Distinct(names, keys))
        return names;
    for (size_t count = 1; count <= deepest; count++) {
        std::vector<std::string> tails;
        for (const std::vector<std::string>& above : folders)
            tails.push_back(TailOf(above, count));
        if (Distinct(tails, keys) &&
            std::none_of(tails.begin(), tails.end(), [](const auto& t) { return t.empty(); }))
            return tails;
    }
    // Files of one folder whose names differ only after the last dot: numbered.
    for (size_t i = 0; i < names.size(); i++)
        names[i] += "-" + std::to_string(i + 1);
    return names;
}

}  // namespace

std::vector<std::string> StudentNames(const std::vector<std::string>& paths)
{
    return AsFolders(NamesOf(paths));
}

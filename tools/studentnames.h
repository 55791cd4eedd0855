// The name each student of a compare run goes by, in the report and as the folder of their
// counterexample worlds: the sentence file's base name when no two files share one, else the
// shortest tail of the folders above the files that tells every two of them apart
// ("class/student01/answers.sen" is student01). The same file given twice has one name.
#pragma once

#include <string>
#include <vector>

// "first" for "class/first.sen": the file name without its folder and its last extension.
std::string StudentBaseName(const std::string& path);

// A name for each path, in order.
std::vector<std::string> StudentNames(const std::vector<std::string>& paths);

/*
 * Walks a source tree, finds the #include lines and reports those that cross a layer boundary. The
 * tree check gathers the source files as paths relative to the root, sorts them and hands each
 * file's text to the text check, which needs no disk access. That check maps both the including
 * file and the included name to a layer through one prefix table, then tests the included layer
 * against the set the includer's rule allows. The tables are constant and nothing is kept between
 * files, so each text can be checked alone.
 */
#include "tools/includerules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Each layer has its own bit, so a set of layers fits in one unsigned mask. kLayerNone is zero and
// therefore in no mask, not even ~0u.
enum Layer : unsigned {
    kLayerNone = 0,
    kLayerFoundation = 1u << 0,
    kLayerLogic = 1u << 1,
    kLayerWorldModel = 1u << 2,
    kLayerEval = 1u << 3,
    kLayerGame = 1u << 4,
    kLayerSentences = 1u << 5,
    kLayerTools = 1u << 6,
    kLayerFuzz = 1u << 7,
    kLayerWin = 1u << 8,
    kLayerResources = 1u << 9,
    kLayerShell = 1u << 10,
    kLayerKind = 1u << 11,
    kLayerProgram = 1u << 12,
};

constexpr unsigned kCoreBelowEval = kLayerFoundation | kLayerLogic | kLayerWorldModel;
constexpr unsigned kCore = kCoreBelowEval | kLayerEval | kLayerGame | kLayerSentences;
constexpr unsigned kBelowShell = kCore | kLayerFoundation | kLayerWin | kLayerResources;

struct LayerFolder {
    const char* prefix;  // a folder ending in '/', or one file
    Layer layer;
};

// The longest matching prefix decides, so a window folder inside a model folder wins.
constexpr LayerFolder kLayerFolders[] = {
    {"foundation/win/", kLayerWin},  {"foundation/", kLayerFoundation},
    {"logic/", kLayerLogic},         {"eval/", kLayerEval},
    {"game/", kLayerGame},           {"world/window/", kLayerKind},
    {"world/", kLayerWorldModel},    {"sentences/window/", kLayerKind},
    {"sentences/", kLayerSentences}, {"companions/", kLayerKind},
    {"resources/", kLayerResources}, {"program/", kLayerProgram},
    {"shell/", kLayerShell},         {"tools/", kLayerTools},
    {"fuzz/", kLayerFuzz},
};

struct LayerRule {
    Layer layer;
    unsigned allowed;
    const char* text;
};

// Each row lists its own layer in its mask, or files could not include their own folder by path.
// The program row allows every layer but is still needed: without a row, its files would also skip
// the Qt and unknown-folder checks.
constexpr LayerRule kLayerRules[] = {
    {kLayerFoundation, kLayerFoundation, "the foundation includes only itself"},
    {kLayerLogic, kLayerFoundation | kLayerLogic, "logic includes only the foundation"},
    {kLayerWorldModel, kLayerFoundation | kLayerWorldModel,
     "the world model includes only the foundation"},
    {kLayerEval, kCoreBelowEval | kLayerEval,
     "eval includes only logic, the world model and the foundation"},
    {kLayerGame, kCoreBelowEval | kLayerEval | kLayerGame,
     "the game includes only eval and below"},
    {kLayerSentences, kCoreBelowEval | kLayerEval | kLayerSentences,
     "the sentences model includes only eval and below"},
    {kLayerTools, kCore | kLayerTools, "tools include only the core"},
    {kLayerFuzz, kCore | kLayerFuzz, "the fuzzers include only the core"},
    {kLayerWin, kLayerFoundation | kLayerWin, "the window layer includes nothing above it"},
    {kLayerResources, kLayerFoundation | kLayerWin | kLayerResources,
     "resources include only the window layer and the foundation"},
    {kLayerShell, kBelowShell | kLayerShell,
     "the shell includes no window kind and not the program's table of kinds"},
    {kLayerKind, kBelowShell | kLayerShell | kLayerKind,
     "a window kind does not include the program's table of kinds"},
    {kLayerProgram, ~0u, ""},
};

// Works for a file's path and for an include name alike, as long as both start at the root and use
// '/'. For "world/window/a.h", "world/" matches with 6 characters and "world/window/" with 13, so
// the result is kLayerKind whatever the table order.
Layer LayerOf(const std::string& path)
{
    Layer layer = kLayerNone;
    size_t longest = 0;
    for (const LayerFolder& folder : kLayerFolders) {
        std::string prefix = folder.prefix;
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > longest) {
            longest = prefix.size();
            layer = folder.layer;
        }
    }
    return layer;
}

// Null for a layer without a row, which here means kLayerNone. The pointer refers to the constant
// table and stays valid.
const LayerRule* RuleOf(Layer layer)
{
    for (const LayerRule& rule : kLayerRules) {
        if (rule.layer == layer) {
            return &rule;
        }
    }
    return nullptr;
}

// Qt's headers: <QWidget>, <QtCore/qglobal.h>, <qpa/...>.
bool IsQtHeader(const std::string& name)
{
    return (!name.empty() && name[0] == 'Q') || name.compare(0, 4, "qpa/") == 0;
}

// The name of an #include line, with its delimiter ('"' or '<'); false for other lines.
bool ParseInclude(const std::string& line, std::string* name, char* delimiter)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') {
        return false;
    }
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
        return false;
    }
    // The next non-blank must open a name, so an include of a macro is passed over, while
    // #include"a.h" without a space is accepted.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) {
        return false;
    }
    char close = line[i] == '"' ? '"' : '>';
    // Whatever follows the closing delimiter is ignored, such as a trailing comment or the '\r' of
    // a CRLF line.
    size_t end = line.find(close, i + 1);
    if (end == std::string::npos) {
        return false;
    }
    *delimiter = line[i];
    *name = line.substr(i + 1, end - i - 1);
    return true;
}

bool IsSourceFile(const std::filesystem::path& path)
{
    static const char* const extensions[] = {".h", ".cpp", ".y", ".l", ".def", ".inc"};
    std::string extension = path.extension().string();
    for (const char* wanted : extensions) {
        if (extension == wanted) {
            return true;
        }
    }
    return false;
}

bool IsSkippedFolder(const std::string& name)
{
    // "build" is matched as a prefix, so build-debug is skipped too.
    return name.empty() || name[0] == '.' || name.compare(0, 5, "build") == 0 ||
           name == "testdata";
}

}  // namespace

std::vector<IncludeViolation> IncludeRulesCheckText(const std::string& path,
                                                    const std::string& text)
{
    std::vector<IncludeViolation> violations;
    Layer layer = LayerOf(path);
    const LayerRule* rule = RuleOf(layer);
    // A file outside the listed folders has no rule, so even its Qt includes go unreported.
    if (rule == nullptr) {
        return violations;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before any line is skipped, so reported numbers start at 1 and match the file.
        ++number;
        std::string name;
        char delimiter = 0;
        if (!ParseInclude(line, &name, &delimiter)) {
            continue;
        }
        // Angle includes are held against the Qt rule alone and never reach the layer masks.
        if (delimiter == '<') {
            if (IsQtHeader(name) && layer != kLayerWin) {
                violations.push_back({path, number, name, "only the window layer includes Qt"});
            }
            continue;
        }
        // A name without a folder is a neighbour in the same folder (or generated there).
        if (name.find('/') == std::string::npos) {
            continue;
        }
        Layer included = LayerOf(name);
        // This must come before the mask test: zero fails every mask and would be reported with
        // the layer's own text. A relative name such as "../logic/a.h" matches no prefix and ends
        // up here.
        if (included == kLayerNone) {
            violations.push_back({path, number, name, "not a folder of the tree"});
        } else if ((rule->allowed & included) == 0) {
            violations.push_back({path, number, name, rule->text});
        }
    }
    return violations;
}

std::vector<IncludeViolation> IncludeRulesCheckTree(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::vector<IncludeViolation> violations;
    std::vector<std::string> files;
    fs::recursive_directory_iterator it(root), end;
    for (; it != end; ++it) {
        if (it->is_directory()) {
            if (IsSkippedFolder(it->path().filename().string())) {
                // Must run before the iterator advances, since it stops the descent into the
                // current folder only. The root itself is never tested against the skipped names.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file() && IsSourceFile(it->path())) {
            // The generic form has '/' on every platform, which the prefix table relies on.
            files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        // A new stream for each file, because inserting an empty file sets its fail bit, which
        // would block later insertions.
        std::stringstream text;
        text << in.rdbuf();
        std::vector<IncludeViolation> found = IncludeRulesCheckText(file, text.str());
        violations.insert(violations.end(), found.begin(), found.end());
    }
    return violations;
}

// Gives, for example, "logic/a.cpp:3: includes eval/b.h: logic includes only the foundation".
std::string IncludeViolationText(const IncludeViolation& violation)
{
    return violation.file + ":" + std::to_string(violation.line) + ": includes " +
           violation.included + ": " + violation.rule;
}

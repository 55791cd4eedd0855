// The layering of the tree, held against every #include: a file's folder gives its layer,
// and a layer may include only the layers its row allows.
//
//   foundation (outside win/)  itself
//   logic                      foundation
//   world model (world/)       foundation
//   eval                       foundation, logic, world model
//   game                       eval and below
//   sentences model            eval and below
//   tools, fuzz                the whole core
//   window layer (foundation/win/)  itself and the foundation; the only layer with Qt
//   resources                  the window layer and below
//   shell                      resources, the window layer and the core
//   window kinds (world/window/, sentences/window/, companions/)
//                              the shell's services and below, other kinds; never the
//                              program's table of kinds
//   the program (program/)     everything
//
// A window kind in a new folder adds its folder to the kind rows of kLayerFolders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct IncludeViolation {
    std::string file;      // relative to the root, with forward slashes
    int line;              // 1-based
    std::string included;  // the text between the quotes or angle brackets
    std::string rule;      // which rule it breaks, for the report
};

// The includes of one file's text, held against the layer of its path (relative to the
// root). Files outside every layer's folder break no rule.
std::vector<IncludeViolation> IncludeRulesCheckText(const std::string& path,
                                                    const std::string& text);

// Every source file under root, except build trees, hidden folders and test data.
std::vector<IncludeViolation> IncludeRulesCheckTree(const std::filesystem::path& root);

// "file:line: includes <x>: rule".
std::string IncludeViolationText(const IncludeViolation& violation);

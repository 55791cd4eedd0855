// vornix-includecheck ROOT: holds every #include under ROOT against the layer rules and
// lists each one that breaks them. Exit 0 when none does, 1 when some do, 2 on bad usage.
#include <cstdio>
#include <filesystem>

#include "tools/includerules.h"

int main(int argc, char** argv)
{
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: vornix-includecheck ROOT\n");
        return 2;
    }
    const auto violations = IncludeRulesCheckTree(argv[1]);
    for (const IncludeViolation& violation : violations) {
        std::printf("%s\n", IncludeViolationText(violation).c_str());
    }
    if (!violations.empty()) {
        std::printf("%zu includes break the layer rules\n", violations.size());
        return 1;
    }
    return 0;
}

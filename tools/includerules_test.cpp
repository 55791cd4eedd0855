/*
 * Tests the include checker on single source lines, on small texts and on whole trees written to
 * disk. A table of file and include pairs goes through the text check row by row, each row saying
 * whether the layers permit it. Two further tests pin down what counts as an include and how a
 * violation reads in the report. The tree tests build a throwaway folder through a fixture and
 * expect either exactly one violation or none.
 */
#include "tools/includerules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

struct Case {
    const char* file;
    const char* line;
    bool allowed;
};

// Boundaries are tried from both sides: shell/app.h is allowed from world/window/ but refused from
// sentences/registries.cpp, and world/window/worldwindow.h is allowed from program/ but refused
// from world/world.cpp, although both of those files lie under world/. A new layer or folder needs
// rows of both kinds.
const Case kCases[] = {
    // Each layer reaching down.
    {"foundation/docio.cpp", "#include \"foundation/dynarray.h\"", true},
    {"logic/symbols.cpp", "#include \"foundation/dynarray.h\"", true},
    {"world/world.h", "#include \"foundation/dynarray.h\"", true},
    {"eval/sentence.cpp", "#include \"logic/formulatext.h\"", true},
    {"eval/predicates.cpp", "#include \"world/block.h\"", true},
    {"game/gamestate.cpp", "#include \"eval/checks.h\"", true},
    {"sentences/registries.cpp", "#include \"world/world.h\"", true},
    {"tools/checkrun.cpp", "#include \"sentences/sentencelist.h\"", true},
    {"foundation/win/menu.cpp", "#include <QMenuBar>", true},
    {"foundation/win/gdi.h", "#include \"foundation/dynarray.h\"", true},
    {"resources/menu.cpp", "#include \"foundation/win/menu.h\"", true},
    {"shell/frame.cpp", "#include \"resources/ids.h\"", true},
    {"shell/children_test.cpp", "#include \"world/world.h\"", true},
    {"world/window/worldwindow.cpp", "#include \"shell/app.h\"", true},
    {"world/window/worldwindow.cpp", "#include \"sentences/registries.h\"", true},
    {"sentences/window/sentencewindow.cpp", "#include \"shell/companionlinks.h\"", true},
    {"companions/inspector.cpp", "#include \"world/window/worldselection.h\"", true},
    {"program/programkinds.cpp", "#include \"world/window/worldwindow.h\"", true},
    {"program/main.cpp", "#include \"companions/gamekind.h\"", true},
    {"logic/parser.y", "  #include \"parser.hpp\"", true},  // a neighbour
    {"eval/sentence.cpp", "#include <cstring>", true},
    {"cmake/probe.cpp", "#include <QWidget>", true},  // outside every layer
    // Reaching up or sideways.
    {"logic/formulatext.cpp", "#include \"eval/sentence.h\"", false},
    {"foundation/docio.cpp", "#include \"logic/symbols.h\"", false},
    {"world/block.cpp", "#include \"sentences/registries.h\"", false},
    {"world/world.cpp", "#include \"world/window/worldwindow.h\"", false},
    {"eval/sentence.cpp", "#include \"game/gamestate.h\"", false},
    {"game/gamestate.cpp", "#include \"sentences/sentencelist.h\"", false},
    {"sentences/sentencelist.cpp", "#include \"sentences/window/sentencewindow.h\"", false},
    {"sentences/registries.cpp", "#include \"shell/app.h\"", false},
    {"tools/checkrun.cpp", "#include \"foundation/win/win.h\"", false},
    {"fuzz/fuzz_parser.cpp", "#include \"shell/app.h\"", false},
    {"foundation/win/mdi.cpp", "#include \"resources/ids.h\"", false},
    {"foundation/win/mdi.cpp", "#include \"eval/sentence.h\"", false},
    {"resources/dialogs.cpp", "#include \"shell/filedlg.h\"", false},
    {"shell/windowkinds.cpp", "#include \"world/window/worldwindow.h\"", false},
    {"shell/frame.cpp", "#include \"companions/inspector.h\"", false},
    {"world/window/worldwindow.cpp", "#include \"program/programkinds.h\"", false},
    {"companions/keyboard.cpp", "#include \"program/programkinds.h\"", false},
    {"shell/startup.cpp", "#include \"program/programkinds.h\"", false},
    // Qt outside the window layer.
    {"eval/sentence.cpp", "#include <QString>", false},
    {"world/window/worldwindow.cpp", "#include <QWidget>", false},
    {"shell/frame.cpp", "  #  include <QtWidgets/QMainWindow>", false},
    {"resources/images.cpp", "#include <qpa/qplatformtheme.h>", false},
    // A folder the rules do not know.
    {"eval/sentence.cpp", "#include \"elsewhere/thing.h\"", false},
};

TEST(IncludeRules, EachIncludeIsHeldAgainstItsLayer)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const auto found = IncludeRulesCheckText(c.file, std::string("// x\n") + c.line + "\n");
        EXPECT_EQ(found.empty(), c.allowed);
        // EXPECT_EQ lets the test run on after a mismatch, so found[0] may be read only when there
        // is one.
        if (!found.empty()) {
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, 2);
            EXPECT_FALSE(found[0].rule.empty());
        }
    }
}

// None of the four lines is an include: a comment, code with a trailing comment, a macro
// definition and a quote never closed. Each names a target that eval may not include, so a line
// wrongly read as an include would show up as a violation.
TEST(IncludeRules, OtherLinesAreNoIncludes)
{
    const char* text =
        "// #include \"shell/app.h\" in a comment after code is not read as one\n"
        "int x;  // #include <QWidget>\n"
        "#define include \"shell/app.h\"\n"
        "#include \"shell/app.h   (never closed)\n";
    EXPECT_TRUE(IncludeRulesCheckText("eval/sentence.cpp", text).empty());
}

TEST(IncludeRules, ReportNamesFileLineAndRule)
{
    const auto found =
        IncludeRulesCheckText("logic/formulatext.cpp", "\n\n#include \"eval/sentence.h\"\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(IncludeViolationText(found[0]),
              "logic/formulatext.cpp:3: includes eval/sentence.h: logic includes only the "
              "foundation");
}

// Gives each test a root path of its own under the system's temporary folder, with nothing there
// at the start, and deletes it afterwards. Tests fill it through Write.
class IncludeTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder;
        // the removal after it clears what a killed run with the same id left behind.
        root = std::filesystem::temp_directory_path() /
               ("includerules-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& file, const std::string& text)
    {
        std::filesystem::path path = root / file;
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the check reads the file.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

// A small tree with one wrong include among right ones: the tree check finds exactly it,
// and skips build trees, hidden folders, test data and files that are no sources.
TEST_F(IncludeTree, FindsTheOneWrongIncludeInATree)
{
    Write("foundation/dynarray.h", "#pragma once\n");
    Write("logic/symbols.cpp", "#include \"foundation/dynarray.h\"\n");
    Write("logic/formulatext.cpp", "#include \"logic/symbols.h\"\n#include \"eval/sentence.h\"\n");
    Write("eval/sentence.cpp", "#include \"logic/symbols.h\"\n");
    Write("build/logic/lexer.cpp", "#include \"shell/app.h\"\n");
    Write(".git/hooks/x.cpp", "#include <QWidget>\n");
    // This file and NOTES lie under world/, a layer's folder, so only the skipping of test data
    // and of files without a source extension keeps their Qt includes out of the result.
    Write("world/testdata/probe.cpp", "#include <QWidget>\n");
    Write("world/NOTES", "#include <QWidget>\n");
    const auto found = IncludeRulesCheckTree(root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "logic/formulatext.cpp");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].included, "eval/sentence.h");
}

TEST_F(IncludeTree, ATreeKeepingTheRulesHasNoViolation)
{
    Write("foundation/dynarray.h", "#pragma once\n");
    // The headers named here are not written to the tree, so the check must judge an include by
    // its path and not by finding the file.
    Write("world/window/worldwindow.cpp",
          "#include \"foundation/win/win.h\"\n"
          "#include \"shell/app.h\"\n"
          "#include \"world/world.h\"\n");
    Write("program/programkinds.cpp", "#include \"world/window/worldwindow.h\"\n");
    EXPECT_TRUE(IncludeRulesCheckTree(root).empty());
}

}  // namespace

// The table of the program's numbers: no number is used twice unless both rows say why.
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

bool Overlap(const IdRow& a, const IdRow& b) { return a.first <= b.last && b.first <= a.last; }

// "A and B" for each two rows with a number in common where neither names the other.
std::vector<std::string> Clashes(std::span<const IdRow> table)
{
    std::vector<std::string> clashes;
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j) {
            const IdRow& a = table[i];
            const IdRow& b = table[j];
            if (Overlap(a, b) && a.sharedWith != std::string(b.name) &&
                b.sharedWith != std::string(a.name))
                clashes.push_back(std::string(a.name) + " and " + b.name);
        }
    return clashes;
}

const IdRow* RowNamed(const std::string& name)
{
    for (const IdRow& row : kIdTable)
        if (name == row.name)
            return &row;
    return nullptr;
}

TEST(Ids, NoTwoRowsShareANumberUnlessOneNamesTheOther)
{
    EXPECT_EQ(Clashes(kIdTable), std::vector<std::string>{});
}

TEST(Ids, TheCheckFindsANumberUsedTwice)
{
    const IdRow table[] = {
        {"CMD_A", 10, 10, IdKind::Command, ""},
        {"CMD_B", 11, 11, IdKind::Command, ""},
        {"CTL_A", 10, 10, IdKind::Control, ""},  // clashes with CMD_A
        {"RANGE", 20, 29, IdKind::Message, ""},
        {"CTL_B", 25, 25, IdKind::Control, "RANGE"},  // on purpose
        {"CTL_C", 29, 29, IdKind::Control, "CMD_B"},  // names another row, not RANGE
    };
    const std::vector<std::string> expected = {"CMD_A and CTL_A", "RANGE and CTL_C"};
    EXPECT_EQ(Clashes(table), expected);
}

TEST(Ids, EverySharedNumberIsSharedWithARowHoldingIt)
{
    for (const IdRow& row : kIdTable) {
        if (*row.sharedWith == '\0')
            continue;
        SCOPED_TRACE(std::string(row.name) + " with " + row.sharedWith);
        const IdRow* other = RowNamed(row.sharedWith);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(Overlap(row, *other));
        EXPECT_NE(other, &row);
    }
}

TEST(Ids, NamesAreUniqueAndRangesInOrder)
{
    std::set<std::string> names;
    for (const IdRow& row : kIdTable) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_LE(row.first, row.last);
    }
}

// The numbers given to two things on purpose are in the table as such.
TEST(Ids, TheDescribedSharedNumbersAreListed)
{
    EXPECT_EQ(MSG_VERIFY_SENTENCE, INSPECTOR_VERIFY);
    EXPECT_EQ(MSG_VERIFY_SENTENCE, 5624u);
    EXPECT_EQ(MSG_FIRST_KEYBOARD_BUTTON, KEYBOARD_FIRST_BUTTON);
    EXPECT_EQ(MSG_LAST_KEYBOARD_BUTTON, KEYBOARD_LAST_BUTTON);
    EXPECT_EQ(KEYBOARD_FIRST_BUTTON, 5501u);
    EXPECT_EQ(KEYBOARD_LAST_BUTTON, 5541u);
    const unsigned fileBox[] = {FILEBOX_EDIT, FILEBOX_FILES, FILEBOX_DIRECTORY,
                                FILEBOX_DIRECTORIES};
    for (unsigned control : fileBox) {
        EXPECT_GE(control, CMD_FIRST_CHILD);
        EXPECT_LE(control, CMD_LAST_CHILD);
    }
}

}  // namespace

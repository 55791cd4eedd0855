/*
 * Pins down the symbol table: the built-in alphabet, misses, temporary names, hashing, comparison
 * and the table's life cycle. Tests on the fixture run with a built table. The hash and comparison
 * tests need no table, and the life-cycle test calls Init and Free itself. Entries are often
 * compared by address, because callers rely on one shared entry per spelling.
 */
#include "logic/symbols.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

class SymbolTableTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override { SymbolTableFree(); }
};

struct BuiltInCase {
    const char* spelling;
    char kind;
    int code;
    int token;
};

// Written out by hand instead of being generated from alphabet.def, so a changed number there
// fails here. Names and variables use their own letter as the code.
const BuiltInCase builtIns[] = {
    {"&", 'O', 4, 259},       {"|", 'O', 5, 282},        {"$", 'I', 6, 274},
    {"%", 'I', 7, 273},       {"~", 'T', 8, 280},        {"?", 'Q', 2, 268},
    {"@", 'Q', 1, 271},       {"?!", 'Q', 3, 269},       {"#", 'R', 9, 281},
    {"=", 'R', 10, 267},      {"u", 'V', 'u', 289},      {"v", 'V', 'v', 289},
    {"w", 'V', 'w', 289},     {"x", 'V', 'x', 289},      {"y", 'V', 'y', 289},
    {"z", 'V', 'z', 289},     {"a", 'L', 'a', 264},      {"b", 'L', 'b', 264},
    {"c", 'L', 'c', 264},     {"d", 'L', 'd', 264},      {"e", 'L', 'e', 264},
    {"f", 'L', 'f', 264},     {"Cube", 'P', 13, 265},    {"Dodec", 'P', 14, 266},
    {"Tet", 'P', 15, 287},    {"Small", 'P', 16, 285},   {"Medium", 'P', 17, 279},
    {"Large", 'P', 18, 275},  {"Smaller", 'P', 19, 286}, {"Larger", 'P', 20, 276},
    {"LeftOf", 'P', 21, 277}, {"RightOf", 'P', 22, 283}, {"FrontOf", 'P', 23, 272},
    {"BackOf", 'P', 24, 260}, {"Between", 'P', 26, 261}, {"Adjoins", 'P', 25, 258},
    {"TRUE", 'B', 12, 288},   {"FALSE", 'B', 11, 270},
};

// Meant for the ASCII spellings above; toupper and tolower are undefined for negative char values
// other than EOF.
std::string CaseChanged(const char* spelling, bool upper)
{
    std::string text = spelling;
    for (char& c : text) {
        c = static_cast<char>(upper ? toupper(c) : tolower(c));
    }
    return text;
}

TEST_F(SymbolTableTest, BuiltInEntriesAreFoundInAnyLetterCase)
{
    for (const BuiltInCase& c : builtIns) {
        SCOPED_TRACE(c.spelling);
        SymbolEntry* entry = SymbolLookup(c.spelling);
        // The entry keeps the spelling of the alphabet, whatever letter case the lookup used.
        EXPECT_STREQ(entry->spelling, c.spelling);
        EXPECT_EQ(SymbolKind(entry), c.kind);
        EXPECT_EQ(SymbolCode(entry), c.code);
        EXPECT_EQ(entry->number, 0);
        EXPECT_EQ(entry->token, c.token);
        EXPECT_EQ(SymbolLookup(CaseChanged(c.spelling, false).c_str()), entry);
        EXPECT_EQ(SymbolLookup(CaseChanged(c.spelling, true).c_str()), entry);
    }
    EXPECT_EQ(SymbolLookup("tEt"), SymbolLookup("Tet"));
    EXPECT_EQ(SymbolLookup("True"), SymbolLookup("TRUE"));
}

TEST_F(SymbolTableTest, MissesYieldTheUnknownEntry)
{
    // The sum is 300 * 113 = 33900, which wraps to -31636 in 16 bits. The remainder -16 is then
    // moved up to bucket 44, so this miss also covers the negative branch of the hash.
    const std::string longRun(300, 'q');
    // The list mixes near misses: a word cut short or extended, letters outside a..f and u..z, and
    // "1x", which begins like the extra variable. The pointer from longRun is valid because that
    // string outlives the loop.
    const char* misses[] = {"Cubes", "g", "n",  "",    "xCube",         "ab",
                            "Cub",   "!", "1x", "?!!", longRun.c_str(), nullptr};
    for (const char* spelling : misses) {
        SCOPED_TRACE(spelling != nullptr ? spelling : "(null)");
        SymbolEntry* entry = SymbolLookup(spelling);
        EXPECT_EQ(entry, SymbolUnknown());
        EXPECT_EQ(SymbolKind(entry), '0');
        EXPECT_EQ(SymbolCode(entry), 27);
        EXPECT_EQ(entry->token, 257);
        EXPECT_EQ(entry->number, 0);
        EXPECT_STREQ(entry->spelling, "");
    }
}

TEST_F(SymbolTableTest, TemporaryNamesAndTheExtraVariable)
{
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const char spelling[2] = {static_cast<char>(i), '\0'};
        SymbolEntry* entry = SymbolLookup(spelling);
        EXPECT_EQ(SymbolKind(entry), 'N');
        EXPECT_EQ(SymbolCode(entry), i);
        EXPECT_EQ(entry->number, i);
        // Temporary names carry the unknown token, so their entries do not count as names for the
        // parser.
        EXPECT_EQ(entry->token, 257);
        EXPECT_EQ(SymbolTempName(i), entry);
    }
    EXPECT_EQ(SymbolTempName(0), nullptr);
    EXPECT_EQ(SymbolTempName(13), nullptr);

    // The character "1" has the value 49, so it does not clash with temporary name 1, whose
    // spelling is the byte 1.
    SymbolEntry* extra = SymbolLookup("1");
    EXPECT_EQ(SymbolKind(extra), 'X');
    EXPECT_EQ(SymbolCode(extra), '1');
    EXPECT_EQ(extra->number, 1);
    EXPECT_EQ(extra->token, 257);
    EXPECT_EQ(SymbolExtraVariable(), extra);
    // Code 13 is no temporary name: only labels 1 to 12 exist.
    EXPECT_EQ(SymbolLookup("\x0d"), SymbolUnknown());
}

TEST(SymbolHashTest, FoldsCaseAndStaysInRange)
{
    EXPECT_EQ(SymbolHash("Cube"), SymbolHash("cUBE"));
    EXPECT_EQ(SymbolHash(""), 0);
    EXPECT_EQ(SymbolHash("a"), 'a' % 60);
    EXPECT_EQ(SymbolHash("A"), 'a' % 60);
    // Both sides come to 415 % 60 = 55.
    EXPECT_EQ(SymbolHash("Cube"), ('c' + 'u' + 'b' + 'e') % 60);
    // Sums that wrap the 16-bit total or run negative must still name a bucket.
    const std::string wraps(1000, 'z');
    // Fifty bytes of -1 sum to -50, which becomes bucket 10. The 1000 letters above wrap to -9072
    // and give bucket 48; the 3000 bytes below wrap to 9216 and give bucket 36.
    const std::string negative(50, '\xff');
    const std::string highBytes(3000, '\x80');
    for (const std::string& text : {wraps, negative, highBytes}) {
        int bucket = SymbolHash(text.c_str());
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, 60);
    }
}

// The pairs "@" and "`", and "[" and "{", lie 32 apart just as letter cases do. A fold that did
// not check for the range A to Z would wrongly call them equal.
TEST(SymbolNameEqualTest, IgnoresCaseAndHandlesNull)
{
    struct Case {
        const char* left;
        const char* right;
        int equal;
    } cases[] = {
        {"Cube", "CUBE", 1}, {"cube", "Cube", 1}, {"Cube", "Cubes", 0},  {"Cubes", "Cube", 0},
        {"", "", 1},         {"a", "b", 0},       {nullptr, nullptr, 1}, {nullptr, "", 0},
        {"", nullptr, 0},    {"@", "`", 0},       {"[", "{", 0},
    };
    for (const Case& c : cases) {
        // Null is replaced by a label because std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.left ? c.left : "(null)") + " / " +
                     (c.right ? c.right : "(null)"));
        EXPECT_EQ(SymbolNameEqual(c.left, c.right), c.equal);
    }
}

TEST(SymbolTableLifeTest, FreeThenInitRebuildsAndASecondInitKeepsEntries)
{
    SymbolTableInit();
    SymbolEntry* cube = SymbolLookup("Cube");
    EXPECT_EQ(SymbolCode(cube), 13);
    // Trees point at entries, so a repeated Init must not replace them.
    SymbolTableInit();
    EXPECT_EQ(SymbolLookup("Cube"), cube);
    SymbolTableFree();
    // From here on cube points at freed memory, so the checks no longer use it.
    EXPECT_EQ(SymbolLookup("Cube"), SymbolUnknown());
    EXPECT_EQ(SymbolTempName(1), nullptr);
    SymbolTableInit();
    // The rebuilt table is checked by code, since its entries are new allocations with addresses
    // of their own.
    EXPECT_EQ(SymbolCode(SymbolLookup("cube")), 13);
    SymbolTableFree();
}

TEST_F(SymbolTableTest, InsertAppendsAfterEqualSpellings)
{
    // Entry and spelling come from new and new[] because the table takes ownership and TearDown
    // releases both.
    char* shadow = new char[5]{'c', 'u', 'b', 'e', '\0'};
    SymbolInsert(new SymbolEntry{shadow, 'P', 99, 0, 257});
    // "cube" hashes to the same bucket as "Cube" but sits behind it, so the built-in code 13 is
    // found and 99 stays hidden.
    EXPECT_EQ(SymbolCode(SymbolLookup("Cube")), 13);

    char* added = new char[6]{'C', 'u', 'b', 'e', 's', '\0'};
    SymbolEntry* entry = new SymbolEntry{added, 'P', 98, 0, 257};
    SymbolInsert(entry);
    EXPECT_EQ(SymbolLookup("CUBES"), entry);
    // Passing the entry's own spelling takes the pointer shortcut in SymbolLookup.
    EXPECT_EQ(SymbolLookup(added), entry);
}

}  // namespace

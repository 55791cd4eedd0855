// The profile: the default printer entry from the print system (a test's stand-in here),
// entries the program writes, letter case, defaults and truncation.
#include "foundation/win/printprofile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the profile through its two public functions, with the printer lookup replaced by one
// that returns this string. A test sets the string to play a machine with or without a default
// printer, then compares what Read brings back. The profile outlives each test, so the fixture
// clears the sections used here after every one.
std::string systemEntry;
std::string SystemPrinter() { return systemEntry; }

std::string Read(const char* section, const char* key, const char* fallback = "", int size = 80)
{
    // The preset text shows up in the result if the call writes nothing. The size passed in must
    // not exceed these 256 bytes.
    char buffer[256] = "untouched";
    const int count = GetProfileString(section, key, fallback, buffer, size);
    // Holds the returned count to the text's length without the zero, also when the value was cut.
    EXPECT_EQ(count, int(std::string(buffer).size()));
    return buffer;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileSetSystemPrinterLookup(SystemPrinter); }
    void TearDown() override
    {
        ProfileSetSystemPrinterLookup(nullptr);
        // Clearing "windows" matters most: a written device entry left behind would hide the print
        // system's answer from the next test.
        WriteProfileString("windows", nullptr, nullptr);
        WriteProfileString("vornix test", nullptr, nullptr);
    }
};

TEST_F(ProfileTest, TheDeviceEntryComesFromThePrintSystem)
{
    struct Case {
        const char* name;
        const char* system;
        const char* fallback;
        const char* expected;
    };
    const Case cases[] = {
        {"no default printer gives an empty entry", "", "", ""},
        {"no default printer: the caller's default", "", "none", "none"},
        {"the default printer", "Office_Laser,CUPS,Office_Laser", "",
         "Office_Laser,CUPS,Office_Laser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systemEntry = c.system;
        EXPECT_EQ(Read("windows", "device", c.fallback), c.expected);
    }
}

TEST_F(ProfileTest, AWrittenEntryStandsUntilItIsRemoved)
{
    systemEntry = "Office_Laser,CUPS,Office_Laser";
    EXPECT_TRUE(WriteProfileString("windows", "device", "Test,PDF,/tmp/out.pdf"));
    EXPECT_EQ(Read("windows", "device"), "Test,PDF,/tmp/out.pdf");
    EXPECT_EQ(Read("Windows", "DEVICE"), "Test,PDF,/tmp/out.pdf");
    // The print system now has no printer, yet the written entry must still answer, as the lookup
    // is reached only when the map has none.
    systemEntry = "";
    EXPECT_EQ(Read("windows", "device"), "Test,PDF,/tmp/out.pdf");
    EXPECT_TRUE(WriteProfileString("WINDOWS", "Device", nullptr));
    // With the entry removed and no system printer, nothing is left but the caller's default.
    EXPECT_EQ(Read("windows", "device", "gone"), "gone");
    systemEntry = "Office_Laser,CUPS,Office_Laser";
    EXPECT_EQ(Read("windows", "device"), "Office_Laser,CUPS,Office_Laser");
}

TEST_F(ProfileTest, OtherEntriesAndTheirEdges)
{
    WriteProfileString("vornix test", "colour", "grey");
    // Kept as an entry with no text, which must win over the fallback "x", unlike an empty answer
    // from the printer lookup.
    WriteProfileString("vornix test", "empty", "");
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* fallback;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {"written value", "vornix test", "colour", "x", 80, "grey"},
        {"letter case of section and key", "VORNIX Test", "COLOUR", "x", 80, "grey"},
        {"an empty value is a value", "vornix test", "empty", "x", 80, ""},
        {"missing key", "vornix test", "size", "small", 80, "small"},
        {"missing section", "nowhere", "colour", "small", 80, "small"},
        {"null default", "nowhere", "colour", nullptr, 80, ""},
        {"cut to the buffer", "vornix test", "colour", "x", 3, "gr"},
        {"room for the zero only", "vornix test", "colour", "x", 1, ""},
        {"another windows key has no printer", "windows", "spooler", "yes", 80, "yes"},
    };
    systemEntry = "Office_Laser,CUPS,Office_Laser";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.section, c.key, c.fallback, c.size), c.expected);
    }
    // Read cannot check size 0: the call returns 0 and leaves the buffer alone, while Read would
    // compare that 0 with the 9 letters of its preset text.
    char untouched[4] = "abc";
    EXPECT_EQ(GetProfileString("vornix test", "colour", "", untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(ProfileTest, RemovingASectionRemovesItsKeys)
{
    WriteProfileString("vornix test", "a", "1");
    WriteProfileString("vornix test", "b", "2");
    EXPECT_TRUE(WriteProfileString("Vornix Test", nullptr, nullptr));
    EXPECT_EQ(Read("vornix test", "a", "-"), "-");
    EXPECT_EQ(Read("vornix test", "b", "-"), "-");
    EXPECT_FALSE(WriteProfileString(nullptr, "a", "1"));
}

}  // namespace

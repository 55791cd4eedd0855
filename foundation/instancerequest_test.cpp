#include "foundation/instancerequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InstanceRequest, WholeRequestsAreReadIntoTheirParts)
{
    InstanceRequest r;
    ASSERT_TRUE(InstanceRequestParse("FIND SMDI%20Frame N", &r));
    EXPECT_EQ(r.op, InstanceOp::Find);
    EXPECT_TRUE(r.hasClass);
    EXPECT_EQ(r.className, "MDI Frame");
    EXPECT_FALSE(r.hasTitle);

    ASSERT_TRUE(InstanceRequestParse("  Q 12 SEND 16 0 -5\r\n", &r));
    EXPECT_EQ(r.op, InstanceOp::Send);
    EXPECT_EQ(r.window, 12u);
    EXPECT_EQ(r.message, 16u);
    EXPECT_EQ(r.lParam, -5);

    ASSERT_TRUE(InstanceRequestParse("Q 3 COPYDATA 0 7 D%2Fa%20b%0Ax", &r));
    EXPECT_EQ(r.op, InstanceOp::CopyData);
    EXPECT_EQ(r.dwData, 7u);
    EXPECT_EQ(r.data, "/a b\nx");

    ASSERT_TRUE(InstanceRequestParse("Q 3 SHOW 9", &r));
    EXPECT_EQ(r.op, InstanceOp::Show);
    EXPECT_EQ(r.show, 9);
    ASSERT_TRUE(InstanceRequestParse("Q 3 GETTEXT", &r));
    EXPECT_EQ(r.op, InstanceOp::GetText);
}

TEST(InstanceRequest, AnythingButAWholeRequestIsRefused)
{
    const char* const bad[] = {
        "",                                   // nothing
        "FIND N",                             // a field missing
        "FIND X N",                           // neither none nor a text
        "FIND S%2 N",                         // "%" without two hex digits
        "FIND S%zz N",                        // not hex
        "FIND N N extra",                     // a field too many
        "Q x ISWINDOW",                       // a window that is no number
        "Q 4294967296 ISWINDOW",              // beyond 32 bits
        "Q +1 ISWINDOW",                      // a sign on a number
        "Q 1 ISWINDOW 2",                     // a field too many
        "Q 1 SEND 16 0",                      // lParam missing
        "Q 1 SEND 16 0 9223372036854775808",  // beyond 64 bits
        "Q 1 SEND 16  0 0",                   // two blanks: an empty field
        "Q 1 COPYDATA 0 7 abc",               // data without its "D"
        "Q 1 COPYDATA 0 x Dabc",              // dwData no number
        "Q 1 COPYDATA 65536 7 Dabc",          // wParam beyond a word
        "Q 1 COPYDATA 0 7 Dabc extra",        // a field too many
        "Q 1 COPYDATA 0 7 D%4",               // cut short in an escape
        "Q 1 LAUNCH",                         // no such operation
        "R 1",                                // an answer, not a request
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        InstanceRequest r;
        r.window = 99;
        EXPECT_FALSE(InstanceRequestParse(line, &r));
        EXPECT_EQ(r.window, 99u) << "nothing is taken from a refused line";
    }
}

TEST(InstanceRequest, EveryByteSurvivesEncodingAndDecoding)
{
    std::string bytes;
    for (int b = 0; b < 256; b++)
        bytes += char(b);
    const std::string encoded = InstancePercentEncode(bytes);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                        "0123456789-._~%"),
              std::string::npos)
        << "blanks and line ends never travel plain";
    std::string decoded;
    ASSERT_TRUE(InstancePercentDecode(encoded, &decoded));
    EXPECT_EQ(decoded, bytes);
}

}  // namespace

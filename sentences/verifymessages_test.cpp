/*
 * Checks the texts built for verification results: the joined letter list, the message for a code
 * and the caption. Tables pair inputs with the exact expected text, so a changed wording or
 * separator fails here.
 */
#include "sentences/verifymessages.h"

#include <gtest/gtest.h>

#include "eval/sentence.h"

namespace {

TEST(LetterList, JoinsWithACommaAndABlank)
{
    struct Case {
        const char* letters;
        const char* list;
    } cases[] = {
        {"", ""},
        {"x", "x"},
        {"xy", "x, y"},
        {"abcdef", "a, b, c, d, e, f"},
        {"abcdefg", "a, b, c, d, e, f"},  // the buffer holds six letters at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        // Six letters and five separators of two characters make 16, and the NUL fills the 17th
        // place; a seventh letter must be cut or it would overrun.
        char out[kLetterListSize];
        EXPECT_STREQ(LetterList(c.letters, out), c.list);
    }
}

TEST(VerifyMessage, TextOfEveryCode)
{
    struct Case {
        int code;
        const char* letters;
        const char* message;
    } cases[] = {
        {VerifyNothingToReport, "", ""},
        {VerifyEmptySentence, "", "Can't evaluate an empty sentence."},
        {VerifyNotFormula, "", ""},  // the "*" mark says it
        {VerifyFreeVariables, "x", "Formula is not a sentence.\nFree variable: x."},
        {VerifyFreeVariables, "xy", "Formula is not a sentence.\nFree variables: x, y."},
        {VerifyNamesNotInUse, "c", "Can't evaluate truth of sentence.\nName not in use: c."},
        {VerifyNamesNotInUse, "ac", "Can't evaluate truth of sentence.\nNames not in use: a, c."},
        {VerifyEmptyWorld, "", "Can't evaluate truth of sentence \non an empty world."},
        {6, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(VerifyMessage(c.code, c.letters), c.message);
        // Ties the two functions together: a code has a message exactly when its text is not
        // empty, which also covers 6 and -1, just outside the table.
        EXPECT_EQ(VerifyCodeHasMessage(c.code), *c.message != '\0');
    }
}

TEST(VerifyMessage, CaptionNumbersFromOne)
{
    EXPECT_EQ(VerifyCaption(0), "Sentence #1");
    EXPECT_EQ(VerifyCaption(98), "Sentence #99");
}

}  // namespace

#include "sentences/verifymessages.h"

#include <cstdio>
#include <cstring>

#include "eval/sentence.h"

namespace {

// What each verification code says: the text for one letter, the text for several (the
// letter list and a full stop follow both), or a fixed text in one. Codes 0 and 2 say
// nothing: the mark shows a formula that is not well formed.
struct VerifyText {
    const char* one;
    const char* many;
};

constexpr VerifyText kVerifyTexts[] = {
    {nullptr, nullptr},                              // VerifyNothingToReport
    {"Can't evaluate an empty sentence.", nullptr},  // VerifyEmptySentence
    {nullptr, nullptr},                              // VerifyNotFormula
    {"Formula is not a sentence.\nFree variable: ",
     "Formula is not a sentence.\nFree variables: "},  // VerifyFreeVariables
    {"Can't evaluate truth of sentence.\nName not in use: ",
     "Can't evaluate truth of sentence.\nNames not in use: "},           // VerifyNamesNotInUse
    {"Can't evaluate truth of sentence \non an empty world.", nullptr},  // VerifyEmptyWorld
};
constexpr int kVerifyTextCount = int(sizeof kVerifyTexts / sizeof kVerifyTexts[0]);

const VerifyText* TextFor(int code)
{
    if (code < 0 || code >= kVerifyTextCount || !kVerifyTexts[code].one)
        return nullptr;
    return &kVerifyTexts[code];
}

int LetterCount(const char* letters)
{
    return letters ? int(strnlen(letters, kLetterBufferSize - 1)) : 0;
}

}  // namespace

char* LetterList(const char* letters, char* out)
{
    int count = LetterCount(letters);
    char* at = out;
    for (int i = 0; i < count; i++) {
        if (i > 0) {
            *at++ = ',';
            *at++ = ' ';
        }
        *at++ = letters[i];
    }
    *at = '\0';
    return out;
}

bool VerifyCodeHasMessage(int code) { return TextFor(code) != nullptr; }

std::string VerifyMessage(int code, const char* letters)
{
    const VerifyText* text = TextFor(code);
    if (!text)
        return std::string();
    if (!text->many)
        return text->one;
    char list[kLetterListSize];
    LetterList(letters, list);
    return std::string(LetterCount(letters) == 1 ? text->one : text->many) + list + ".";
}

std::string VerifyCaption(int index)
{
    char caption[32];
    std::snprintf(caption, sizeof caption, "Sentence #%i", index + 1);
    return caption;
}

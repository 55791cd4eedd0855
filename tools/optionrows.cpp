/*
 * Holds the parts of option handling that do not depend on the type of the options record: reading
 * numbers, wrapping usage lines and wording what a value must be.
 */
#include "tools/optionrows.h"

namespace {

constexpr size_t kUsageColumns = 80;

}  // namespace

bool OptionNumberParse(const char* text, uint64_t limit, uint64_t* out)
{
    if (!*text)
        return false;
    uint64_t value = 0;
    for (const char* c = text; *c; c++) {
        if (*c < '0' || *c > '9')
            return false;
        uint64_t digit = uint64_t(*c - '0');
        // Tests before multiplying, so value can neither pass limit nor overflow. With limit 40,
        // "41" has value 4 and digit 1, and 4 > 39 / 10 = 3 refuses it; "40" passes, as 4 > 40 /
        // 10 is false.
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    *out = value;
    return true;
}

std::string OptionWordsWrap(const std::string& lead, const std::vector<std::string>& words,
                            size_t indent)
{
    std::string text = lead;
    size_t lineStart = 0;
    for (const std::string& word : words) {
        // The 1 counts the space before the word. A word too long for any line still gets a line
        // of its own and runs over.
        if (text.size() - lineStart + 1 + word.size() < kUsageColumns) {
            text += ' ';
        } else {
            text += '\n';
            lineStart = text.size();
            text.append(indent, ' ');
        }
        text += word;
    }
    return text + '\n';
}

std::string OptionValueWords(OptionArgument argument, const char* argumentName, uint64_t low,
                             uint64_t high)
{
    switch (argument) {
    case OptionFlag: return "no value";
    case OptionText: return std::string(argumentName) + ", which may not be empty";
    case OptionNumber:
        return std::string(argumentName) + ", a number from " + std::to_string(low) + " to " +
               std::to_string(high);
    }
    return "";
}

// The checker's options as rows, one per option: its name, the kind of argument it takes,
// that argument's name and line of help, and the field of the options record it sets. The
// parser, the usage text and the checks on each value all read the rows, so an option is
// added by adding its row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

enum OptionArgument : uint8_t {
    OptionFlag,    // no argument: sets a bool
    OptionText,    // a text that is not empty: sets a string
    OptionNumber,  // a decimal number from low to high: sets an integer field
};

template <class Options>
struct OptionRow {
    using Field = std::variant<bool Options::*, std::string Options::*, int Options::*,
                               long Options::*, uint64_t Options::*>;

    const char* name;  // "--worlds"
    OptionArgument argument;
    const char* argumentName;  // "N" in "[--worlds N]"; null for a flag
    const char* help;          // one line
    Field field;
    uint64_t low;  // a number's range
    uint64_t high;
};

// A decimal number of digits alone, no greater than limit.
bool OptionNumberParse(const char* text, uint64_t limit, uint64_t* out);

// Lays out "lead words..." in lines under 80 columns, each further line indented by indent
// columns; a word is never split. Every line ends with a line feed.
std::string OptionWordsWrap(const std::string& lead, const std::vector<std::string>& words,
                            size_t indent);

// "[--worlds N]" or "[--json]" for each row, in the rows' order.
template <class Options>
std::vector<std::string> OptionsSynopsis(std::span<const OptionRow<Options>> rows)
{
    std::vector<std::string> words;
    for (const OptionRow<Options>& row : rows)
        words.push_back(std::string("[") + row.name +
                        (row.argumentName ? std::string(" ") + row.argumentName : "") + "]");
    return words;
}

namespace option_detail {

template <class Options>
bool Set(const OptionRow<Options>& row, const char* value, Options* options)
{
    if (row.argument == OptionFlag) {
        options->*std::get<bool Options::*>(row.field) = true;
        return true;
    }
    if (row.argument == OptionText) {
        if (!*value)
            return false;
        options->*std::get<std::string Options::*>(row.field) = value;
        return true;
    }
    uint64_t number = 0;
    if (!OptionNumberParse(value, row.high, &number) || number < row.low)
        return false;
    std::visit(
        [options, number](auto field) {
            using Type = std::remove_reference_t<decltype(options->*field)>;
            if constexpr (std::is_integral_v<Type> && !std::is_same_v<Type, bool>)
                options->*field = Type(number);
        },
        row.field);
    return true;
}

}  // namespace option_detail

// What a row's value must be: "a number from 1 to 256", "a name that is not empty".
std::string OptionValueWords(OptionArgument argument, const char* argumentName, uint64_t low,
                             uint64_t high);

// One line per row, "  --worlds N     random worlds tried per pair", the helps aligned.
template <class Options>
std::string OptionsHelp(std::span<const OptionRow<Options>> rows)
{
    std::vector<std::pair<std::string, std::string>> lines;
    size_t width = 0;
    for (const OptionRow<Options>& row : rows) {
        std::string name = std::string("  ") + row.name;
        if (row.argumentName)
            name += std::string(" ") + row.argumentName;
        width = std::max(width, name.size());
        lines.emplace_back(name, row.help);
    }
    std::string text;
    for (const auto& [name, help] : lines)
        text += name + std::string(width + 2 - name.size(), ' ') + help + "\n";
    return text;
}

// Reads args into options and files. False for an option no row names, an option given
// twice, or a value missing or out of its row's range, and then error (when not null) says
// which option and what it takes. "--" makes every later argument a file; with
// optionsFirst, an option after the first file is refused too.
template <class Options>
bool OptionsParse(std::span<const OptionRow<Options>> rows, int argc, char** argv,
                  bool optionsFirst, Options* options, std::vector<std::string>* files,
                  std::string* error = nullptr)
{
    auto refuse = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::vector<bool> seen(rows.size());
    bool optionsEnd = false;
    for (int i = 0; i < argc; i++) {
        const std::string arg = argv[i];
        if (optionsEnd || arg[0] != '-') {
            files->push_back(arg);
            continue;
        }
        if (optionsFirst && !files->empty())
            return refuse("the option " + arg + " comes after a file");
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        size_t at = 0;
        while (at < rows.size() && arg != rows[at].name)
            at++;
        if (at == rows.size())
            return refuse("unknown option " + arg);
        if (seen[at])
            return refuse(arg + " is given twice");
        seen[at] = true;
        const OptionRow<Options>& row = rows[at];
        const char* value = nullptr;
        const std::string takes =
            arg + " takes " + OptionValueWords(row.argument, row.argumentName, row.low, row.high);
        if (row.argument != OptionFlag) {
            if (i + 1 >= argc)
                return refuse(takes);
            value = argv[++i];
        }
        if (!option_detail::Set(row, value, options))
            return refuse(*value ? takes + ", not \"" + value + "\"" : takes);
    }
    return true;
}

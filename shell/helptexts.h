// The Help pages' own texts, in one table each: the headings, what each sign of the logic
// alphabet means (by its alphabet code), and the keys of each kind of window (by class).
#pragma once

#include <span>

struct HelpSignMeaning {
    int code;  // the sign's alphabet code (logic/symbols.h)
    const char* meaning;
};

struct HelpKindKeys {
    const char* windowClass;  // null: the row for the frame alone
    const char* title;        // what the page calls the window
    std::span<const char* const> lines;
};

struct HelpTexts {
    const char* alphabetCaption;
    const char* alphabetIntro;
    const char* signsHeading;
    const char* namesLine;      // before the names a to f
    const char* variablesLine;  // before the variables u to z
    const char* predicatesHeading;
    const char* typeWord;  // between the glyph and what to type
    const char* orWord;    // between the spelling and its variant
    const char* keysCaption;
    const char* menuKeysHeading;
};

extern const HelpTexts kHelpTexts;
std::span<const HelpSignMeaning> HelpSignMeanings();
std::span<const HelpKindKeys> HelpKindKeyRows();

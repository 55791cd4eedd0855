/*
 * Describes the sentence window to code that handles document windows through a WindowKind table:
 * function pointers for registering, opening, reading, saving and clean-up stand beside the texts
 * and settings of a child window.
 */
#include "sentences/window/sentencekind.h"

#include "resources/ids.h"
#include "sentences/window/sentencefilewin.h"
#include "sentences/window/sentencewindow.h"
#include "shell/docwindows.h"

// constinit makes the compiler reject an initialiser that would have to run at start-up, so the
// table is filled before any dynamic initialiser can read it.
constinit const WindowKind SentenceWindowKind = {
    .className = SENTENCE_CLASS,
    .registerClass = RegisterSentenceClass,
    .openOrder = kOpenSentence,
    .open = WindowKindOpenSentence,
    .cleanup = SentenceClassCleanup,
    .files = {.read = SentenceFileRead,
              .save = SentenceFileSave,
              .isEmpty = SentenceWindowIsEmpty},
    .child = {.noun = "sentence",
              .maximumText = "Maximum number of windows already open\n\n"
                             "Close one or more windows before opening a new sentence window.",
              .lowMemoryText = "Low memory\n\nTry closing other windows or applications "
                               "before opening a new sentence window.",
              .failureText = "Failed to create the requested sentence window -- memory could "
                             "be low.",
              .trialBytes = 128,
              .untitledPattern = "NEW%d.SEN",
              .placement = ChildPlacement::LowerBand,
              .windows = &SentenceWindows},
    .iconId = ICON_SENTENCE,
};

#include "sentences/window/sentencekind.h"

#include "resources/ids.h"
#include "sentences/window/sentencefilewin.h"
#include "sentences/window/sentencewindow.h"
#include "shell/docwindows.h"

constinit const WindowKind SentenceWindowKind = {
    .className = SENTENCE_CLASS,
    .registerClass = RegisterSentenceClass,
    .openOrder = OPEN_SENTENCE,
    .open = WindowKindOpenSentence,
    .cleanup = SentenceClassCleanup,
    .files = {.read = SentenceFileRead,
              .save = SentenceFileSave,
              .isEmpty = SentenceWindowIsEmpty},
    .child = {.noun = "sentence",
              .trialBytes = 128,
              .untitledPattern = "NEW%d.SEN",
              .placement = ChildPlacement::LowerBand,
              .windows = &SentenceWindows},
    .iconId = ICON_SENTENCE,
};

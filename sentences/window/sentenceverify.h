// Verification from the sentence window: one sentence (Ctrl+Enter, Ctrl+V, the inspector's
// Verify) or all of them in turn, with the marks repainted and every answer that cannot be
// given explained in a box captioned with the sentence's number.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

void VerifySentence(HWND hwnd, SentenceView* view, int sentence);
void VerifyAll(HWND hwnd, SentenceView* view);
// All three claims yes for the sentence, and the inspector's boxes set to show it.
void ClaimAllYes(SentenceView* view, int sentence);

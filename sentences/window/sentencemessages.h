// The sentence window's refusal when a list would pass 99 sentences, written once for the
// split, the added sentence, the pasted sentences and the dropped ones.
#pragma once

inline constexpr const char* kTooManySentences =
    "Sorry, you cannot have more than \n99 sentences.";

// The refusal's box: caption "Vornix", error icon, task-modal.
void SentenceTooManyMessage();

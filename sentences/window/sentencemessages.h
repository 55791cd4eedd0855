// The sentence window's refusal when a list would pass 99 sentences, written once for the
// split, the added sentence, the pasted sentences and the dropped ones.
#pragma once

// "Sorry, you cannot have more than \n99 sentences.": caption "Vornix", error icon,
// task-modal.
void SentenceTooManyMessage();

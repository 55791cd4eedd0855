/*
 * Puts up the limit refusal as an ownerless box; MB_TASKMODAL then blocks the thread's other
 * top-level windows.
 */
#include "sentences/window/sentencemessages.h"

#include "foundation/win/win.h"
#include "shell/app.h"

namespace {

constexpr const char* kTooManySentences = "Sorry, you cannot have more than \n99 sentences.";

}  // namespace

void SentenceTooManyMessage()
{
    MessageBox(0, kTooManySentences, APP_CAPTION, MB_ICONSTOP | MB_TASKMODAL);
}

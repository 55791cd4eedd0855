/*
 * Evaluates sentences, repaints their marks and shows a message box when the verification code
 * calls for one. Both verifying functions go through EvaluateAndMark, whose code selects the
 * message and whose letters complete it. VerifySentence leaves the claims alone, while VerifyAll
 * sets them to yes before each evaluation.
 */
#include "sentences/window/sentenceverify.h"

#include <string>

#include "sentences/verifymessages.h"
#include "resources/ids.h"
#include "sentences/window/sentencepaint.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"

namespace {

// The low six bits are replaced by the all-yes claims; higher bits of the word are kept.
constexpr StatusWord kClaimFields = 0x3F;

// Evaluates the sentence and repaints its marks; the verification code.
int EvaluateAndMark(HWND hwnd, SentenceView* view, int sentence, char* letters)
{
    int code = 0;
    SentenceListEvaluate(view->list, sentence, &code, letters);
    InvalidateMark(hwnd, view, sentence);
    // Marks in the inspector are repainted for the current sentence alone.
    if (sentence == view->currentSentence)
        InspectorRepaintMarks();
    return code;
}

}  // namespace

void ClaimAllYes(SentenceView* view, int sentence)
{
    Sentence* s = SentenceListGet(view->list, sentence);
    if (s == nullptr)
        return;
    SentenceSetClaims(s, kStatusAllYes);
    InspectorShowAllYes();
}

void VerifySentence(HWND hwnd, SentenceView* view, int sentence)
{
    char letters[kLetterBufferSize] = {};
    const int code = EvaluateAndMark(hwnd, view, sentence, letters);
    if (!VerifyCodeHasMessage(code))
        return;
    const std::string caption = VerifyCaption(sentence);
    MessageBox(0, VerifyMessage(code, letters).c_str(), caption.c_str(),
               MB_TASKMODAL | MB_ICONINFORMATION | MB_OK);
}

void VerifyAll(HWND hwnd, SentenceView* view)
{
    // The count and the sentence are fetched anew on each pass, because a box runs a nested
    // message loop in which the list can be edited. If two of four sentences are deleted during
    // the first box, the loop goes on with index 1 and ends after it.
    for (int i = 0; i < SentenceListCount(view->list); ++i) {
        Sentence* s = SentenceListGet(view->list, i);
        if (i == view->currentSentence)
            ClaimAllYes(view, i);
        else
            SentenceSetClaims(s, StatusWord((SentenceClaims(s) & ~kClaimFields) | kStatusAllYes));
        char letters[kLetterBufferSize] = {};
        const int code = EvaluateAndMark(hwnd, view, i, letters);
        if (!VerifyCodeHasMessage(code))
            continue;
        const std::string caption = VerifyCaption(i);
        const std::string text = VerifyMessage(code, letters);
        if (code == VerifyEmptyWorld) {
            // Every further sentence would meet the same empty world.
            MessageBox(0, text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
            return;
        }
        const int answer = MessageBox(0, text.c_str(), caption.c_str(),
                                      MB_TASKMODAL | MB_ICONINFORMATION | MB_OKCANCEL);
        // The window may have been destroyed during the box, so this check comes before the view's
        // list is used again.
        if (answer == IDCANCEL || DocDoomed(view))
            return;
    }
}

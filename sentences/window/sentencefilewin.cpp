#include "sentences/window/sentencefilewin.h"

#include "sentences/window/sentencehistory.h"

#include <cstdio>

#include "foundation/docfile.h"
#include "sentences/sentencelistfile.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentenceview.h"
#include "shell/children.h"
#include "shell/docmessage.h"

BOOL SentenceFileRead(HWND hwnd, LPCSTR path)
{
    // A save of this file cut short is put right before anything reads it.
    if (!DocRecoverInterruptedSave(path))
        return FALSE;
    // Opened for reading only, as world files are: a list on a read-only disk opens too. A
    // FIFO, a device or a folder is refused at once instead of waiting in the open.
    FILE* stream = DocFileOpen(path);
    if (stream == nullptr) {
        DocPathMessage(kSentenceFileMessages.cannotOpen, path, MB_ICONSTOP);
        return FALSE;
    }
    SentenceList* list = SentenceWindowList(hwnd);
    const int result = list ? SentenceListRead(list, stream) : 1;
    std::fclose(stream);
    if (result != 0) {
        DocMessage(kSentenceFileMessages.notSentenceFile, MB_ICONSTOP);
        return FALSE;
    }
    if (SentenceListCount(list) == 0) {
        DocMessage(kSentenceFileMessages.noSentences, MB_ICONSTOP);
        return FALSE;
    }
    {
        SentenceViewLock lock(hwnd);
        SentenceView* view = lock.get();
        if (view == nullptr)
            return FALSE;
        SelectionReset(view);
        LinesFromList(view);
        view->currentSentence = 0;
        view->caretOffset = 0;
        view->caretLine = 1;
        view->topLine = 0;
        view->caretX = SentenceClass->textLeft;
        UpdateEditMenu(view);
        SentenceHistoryReset(view);
    }
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL SentenceFileSave(HWND hwnd)
{
    char path[kDocPathSize];
    GetWindowText(hwnd, path, kDocPathSize);
    if (!DocRecoverInterruptedSave(path))
        return FALSE;
    return DocSaveReport(SentenceListSaveToPath(SentenceWindowList(hwnd), path), path,
                         {kSentenceFileMessages.saveFailed, kSentenceFileMessages.writeError});
}

BOOL SentenceWindowIsEmpty(HWND hwnd)
{
    const SentenceList* list = SentenceWindowList(hwnd);
    if (list == nullptr || SentenceListCount(list) != 1)
        return FALSE;
    const char* text = SentenceText(SentenceListGet(list, 0));
    return text == nullptr || text[0] == '\0';
}

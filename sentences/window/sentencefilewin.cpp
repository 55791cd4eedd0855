#include "sentences/window/sentencefilewin.h"

#include <cstdio>

#include "foundation/docfile.h"
#include "sentences/sentencelistfile.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/children.h"

namespace {

void FileMessage(LPCSTR format, LPCSTR path, UINT icon)
{
    char text[kDocPathSize + 64];
    wsprintf(text, format, path);
    MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | icon);
}

}  // namespace

BOOL SentenceFileRead(HWND hwnd, LPCSTR path)
{
    // Opened for reading only, as world files are: a list on a read-only disk opens too. A
    // FIFO, a device or a folder is refused at once instead of waiting in the open.
    FILE* stream = DocFileOpen(path);
    if (stream == nullptr) {
        FileMessage(kSentenceFileMessages.cannotOpen, path, MB_ICONSTOP);
        return FALSE;
    }
    SentenceList* list = SentenceWindowList(hwnd);
    const int result = list ? SentenceListRead(list, stream) : 1;
    std::fclose(stream);
    if (result != 0) {
        MessageBox(0, kSentenceFileMessages.notSentenceFile, APP_CAPTION,
                   MB_TASKMODAL | MB_ICONSTOP);
        return FALSE;
    }
    if (SentenceListCount(list) == 0) {
        MessageBox(0, kSentenceFileMessages.noSentences, APP_CAPTION,
                   MB_TASKMODAL | MB_ICONSTOP);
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
    }
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL SentenceFileSave(HWND hwnd)
{
    char path[kDocPathSize];
    GetWindowText(hwnd, path, kDocPathSize);
    switch (SentenceListSaveToPath(SentenceWindowList(hwnd), path)) {
    case SentenceSaveResult::Ok:
        return TRUE;
    case SentenceSaveResult::CannotCreate:
        FileMessage(kSentenceFileMessages.saveFailed, path, MB_ICONSTOP);
        return FALSE;
    case SentenceSaveResult::WriteFailed:
        MessageBox(0, kSentenceFileMessages.writeError, APP_CAPTION,
                   MB_TASKMODAL | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return FALSE;
}

BOOL SentenceWindowIsEmpty(HWND hwnd)
{
    const SentenceList* list = SentenceWindowList(hwnd);
    if (list == nullptr || SentenceListCount(list) != 1)
        return FALSE;
    const char* text = SentenceText(SentenceListGet(list, 0));
    return text == nullptr || text[0] == '\0';
}

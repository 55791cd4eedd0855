/*
 * Turns a sentence list into its file form and back. Reading empties the list, then picks one of
 * two readers by a look at the stream. Both append to the same array and may return halfway with a
 * partly filled list, because SentenceListRead alone cleans up after a failure. Writing knows one
 * layout, and saving to a path runs that same writer inside the document save. The stream's error
 * flag is cleared at the start and looked at again at the end, so the single writes need no check
 * one by one.
 */
#include "sentences/sentencelistfile.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "eval/sentence.h"
#include "foundation/docio.h"
#include "foundation/docfile.h"
#include "sentences/sentencelist.h"

namespace {

constexpr uint32_t kOldLayoutVersion = 2;
constexpr uint32_t kOldLayoutMagic = 0x566E7832;  // "Vnx2"
constexpr uint32_t kOldLayoutEnd = 0xFFFFFFFF;

// Leaves an empty array in place, not a null one, so the readers can append at once. The caches
// are left alone; SentenceListRead resets them.
void SentencesDestroyAll(SentenceList* list)
{
    for (int i = SentenceListCount(list) - 1; i >= 0; i--)
        SentenceDestroy(SentenceListGet(list, i));
    DynArrayDestroy(list->sentences);
    list->sentences = DynArrayCreate(sizeof(void*), false);
}

void CachesResetAll(SentenceList* list)
{
    for (int k = 0;; k++) {
        TruthCache* cache = SentenceListCache(list, k);
        if (!cache)
            break;
        TruthCacheReset(cache);
    }
}

int TextLayoutRead(SentenceList* list, FILE* stream)
{
    int result = CheckDocHeader(stream, kDocTags.sentences);
    if (result != 0)
        return result;
    int32_t count = 0;
    result = ReadCountLine(stream, &count);
    if (result != 0)
        return result;
    // Checked before the loop, so a count that is too large creates no sentence.
    if (count > kSentenceListMax)
        return DocFormatError(stream);
    for (int i = 0; i < count; i++) {
        Sentence* s = SentenceCreate();
        // Appended before it is read: if SentenceRead fails, the list already owns the sentence
        // and the caller's clean-up destroys it.
        DynArrayAppend(list->sentences, s);
        result = SentenceRead(s, stream);
        if (result != 0)
            return result;
    }
    return 0;
}

// One older-layout record of length bytes. A carriage return stands for a line break and
// "!" for the negation sign. The bytes are taken as they are, without text-file translation.
int OldRecordRead(FILE* stream, uint32_t length, char* text)
{
    // text has room for kSentenceMaxText characters and the NUL, so the length is checked before
    // the first byte is stored.
    if (length > uint32_t(kSentenceMaxText))
        return DocFormatError(stream);
    for (uint32_t i = 0; i < length; i++) {
        int c = std::getc(stream);
        // A form feed would split the sentence when the list is saved; a NUL would cut it.
        if (c == EOF || c == kSentenceFormFeed || c == '\0')
            return std::ferror(stream) ? kDocReadError : DocFormatError(stream);
        text[i] = c == '\r' ? '\n' : c == '!' ? '~' : char(c);
    }
    text[length] = '\0';
    int c;
    while ((c = std::getc(stream)) != EOF && c != '\0') {
    }
    // The NUL goes back because it is the first byte of the next length: 5 is stored as 00 00 00
    // 05. An end mark of four FF bytes holds no NUL, so after the last record it is skipped here
    // and the caller meets the end of the file.
    if (c == '\0')
        std::ungetc(c, stream);
    return 0;
}

int OldLayoutRead(SentenceList* list, FILE* stream)
{
    uint32_t number = 0;
    int result = ReadBigEndian32(stream, &number);
    if (result != 0 || number != kOldLayoutVersion)
        return result;
    result = ReadBigEndian32(stream, &number);
    if (result != 0 || number != kOldLayoutMagic)
        return result;
    for (;;) {
        int c = std::getc(stream);
        if (c == EOF)
            break;
        std::ungetc(c, stream);
        uint32_t length = 0;
        result = ReadBigEndian32(stream, &length);
        if (result != 0)
            return result;
        if (std::feof(stream))
            return DocFormatError(stream);  // the length itself is cut short
        if (length == kOldLayoutEnd)
            break;
        if (SentenceListCount(list) >= kSentenceListMax)
            return DocFormatError(stream);
        char text[kSentenceMaxText + 1];
        result = OldRecordRead(stream, length, text);
        if (result != 0)
            return result;
        Sentence* s = SentenceCreate();
        SentenceSetText(s, text);
        DynArrayAppend(list->sentences, s);
    }
    return DocStreamError(stream);
}

}  // namespace

int SentenceListWrite(const SentenceList* list, FILE* stream)
{
    std::clearerr(stream);
    WriteDocHeader(stream, kDocTags.sentences);
    DocPrintf(stream, "%d\n", SentenceListCount(list));
    for (int i = 0; i < SentenceListCount(list); i++)
        SentenceWrite(SentenceListGet(list, i), stream);
    return DocStreamError(stream);
}

int SentenceListRead(SentenceList* list, FILE* stream)
{
    std::clearerr(stream);
    SentencesDestroyAll(list);
    int result = IsBinaryDoc(stream) ? OldLayoutRead(list, stream) : TextLayoutRead(list, stream);
    // A read error ends a record as the end of the file does; report it as what it is.
    if (result != 0 || std::ferror(stream))
        result = std::ferror(stream) ? kDocReadError : result;
    if (result != 0)
        SentencesDestroyAll(list);
    // Done on failure too, since the old answers belong to sentences that are gone.
    CachesResetAll(list);
    return result;
}

SentenceSaveResult SentenceListSaveToPath(const SentenceList* list, const char* path)
{
    return DocFileSave(
        path,
        [](const void* document, FILE* stream) {
            return SentenceListWrite(static_cast<const SentenceList*>(document), stream);
        },
        list);
}

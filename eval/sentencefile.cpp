// One sentence's text record in the sentence file: the text, then a form feed.

#include <cstdio>
#include <cstring>

#include "eval/sentence.h"
#include "foundation/docio.h"

int SentenceRead(Sentence* sentence, FILE* stream)
{
    // The old tree and answers go in every case, so that a failed read never leaves
    // answers that speak of a tree no longer there.
    SentenceReset(sentence);
    char buffer[kSentenceMaxText + 1];
    int length = 0;
    for (;;) {
        int c = DocGetc(stream);
        if (c == EOF)
            return std::ferror(stream) ? kDocReadError : kDocFormatError;
        if (c == kSentenceFormFeed)
            break;
        // A text never holds a NUL; one here would cut the sentence short without a word.
        if (c == '\0')
            return kDocFormatError;
        if (length == kSentenceMaxText)
            return kDocFormatError;
        buffer[length++] = char(c);
    }
    buffer[length] = '\0';
    char* text = new char[length + 1];
    std::memcpy(text, buffer, size_t(length) + 1);
    delete[] sentence->text;
    sentence->text = text;
    return DocStreamError(stream);
}

int SentenceWrite(const Sentence* sentence, FILE* stream)
{
    DocPrintf(stream, "%s%c", sentence->text ? sentence->text : "", kSentenceFormFeed);
    return DocStreamError(stream);
}

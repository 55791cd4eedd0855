// The sentence reader fed any bytes, in the text layout and the older binary one: a list it
// accepts holds at most 99 sentences of at most 1023 characters, and writing it and reading
// it back gives the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "eval/sentence.h"
#include "fuzz/fuzzstream.h"
#include "sentences/sentencelist.h"
#include "sentences/sentencelistfile.h"

namespace {

const char* TextOf(const SentenceList* list, int i)
{
    const char* text = SentenceText(SentenceListGet(list, i));
    return text ? text : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes = {data, size, 0};
    FILE* stream = FuzzStreamOpen(&bytes);
    SentenceList* list = SentenceListCreate(true);
    int result = SentenceListRead(list, stream);
    std::fclose(stream);
    int count = SentenceListCount(list);
    if (result != 0) {
        if (count != 0)
            std::abort();  // a refused file must leave no sentence behind
        SentenceListDestroy(list);
        return 0;
    }
    if (count > kSentenceListMax)
        std::abort();
    for (int i = 0; i < count; i++)
        if (std::strlen(TextOf(list, i)) > size_t(kSentenceMaxText) ||
            std::strchr(TextOf(list, i), kSentenceFormFeed))
            std::abort();

    FuzzSink sink;
    FuzzSinkOpen(&sink);
    if (SentenceListWrite(list, sink.stream) != 0)
        std::abort();
    FuzzSinkClose(&sink);
    FuzzBytes written = {reinterpret_cast<const uint8_t*>(sink.data), sink.size, 0};
    stream = FuzzStreamOpen(&written);
    SentenceList* back = SentenceListCreate(false);
    // An empty list writes a count of 0, which reads back as the empty list it was.
    if (SentenceListRead(back, stream) != 0 || SentenceListCount(back) != count)
        std::abort();
    std::fclose(stream);
    for (int i = 0; i < count; i++)
        if (std::strcmp(TextOf(list, i), TextOf(back, i)) != 0)
            std::abort();
    std::free(sink.data);
    SentenceListDestroy(back);
    SentenceListDestroy(list);
    return 0;
}

/*
 * Implements the document behind a sentence window: an ordered array of sentences and, beside it,
 * one truth cache per open world whose bytes run parallel to the sentences. Adding and removing
 * sentences shifts every cache with them, and an edit forgets that sentence's byte everywhere.
 * Verification goes through the linked world and writes its truth answer to the linked cache, from
 * which SentenceListLink later restores the sentences' answers. The lists register themselves so
 * that the code in registries.cpp can reach them when worlds open, change or close.
 */
#include "sentences/sentencelist.h"

#include <cstring>
#include <initializer_list>

#include "sentences/registries.h"

namespace {

// The arrays take 16-bit indices: anything past them must not wrap round onto element 0.
TruthCache* CacheAt(const SentenceList* list, int k)
{
    // Also turns kNoLinkedCache (-1) into null, which SentenceListLinkedCache relies on for an
    // unlinked list.
    if (k < 0 || k >= DynArrayCount(list->truthCaches))
        return nullptr;
    return static_cast<TruthCache*>(DynArrayGet(list->truthCaches, uint16_t(k)));
}

int CacheCount(const SentenceList* list) { return DynArrayCount(list->truthCaches); }

void CachesOpenGap(SentenceList* list, int index)
{
    // Every cache shifts, not just the linked one, because byte i has to describe sentence i in
    // each world. Opening a gap at 2 turns 10012 into 102012.
    for (int k = CacheCount(list) - 1; k >= 0; k--)
        TruthCacheOpenGap(CacheAt(list, k), index);
}

// Places a new empty sentence at position, opening the caches there when asked.
Sentence* SentenceListPlace(SentenceList* list, int position, bool openGap)
{
    Sentence* s = SentenceCreate();
    if (position == SentenceListCount(list))
        DynArrayAppend(list->sentences, s);
    else
        DynArrayInsert(list->sentences, s, uint16_t(position));
    if (openGap)
        CachesOpenGap(list, position);
    return s;
}

}  // namespace

SentenceList* SentenceListCreate(bool withEmptySentence)
{
    // Must come first: the loop below counts openWorlds, and the list is appended to
    // openSentenceLists at the end.
    SentenceRegistriesInit();
    SentenceList* list = new SentenceList;
    list->sentences = DynArrayCreate(sizeof(void*), false);
    list->truthCaches = DynArrayCreate(sizeof(TruthCache), true);
    list->noticeFlags = {false, true};
    TruthCache fresh;
    TruthCacheReset(&fresh);
    // One cache per world already open; worlds registered later add theirs through RegisterWorld.
    // Together they keep cache k matched to openWorlds[k].
    for (uint16_t k = 0; k < DynArrayCount(openWorlds); k++)
        DynArrayAppend(list->truthCaches, &fresh);
    list->linkedCache = kNoLinkedCache;
    if (withEmptySentence)
        DynArrayAppend(list->sentences, SentenceCreate());
    DynArrayAppend(openSentenceLists, list);
    return list;
}

SentenceList* SentenceListCopy(const SentenceList* source)
{
    // Creating the copy also registers it, so from here on it receives world changes like any
    // other list.
    SentenceList* copy = SentenceListCreate(false);
    for (int i = 0; i < SentenceListCount(source); i++)
        DynArrayAppend(copy->sentences, SentenceCopy(SentenceListGet(source, i)));
    // The new list already has a fresh cache for every open world: overwrite them rather
    // than append, so that there stays exactly one cache per world.
    for (int k = 0; k < CacheCount(copy) && k < CacheCount(source); k++)
        *CacheAt(copy, k) = *CacheAt(source, k);
    // The index can be copied as it is, because both lists keep their caches in the order of
    // openWorlds.
    copy->linkedCache = source->linkedCache;
    copy->noticeFlags = source->noticeFlags;
    return copy;
}

void SentenceListDestroy(SentenceList* list)
{
    if (!list)
        return;
    // The array holds only pointers, so the sentences are destroyed one by one before it goes.
    for (int i = SentenceListCount(list) - 1; i >= 0; i--)
        SentenceDestroy(SentenceListGet(list, i));
    DynArrayDestroy(list->sentences);
    DynArrayDestroy(list->truthCaches);
    int at = DynArrayFind(openSentenceLists, list);
    // Has to leave the registry before the delete, or the next world change would reach a freed
    // list.
    if (at >= 0)
        DynArrayRemoveAt(openSentenceLists, uint16_t(at));
    DynArrayTrim(openWorlds);
    DynArrayTrim(openSentenceLists);
    delete list;
}

int SentenceListCount(const SentenceList* list) { return DynArrayCount(list->sentences); }

Sentence* SentenceListGet(const SentenceList* list, int index)
{
    if (index < 0 || index >= SentenceListCount(list))
        return nullptr;
    return DynPtrArray<Sentence>{list->sentences}.Get(uint16_t(index));
}

Sentence* SentenceListAddAfter(SentenceList* list, int index)
{
    int count = SentenceListCount(list);
    if (count >= kSentenceListMax || index < -1 || index >= count)
        return nullptr;
    // A sentence that goes last takes the byte just past the old end, which holds no answer yet,
    // so nothing has to shift. An index of -1 puts the sentence first, which is also the only
    // index an empty list accepts.
    return SentenceListPlace(list, index + 1, index + 1 < count);
}

Sentence* SentenceListAddAt(SentenceList* list, int index)
{
    int count = SentenceListCount(list);
    if (count >= kSentenceListMax || index < 0 || index > count)
        return nullptr;
    return SentenceListPlace(list, index, true);
}

void SentenceListRemove(SentenceList* list, int index)
{
    Sentence* s = SentenceListGet(list, index);
    if (!s)
        return;
    // Out of the array first, so that the list never holds a pointer to a destroyed sentence.
    DynArrayRemoveAt(list->sentences, uint16_t(index));
    SentenceDestroy(s);
    for (int k = CacheCount(list) - 1; k >= 0; k--)
        TruthCacheCloseGap(CacheAt(list, k), index);
}

void SentenceListTextChanged(SentenceList* list, int index)
{
    Sentence* s = SentenceListGet(list, index);
    if (!s)
        return;
    SentenceReset(s);
    // Every world's cache is cleared because each answer was worked out from the old text. Nothing
    // is verified again here.
    for (int k = CacheCount(list) - 1; k >= 0; k--)
        TruthCacheSet(CacheAt(list, k), index, TruthUnknown);
}

void SentenceListLink(SentenceList* list, World* world)
{
    int k = world ? OpenWorldIndex(world) : -1;
    // A null or unregistered world gives k = -1 and so no link.
    list->linkedCache = k >= 0 && k < CacheCount(list) ? int16_t(k) : kNoLinkedCache;
    TruthCache* cache = SentenceListLinkedCache(list);
    for (int i = SentenceListCount(list) - 1; i >= 0; i--) {
        // Linking evaluates nothing: it shows what was last verified in that world. With caches
        // 1001 and 0110, moving from the first to the second changes the answers to 0110. The
        // notice flags stay as they are.
        uint8_t truth = cache ? TruthCacheGet(cache, i) : uint8_t(TruthUnknown);
        SentenceSetTruth(SentenceListGet(list, i), TruthStatus(truth));
    }
}

World* SentenceListLinkedWorld(const SentenceList* list)
{
    return list->linkedCache == kNoLinkedCache ? nullptr : OpenWorldAt(list->linkedCache);
}

TruthCache* SentenceListLinkedCache(const SentenceList* list)
{
    return CacheAt(list, list->linkedCache);
}

TruthCache* SentenceListCache(const SentenceList* list, int k) { return CacheAt(list, k); }

StatusWord SentenceListEvaluate(SentenceList* list, int index, int* code, char* letters)
{
    char scratch[kLetterBufferSize];
    // The letters are cleared and handed on in any case, so a caller without a buffer gets a local
    // one. A caller's own buffer must hold kLetterBufferSize characters, and code must not be
    // null.
    if (!letters)
        letters = scratch;
    *code = VerifyNothingToReport;
    std::memset(letters, 0, kLetterBufferSize);
    Sentence* s = SentenceListGet(list, index);
    if (!s)
        return kStatusUnknown;
    StatusWord match = SentenceVerify(s, SentenceListLinkedWorld(list), code, letters);
    // Clearing noticed as well matters: UnregisterWorld reports the closing of the linked world
    // only while it is false.
    list->noticeFlags = {false, false};
    TruthCache* cache = SentenceListLinkedCache(list);
    // Has to follow SentenceVerify, since the value stored is the sentence's own True? answer.
    // Without a link there is nowhere to keep it.
    if (cache)
        TruthCacheSet(cache, index, StatusGet(SentenceAnswers(s), StatusTrue));
    return match;
}

void SentenceListInspectorStatus(const SentenceList* list, int index, StatusWord* claims,
                                 StatusWord* match)
{
    Sentence* s = SentenceListGet(list, index);
    if (!s) {
        *claims = *match = kStatusUnknown;
        return;
    }
    *claims = SentenceClaims(s);
    TruthStatus claimed = StatusGet(*claims, StatusTrue);
    TruthCache* cache = SentenceListLinkedCache(list);
    uint8_t cached = cache ? TruthCacheGet(cache, index) : uint8_t(TruthUnknown);
    TruthStatus truthMatch = TruthUnknown;
    // A verdict needs both a claim and a cached answer. Claimed no (0) against cached yes (1)
    // gives no; a claim of 2 gives unknown whatever the cache holds. This verdict replaces the
    // True? field from SentenceCompare, and the other two fields pass through.
    if (claimed != TruthUnknown && cached != TruthUnknown)
        truthMatch = claimed == cached ? TruthYes : TruthNo;
    *match = StatusSet(SentenceCompare(s), StatusTrue, truthMatch);
}

bool SentenceListSetClaims(SentenceList* list, int index, StatusWord claims)
{
    Sentence* s = SentenceListGet(list, index);
    if (!s)
        return false;
    // Read before the new claims are stored, as the loop compares the two. The claims are stored
    // even when the result is false.
    StatusWord old = SentenceClaims(s);
    SentenceSetClaims(s, claims);
    StatusWord answers = SentenceAnswers(s);
    // With answers of 0x15, going from 0x15 to 0x05 changes the True? claim while its answer is
    // known, so the result is true. With no known answers, no change of claims counts.
    for (StatusField field : {StatusWff, StatusSentence, StatusTrue})
        if (StatusGet(answers, field) != TruthUnknown &&
            StatusGet(old, field) != StatusGet(claims, field))
            return true;
    return false;
}

bool SentenceListTakeNotice(SentenceList* list)
{
    // The old flags decide the result, so they are copied before noticed is set. A second call
    // then finds noticed true and returns false.
    SentenceNoticeFlags old = list->noticeFlags;
    list->noticeFlags.noticed = true;
    return !old.noticed && old.linkedWorldChanged;
}

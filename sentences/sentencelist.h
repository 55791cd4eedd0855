// The sentence list: the document behind one sentence window. It owns its sentences, in
// display order (index 0 is shown as number 1), and keeps one truth cache per open world, in
// the order of openWorlds (registries.h). It is verified in the world it is linked to.
// Every list registers itself in openSentenceLists when created and leaves it when
// destroyed. Out-of-range indices are never errors: they read as null and change nothing.
#pragma once

#include <cstdint>

#include "eval/sentence.h"
#include "foundation/dynarray.h"
#include "sentences/truthcache.h"

struct World;

constexpr int kSentenceListMax = 99;
constexpr int16_t kNoLinkedCache = -1;

struct SentenceNoticeFlags {
    bool linkedWorldChanged;  // the last world change concerned the linked world
    bool noticed;             // the window has taken notice of it, or there is nothing to notice
};

struct SentenceList {
    DynArray* sentences;    // pointer mode: Sentence*, owned
    DynArray* truthCaches;  // by value: one TruthCache per open world, as in openWorlds
    // The link, kept as an index into truthCaches (and so into openWorlds) rather than an
    // address, because the caches move whenever a world opens or closes. -1: no world.
    int16_t linkedCache;
    SentenceNoticeFlags noticeFlags;
};

// withEmptySentence: start with one empty sentence, as a new window does.
SentenceList* SentenceListCreate(bool withEmptySentence);
// Deep copies of the sentences and the caches, the same link and flags.
SentenceList* SentenceListCopy(const SentenceList* list);
void SentenceListDestroy(SentenceList* list);

int SentenceListCount(const SentenceList* list);
Sentence* SentenceListGet(const SentenceList* list, int index);

// The new empty sentence at index + 1, or null when the list already holds 99 or index is
// neither -1 nor a sentence's index. The caches open a gap for it unless it goes last.
Sentence* SentenceListAddAfter(SentenceList* list, int index);
// The new empty sentence at index (0 to the count), or null; the caches open a gap at index.
Sentence* SentenceListAddAt(SentenceList* list, int index);
// Destroys the sentence; the caches close the gap.
void SentenceListRemove(SentenceList* list, int index);
// After every edit of sentence index: its answers and its byte in every cache become unknown.
void SentenceListTextChanged(SentenceList* list, int index);

// Links the list to world, or to none for null or a world that is not registered, and sets
// every sentence's True? answer from the linked cache (2 with no world).
void SentenceListLink(SentenceList* list, World* world);
// The linked world and its cache, or null.
World* SentenceListLinkedWorld(const SentenceList* list);
TruthCache* SentenceListLinkedCache(const SentenceList* list);
// Cache k, belonging to the world at index k of openWorlds, or null.
TruthCache* SentenceListCache(const SentenceList* list, int k);

// Verifies sentence index in the linked world (SentenceVerify), stores its truth answer in
// the linked cache and clears both notice flags. Returns the match word; code and letters
// (7 characters, or null) say what the window has to report. Out of range: 0x2A, code 0.
StatusWord SentenceListEvaluate(SentenceList* list, int index, int* code, char* letters);
// The inspector's view: the claims, and the match with the truth judged from the cache.
void SentenceListInspectorStatus(const SentenceList* list, int index, StatusWord* claims,
                                 StatusWord* match);
// True when a claim changed for a question whose answer is known.
bool SentenceListSetClaims(SentenceList* list, int index, StatusWord claims);
// True exactly once after a change of the linked world the window has not yet noticed.
bool SentenceListTakeNotice(SentenceList* list);

#include "logic/symbols.h"

#include <cstring>

namespace {

struct SymbolCell {
    SymbolEntry* entry;
    SymbolCell* next;
};

SymbolCell* buckets[kSymbolBucketCount];
bool built = false;

// The unknown entry lives outside the buckets and outside the build, so a lookup made
// while the table is down still has an entry to return.
char emptySpelling[1] = "";
// Never insert this entry: SymbolTableFree would delete static storage.
SymbolEntry unknownEntry = {emptySpelling, KindUnknown, CodeUnknown, 0, TokenUnknown};

struct BuiltIn {
    const char* spelling;
    char kind;
    uint8_t code;
    uint16_t token;
};

constexpr BuiltIn builtIns[] = {
#define ALPHABET_SYMBOL(spelling, kind, code, token, keyText, keyRule, glyph, variant, sign) \
    {spelling, kind, code, token},
#include "logic/alphabet.def"
};

// Kept aside at build time so the game reaches them without a lookup.
SymbolEntry* tempNames[kSymbolTempNameCount];
// Like tempNames, this is a second pointer to an entry that its bucket owns, so SymbolTableFree
// only clears it.
SymbolEntry* extraVariable = nullptr;

// Folds A to Z only and ignores the locale, so "@" and "`" stay distinct although they too lie 32
// apart.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The spelling is copied to the heap because EntryDestroy releases it with delete[], which a
// literal would not survive.
SymbolEntry* EntryCreate(const char* spelling, char kind, uint8_t code, uint8_t number,
                         uint16_t token)
{
    size_t length = std::strlen(spelling);
    char* copy = new char[length + 1];
    std::memcpy(copy, spelling, length + 1);
    return new SymbolEntry{copy, kind, code, number, token};
}

void EntryDestroy(SymbolEntry* entry)
{
    delete[] entry->spelling;
    delete entry;
}

}  // namespace

// Adds up the folded characters: "Cube" gives 99 + 117 + 98 + 101 = 415, and 415 % 60 is bucket
// 55. Null and the empty spelling both give 0.
int SymbolHash(const char* spelling)
{
    int16_t sum = 0;
    for (const char* p = spelling; p != nullptr && *p != '\0'; ++p) {
        // The cast makes bytes from 0x80 up negative whether or not char is signed, so the bucket
        // is the same on either kind of platform.
        int8_t c = static_cast<int8_t>(FoldCase(*p));
        sum = static_cast<int16_t>(sum + c);
    }
    // The sum turns negative only for spellings far longer than any token; the remainder
    // must still name a bucket.
    int bucket = sum % kSymbolBucketCount;
    return bucket < 0 ? bucket + kSymbolBucketCount : bucket;
}

// Outside callers must wait until SymbolTableInit has run, since it resets the list heads.
// Appending at the tail means that the older of two equal spellings keeps winning lookups.
void SymbolInsert(SymbolEntry* entry)
{
    SymbolCell* cell = new SymbolCell{entry, nullptr};
    SymbolCell** link = &buckets[SymbolHash(entry->spelling)];
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = cell;
}

// Two nulls are equal, but null and "" are not. The mismatch test comes first, so once it passes,
// a NUL on the left means that both strings have ended.
int SymbolNameEqual(const char* left, const char* right)
{
    if (left == nullptr || right == nullptr) {
        return left == right ? 1 : 0;
    }
    for (;; ++left, ++right) {
        if (FoldCase(*left) != FoldCase(*right)) {
            return 0;
        }
        if (*left == '\0') {
            return 1;
        }
    }
}

SymbolEntry* SymbolLookup(const char* spelling)
{
    if (!built || spelling == nullptr) {
        return &unknownEntry;
    }
    for (SymbolCell* cell = buckets[SymbolHash(spelling)]; cell != nullptr; cell = cell->next) {
        // The pointer test saves the comparison when a caller passes an entry's own spelling.
        if (cell->entry->spelling == spelling ||
            SymbolNameEqual(cell->entry->spelling, spelling)) {
            return cell->entry;
        }
    }
    return &unknownEntry;
}

char SymbolKind(const SymbolEntry* entry) { return entry->kind; }

uint8_t SymbolCode(const SymbolEntry* entry) { return entry->code; }

SymbolEntry* SymbolUnknown() { return &unknownEntry; }

SymbolEntry* SymbolTempName(int label)
{
    if (!built || label < 1 || label > kSymbolTempNameCount) {
        return nullptr;
    }
    return tempNames[label - 1];
}

SymbolEntry* SymbolExtraVariable() { return built ? extraVariable : nullptr; }

void SymbolTableInit()
{
    if (built) {
        return;
    }
    for (SymbolCell*& head : buckets) {
        head = nullptr;
    }
    for (const BuiltIn& b : builtIns) {
        SymbolInsert(EntryCreate(b.spelling, b.kind, b.code, 0, b.token));
    }
    for (int i = 1; i <= kSymbolTempNameCount; ++i) {
        // A temporary name is spelled by the single byte of its label. Labels start at 1 because
        // byte 0 would make the spelling empty.
        const char spelling[2] = {static_cast<char>(i), '\0'};
        tempNames[i - 1] = EntryCreate(spelling, KindTempName, static_cast<uint8_t>(i),
                                       static_cast<uint8_t>(i), TokenUnknown);
        SymbolInsert(tempNames[i - 1]);
    }
    extraVariable = EntryCreate("1", KindExtraVariable, CodeExtraVariable, 1, TokenUnknown);
    SymbolInsert(extraVariable);
    built = true;
}

// Also deletes entries added later through SymbolInsert, so nothing may use an entry pointer
// afterwards. A repeated call finds empty lists and does nothing.
void SymbolTableFree()
{
    for (SymbolCell*& head : buckets) {
        while (head != nullptr) {
            SymbolCell* cell = head;
            head = cell->next;
            EntryDestroy(cell->entry);
            delete cell;
        }
    }
    for (SymbolEntry*& entry : tempNames) {
        entry = nullptr;
    }
    extraVariable = nullptr;
    built = false;
}

/*
 * These tests drive the memory, string and formatting functions through their public interface.
 * The local and global heaps live as long as the process and are shared between tests, so a test
 * that allocates also frees its blocks, and the one that lowers the local limit puts it back. The
 * memory tests follow a handle through lock, reallocation and free, and lock again after a move
 * because the address may have changed. The string and formatting tests mostly compare tables of
 * inputs with expected results.
 */
#include "foundation/win/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LocalMemory, LocksCountUpAndDown)
{
    const HLOCAL block = LocalAlloc(LHND, 40);
    ASSERT_NE(block, 0);
    EXPECT_EQ(LocalFlags(block) & LMEM_LOCKCOUNT, 0u);
    char* first = static_cast<char*>(LocalLock(block));
    // A second lock gives the same address and only raises the count to 2.
    char* second = static_cast<char*>(LocalLock(block));
    EXPECT_EQ(first, second);
    EXPECT_EQ(LocalFlags(block) & LMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(LocalUnlock(block)) << "still locked once";
    EXPECT_FALSE(LocalUnlock(block));
    // The count stays at 0 here instead of going negative, so a surplus unlock does no harm to
    // later locks.
    EXPECT_FALSE(LocalUnlock(block)) << "not locked at all";
    EXPECT_EQ(LocalSize(block), 40u);
    EXPECT_EQ(LocalFree(block), 0);
    // The freed slot is empty, and no allocation came in between that could have been given the
    // same handle.
    EXPECT_EQ(LocalFree(block), block) << "a freed handle is refused";
    EXPECT_EQ(LocalLock(block), nullptr);
}

TEST(LocalMemory, ZeroInitAndReallocationKeepContents)
{
    const HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 8);
    auto* bytes = static_cast<unsigned char*>(LocalLock(block));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Eight bytes take in the terminating zero, which the string comparison after the move relies
    // on.
    std::memcpy(bytes, "ABCDEFG", 8);
    LocalUnlock(block);

    // Growing from 8 to 64 exceeds the capacity, so the bytes are copied to a new place and bytes
    // 8 to 63 are zeroed. The block was unlocked first, and the old pointer must not be used
    // again.
    EXPECT_EQ(LocalReAlloc(block, 64, LMEM_MOVEABLE | LMEM_ZEROINIT), block);
    bytes = static_cast<unsigned char*>(LocalLock(block));
    EXPECT_STREQ(reinterpret_cast<char*>(bytes), "ABCDEFG");
    for (int i = 8; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    LocalUnlock(block);

    EXPECT_EQ(LocalReAlloc(block, 4, 0), block);
    EXPECT_EQ(LocalSize(block), 4u);
    bytes = static_cast<unsigned char*>(LocalLock(block));
    // The cut to 4 bytes dropped the terminating zero, so the string is built with an explicit
    // length.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "ABCD");
    LocalUnlock(block);
    LocalFree(block);
}

TEST(LocalMemory, ALockedBlockMovesOnlyWhenTheCallerAllows)
{
    const HLOCAL block = LocalAlloc(LMEM_MOVEABLE, 16);
    void* address = LocalLock(block);
    // The block itself is moveable, but it is locked once and the call does not pass the moveable
    // flag, so growing past 16 bytes is refused.
    EXPECT_EQ(LocalReAlloc(block, 1000, 0), 0) << "its address is in use";
    EXPECT_EQ(LocalSize(block), 16u);
    EXPECT_EQ(LocalReAlloc(block, 8, 0), block) << "shrinking stays in place";
    EXPECT_EQ(LocalLock(block), address);
    // This undoes only the lock of the line above; the first one still holds, so the next call
    // tests a move of a locked block.
    LocalUnlock(block);
    // The flag in the call overrides the lock. After this the saved address is stale and is not
    // used again.
    EXPECT_EQ(LocalReAlloc(block, 1000, LMEM_MOVEABLE), block);
    EXPECT_EQ(LocalSize(block), 1000u);
    // The lock count was carried over the move, so the first lock still needs its unlock.
    LocalUnlock(block);
    LocalFree(block);

    // An unlocked block without the moveable flag is refused as well: either the block or the call
    // has to allow the move.
    const HLOCAL fixed = LocalAlloc(LMEM_FIXED, 16);
    EXPECT_EQ(LocalReAlloc(fixed, 100, 0), 0) << "a fixed block grows only if it may move";
    EXPECT_EQ(LocalReAlloc(fixed, 100, LMEM_MOVEABLE), fixed);
    LocalFree(fixed);
}

TEST(LocalMemory, CompactReportsTheLargestFreeBlockUnderTheLimit)
{
    const size_t kept = LocalHeapLimit();
    const UINT before = LocalCompact(0);
    // The limit less the free room is what is in use now, so adding 1000 leaves exactly that much
    // whatever other blocks exist.
    LocalHeapSetLimit(kept - before + 1000);  // 1000 bytes left
    EXPECT_EQ(LocalCompact(0), 1000u);
    const HLOCAL block = LocalAlloc(LHND, 600);
    ASSERT_NE(block, 0);
    EXPECT_EQ(LocalCompact(0), 400u);
    EXPECT_EQ(LocalAlloc(LHND, 500), 0) << "beyond the heap";
    // Growing from 600 to 1100 needs 500 more bytes while 400 are left, so it fails even though
    // the caller allows the move.
    EXPECT_EQ(LocalReAlloc(block, 1100, LMEM_MOVEABLE), 0);
    LocalFree(block);
    // The full 1000 bytes are back, which shows that the two refused calls booked nothing.
    EXPECT_EQ(LocalCompact(0), 1000u);
    LocalHeapSetLimit(kept);
    EXPECT_EQ(LocalCompact(0), before);
}

TEST(GlobalMemory, BlocksByHandle)
{
    const HGLOBAL block = GlobalAlloc(GHND, 100000);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 100000u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::strcpy(bytes, "Vornix");
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalReAlloc(block, 200000, GMEM_MOVEABLE), block);
    // The text and its zero lie within the first 100000 bytes, so they survive the move to the
    // larger block.
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "Vornix");
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
    // A freed handle gives size 0, the same answer as an empty block.
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
}

TEST(Strings, CopyConcatenateCompareAndCase)
{
    char buffer[32];
    lstrcpy(buffer, "NEW");
    lstrcat(buffer, "0.WLD");
    EXPECT_STREQ(buffer, "NEW0.WLD");
    EXPECT_EQ(lstrlen(buffer), 8);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // A size of 4 leaves room for three bytes and the zero.
    lstrcpyn(buffer, "Dodec", 4);
    EXPECT_STREQ(buffer, "Dod");

    struct Case {
        const char* a;
        const char* b;
        // Only the sign of the comparison is promised, so the loop reduces the result to -1, 0 or
        // 1 before it compares.
        int sign;
    };
    const Case cases[] = {
        {"LeftOf", "leftof", 0},
        {"Cube", "Dodec", -1},
        {"tet", "TE", 1},
        {"\xC3\xA9T.wld", "\xC3\xA9t.WLD", 0},  // bytes above ASCII compare as they are
        {"\xC3\x89", "\xC3\xA9", -1},           // UTF-8 E-acute and e-acute stay apart
        {"", "", 0},
        {"a", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = lstrcmpi(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // Bytes of UTF-8 letters keep their values: changing them would make other letters.
    char text[] = "between \xC3\xA0 \xC3\xB7 \xE9";
    EXPECT_STREQ(AnsiUpper(text), "BETWEEN \xC3\xA0 \xC3\xB7 \xE9");
    // Works on the array the line above has just put in upper case, so it must give back the
    // original text.
    EXPECT_STREQ(AnsiLower(text), "between \xC3\xA0 \xC3\xB7 \xE9");
    const char* end = text + std::strlen(text);
    EXPECT_EQ(AnsiNext(text), text + 1);
    // The first word and its space fill bytes 0 to 7, so the two-byte letter starts at 8 and the
    // next character at 10.
    EXPECT_EQ(AnsiNext(text + 8), text + 10) << "over both bytes of a-grave";
    EXPECT_EQ(AnsiNext(end - 1), end) << "a lone byte is one character";
    EXPECT_EQ(AnsiPrev(text, text + 10), text + 8);
    char cut[4];
    // Two bytes fit before the zero, but the second would be the first half of a two-byte letter,
    // so only the first is kept.
    lstrcpyn(cut,
             "a\xC3\xA0"
             "b",
             3);
    EXPECT_STREQ(cut, "a") << "never half a letter";
    EXPECT_EQ(AnsiNext(end), end) << "never past the terminating zero";
    EXPECT_EQ(AnsiPrev(text, text), text);
}

TEST(Formatting, WsprintfConversions)
{
    struct Case {
        std::string expected;
        std::string actual;
    };
    char b[64];
    // The buffer is captured as an array, so its 64 bytes are the limit. Each result is copied
    // into a string before the next call overwrites the buffer.
    const auto f = [&b](auto... args) {
        wsprintf(b, args...);
        return std::string(b);
    };
    const Case cases[] = {
        {"NEW3.WLD", f("NEW%d.WLD", 3)},
        {"Sentence #12", f("Sentence #%i", 12)},
        {"Page 1 of 2", f("Page %d of %d", 1, 2)},
        {"-42|42   |   42|00042", f("%d|%-5d|%5u|%05d", -42, 42, 42u, 42)},
        {"-0042", f("%05d", -42)},
        {"ff FF 255", f("%x %X %lu", 255, 255, 255L)},
        {"A:Tet:Cub", f("%c:%s:%.3s", 'A', "Tet", "Cube")},
        {"[  ab][ab  ]", f("[%4s][%-4s]", "ab", "ab")},
        {"100%", f("100%%")},
        {"x=", f("x=%d")},     // no argument: the conversion writes nothing
        {"n=", f("n=%s", 5)},  // wrong kind of argument: nothing
        {"%q", f("%q")},       // not a conversion: kept as written
        {"12/31/97", f("%02d/%02d/%02d", 12, 31, 97)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Formatting, OutputIsCutAtTheBuffer)
{
    char small[8];
    EXPECT_EQ(wsprintf(small, "%s", "The active window has been closed."), 7);
    EXPECT_STREQ(small, "The act");
    std::string big(2000, 'x');
    char* heap = new char[WSPRINTF_LIMIT + 100];
    // A pointer carries no size, so the cut comes at 1024 characters with the zero, not at the
    // 1124 allocated, and the result is 1023.
    EXPECT_EQ(wsprintf(heap, "%s", big.c_str()), WSPRINTF_LIMIT - 1);
    delete[] heap;
}

}  // namespace

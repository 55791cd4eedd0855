// Memory blocks by handle, 8-bit strings and formatting of the window layer. Rules:
// - Local and global blocks are reached only through their handle: Lock gives the block's
//   address and counts up, Unlock counts down; the address is valid while the block is
//   locked. A handle is never an address (also not for fixed blocks).
// - ReAlloc keeps the contents (up to the smaller size) and zero-fills the new part when
//   asked. A locked block moves only when the caller allows it (MEM_MOVEABLE in the flags),
//   since its address is in use; a block that cannot grow in place then fails.
// - The local heap has a limit (the program tests it before creating windows): LocalCompact
//   reports its largest free block and LocalAlloc fails beyond it.
// - Freed handles are refused, not followed. Strings are 8-bit Latin-1.
#pragma once

#include "foundation/win/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Local memory flags.
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LMEM_DISCARDABLE = 0x0F00;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT LMEM_LOCKCOUNT = 0x00FF;  // LocalFlags: the lock count in the low byte

// Global memory flags.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

HLOCAL LocalAlloc(UINT flags, UINT size);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);  // nonzero while the block stays locked
HLOCAL LocalReAlloc(HLOCAL block, UINT size, UINT flags);
HLOCAL LocalFree(HLOCAL block);  // 0 on success, the handle when it was refused
UINT LocalSize(HLOCAL block);
UINT LocalFlags(HLOCAL block);
UINT LocalCompact(UINT minFree);  // the largest free block of the local heap
// The local heap's limit in bytes (tests lower it to make allocations fail).
void LocalHeapSetLimit(size_t bytes);
size_t LocalHeapLimit();
constexpr size_t kLocalHeapDefaultLimit = 1u << 20;

HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);
UINT GlobalFlags(HGLOBAL block);

// Strings: the file system's bytes, UTF-8. lstrcmpi and AnsiUpper/AnsiLower change the
// case of ASCII letters only; lstrcpyn and AnsiNext/AnsiPrev never cut a character in two.
char* lstrcpy(char* dest, const char* src);
char* lstrcpyn(char* dest, const char* src, int size);  // at most size - 1 bytes
char* lstrcat(char* dest, const char* src);
int lstrlen(const char* text);
int lstrcmpi(const char* a, const char* b);
char* AnsiUpper(char* text);
char* AnsiLower(char* text);
char* AnsiNext(const char* at);  // the next character, never past the terminating zero
char* AnsiPrev(const char* start, const char* at);

// Formatting in the manner of wsprintf: %d %i %u %x %X %c %s %%, with the flags "-" and
// "0", a width and (for %s) a precision, and the size prefix "l" (accepted and ignored,
// since the arguments are typed). The arguments are checked against the conversions: a
// conversion given the wrong kind of argument, or no argument, writes nothing. The output
// is cut at the buffer's size (for a pointer, at WSPRINTF_LIMIT characters with the zero,
// as the platform does) and always ends with a zero; the result is its length.
constexpr int WSPRINTF_LIMIT = 1024;

struct FormatArg {
    enum class Kind { Signed, Unsigned, Text };
    Kind kind;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    const char* text = nullptr;
    size_t textLength = 0;

    template <typename T>
    requires std::is_integral_v<T> FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            signedValue = v;
        } else {
            kind = Kind::Unsigned;
            unsignedValue = v;
        }
    }
    FormatArg(const char* s)
        : kind(Kind::Text), text(s), textLength(s ? std::string_view(s).size() : 0)
    {}
    FormatArg(std::string_view s) : kind(Kind::Text), text(s.data()), textLength(s.size()) {}
    FormatArg(const std::string& s) : FormatArg(std::string_view(s)) {}
};

int FormatText(char* out, size_t outSize, const char* format, const FormatArg* args,
               size_t argCount);

template <typename Out, typename... Args>
int wsprintf(Out&& out, const char* format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    using Target = std::remove_reference_t<Out>;
    if constexpr (std::is_array_v<Target>)
        return FormatText(out, sizeof(Target), format, list, sizeof...(Args));
    else
        return FormatText(out, WSPRINTF_LIMIT, format, list, sizeof...(Args));
}

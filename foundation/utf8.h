// Text as the file system keeps it: bytes that are shown and typed as UTF-8. A byte that does
// not begin a well-formed sequence (a stray continuation byte, a cut, overlong or surrogate
// form, a code above U+10FFFF) stands for itself, one character wide, so every string of
// bytes can be walked, measured and cut, and keeps its own bytes.
#pragma once

#include <cstddef>
#include <string>

// The bytes of the well-formed sequence at `text` (of `length` bytes): 1 to 4; 0 when the
// first byte begins none (then it stands alone).
int Utf8SequenceLength(const char* text, size_t length);
// The code of the sequence at `text` (given its length from Utf8SequenceLength, at least 1).
char32_t Utf8Decode(const char* text, int sequenceLength);
// The bytes of one character at `text`: its sequence, or the one byte standing alone.
int Utf8CharLength(const char* text, size_t length);
// The length of the longest start of `text` that holds at most `limit` bytes without
// cutting a sequence in two.
size_t Utf8FitLength(const char* text, size_t length, size_t limit);
// Where the character before byte `at` starts (0 at the start).
size_t Utf8PreviousBoundary(const char* text, size_t length, size_t at);
// The number of characters, each sequence or lone byte one.
size_t Utf8CharCount(const char* text, size_t length);
// A code as its UTF-8 bytes.
std::string Utf8Encode(char32_t code);

// Document header and line I/O shared by the world and sentence files.
//
// Files are written with CR LF line ends. The readers accept CR LF and bare LF: DocGetc
// folds a CR that is followed by LF into one line feed, as a text-mode stream would, so the
// rest of the readers see single line feeds only. Readers return 0 on success, 32 when the
// stream's error indicator is set, 127 for data of the wrong form; callers test for nonzero.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int kDocReadError = 32;
inline constexpr int kDocFormatError = 127;

// The four tags of the document header, kept in one table.
struct DocTags {
    const char* version;
    const char* platform;
    const char* world;
    const char* sentences;
};
inline constexpr DocTags kDocTags = {"4.0 ", "WNDS", "Wrld", "Sent"};

// Reads one character, turning CR LF into a single line feed.
int DocGetc(FILE* stream);
// Reads at most size - 1 characters up to and including a line feed, like fgets, through
// DocGetc. Returns false when nothing could be read.
bool DocReadLine(FILE* stream, char* buffer, int size);
// Writes text, turning every line feed into CR LF.
void DocPuts(FILE* stream, const char* text);
// Formatted write through DocPuts.
void DocPrintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

void WriteDocHeader(FILE* stream, const char* kind);
int CheckDocHeader(FILE* stream, const char* kind);
bool IsBinaryDoc(FILE* stream);
int ReadIntLine(FILE* stream, int16_t* out);
// The same line read, with the whole value (up to eight digits) kept: a count checked against
// a limit must not wrap round in 16 bits first.
int ReadCountLine(FILE* stream, int32_t* out);
int ReadBigEndian32(FILE* stream, uint32_t* out);
int DocFormatError(FILE* stream);
// The stream's error indicator as a result code: 0 or 32.
int DocStreamError(FILE* stream);

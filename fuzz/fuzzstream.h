// A read-only stream over the fuzzer's bytes, as the readers get from a file: fmemopen will
// not take an empty buffer, and an empty file is one of the inputs worth trying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at;
};

inline ssize_t FuzzBytesRead(void* cookie, char* buffer, size_t size)
{
    FuzzBytes* bytes = static_cast<FuzzBytes*>(cookie);
    size_t n = bytes->size - bytes->at < size ? bytes->size - bytes->at : size;
    std::memcpy(buffer, bytes->data + bytes->at, n);
    bytes->at += n;
    return ssize_t(n);
}

// The stream reads from *bytes, which must outlive it.
inline FILE* FuzzStreamOpen(FuzzBytes* bytes)
{
    cookie_io_functions_t io = {FuzzBytesRead, nullptr, nullptr, nullptr};
    return fopencookie(bytes, "r", io);
}

// A stream to write into, and the bytes written, for round trips.
struct FuzzSink {
    char* data;
    size_t size;
    FILE* stream;
};

inline void FuzzSinkOpen(FuzzSink* sink)
{
    sink->data = nullptr;
    sink->size = 0;
    sink->stream = open_memstream(&sink->data, &sink->size);
}

// Closes the stream; data and size then hold everything written. free(data) afterwards.
inline void FuzzSinkClose(FuzzSink* sink)
{
    std::fclose(sink->stream);
    sink->stream = nullptr;
}

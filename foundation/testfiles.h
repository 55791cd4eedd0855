// Test support: scratch streams and whole files read back as bytes, for the tests of the
// document readers and writers.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A scratch stream holding the given bytes, positioned at the start.
inline FILE* StreamOf(const std::string& bytes)
{
    FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    return stream;
}

// All the stream holds, from its start, whatever its position was.
inline std::string StreamBytes(FILE* stream)
{
    std::rewind(stream);
    std::string bytes;
    for (int c; (c = std::getc(stream)) != EOF;)
        bytes += char(c);
    return bytes;
}

// The file's bytes as they lie on disk.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Test support: scratch streams and whole files read back as bytes, for the tests of the
// document readers and writers.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs `run` in a child process whose files may grow to `bytes` only, so that a write fails
// partway as on a full disk. Returns the child's exit code, or -1 when it did not exit.
inline int ExitCodeUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& run)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(run());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stream that hands out its bytes and then fails, as a disk that goes away does.
struct FailingSource {
    std::string bytes;
    size_t at;
};

inline ssize_t FailingRead(void* cookie, char* buffer, size_t size)
{
    FailingSource* source = static_cast<FailingSource*>(cookie);
    if (source->at >= source->bytes.size()) {
        errno = EIO;
        return -1;
    }
    size_t n = std::min(size, source->bytes.size() - source->at);
    std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return ssize_t(n);
}

// A read stream over `source`, which must outlive it; null when one cannot be made.
inline FILE* StreamFailingAfter(FailingSource* source)
{
    cookie_io_functions_t io = {FailingRead, nullptr, nullptr, nullptr};
    return fopencookie(source, "r", io);
}

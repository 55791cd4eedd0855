// Test support: runs the built vornix-check with arguments and collects its exit status and
// what it wrote on standard output and standard error.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct CheckerRun {
    int exit;
    std::string out;
    std::string err;
};

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text's lines, each without its line feed; a last line without one is left out.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// In a forked child: becomes the checker with these arguments (exit 127 when it cannot).
[[noreturn]] inline void CheckerExec(const std::vector<std::string>& args)
{
    std::vector<char*> argv = {const_cast<char*>(VORNIX_CHECK_PROGRAM)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// stdoutPath: where the program's standard output goes instead of a file read back here;
// directory: where it runs instead of here. A run that hangs is stopped (exit -1).
inline CheckerRun RunChecker(const std::vector<std::string>& args,
                             const char* stdoutPath = nullptr, const char* directory = nullptr)
{
    char outPath[] = "/tmp/vornix-check-out-XXXXXX";
    char errPath[] = "/tmp/vornix-check-err-XXXXXX";
    int out = stdoutPath ? open(stdoutPath, O_WRONLY) : mkstemp(outPath);
    int err = mkstemp(errPath);
    pid_t child = fork();
    if (child == 0) {
        dup2(out, 1);
        dup2(err, 2);
        if (directory && chdir(directory) != 0)
            _exit(126);
        alarm(20);  // kept across exec
        CheckerExec(args);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(out);
    close(err);
    CheckerRun run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                      stdoutPath ? std::string() : FileBytes(outPath), FileBytes(errPath)};
    if (!stdoutPath)
        unlink(outPath);
    unlink(errPath);
    return run;
}

// As RunChecker, but the files the program writes may grow to `bytes` only, as on a full
// disk; its output comes back through pipes, which no such limit touches (a few kilobytes at
// most, so the program never waits on them).
inline CheckerRun RunCheckerOnAFullDisk(const std::vector<std::string>& args, rlim_t bytes)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {-1, "", ""};
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of killing
        const struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        alarm(20);
        CheckerExec(args);
    }
    close(out[1]);
    close(err[1]);
    int status = 0;
    waitpid(child, &status, 0);
    auto drain = [](int fd) {
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(got));
        close(fd);
        return bytes;
    };
    std::string printed = drain(out[0]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed, drain(err[0])};
}

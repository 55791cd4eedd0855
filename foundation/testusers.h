// Test support: running part of a test as an ordinary user. A test run by root sees every
// file as writable, so what an ordinary user may and may not do is tried in a child process
// that gives up root and becomes the user "nobody"; run by anyone else, the child stays who
// it is. Either way the child cannot hang the test: it is stopped after a while.
#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct TestUser {
    uid_t uid;
    gid_t gid;
};

inline bool TestRunsAsRoot() { return geteuid() == 0; }

// Who the child of TestRunAsOrdinaryUser is: "nobody" under root, else the test's own user.
// False when the test runs as root and there is no such user.
inline bool TestOrdinaryUser(TestUser* user)
{
    if (!TestRunsAsRoot()) {
        *user = {geteuid(), getegid()};
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0)
        return false;
    *user = {nobody->pw_uid, nobody->pw_gid};
    return true;
}

// A child killed by a signal (a hang stopped by the alarm) gives this.
constexpr int kTestChildDidNotExit = -1;

// Runs `run` in a child process as `user` (dropping root, its groups and all) with the file
// mode mask 022, and gives its exit code. `user` is the test's own user when not root.
inline int TestRunAs(const TestUser& user, const std::function<int()>& run,
                     unsigned alarmSeconds = 20)
{
    const pid_t child = fork();
    if (child < 0)
        return kTestChildDidNotExit;
    if (child == 0) {
        if (geteuid() != user.uid &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
            _exit(126);
        umask(022);
        alarm(alarmSeconds);
        _exit(run());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : kTestChildDidNotExit;
}

// For a test that cannot fork, a window test (its painting uses worker threads that a child
// would not have): this process acts with the user's ids on files until the object goes,
// every thread of it, as a child that dropped root would. Without root it changes nothing.
class TestActingAs {
public:
    explicit TestActingAs(const TestUser& user)
    {
        switching = TestRunsAsRoot() && user.uid != 0;
        if (!switching)
            return;
        groupCount = getgroups(int(sizeof groups / sizeof groups[0]), groups);
        ok = setgroups(0, nullptr) == 0 && setegid(user.gid) == 0 && seteuid(user.uid) == 0;
    }
    ~TestActingAs()
    {
        if (!switching)
            return;
        if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(size_t(groupCount), groups) != 0)
            std::abort();  // a test left acting as another user would judge every later test
    }
    TestActingAs(const TestActingAs&) = delete;
    TestActingAs& operator=(const TestActingAs&) = delete;
    bool Ok() const { return !switching || ok; }

private:
    bool switching = false;
    bool ok = false;
    int groupCount = 0;
    gid_t groups[256];
};

// The soft limit on the size of this process's files, for as long as the object lives: a
// write beyond it fails as on a full disk. 0: no limit is set.
class TestFileSizeLimit {
public:
    explicit TestFileSizeLimit(rlim_t bytes)
    {
        if (bytes == 0 || getrlimit(RLIMIT_FSIZE, &before) != 0)
            return;
        handler = signal(SIGXFSZ, SIG_IGN);
        const struct rlimit small = {bytes, before.rlim_max};
        limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TestFileSizeLimit()
    {
        if (!limited)
            return;
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, handler);
    }
    TestFileSizeLimit(const TestFileSizeLimit&) = delete;
    TestFileSizeLimit& operator=(const TestFileSizeLimit&) = delete;

private:
    struct rlimit before = {};
    void (*handler)(int) = SIG_DFL;
    bool limited = false;
};

// Test support: running part of a test as an ordinary user. A test run by root sees every
// file as writable, so what an ordinary user may and may not do is tried in a child process
// that gives up root and becomes the user "nobody"; run by anyone else, the child stays who
// it is. Either way the child cannot hang the test: it is stopped after a while.
#pragma once

#include <csignal>
#include <functional>

#include <grp.h>
#include <pwd.h>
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

// SPDX-License-Identifier: MIT
// Runs part of a test as a user who is not root and does not own PID 1, as the program
// runs for most of its users: kill(1, 0) fails there with EPERM, and another user's
// exclusive tty refuses the open. When the tests run as root, a child process drops to
// "nobody" for it; otherwise the child keeps the user it has.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace kavlo::test {

inline constexpr uid_t kNobody = 65534;
// The exit status of a child that could not become such a user.
inline constexpr int kNoOtherUser = 120;

// The user the child runs as.
inline uid_t OtherUser() { return ::getuid() == 0 ? kNobody : ::getuid(); }

// Runs `body` in a child process as OtherUser(); returns the value `body` returned (0..119),
// kNoOtherUser when the child could not drop root or could still signal PID 1, -1 when no
// child ran.
inline int RunAsOtherUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(kNoOtherUser);
        if (::kill(1, 0) == 0 || errno != EPERM) ::_exit(kNoOtherUser);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// The UUCP lock file in a folder of the test's own: its name, its content, a live owner,
// a stale file and a folder that cannot be written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "serial/uucp_lock.h"
#include "tests/serial/pty_pair.h"

namespace kavlo {
namespace {

std::string Read(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PidText(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

// A PID that belonged to a process which has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class UucpLockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid() && pty.ok()); }
    std::string folder() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
    test::PtyPair pty;
};

TEST_F(UucpLockTest, FileNamedAfterTheDeviceALinkLeadsTo) {
    const std::string link = folder() + "/by-id";
    ASSERT_EQ(::symlink(pty.path().c_str(), link.c_str()), 0);
    ASSERT_EQ(pty.path().rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(UucpLock::FileFor(link, "/x"), "/x/LCK..pts_" + pty.path().substr(9));
    EXPECT_EQ(UucpLock::FileFor("/dev/ttyUSB0", "/var/lock"), "/var/lock/LCK..ttyUSB0");
}

TEST_F(UucpLockTest, TakesReleasesAndHonoursALiveOwner) {
    const std::string file = UucpLock::FileFor(pty.path(), folder());
    {
        UucpLock lock;
        ASSERT_TRUE(lock.take(pty.path(), folder()));
        EXPECT_EQ(lock.file(), file);
        EXPECT_EQ(Read(file), PidText(::getpid())) << "ten characters and a newline";
        UucpLock second;
        pid_t owner = 0;
        EXPECT_FALSE(second.take(pty.path(), folder(), &owner)) << "held while the first lives";
        EXPECT_EQ(owner, ::getpid());
    }
    EXPECT_NE(::access(file.c_str(), F_OK), 0) << "released";

    struct Case {
        const char* what;
        std::string content;
        bool taken;
    };
    const Case cases[] = {
        {"live process", PidText(1), false},
        {"ended process", PidText(EndedProcess()), true},
        {"no PID in it", "garbage\n", true},
        {"empty", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file) << c.content;
        UucpLock lock;
        pid_t owner = 0;
        EXPECT_EQ(lock.take(pty.path(), folder(), &owner), c.taken);
        EXPECT_EQ(Read(file), c.taken ? PidText(::getpid()) : c.content);
        if (!c.taken) {
            EXPECT_EQ(owner, 1);
        }
        lock.release();
        ::unlink(file.c_str());
    }
}

TEST_F(UucpLockTest, FolderThatCannotBeWrittenTakesNothing) {
    UucpLock lock;
    EXPECT_TRUE(lock.take(pty.path(), folder() + "/missing"));
    EXPECT_EQ(lock.file(), "");
}

}  // namespace
}  // namespace kavlo

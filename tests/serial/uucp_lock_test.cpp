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
#include <vector>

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
        LockOwner owner;
        EXPECT_FALSE(second.take(pty.path(), folder(), &owner)) << "held while the first lives";
        EXPECT_EQ(owner.pid, ::getpid());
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
        LockOwner owner;
        EXPECT_EQ(lock.take(pty.path(), folder(), &owner), c.taken);
        EXPECT_EQ(Read(file), c.taken ? PidText(::getpid()) : c.content);
        if (!c.taken) {
            EXPECT_EQ(owner.pid, 1);
            EXPECT_FALSE(owner.stale);
        }
        lock.release();
        ::unlink(file.c_str());
    }
}

// cu names its file after the device's last part, minicom after the name it was given (a
// link's), others after the /dev path: a live process in any of them holds the device.
// Ours is made under the device's /dev path and, opened through a link, the link's name.
TEST_F(UucpLockTest, HonoursEveryNameOfTheDeviceAndMakesOursUnderTwo) {
    const std::string link = folder() + "/modem-link";
    ASSERT_EQ(::symlink(pty.path().c_str(), link.c_str()), 0);
    const std::string number = pty.path().substr(pty.path().rfind('/') + 1);
    const std::string devName = "LCK..pts_" + number;
    struct Case {
        std::string lockName;   // another program's file, holding a live PID
        std::string opened;     // the path we open
    };
    const Case cases[] = {
        {devName, pty.path()},          {devName, link},
        {"LCK.." + number, pty.path()}, {"LCK.." + number, link},
        {"LCK..modem-link", link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockName + " opened as " + c.opened);
        const std::string file = folder() + "/" + c.lockName;
        std::ofstream(file) << PidText(1);
        UucpLock lock;
        LockOwner owner;
        EXPECT_FALSE(lock.take(c.opened, folder(), &owner));
        EXPECT_EQ(owner.pid, 1);
        EXPECT_EQ(owner.file, file);
        EXPECT_EQ(Read(file), PidText(1)) << "another's lock stays";
        EXPECT_EQ(lock.files(), std::vector<std::string>{});
        ::unlink(file.c_str());
    }

    struct Made {
        std::string opened;
        std::vector<std::string> files;
    };
    const Made made[] = {
        {pty.path(), {folder() + "/" + devName}},
        {link, {folder() + "/" + devName, folder() + "/LCK..modem-link"}},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.opened);
        {
            UucpLock lock;
            ASSERT_TRUE(lock.take(m.opened, folder()));
            EXPECT_EQ(lock.files(), m.files);
            for (const std::string& file : m.files) EXPECT_EQ(Read(file), PidText(::getpid()));
            EXPECT_TRUE(lock.covers(pty.path()));
            EXPECT_TRUE(lock.covers(link));
            EXPECT_FALSE(lock.covers("/dev/ttyS0"));
        }
        for (const std::string& file : m.files) EXPECT_NE(::access(file.c_str(), F_OK), 0) << file << " released";
    }
}

// Another user's stale file in a sticky folder cannot be removed by us: it still stands
// in the way, and the owner says whose it was and that the process is gone.
TEST_F(UucpLockTest, StaleFileWeMayNotRemoveIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user to own the file";
    ASSERT_EQ(::chmod(folder().c_str(), 01777), 0);
    const std::string file = UucpLock::FileFor(pty.path(), folder());
    const pid_t gone = EndedProcess();
    std::ofstream(file) << PidText(gone);
    ASSERT_EQ(::seteuid(65534), 0);
    UucpLock lock;
    LockOwner owner;
    const bool taken = lock.take(pty.path(), folder(), &owner);
    lock.release();
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(owner.stale);
    EXPECT_EQ(owner.pid, gone);
    EXPECT_EQ(owner.file, file);
    EXPECT_EQ(Read(file), PidText(gone));
}

TEST_F(UucpLockTest, FolderThatCannotBeWrittenTakesNothing) {
    UucpLock lock;
    EXPECT_TRUE(lock.take(pty.path(), folder() + "/missing"));
    EXPECT_EQ(lock.file(), "");
}

}  // namespace
}  // namespace kavlo

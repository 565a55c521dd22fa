// SPDX-License-Identifier: MIT
// The UUCP lock file in a folder of the test's own: its name, its content, a live owner,
// a stale file and a folder that cannot be written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/posix/uucp_lock.h"
#include "tests/support/other_user.h"
#include "tests/support/pty_pair.h"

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

// The lock folder as /var/lock is: anyone may make files, only their owner removes them.
// The lock is taken by a user who is not root, as most users run the program; PID 1
// (init) is then another user's live process, which kill(pid, 0) answers with EPERM.
TEST_F(UucpLockTest, WhatAnotherUsersProgramSeesInTheLockFolder) {
    ASSERT_EQ(::chmod(folder().c_str(), 01777), 0);
    const std::string file = UucpLock::FileFor(pty.path(), folder());
    const std::string otherDevice = folder() + "/LCK..ttyUSB9";
    enum class Content { OwnPid, EndedPid, InitPid, UnreadableByUs, OnlyAnotherDevice };
    struct Case {
        const char* what;
        Content content;
        bool taken;
    };
    const Case cases[] = {
        {"our own PID: another port of ours holds it", Content::OwnPid, false},
        {"a process that has ended", Content::EndedPid, true},
        {"another user's live process", Content::InitPid, false},
        {"a file we cannot read", Content::UnreadableByUs, false},
        {"a lock of another device only", Content::OnlyAnotherDevice, true},
    };
    const pid_t ended = EndedProcess();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content == Content::UnreadableByUs && ::getuid() != 0) {
            std::fprintf(stderr, "not run: only root can leave a file of another user here\n");
            continue;
        }
        // Files of the lock's own user, as a program of that user would have left them;
        // the unreadable one is root's.
        auto place = [&](const std::string& path, const std::string& text, mode_t mode, uid_t owner) {
            { std::ofstream(path) << text; }
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            ASSERT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : static_cast<gid_t>(-1)), 0);
        };
        std::string before;
        switch (c.content) {
        case Content::OwnPid: break;   // written by the child, which knows its PID
        case Content::EndedPid: before = PidText(ended); break;
        case Content::InitPid: before = PidText(1); break;
        case Content::UnreadableByUs: before = PidText(1); break;
        case Content::OnlyAnotherDevice: break;
        }
        if (c.content == Content::UnreadableByUs) place(file, before, 0, 0);
        else if (!before.empty()) place(file, before, 0644, test::OtherUser());
        if (c.content == Content::OnlyAnotherDevice) place(otherDevice, PidText(1), 0644, test::OtherUser());

        const std::string device = pty.path(), lockFolder = folder();
        const int result = test::RunAsOtherUser([&] {
            if (c.content == Content::OwnPid) std::ofstream(file) << PidText(::getpid());
            UucpLock lock;
            LockOwner owner;
            const bool taken = lock.take(device, lockFolder, &owner);
            const bool ownLockWritten = taken && Read(file) == PidText(::getpid());
            if (taken) return ownLockWritten ? 1 : 3;
            const pid_t named = c.content == Content::OwnPid ? ::getpid() : c.content == Content::InitPid ? 1 : owner.pid;
            return owner.pid == named ? 0 : 2;
        });
        if (result == test::kNoOtherUser)
        GTEST_SKIP() << "no user to run as who cannot signal PID 1 here (root could not become nobody, or "
                        "nobody owns PID 1, as in some containers)";
        EXPECT_EQ(result, c.taken ? 1 : 0) << "1: taken, 0: refused naming its owner, 2: wrong owner, 3: not our file";
        if (c.taken) {
            EXPECT_NE(::access(file.c_str(), F_OK), 0) << "released when the lock ended";
        } else if (c.content != Content::OwnPid) {
            EXPECT_EQ(Read(file), before) << "another's lock stays as it was";
        }
        if (c.content == Content::OnlyAnotherDevice) {
            EXPECT_EQ(Read(otherDevice), PidText(1));
        }
        ::unlink(file.c_str());
        ::unlink(otherDevice.c_str());
    }
}

// Another program replaced our file (after taking it for stale, say): letting go of our
// lock must not remove theirs.
TEST_F(UucpLockTest, ReleaseLeavesAFileThatIsNoLongerOurs) {
    UucpLock lock;
    ASSERT_TRUE(lock.take(pty.path(), folder()));
    std::ofstream(lock.file()) << PidText(1);
    const std::string file = lock.file();
    lock.release();
    EXPECT_EQ(Read(file), PidText(1));
    EXPECT_EQ(lock.file(), "");
}

}  // namespace
}  // namespace kavlo

// SPDX-License-Identifier: MIT
// A bare pseudo-terminal pair for tests of the port itself: the test plays the device
// on the master side. And a pseudo-terminal's number kept for a fixture's life.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace kavlo::test {

class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = name;
    }
    ~PtyPair() {
        closeSlave();
        closeMaster();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    int master() const { return master_; }
    int slave() const { return slave_; }

    // The device side sends `bytes` in one write.
    bool send(const std::string& bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // What the port has written so far.
    std::string received() const {
        std::string out;
        char buffer[1024];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
        return out;
    }
    // The device goes away.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    void closeSlave() {
        if (slave_ >= 0) ::close(slave_);
        slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Keeps the number of the pseudo-terminal `path` from being handed out again while it
// lives. The kernel gives a pseudo-terminal's number to the next one made as soon as both
// its sides are closed; a simulated module that vanishes closes both, and a component that
// still opens the old path for each byte would then write into whatever pseudo-terminal
// (another test's module) got the number. A descriptor of the slave kept open holds the
// number; the path itself still goes away with the module, so opening it fails as it should.
// It reads nothing and locks nothing: the port stays free for whoever opens it.
class HeldPtyNumber {
public:
    HeldPtyNumber() = default;
    explicit HeldPtyNumber(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~HeldPtyNumber() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldPtyNumber(HeldPtyNumber&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HeldPtyNumber& operator=(HeldPtyNumber&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace kavlo::test

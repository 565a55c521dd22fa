// SPDX-License-Identifier: MIT
#include "tests/sim/sim_child.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kavlo::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the simulator as a child process and plays the peer on its pseudo-terminal. The constructor
// makes a temporary folder, forks, and waits for the line that names the port; if a step fails,
// the path stays empty and started() is false. WriteOnce, Exchange and Listen each open the port
// anew in raw mode and flush its input, so nothing that arrived earlier is mistaken for an answer.
// A process id above zero means the child has not been reaped yet; once it has, the id is -1 and
// the stored status answers later calls.
int OpenRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, B19200);
    ::cfsetospeed(&t, B19200);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIFLUSH);
    return fd;
}

// Reads until the condition holds, the time is up, or the line is gone.
std::string ReadFrom(int fd, ReadUntil until) {
    std::string received;
    const auto end = Clock::now() + until.limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the clock check above, which alone decides
        // when time is up.
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // Zero bytes or another error, such as EIO after the other side closed, means the line is
        // gone. What was received so far is still returned.
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
        // Bytes are taken in chunks, so the result can be longer than the size asked for. A size
        // also switches off the stop at CR.
        if (until.size > 0 && received.size() >= until.size) break;
        if (until.cr && until.size == 0 && received.find('\r') != std::string::npos) break;
    }
    return received;
}

}  // namespace

SimChild::SimChild(std::vector<std::string> arguments) {
    char pattern[] = "/tmp/kavlo-sim-test-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    root_ = pattern;
    stateDir_ = root_ + "/state";
    int out[2];
    // Close-on-exec shuts both pipe ends in the simulator; the copy made by dup2 does not inherit
    // the flag and stays open as its stdout.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string errPath = root_ + "/stderr.txt";
    pid_ = ::fork();
    // The child must leave through execv or _exit; returning from here would run the test program
    // a second time.
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        std::vector<std::string> all = {KAVLO01_SIM_PATH, "--state-dir", stateDir_};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, which must not change from here until
        // execv.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    stdout_ = out[0];
    std::string line;
    char c;
    // The 5 seconds apply to each byte, not to the whole line. With the write end closed above, a
    // child that dies early ends the loop at once.
    pollfd pfd{stdout_, POLLIN, 0};
    while (::poll(&pfd, 1, 5000) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') line += c;
    if (!line.starts_with("PTY ")) return;
    number_ = ::kavlo::test::HeldPtyNumber(line.substr(4));
    // Set last, and only with the number held, since a non-empty path is what started() reports.
    if (number_.held()) path_ = line.substr(4);
}

SimChild::~SimChild() {
    // The process must be gone before its folder is removed, or it could still write there.
    Terminate();
    if (stdout_ >= 0) ::close(stdout_);
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
}

std::string SimChild::ReadStateFile(const std::string& name) const {
    std::ifstream in(stateDir_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int SimChild::WaitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return status_;
    const auto end = Clock::now() + limit;
    int status = 0;
    // Polls every 5 ms. -1 can mean still running or ended by a signal; only in the second case
    // has pid_ been reset.
    while (Clock::now() < end) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int SimChild::Terminate() {
    // Keeps -1 from reaching kill(), where it would address every process the caller may signal.
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    // The second test catches a child that was reaped but ended by a signal, whose status is also
    // -1. Otherwise it is still running and gets SIGKILL.
    if (WaitForExit(std::chrono::seconds(5)) >= 0 || pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

std::string SimChild::RestOfStdout() {
    std::string rest;
    char buffer[256];
    pollfd pfd{stdout_, POLLIN, 0};
    // Never waits: it takes what is already in the pipe. After the child's exit, poll reports the
    // hang-up and read returns 0, which ends the loop.
    while (::poll(&pfd, 1, 0) > 0) {
        const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
        if (n <= 0) break;
        rest.append(buffer, static_cast<std::size_t>(n));
    }
    return rest;
}

bool WriteOnce(const std::string& path, const std::string& bytes) {
    const int fd = OpenRaw(path);
    if (fd < 0) return false;
    // The descriptor does not block, so a full line may take only part of the bytes; that counts
    // as failure too.
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

std::string Exchange(const std::string& path, const std::string& frame, ReadUntil until) {
    if (!WriteOnce(path, frame)) return {};
    const int fd = OpenRaw(path);
    if (fd < 0) return {};
    std::string reply = ReadFrom(fd, until);
    ::close(fd);
    return reply;
}

std::string Listen(const std::string& path, std::chrono::milliseconds duration) {
    const int fd = OpenRaw(path);
    if (fd < 0) return {};
    std::string heard = ReadFrom(fd, {false, 0, duration});
    ::close(fd);
    return heard;
}

}  // namespace kavlo::sim::test

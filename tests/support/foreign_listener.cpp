/*
 * Forks a child that becomes the nobody user, listens on a Unix socket at the given path and
 * reports back through a pipe. The constructor waits for the child's one-byte answer. For each
 * accepted connection the child reads until end of stream, answering every read with byte 1, then
 * writes a Record of the byte count and first byte to the pipe. connectionsSoFar makes its own
 * marked connection and reads Records until the marker's, so the Records before it cover every
 * earlier connection. The destructor kills and reaps the child.
 */
#include "foreign_listener.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace myravia::test {

namespace {

// A Record of exactly one byte with this value is taken as the end of a connectionsSoFar read.
constexpr unsigned char kMark = 0xEE;
constexpr int kReportWaitMs = 10000;  // only a broken child takes this long

struct Record {
    long bytes;
    unsigned char first;
};

// Fails when the path plus its terminating zero does not fit in sun_path.
bool addressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads exactly size bytes. It returns false if any single wait exceeds kReportWaitMs or the pipe
// reaches end of file or an error.
bool readWhole(int fd, void* data, std::size_t size) {
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kReportWaitMs) <= 0) return false;
        const ssize_t n = ::read(fd, out, size);
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// In the child, after fork: system calls only.
[[noreturn]] void listenAsNobody(const sockaddr_un& address, int report) {
    const char no = 'n', yes = 'y';
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The order is groups, then group, then user, because once setuid drops root the process can
    // no longer change its groups or gid.
    if (::setgroups(0, nullptr) != 0 || ::setgid(ForeignListener::kUser) != 0 ||
        ::setuid(ForeignListener::kUser) != 0 || s < 0 ||
        ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 16) != 0) {
        // The 'n' lets the parent stop waiting at once instead of timing out.
        [[maybe_unused]] const ssize_t n = ::write(report, &no, 1);
        ::_exit(1);
    }
    [[maybe_unused]] const ssize_t said = ::write(report, &yes, 1);
    for (;;) {
        const int c = ::accept(s, nullptr, nullptr);
        if (c < 0) {
            if (errno == EINTR) continue;
            ::_exit(1);
        }
        Record record{0, 0};
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(c, buffer, sizeof buffer)) > 0) {
            // The first byte is taken only from the connection's first read.
            if (record.bytes == 0) record.first = static_cast<unsigned char>(buffer[0]);
            record.bytes += n;
            // One acknowledgement is sent per read, not per byte.
            [[maybe_unused]] const ssize_t taken = ::send(c, "\1", 1, MSG_NOSIGNAL);
        }
        ::close(c);
        // The Record is written only after the peer ended its side, so it counts the whole
        // connection.
        [[maybe_unused]] const ssize_t told = ::write(report, &record, sizeof record);
    }
}

}  // namespace

ForeignListener::ForeignListener(const std::string& path) : path_(path) {
    sockaddr_un address;
    int pipeFds[2];
    // On failure pid_ stays -1, so listening() is false and the destructor has nothing to kill.
    if (!addressOf(path_, address) || ::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(pipeFds[0]);
        listenAsNobody(address, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    report_ = pipeFds[0];
    char answer = 'n';
    // A failed fork leaves pid_ negative. A child that exits without answering, or hangs, makes
    // readWhole fail.
    listening_ = pid_ > 0 && readWhole(report_, &answer, 1) && answer == 'y';
}

ForeignListener::~ForeignListener() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (report_ >= 0) ::close(report_);
}

std::vector<long> ForeignListener::connectionsSoFar() {
    std::vector<long> seen;
    sockaddr_un address;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0 || !addressOf(path_, address) ||
        ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (s >= 0) ::close(s);
        // A lone -1 means the listener could not be reached.
        seen.push_back(-1);
        return seen;
    }
    // Sending the marker and then shutting down the write side ends the child's read loop for this
    // connection, so its Record follows those of every earlier connection.
    [[maybe_unused]] const ssize_t n = ::write(s, &kMark, 1);
    ::shutdown(s, SHUT_WR);
    for (;;) {
        Record record;
        if (!readWhole(report_, &record, sizeof record)) {
            seen.push_back(-1);  // the child is gone or stuck
            break;
        }
        if (record.bytes == 1 && record.first == kMark) break;
        seen.push_back(record.bytes);
    }
    ::close(s);
    return seen;
}

}  // namespace myravia::test

/*
 * Runs a loopback TCP server on a background thread and answers each accepted connection according
 * to the chosen behaviour, for testing a Time Protocol client. The constructor binds a free port,
 * opens a wake pipe and starts Serve. The destructor writes one byte to that pipe, which every
 * wait in Serve also watches, so the thread returns and can be joined before the descriptors
 * close. Connections are handled one at a time, in the order they were accepted.
 */
#include "support/fake_time_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace myravia::test {

namespace {

// Binding to port 0 lets the kernel choose a free port, and getsockname reads it back into port.
// On any failure the socket is closed before throwing.
int ListenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on loopback");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until the socket or the wake pipe is readable; true for the socket.
bool WaitUnlessWoken(int fd, int wake) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    // The call is retried only when poll itself fails. When a wake byte and a connection are both
    // pending, the wake byte wins, so stopping takes priority.
    while (::poll(p, 2, -1) < 0) {}
    return !(p[1].revents & POLLIN) && (p[0].revents & (POLLIN | POLLHUP | POLLERR));
}

}  // namespace

FakeTimeServer::FakeTimeServer(Behaviour behaviour, std::vector<std::uint8_t> bytes)
    : behaviour_(behaviour), bytes_(std::move(bytes)) {
    listener_ = ListenOnLoopback(port_);
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    thread_ = std::thread([this] { Serve(); });
}

FakeTimeServer::~FakeTimeServer() {
    const char stop = 1;
    // The byte is never read, so the pipe stays readable and every later poll in Serve sees it.
    [[maybe_unused]] const auto n = ::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

// The port is bound and released at once, so it was free a moment ago and has no listener.
std::uint16_t FakeTimeServer::ClosedPort() {
    std::uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

void FakeTimeServer::Serve() {
    while (WaitUnlessWoken(listener_, wake_[0])) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        if (behaviour_ == Behaviour::Drip) {
            for (std::size_t i = 0; i < bytes_.size(); ++i) {
                if (i > 0) {
                    // The pause, unless the server is being stopped.
                    pollfd p{wake_[0], POLLIN, 0};
                    // Waits kDripPauseMs before every byte but the first, so three bytes take
                    // about 400 ms. A wake byte during a pause ends Serve at once.
                    if (::poll(&p, 1, kDripPauseMs) > 0) {
                        ::close(client);
                        return;
                    }
                }
                if (::send(client, &bytes_[i], 1, MSG_NOSIGNAL) <= 0) break;
            }
            ::close(client);
            continue;
        }
        // Send, Stall and Flood all begin with the given bytes in a single send. Send then falls
        // through to the close below.
        if (!bytes_.empty()) ::send(client, bytes_.data(), bytes_.size(), MSG_NOSIGNAL);
        if (behaviour_ == Behaviour::Flood) {
            std::vector<std::uint8_t> block(64 * 1024, 0xAB);
            std::uint64_t sent = 0;
            // 4 << 30 bytes is 4 GiB, sent in 64 KiB blocks of 0xAB.
            const std::uint64_t limit = std::uint64_t{4} << 30;
            while (sent < limit) {
                const ssize_t n = ::send(client, block.data(), block.size(), MSG_NOSIGNAL);
                if (n <= 0) break;  // the client closed
                sent += static_cast<std::uint64_t>(n);
            }
        } else if (behaviour_ == Behaviour::Stall) {
            // Hold until the client gives up or the server is stopped.
            pollfd p[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            while (::poll(p, 2, -1) < 0) {}
            // The wait ends when the client sends data or closes, or when the wake pipe fires.
            // Only the wake pipe stops the server.
            const bool stopping = p[1].revents & POLLIN;
            ::close(client);
            if (stopping) return;
            continue;
        }
        ::close(client);
    }
}

}  // namespace myravia::test

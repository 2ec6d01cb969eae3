/*
 * Fetches one Time Protocol reply. Fetch parses the address, resolves it by a deadline of now plus
 * the time-out, then tries the addresses in order with non-blocking sockets until one connects
 * before that same deadline. The reply is then read within a fresh time-out, and TimeReply decides
 * whether the bytes form a time. Socket closes its descriptor on scope exit, so each failed
 * attempt is closed before the next is made.
 */
#include "platform/time_server_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/time_reply.h"
#include "platform/name_lookup.h"

namespace myravia {

namespace {

using Clock = std::chrono::steady_clock;

// Sole owner of a descriptor; not copyable, so it is closed exactly once.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Milliseconds left until the deadline, never below zero.
int MillisecondsUntil(Clock::time_point deadline) {
    // Truncates toward zero: 1.9 ms left waits 1 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the events on the socket until the deadline; false on timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // A passed deadline gives a zero time-out, so poll checks once without blocking.
        const int n = ::poll(&p, 1, MillisecondsUntil(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        // On EINTR the loop polls again with the time recomputed from the deadline.
        if (errno != EINTR) return false;
    }
}

bool ConnectBefore(int fd, const addrinfo* ai, Clock::time_point deadline) {
    // A non-blocking connect normally returns EINPROGRESS; its outcome is known once the socket is
    // writable and SO_ERROR is read.
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

TimeServerClient::Result ReadReply(int fd, Clock::time_point deadline) {
    TimeReply reply;
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline)) break;  // stalled: what came so far decides
        std::uint8_t chunk[8];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            // A receive error yields the default result, NoTime.
            return {};
        }
        if (n == 0) break;                                              // the server closed
        // Add refuses bytes once the reply has grown past a time.
        if (!reply.Add(chunk, static_cast<std::size_t>(n))) return {};  // more than a time
    }
    // Four bytes followed by the server closing (or by the deadline) give Received with those
    // seconds.
    if (const auto seconds = reply.SecondsSince1970()) return {TimeServerClient::Status::Received, *seconds};
    return {};
}

}  // namespace

// Examples: "[::1]:123" gives host "::1", port 123; "::1" has two colons, so the whole text is the
// host with the default port; "host:" and "[::1]x" give nothing.
std::optional<TimeServerClient::Address> TimeServerClient::ParseAddress(const std::string& text) {
    Address address;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        // "[]" yields an empty host, rejected below.
        address.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
            if (portText.empty()) return std::nullopt;
        }
    } else {
        const auto colon = text.find(':');
        // A bare IPv6 address has several colons and no port.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            address.host = text.substr(0, colon);
            portText = text.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        } else {
            address.host = text;
        }
    }
    if (address.host.empty()) return std::nullopt;
    if (!portText.empty()) {
        unsigned value = 0;
        // from_chars accepts digits only, so a sign, "80x" or an empty port fail; 0 and anything
        // above 65535 are refused too.
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(value);
    }
    return address;
}

TimeServerClient::Result TimeServerClient::Fetch(const std::string& text) const {
    const auto address = ParseAddress(text);
    if (!address) return {Status::Unreachable, 0};

    // The name, then the connection, must be found within the time-out.
    const auto connectBy = Clock::now() + timeout_;
    // An unparsable address or an unresolved name both report Unreachable.
    const NameLookup::Addresses found = NameLookup::Resolve(address->host, address->port, connectBy);
    if (!found) return {Status::Unreachable, 0};

    bool madeSocket = false;
    Result result{Status::Unreachable, 0};
    for (const addrinfo* ai = found.get(); ai; ai = ai->ai_next) {
        Socket socket(
            ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
        if (socket.fd() < 0) continue;
        madeSocket = true;
        // Failed connections move on to the next address; all share connectBy, so later ones get
        // only the time that is left.
        if (!ConnectBefore(socket.fd(), ai, connectBy)) continue;
        // The reply gets a whole time-out of its own, counted from the connection.
        result = ReadReply(socket.fd(), Clock::now() + timeout_);
        break;
    }
    // NoSocket only when every socket() call failed; if any socket was made but none connected,
    // the result is Unreachable.
    if (!madeSocket) return {Status::NoSocket, 0};
    return result;
}

}  // namespace myravia

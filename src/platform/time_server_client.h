#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace myravia {

// Asks a Time Protocol server (RFC 868, TCP) for the time: connect, read the
// four-byte reply, close. Every wait is bounded (the name and the connection
// within the time-out, then the whole reply within another, however slowly
// its bytes come), and at most five bytes are ever read, so a silent,
// dripping or endless server ends in a failure, never a hang.
class TimeServerClient {
public:
    static constexpr std::uint16_t kDefaultPort = 37;

    enum class Status {
        Received,     // four bytes, then the server closed
        NoSocket,     // no stream socket could be made
        Unreachable,  // the name did not resolve or no connection was made
        NoTime,       // the reply was short, long, late or failed
    };
    struct Result {
        Status status = Status::NoTime;
        std::uint32_t secondsSince1970 = 0;  // when Received
    };

    struct Address {
        std::string host;
        std::uint16_t port = kDefaultPort;
    };
    // "host", "host:port" or "[v6 address]:port"; nothing for an empty host
    // or a port that is not a number from 1 to 65535.
    static std::optional<Address> ParseAddress(const std::string& text);

    explicit TimeServerClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    Result Fetch(const std::string& address) const;

private:
    std::chrono::milliseconds timeout_;  // for the connection, then for the reply
};

}  // namespace myravia

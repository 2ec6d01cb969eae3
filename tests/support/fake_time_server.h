#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace myravia::test {

// A Time Protocol server on 127.0.0.1 and a free port, answering every
// connection the same way until it is destroyed.
class FakeTimeServer {
public:
    enum class Behaviour {
        Send,   // the given bytes, then close
        Stall,  // the given bytes, then hold the connection open, silent
        Flood,  // bytes without end (until the client goes or 4 GB went)
        Drip,   // the given bytes one at a time, kDripPauseMs apart, then close
    };
    static constexpr int kDripPauseMs = 200;

    FakeTimeServer(Behaviour behaviour, std::vector<std::uint8_t> bytes);
    ~FakeTimeServer();
    FakeTimeServer(const FakeTimeServer&) = delete;
    FakeTimeServer& operator=(const FakeTimeServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_.load(); }

    // A loopback port where nothing listens.
    static std::uint16_t ClosedPort();

private:
    void Serve();

    Behaviour behaviour_;
    std::vector<std::uint8_t> bytes_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace myravia::test

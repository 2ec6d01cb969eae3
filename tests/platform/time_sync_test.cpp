#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/time_server_client.h"
#include "platform/time_sync.h"
#include "support/fake_system_clock.h"
#include "support/fake_time_server.h"

using namespace myravia;
using myravia::test::FakeSystemClock;
using myravia::test::FakeTimeServer;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

namespace {

const UtcTime kFebruary2019{2019, 2, 2, 11, 39, 44};
// For runs that must read the server's time.
constexpr std::chrono::milliseconds kReadDeadline{3000};

}  // namespace

TEST(TimeServerAddress, ReadsHostAndOptionalPort) {
    using Address = TimeServerClient::Address;
    struct Case {
        std::string text;
        std::optional<Address> address;
    } cases[] = {
        {"time.example.org", Address{"time.example.org", 37}},
        {"time.example.org:1037", Address{"time.example.org", 1037}},
        {"127.0.0.1:65535", Address{"127.0.0.1", 65535}},
        {"[::1]:40", Address{"::1", 40}},
        {"[::1]", Address{"::1", 37}},
        {"::1", Address{"::1", 37}},
        {"", std::nullopt},
        {":37", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:99999999999999999999", std::nullopt},
        {"host:37x", std::nullopt},
        {"host:-1", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[]:37", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = TimeServerClient::ParseAddress(c.text);
        ASSERT_EQ(got.has_value(), c.address.has_value());
        if (got) {
            EXPECT_EQ(got->host, c.address->host);
            EXPECT_EQ(got->port, c.address->port);
        }
    }
}

TEST(TimeSync, ServerSettingFallsBackToThePublicServer) {
    EXPECT_EQ(TimeSync::ServerFrom(""), TimeSync::kDefaultServer);
    EXPECT_EQ(TimeSync::ServerFrom("  \t"), TimeSync::kDefaultServer);
    EXPECT_EQ(TimeSync::ServerFrom(" clock.lan:3737 "), "clock.lan:3737");
}

// Each server behaviour against a clock that records; every wait ends within
// the short timeout, and a failure never touches the clock.
TEST(TimeSync, ServerRepliesDecideWhetherTheClockIsSet) {
    using B = FakeTimeServer::Behaviour;
    using O = TimeSync::Outcome;
    struct Case {
        const char* name;
        B behaviour;
        Bytes bytes;
        O outcome;
    } cases[] = {
        {"four bytes then close", B::Send, {0xE0, 0x00, 0x00, 0x00}, O::Updated},
        {"four bytes then silence", B::Stall, {0xE0, 0x00, 0x00, 0x00}, O::Updated},
        {"nothing then close", B::Send, {}, O::NoTime},
        {"three bytes then close", B::Send, {0xE0, 0x00, 0x00}, O::NoTime},
        {"three bytes then silence", B::Stall, {0xE0, 0x00, 0x00}, O::NoTime},
        {"silence", B::Stall, {}, O::NoTime},
        {"five bytes", B::Send, {0xE0, 0x00, 0x00, 0x00, 0x00}, O::NoTime},
        {"a time followed by gigabytes", B::Flood, {0xE0, 0x00, 0x00, 0x00}, O::NoTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTimeServer server(c.behaviour, c.bytes);
        FakeSystemClock clock;
        // A reply that must be read gets a deadline a loaded machine keeps; one
        // that must fail gets the short one, which it has to end within.
        const auto deadline = c.outcome == O::Updated ? kReadDeadline : 300ms;
        const TimeSync::Result result = TimeSync::Run(server.address(), clock, deadline);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(server.connections(), 1);
        if (c.outcome == O::Updated) {
            EXPECT_EQ(clock.set(), std::vector<UtcTime>{kFebruary2019});
            EXPECT_EQ(result.time, kFebruary2019);
        } else {
            EXPECT_EQ(clock.asks(), 0);
        }
    }
}

// Four bytes that come a fifth of a second apart take longer than the half
// second the reply may take in all: the deadline is for the whole reply, not
// for each byte, so a dripping server ends in a failure too.
TEST(TimeSync, AReplyThatDripsInEndsAtTheDeadline) {
    FakeTimeServer server(FakeTimeServer::Behaviour::Drip, {0xE0, 0x00, 0x00, 0x00});
    FakeSystemClock clock;
    static_assert(3 * FakeTimeServer::kDripPauseMs > 500);
    EXPECT_EQ(TimeSync::Run(server.address(), clock, 500ms).outcome, TimeSync::Outcome::NoTime);
    EXPECT_EQ(clock.asks(), 0);
    // With time for all four bytes, the same server is believed.
    FakeSystemClock patient;
    EXPECT_EQ(TimeSync::Run(server.address(), patient, 5s).outcome, TimeSync::Outcome::Updated);
    EXPECT_EQ(patient.set(), std::vector<UtcTime>{kFebruary2019});
}

// A name (not a numeric address) is looked up within the time-out too;
// "localhost" comes from the hosts file, so nothing leaves the machine.
TEST(TimeSync, AServerNamedByNameIsReached) {
    FakeTimeServer server(FakeTimeServer::Behaviour::Send, {0xE0, 0x00, 0x00, 0x00});
    FakeSystemClock clock;
    EXPECT_EQ(TimeSync::Run("localhost:" + std::to_string(server.port()), clock, 5s).outcome,
              TimeSync::Outcome::Updated);
}

TEST(TimeSync, NoServerListeningIsUnreachableAndSilent) {
    FakeSystemClock clock;
    const auto port = FakeTimeServer::ClosedPort();
    const auto result = TimeSync::Run("127.0.0.1:" + std::to_string(port), clock, 300ms);
    EXPECT_EQ(result.outcome, TimeSync::Outcome::Unreachable);
    EXPECT_EQ(clock.asks(), 0);
    EXPECT_EQ(TimeSync::MessageFor(result, true), std::nullopt);
    // A setting that names no usable port is no server either.
    EXPECT_EQ(TimeSync::Run("127.0.0.1:0", clock, 300ms).outcome, TimeSync::Outcome::Unreachable);
}

// A process out of file descriptors cannot make the socket: that is said
// ("Could not create socket!"), not mistaken for an unreachable server.
TEST(TimeSync, NoSocketWhenNoDescriptorIsLeft) {
    FakeTimeServer server(FakeTimeServer::Behaviour::Send, {0xE0, 0x00, 0x00, 0x00});
    const std::string address = server.address();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Use up every descriptor the limit allows.
        rlimit limit{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(100);
        while (dup(0) >= 0) {}
        FakeSystemClock clock;
        const auto result = TimeSync::Run(address, clock, 300ms);
        _exit(static_cast<int>(result.outcome) + 10 * clock.asks());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(TimeSync::Outcome::NoSocket));
}

TEST(TimeSync, EveryRunAgainstAnEmptyReplyFails) {
    FakeTimeServer server(FakeTimeServer::Behaviour::Send, {});
    FakeSystemClock clock;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TimeSync::Run(server.address(), clock, 300ms).outcome, TimeSync::Outcome::NoTime);
    EXPECT_EQ(server.connections(), 3);
    EXPECT_EQ(clock.asks(), 0);
}

TEST(TimeSync, RefusedClockIsReportedAndNothingIsSet) {
    FakeTimeServer server(FakeTimeServer::Behaviour::Send, {0xE0, 0x00, 0x00, 0x00});
    FakeSystemClock clock(EPERM);
    const auto result = TimeSync::Run(server.address(), clock, kReadDeadline);
    EXPECT_EQ(result.outcome, TimeSync::Outcome::ClockRefused);
    EXPECT_EQ(result.error, EPERM);
    EXPECT_EQ(clock.asks(), 1);
    EXPECT_TRUE(clock.set().empty());
}

TEST(TimeSync, MessagesFollowTheOutcome) {
    using O = TimeSync::Outcome;
    using I = TimeSync::Icon;
    struct Case {
        O outcome;
        int error;
        bool show;
        std::optional<std::string> text;
        I icon;
    } cases[] = {
        {O::Updated, 0, true, "Your System's clock has been updated to Atomic Time.", I::Information},
        {O::Updated, 0, false, std::nullopt, I::None},
        {O::NoSocket, 0, true, "Could not create socket!", I::None},
        {O::NoSocket, 0, false, "Could not create socket!", I::None},
        {O::NoTime, 0, true, "Could not receive current time from Time Server!", I::Error},
        {O::NoTime, 0, false, "Could not receive current time from Time Server!", I::Error},
        {O::Unreachable, 0, true, std::nullopt, I::None},
        {O::ClockRefused, EPERM, true,
         "Your System's clock was not changed: this program has no right to change it.", I::Error},
        {O::ClockRefused, EPERM, false,
         "Your System's clock was not changed: this program has no right to change it.", I::Error},
        {O::ClockRefused, EINVAL, true, "Your System's clock was not changed: Invalid argument.", I::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.show);
        const auto message = TimeSync::MessageFor({c.outcome, {}, c.error}, c.show);
        ASSERT_EQ(message.has_value(), c.text.has_value());
        if (message) {
            EXPECT_EQ(message->text, *c.text);
            EXPECT_EQ(message->icon, c.icon);
        }
    }
}

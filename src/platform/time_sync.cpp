/*
 * Runs one atomic-time sync and words its result. Run fetches a reply, maps the client's status
 * onto an Outcome and converts the seconds to UTC fields with TimeReply. It then hands them to the
 * SystemClock and keeps any nonzero error it returns. MessageFor turns a Result into text and an
 * icon: it stays silent for an unreachable server, and for a success when asked. ServerFrom picks
 * the server from the setting.
 */
#include "platform/time_sync.h"

#include <cerrno>
#include <cstring>

#include "base/time_reply.h"
#include "platform/time_server_client.h"

namespace myravia {

// Trims blanks and tabs only: "  host:37\t" becomes "host:37"; an empty or all-blank setting gives
// the default server.
std::string TimeSync::ServerFrom(const std::string& setting) {
    const auto first = setting.find_first_not_of(" \t");
    if (first == std::string::npos) return kDefaultServer;
    const auto last = setting.find_last_not_of(" \t");
    return setting.substr(first, last - first + 1);
}

TimeSync::Result TimeSync::Run(const std::string& server, SystemClock& clock,
                               std::chrono::milliseconds timeout) {
    const TimeServerClient::Result reply = TimeServerClient(timeout).Fetch(server);
    switch (reply.status) {
    case TimeServerClient::Status::NoSocket: return {Outcome::NoSocket, {}, 0};
    case TimeServerClient::Status::Unreachable: return {Outcome::Unreachable, {}, 0};
    case TimeServerClient::Status::NoTime: return {Outcome::NoTime, {}, 0};
    case TimeServerClient::Status::Received: break;
    }
    const UtcTime time = TimeReply::ToUtc(reply.secondsSince1970);
    // The time is kept even when refused, with the error number for the message.
    if (const int error = clock.SetUtc(time); error != 0) return {Outcome::ClockRefused, time, error};
    return {Outcome::Updated, time, 0};
}

std::optional<TimeSync::Message> TimeSync::MessageFor(const Result& result, bool showResult) {
    switch (result.outcome) {
    case Outcome::NoSocket: return Message{"Could not create socket!", Icon::None};
    case Outcome::Unreachable: return std::nullopt;
    case Outcome::NoTime: return Message{"Could not receive current time from Time Server!", Icon::Error};
    case Outcome::ClockRefused: {
        // Told whatever the flag: the user asked for a change that did not happen.
        const std::string reason = result.error == EPERM
                                       ? std::string("this program has no right to change it")
                                       : std::string(std::strerror(result.error));
        return Message{"Your System's clock was not changed: " + reason + ".", Icon::Error};
    }
    case Outcome::Updated:
        if (!showResult) return std::nullopt;
        return Message{"Your System's clock has been updated to Atomic Time.", Icon::Information};
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

}  // namespace myravia

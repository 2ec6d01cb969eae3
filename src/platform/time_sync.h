#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/system_clock.h"

namespace myravia {

// One run of the atomic-time command: ask the time server, set the clock,
// and say what the user is told. Plain C++; the window runs it on a thread.
class TimeSync {
public:
    // A public server that still answers the Time Protocol on TCP port 37.
    static constexpr const char* kDefaultServer = "time.nist.gov";
    static constexpr std::chrono::seconds kTimeout{10};

    enum class Outcome {
        Updated,       // the clock now shows the server's time
        NoSocket,      // no socket could be made
        Unreachable,   // no connection; nothing is said
        NoTime,        // no four-byte reply came
        ClockRefused,  // the system would not let the clock be set
    };
    struct Result {
        Outcome outcome = Outcome::NoTime;
        UtcTime time;   // the server's time, when one came
        int error = 0;  // the system's error number, when the clock refused
    };

    enum class Icon { None, Error, Information };
    struct Message {
        std::string text;
        Icon icon = Icon::None;
    };

    // The server named in "Settings"/"TimeServer", or the default when empty.
    static std::string ServerFrom(const std::string& setting);
    static Result Run(const std::string& server, SystemClock& clock,
                      std::chrono::milliseconds timeout = kTimeout);
    // What is shown for a result; nothing for an unreachable server or a
    // success the caller asked not to show.
    static std::optional<Message> MessageFor(const Result& result, bool showResult);
};

}  // namespace myravia

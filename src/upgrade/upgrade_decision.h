#pragma once

#include <string>
#include <string_view>

namespace myravia {

// What the upgrade server's one-line reply means for one installed version.
class UpgradeDecision {
public:
    struct Reply {
        std::string a, b, c;  // fields each ended by ";"; a field without ";" stays empty
    };
    struct Result {
        std::string answer;         // empty: nothing to do; "Unknown"; else a download address
        std::string latestVersion;  // as the server gave it
    };

    static constexpr const char* kUnknown = "Unknown";

    static Reply ParseReply(std::string_view line);
    // True when installed is older than latest ("Unknown" always is).
    static bool IsOlder(std::string_view installed, std::string_view latest);
    // mode 0: field C is the latest version (external players); mode 1: field A (the program).
    static Result Decide(bool requestFailed, std::string_view replyLine, std::string_view installed,
                         int mode);
    // The first line of a reply body, without its line end.
    static std::string FirstLine(std::string_view body);
};

}  // namespace myravia

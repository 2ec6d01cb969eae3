#pragma once

#include "upgrade_decision.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace myravia {

class SettingsStore;

// Asks the maker's upgrade server whether a newer version exists. Runs on
// whatever thread calls it (it spins its own event loop).
class UpgradeQuery {
public:
    static constexpr const char* kUserAgent = "Mozilla/2.0 (compatible; MSIE 5.00; Windows 98)";
    // No server is built in: until "Options"/"UpgradeServer" names one, there
    // is nobody to ask, and start-up does not pretend the machine is off line.
    static constexpr const char* kDefaultServer = "";
    // This platform is not in the server's list of Windows codes.
    static constexpr const char* kOperatingSystemCode = "LINUX";
    // The whole reply must come within this, however slowly it trickles in
    // (Qt's transfer timeout starts again with every byte).
    static constexpr std::chrono::milliseconds kDeadline{15000};
    // Only the first line matters; more than this is no reply of the server's.
    static constexpr std::int64_t kMaxReplyBytes = 64 * 1024;

    // server: "http://host[:port]"; the setting "Options"/"UpgradeServer" names it.
    explicit UpgradeQuery(std::string server, std::chrono::milliseconds deadline = kDeadline);
    static std::string serverFromSettings(const SettingsStore& settings);

    UpgradeDecision::Result run(const std::string& installedVersion, const std::string& playerCode,
                                int mode) const;

    // The address a query asks; empty when the server is not an HTTP address.
    std::string requestUrl(const std::string& playerCode) const;

    // One request and its reply as read: at most kMaxReplyBytes are kept,
    // and a longer reply or one not whole by the deadline is a failure.
    struct Reply {
        bool failed = false;
        std::string error;  // what the error reporter is told
        std::string body;
        std::int64_t bytesRead = 0;  // taken from the reply, kept or not
    };
    Reply fetch(const std::string& address) const;

    // Called with the error text of the first failed request of the run, from the
    // querying thread; later failures are silent.
    static void setErrorReporter(std::function<void(const std::string&)> reporter);
    static void resetErrorReportForTests();

private:
    std::string server_;
    std::chrono::milliseconds deadline_;
};

}  // namespace myravia

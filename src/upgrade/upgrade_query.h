#pragma once

#include "upgrade_decision.h"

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
    static constexpr int kTimeoutMs = 15000;

    // server: "http://host[:port]"; the setting "Options"/"UpgradeServer" names it.
    explicit UpgradeQuery(std::string server);
    static std::string serverFromSettings(const SettingsStore& settings);

    UpgradeDecision::Result run(const std::string& installedVersion, const std::string& playerCode,
                                int mode) const;

    // The address a query asks; empty when the server is not an HTTP address.
    std::string requestUrl(const std::string& playerCode) const;

    // Called with the error text of the first failed request of the run, from the
    // querying thread; later failures are silent.
    static void setErrorReporter(std::function<void(const std::string&)> reporter);
    static void resetErrorReportForTests();

private:
    std::string server_;
};

}  // namespace myravia

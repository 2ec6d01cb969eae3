#pragma once

#include <optional>
#include <string>

#include "upgrade/installed_player_probe.h"
#include "upgrade/upgrade_decision.h"

namespace myravia {

// What the version-check wizard shows for one player: the status texts while
// it is checked, and the row once the server has answered. Plain C++.
class VersionCheckRules {
public:
    using Player = InstalledPlayerProbe::Player;
    enum class Mark { None, Check, Cross };

    static constexpr const char* kServerNotFound = "Server not found!";
    static constexpr const char* kCompleted = "Checking Completed";
    static constexpr const char* kCollecting = "Collecting version information ...";
    static constexpr const char* kNoServer =
        "No upgrade server is set (\"Options\"/\"UpgradeServer\"), so versions were not checked.";

    struct Row {
        std::string status;   // the status line after the answer
        std::string version;  // the row's version text
        Mark mark = Mark::None;
        std::string address;  // a download page (http or https) when an upgrade is offered
        std::string button;   // "Upgrade", "Install", or "" for no button
    };

    // The row's name in the list.
    static std::string NameOf(Player player);
    // "Checking Windows Media Player version." and the like.
    static std::string CheckingText(Player player);
    // "Windows Media Player version is " and the like, followed by the version.
    static std::string VersionText(Player player, const std::string& shown);
    // The row after the server answered about the probed version.
    static Row Decide(Player player, const InstalledPlayerProbe::Row& probed,
                      const UpgradeDecision::Result& answer);
    // The row when there is no server to ask: the version, no mark.
    static Row Unasked(Player player, const InstalledPlayerProbe::Row& probed);
};

}  // namespace myravia

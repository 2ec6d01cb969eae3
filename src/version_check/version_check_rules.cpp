/*
 * Pure mapping from a player, its probe result and the server's answer to the texts and row
 * contents the checking page shows, with no Qt types involved. Decide picks one of four cases from
 * the answer string; Unasked covers the case where no server is set.
 */
#include "version_check/version_check_rules.h"

namespace myravia {

namespace {

bool IsWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

std::string VersionCheckRules::NameOf(Player player) {
    return std::string(InstalledPlayerProbe::NameOf(player));
}

std::string VersionCheckRules::CheckingText(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "Checking Windows Media Player version.";
    case Player::Real: return "Checking Real Player version.";
    case Player::QuickTime: return "Checking Quicktime Player version.";
    case Player::InternetExplorer: return "Checking Internet Explorer version.";
    }
    // Reached only for a value outside the enum, which gives an empty text.
    return {};
}

std::string VersionCheckRules::VersionText(Player player, const std::string& shown) {
    switch (player) {
    case Player::WindowsMedia: return "Windows Media Player version is " + shown;
    case Player::Real: return "Real Player version is " + shown;
    case Player::QuickTime: return "Quicktime Player version is " + shown;
    case Player::InternetExplorer: return "Internet Explorer version is " + shown;
    }
    return shown;
}

VersionCheckRules::Row VersionCheckRules::Decide(Player player, const InstalledPlayerProbe::Row& probed,
                                                 const UpgradeDecision::Result& answer) {
    // Example: shown "9.0" with an https answer gives a Cross, the address and "Upgrade"; the same
    // answer with shown equal to kNotInstalled gives "Install".
    Row row;
    row.status = VersionText(player, probed.shown);
    row.version = probed.shown;
    const bool notInstalled = probed.shown == InstalledPlayerProbe::kNotInstalled;
    if (answer.answer.empty()) {
        row.status += " is latest version.";
        row.mark = Mark::Check;
    } else if (answer.answer == UpgradeDecision::kUnknown && !notInstalled) {
        row.mark = Mark::Check;
        row.version = kServerNotFound;
    } else if (IsWebAddress(answer.answer)) {
        row.mark = Mark::Cross;
        row.address = answer.answer;
        row.button = notInstalled ? "Install" : "Upgrade";
    } else {
        // Anything but a web page is never opened: no button, and the
        // server's failure is said ("Unknown" for a player not installed).
        row.mark = Mark::Cross;
        row.version = kServerNotFound;
    }
    return row;
}

VersionCheckRules::Row VersionCheckRules::Unasked(Player player, const InstalledPlayerProbe::Row& probed) {
    Row row;
    row.status = VersionText(player, probed.shown);
    row.version = probed.shown;
    return row;
}

}  // namespace myravia

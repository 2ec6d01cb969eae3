#include "upgrade/installed_player_probe.h"

namespace myravia {

std::string_view InstalledPlayerProbe::NameOf(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "Windows Media Player";
    case Player::Real: return "Real Player";
    case Player::QuickTime: return "QuickTime Player";
    case Player::InternetExplorer: return "Internet Explorer";
    }
    return {};
}

std::string_view InstalledPlayerProbe::CodeOf(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "WMP";
    case Player::Real: return "RN";
    case Player::QuickTime: return "QT";
    case Player::InternetExplorer: return "IE";
    }
    return {};
}

std::string InstalledPlayerProbe::Ask(const std::function<std::string()>& source) {
    return source ? source() : std::string(kUnknown);
}

InstalledPlayerProbe::Row InstalledPlayerProbe::Probe(Player player) const {
    if (player == Player::InternetExplorer) {
        const std::string engine = Ask(sources_.webEngine);
        if (engine.empty()) return {kUnknown, kNotInstalled};
        if (engine == kUnknown) return {kUnknown, kUnknown};
        return {engine, "Qt WebEngine " + engine};
    }
    const std::string core = Ask(sources_.mediaCore);
    if (core.empty()) return {kUnknown, kNotInstalled};
    const std::string format = Ask(sources_.formatLibrary);
    std::string shown = core == kUnknown ? std::string("libmpv") : "libmpv " + core;
    if (!format.empty() && format != kUnknown) shown += ", libavformat " + format;
    return {core, core == kUnknown && shown == "libmpv" ? std::string(kUnknown) : shown};
}

}  // namespace myravia

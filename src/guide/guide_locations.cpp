/*
 * Works out where the guide's two movies are loaded from. ServerOf turns a configured server
 * setting into a bare "http(s)://host[:port]" or nothing, and Choose builds both addresses from
 * that server, lets the profile's keys override each one, then falls back to the local movies when
 * the machine is off line or either address is still empty.
 */
#include "guide_locations.h"

#include "base/ascii_text.h"
#include "base/ini_file.h"

#include <cctype>

namespace myravia {

std::string GuideLocations::ServerOf(const std::string& setting) {
    std::string s = setting;
    while (!s.empty() && (s.back() == '/' || std::isspace(static_cast<unsigned char>(s.back()))))
        s.pop_back();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    std::size_t hostAt = 0;
    if (startsWithNoCase(s, "http://")) hostAt = 7;
    else if (startsWithNoCase(s, "https://"))
        hostAt = 8;
    else
        return {};
    if (hostAt >= s.size()) return {};
    // host[:port] only: no path, query, user or blanks.
    for (std::size_t i = hostAt; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Brackets and colons are allowed so that a port and an IPv6 host pass; any slash, "@",
        // "?" or blank inside rejects the whole value.
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return {};
    }
    return s;
}

GuideLocations GuideLocations::Choose(const std::string& guideServer, const std::string* profileText,
                                      bool connected, const std::string& fallbackFolder) {
    GuideLocations l;
    const std::string server = ServerOf(guideServer);
    if (!server.empty()) {
        l.top = server + "/v2/top.swf";
        l.bottom = server + "/v2/main.swf";
    }
    if (profileText) {
        const IniFile profile = IniFile::parse(*profileText);
        // A key that is missing keeps what was there.
        if (profile.hasKey("URL", "TopWindow"))
            l.top = profile.getString("URL", "TopWindow", l.top, kMaxLocation + 1);
        if (profile.hasKey("URL", "BottomWindow"))
            l.bottom = profile.getString("URL", "BottomWindow", l.bottom, kMaxLocation + 1);
    }
    // Both addresses are replaced together, so the guide never mixes a server movie with a local
    // one.
    if (!connected || l.top.empty() || l.bottom.empty()) {
        l.top = fallbackFolder + kTopFallback;
        l.bottom = fallbackFolder + kBottomFallback;
        l.fallback = true;
    }
    return l;
}

}  // namespace myravia

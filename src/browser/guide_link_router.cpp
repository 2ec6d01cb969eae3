/*
 * Decides where a navigation of the guide's page goes from the target frame name and any script
 * assignment written in the address. RouteLink first reads a quoted width and height from the
 * address, then, for links aimed at navigator or main, looks for an assignment to the video or
 * minibrowser frame, then checks direct targets and finally the media kind; the first match
 * returns, and an empty Route means the page goes on.
 */
#include "browser/guide_link_router.h"

#include "media/media_kinds.h"

#include <cctype>

namespace myravia {

namespace {

// Reads leading decimal digits and stops at the first non-digit, so "550px" gives 550 and "" gives
// 0; if more digits follow once the value is above 100000, the result is 0, meaning no size.
int NumberOf(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 100000) return 0;  // no window is that large
        value = value * 10 + (c - '0');
    }
    return value;
}

// An empty prefix never matches, so with no search server IsSearchPage is false for every address.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (prefix.empty() || s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

bool GuideLinkRouter::QuotedAfter(std::string_view text, std::string_view key, std::string& value) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return false;
    const std::size_t open = text.find('\'', at + key.size());
    if (open == std::string_view::npos) return false;
    const std::size_t close = text.find('\'', open + 1);
    if (close == std::string_view::npos) return false;
    value = std::string(text.substr(open + 1, close - open - 1));
    return true;
}

bool GuideLinkRouter::IsSearchPage(std::string_view address) const {
    return StartsWithNoCase(address, searchServer_);
}

GuideLinkRouter::Route GuideLinkRouter::RouteLink(std::string_view address, std::string_view targetFrame,
                                                  bool havePlayer) const {
    Route route;
    std::string value;
    if (QuotedAfter(address, "width=", value)) route.width = NumberOf(value);
    if (QuotedAfter(address, "height=", value)) route.height = NumberOf(value);
    // Routes to the player carry no size, even when the address asked for one.
    auto toPlayer = [&](std::string what) {
        route.cancel = true;
        route.action = Action::Player;
        route.address = std::move(what);
        route.width = route.height = 0;
        return route;
    };
    // A substring test anywhere in the address; only the minibrowser, video and media rules below
    // look at it, the script assignments above do not.
    const bool blank = address.find(kBlankPage) != std::string_view::npos;

    if (targetFrame == "navigator" || targetFrame == "main") {
        if (QuotedAfter(address, "top.video.location.href", value)) {
            // Without a player the clip address is dropped and only the browser window is shown.
            if (havePlayer) return toPlayer(value);
            route.cancel = true;
            route.action = Action::ShowBrowserPane;
            route.width = route.height = 0;
            return route;
        }
        if (QuotedAfter(address, "top.minibrowser.location.href", value)) {
            route.cancel = true;
            route.action = Action::BrowserPane;
            route.address = value;
            return route;
        }
    }
    if (targetFrame == "minibrowser" && !blank) {
        if (IsSearchPage(address)) {
            route.width = kSearchWidth;
            route.height = kSearchHeight;
        }
        route.cancel = true;
        route.action = Action::BrowserPane;
        route.address = std::string(address);
        return route;
    }
    if (targetFrame == "video" && !blank) return toPlayer(std::string(address));
    // A link with an unknown or other target still goes to the player when GetMediaKind recognises
    // the address, e.g. a plain link to a clip.
    if (!blank && GetMediaKind(address) != MediaKind::Unknown) return toPlayer(std::string(address));
    return Route{};
}

}  // namespace myravia

#pragma once

#include <string>
#include <string_view>

namespace myravia {

// Where a navigation of the guide's page goes. The guide's pages are framesets
// whose frames have names ("navigator", "main", "video", "minibrowser"); a
// link names a frame as its target, and script links assign an address to
// another frame ("javascript:top.video.location.href='clip.wmv'"). Clips go
// to the player, pages for the small browser to the browser window, and
// anything else is left to the page.
class GuideLinkRouter {
public:
    enum class Action {
        None,             // the page goes on as it is
        Player,           // hand the address to the player
        BrowserPane,      // open the address in the browser window, at the size asked
        ShowBrowserPane,  // show the browser window as it is (there is no player)
    };
    struct Route {
        Action action = Action::None;
        bool cancel = false;  // the page's own navigation is stopped
        std::string address;  // as the page wrote it (may be relative)
        int width = 0;        // 0: no size asked
        int height = 0;
    };

    // The blank page the guide's hidden frames hold; never intercepted.
    static constexpr std::string_view kBlankPage = "mvblank.htm";
    // The size of the browser window for a page of the search server.
    static constexpr int kSearchWidth = 550;
    static constexpr int kSearchHeight = 450;

    // searchServer: the start of the search server's addresses ("" = none).
    explicit GuideLinkRouter(std::string searchServer = {}) : searchServer_(std::move(searchServer)) {}

    // address: what the page navigates to, a script address as it is;
    // targetFrame: the name of the frame it goes to ("" when not known).
    Route RouteLink(std::string_view address, std::string_view targetFrame, bool havePlayer = true) const;

    // The text between the first and the second single quote after key;
    // false when key or the quotes are missing.
    static bool QuotedAfter(std::string_view text, std::string_view key, std::string& value);

private:
    bool IsSearchPage(std::string_view address) const;

    std::string searchServer_;
};

}  // namespace myravia

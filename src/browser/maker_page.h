#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace myravia {

// Turns a page of the maker's web server ("/support/", "addsoft/real.html")
// into an address the browser window can show: on the configured server when
// there is one, else the local page of that name, else the local about page.
// Full addresses ("scheme://...") are left as they are.
class MakerPage {
public:
    static constexpr std::string_view kAboutPage = "about.htm";
    // Finds a read-only asset by name; "" when there is none.
    using AssetFinder = std::function<std::string(const std::string& name)>;

    static std::string Resolve(std::string_view page, std::string_view server, const AssetFinder& findAsset);
};

}  // namespace myravia

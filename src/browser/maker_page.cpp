/*
 * Turns a maker page name into an address: full addresses pass through, a configured server gets
 * the path joined after one slash, else the asset finder supplies a local file or the about page.
 */
#include "browser/maker_page.h"

namespace myravia {

namespace {

std::string fileUrl(const std::string& path) { return path.empty() ? std::string() : "file://" + path; }

}  // namespace

std::string MakerPage::Resolve(std::string_view page, std::string_view server, const AssetFinder& findAsset) {
    if (page.find("://") != std::string_view::npos) return std::string(page);
    std::string_view path = page;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!server.empty() && server.back() == '/') server.remove_suffix(1);
    if (!server.empty()) return std::string(server) + "/" + std::string(path);
    if (!findAsset) return {};
    // A local page of that name (the guide's own pages), else the about page.
    if (!path.empty() && path.find("..") == std::string_view::npos) {
        const std::string local = findAsset(std::string(path));
        if (!local.empty()) return fileUrl(local);
    }
    return fileUrl(findAsset(std::string(kAboutPage)));
}

}  // namespace myravia

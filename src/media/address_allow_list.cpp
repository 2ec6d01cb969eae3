/*
 * Decides whether an address may be opened. Text with no scheme counts as a local path. A listed
 * streaming scheme passes only when followed by "://". Any other scheme passes only when the whole
 * text names an existing regular file.
 */
#include "address_allow_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sys/stat.h>

namespace myravia {

namespace {

constexpr std::array<std::string_view, 8> kSchemes = {"http", "https", "mms", "mmsh", "mmst",
                                                      "rtsp", "rtmp", "ftp"};

}  // namespace

std::string AddressAllowList::SchemeOf(std::string_view address) {
    // "C:\x" yields "c"; text with no colon, or with a character such as "/" before one, yields
    // "".
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
    std::string scheme;
    for (char c : address) {
        if (c == ':') return scheme;
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return {};
}

bool AddressAllowList::IsStreamingScheme(std::string_view scheme) {
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

bool AddressAllowList::Allows(std::string_view address) {
    if (address.empty() || address == "-") return false;  // "-" reads standard input
    if (address.find('\0') != std::string_view::npos) return false;
    const std::string scheme = SchemeOf(address);
    if (scheme.empty()) return true;  // a local path
    for (std::string_view allowed : kSchemes) {
        if (scheme == allowed) return address.substr(scheme.size()).rfind("://", 0) == 0;
    }
    // A local file whose name only looks like a scheme ("track:1.mp3").
    struct stat st {};
    const std::string path(address);
    // The text is tried as a file name, so "fd:3" passes only if a regular file of that name
    // exists.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace myravia

/*
 * Splits an address into scheme, host, port and object. The constructor calls parse. When parse
 * fails, the whole text becomes the object and the URL fields are cleared, because parse may
 * already have set scheme_ before it fails. The extension is then taken from the object in either
 * case.
 */
#include "address_object.h"

#include "base/ascii_text.h"

#include <cctype>

namespace myravia {

namespace {

bool isSchemeChar(char c, bool first) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

}  // namespace

bool AddressObject::looksLikeUrl(std::string_view text) {
    const std::size_t sep = text.find("://");
    // One-letter schemes would be drive letters on the systems skins and playlists come from.
    if (sep == std::string_view::npos || sep < 2) return false;
    for (std::size_t i = 0; i < sep; ++i)
        if (!isSchemeChar(text[i], i == 0)) return false;
    return true;
}

AddressObject::AddressObject(std::string_view address) {
    if (!parse(address)) {
        isUrl_ = false;
        scheme_.clear();
        host_.clear();
        port_ = 0;
        object_ = std::string(address);
    }
    // Cutting at "?" keeps a dot in the query out: "/a/song.mp3?v=1.2" gives ".mp3".
    std::string cut = object_.substr(0, object_.find('?'));
    const std::size_t dot = cut.rfind('.');
    if (dot != std::string::npos) extension_ = cut.substr(dot);
}

bool AddressObject::parse(std::string_view address) {
    if (!looksLikeUrl(address)) return false;
    const std::size_t sep = address.find("://");
    scheme_ = std::string(address.substr(0, sep));
    std::string_view rest = address.substr(sep + 3);
    // The authority runs up to the first "/", "?" or "#", or to the end.
    std::size_t authorityEnd = rest.find_first_of("/?#");
    if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = rest.substr(authorityEnd);

    // user:password@ is part of the authority, not the host.
    const std::size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host = hostPort;
    std::string_view port;
    // A bracketed host keeps its brackets: "[::1]:8080" gives host "[::1]" and port "8080";
    // anything after "]" other than ":" fails.
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) return false;
        host = hostPort.substr(0, close + 1);
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') return false;
            port = hostPort.substr(close + 2);
        }
    } else if (const std::size_t colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    // Control characters, space and the listed punctuation make the host invalid.
    for (char c : host) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || c == '\\' || c == '"' || c == '<' || c == '>' || c == '^' || c == '`' || c == '{' ||
            c == '|' || c == '}')
            return false;
    }
    // Only "file" addresses may leave the host out (file:///path).
    if (host.empty() && !equalsNoCase(scheme_, "file")) return false;
    // An empty port ("h:") leaves 0; the bound is tested after each digit, so the value cannot
    // overflow.
    long portValue = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        portValue = portValue * 10 + (c - '0');
        if (portValue > 65535) return false;
    }
    host_ = std::string(host);
    port_ = static_cast<int>(portValue);
    // The object is the path with its query; a fragment is not sent to servers.
    const std::size_t hash = tail.find('#');
    object_ = std::string(tail.substr(0, hash));
    isUrl_ = true;
    return true;
}

}  // namespace myravia

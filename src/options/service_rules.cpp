/*
 * Validates the Services page's values: each Check function returns an empty string when it
 * accepts a value and a message for the user otherwise. The server checks trim blanks first and
 * accept empty text. IsServerAddress parses the scheme, a bracketed IPv6 literal or a plain host
 * name, and an optional port by hand, while the CDDB address is left to the CDDB client's parser.
 * The CD device and sound font checks look at the file system with stat and, for disc images and
 * fonts, at the file's contents.
 */
#include "options/service_rules.h"

#include "media/disc_image_check.h"
#include "platform/cddb_client.h"

#include <cctype>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

namespace myravia {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// isspace gets each char as unsigned char, because a negative char value is undefined for it.
std::string ServiceRules::Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

bool ServiceRules::IsServerAddress(std::string_view text) {
    std::string_view rest;
    if (StartsWithNoCase(text, "http://")) rest = text.substr(7);
    else if (StartsWithNoCase(text, "https://"))
        rest = text.substr(8);
    else
        return false;
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    std::string_view portText;
    bool hasPort = false;
    if (!rest.empty() && rest.front() == '[') {
        // A literal IPv6 address.
        const std::size_t close = rest.find(']');
        // close < 2 rejects "[]": at least one character must sit between the brackets.
        if (close == std::string_view::npos || close < 2) return false;
        for (char c : rest.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        std::string_view host = rest;
        if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            hasPort = true;
            portText = rest.substr(colon + 1);
        }
        if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    if (!hasPort) return true;
    if (portText.empty() || portText.size() > 5) return false;
    int value = 0;
    for (char c : portText) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

std::string ServiceRules::CheckServer(std::string_view text, std::string_view what) {
    const std::string value = Trimmed(text);
    if (value.empty() || IsServerAddress(value)) return {};
    return std::string(what) +
           " must be an address such as http://host or https://host:port, with nothing after the host or "
           "port.";
}

std::string ServiceRules::CheckCddbServer(std::string_view text) {
    const std::string value = Trimmed(text);
    if (value.empty() || CddbClient::parseAddress(value)) return {};
    return "The CD database must be the HTTP address of a CDDB service, such as "
           "http://gnudb.gnudb.org/~cddb/cddb.cgi.";
}

// The path is used as given, without trimming. A block device passes as it is; a regular file
// passes only when DiscImageCheck takes it as a sheet and its check reports Ok.
std::string ServiceRules::CheckCdDevice(const std::string& path) {
    if (path.empty()) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "There is no CD drive or disc image at " + path + ".";
    if (S_ISBLK(st.st_mode)) return {};
    if (S_ISREG(st.st_mode) && DiscImageCheck::IsSheetPath(path)) {
        const DiscImageCheck::Result result = DiscImageCheck::CheckFile(path);
        return result.status == DiscImageCheck::Status::Ok ? std::string()
                                                           : DiscImageCheck::Message(result, path);
    }
    return path + " is neither a CD drive nor a disc image (.cue).";
}

std::string ServiceRules::CheckSoundFont(const std::string& path) {
    if (path.empty()) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "There is no file at " + path + ".";
    // The first 12 bytes must be "RIFF", then four bytes that are not checked here, then "sfbk"; a
    // file shorter than 12 bytes is refused too.
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() != static_cast<std::streamsize>(sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "sfbk", 4) != 0)
        return path + " is not a sound font (.sf2 or .sf3).";
    return {};
}

}  // namespace myravia

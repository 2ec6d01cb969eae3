/*
 * Turns address text into a typed MediaAddress through Parse, the only code that builds one. Parse
 * refuses empty or control-byte text, then branches on the lower-case scheme from SchemeOf:
 * "file:" addresses are decoded by FileUrlToPath and normalised, the listed streaming and CD
 * schemes must carry "//" and a host or a plain track spec, and text with no scheme becomes an
 * absolute normalised path. Each refusal returns nullopt through Refuse. A NetworkDocument origin
 * never yields a LocalFile or Cdda target.
 */
#include "media_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace myravia {

namespace {

struct Scheme {
    std::string_view name;
    AddressKind kind;
};

// Matched against the lower-case scheme; several names share a kind, as mmsh and mmst do Mms.
// IsStreamingScheme skips the cdda row.
constexpr std::array<Scheme, 9> kStreaming = {{
    {"http", AddressKind::Http},
    {"https", AddressKind::Https},
    {"mms", AddressKind::Mms},
    {"mmsh", AddressKind::Mms},
    {"mmst", AddressKind::Mms},
    {"rtsp", AddressKind::Rtsp},
    {"rtmp", AddressKind::Rtmp},
    {"ftp", AddressKind::Ftp},
    {"cdda", AddressKind::Cdda},
}};

// Tab, newline and DEL count too; taking unsigned char keeps bytes above 0x7f from reading as
// negative.
bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<MediaAddress> Refuse(std::string* refusal, const char* why) {
    if (refusal) *refusal = why;
    return std::nullopt;
}

// "a/./b/../c" -> "a/c"; never climbs above the root.
std::string Normalise(const std::string& absolute) {
    std::vector<std::string_view> parts;
    std::string_view rest(absolute);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        // ".." drops the last kept part, and at the root there is none, so "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

std::string Absolute(std::string_view path) {
    if (!path.empty() && path.front() == '/') return Normalise(std::string(path));
    char cwd[PATH_MAX];
    const std::string base = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
    return Normalise(base + "/" + std::string(path));
}

bool IsRegularFile(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "cdda://", "cdda://3", "cdda://2-5": the drive is the player's own setting.
bool IsPlainCdAddress(std::string_view rest) {
    return std::all_of(rest.begin(), rest.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-'; });
}

}  // namespace

std::string MediaAddress::SchemeOf(std::string_view text) {
    // A scheme starts with a letter and ends at the first colon; any other byte before it, or no
    // colon at all, gives "", so "/a:b" and "ab" have none.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    std::string scheme;
    for (char c : text) {
        if (c == ':') return scheme;
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return {};
}

bool MediaAddress::IsStreamingScheme(std::string_view scheme) {
    return scheme != "cdda" && std::any_of(kStreaming.begin(), kStreaming.end(),
                                           [scheme](const Scheme& s) { return s.name == scheme; });
}

std::optional<std::string> MediaAddress::FileUrlToPath(std::string_view url) {
    if (SchemeOf(url) != "file") return std::nullopt;
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsNoCase(host, "localhost")) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    // A query or fragment is not part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // An escape needs two more bytes: "a%2" has its '%' at 1 and size 3, so 1+2>=3 refuses it.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int hi = HexValue(rest[i + 1]);
        const int lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked after decoding, so "%0A" or "%00" is refused although the raw text held no control
    // byte.
    if (HasControlByte(path)) return std::nullopt;
    return path;
}

std::optional<MediaAddress> MediaAddress::Parse(std::string_view text, AddressOrigin origin,
                                                std::string* refusal) {
    if (text.empty() || HasControlByte(text))
        return Refuse(refusal, text.empty() ? kRefusedScheme : kRefusedText);
    const std::string scheme = SchemeOf(text);
    const bool network = origin == AddressOrigin::NetworkDocument;

    if (scheme == "file") {
        if (network) return Refuse(refusal, kRefusedLocal);
        const std::optional<std::string> path = FileUrlToPath(text);
        if (!path) return Refuse(refusal, kRefusedFileUrl);
        return MediaAddress(AddressKind::LocalFile, origin, Normalise(*path));
    }
    for (const Scheme& s : kStreaming) {
        if (scheme != s.name) continue;
        const std::string_view rest = text.substr(scheme.size() + 1);
        if (rest.substr(0, 2) != "//") return Refuse(refusal, kRefusedScheme);
        if (s.kind == AddressKind::Cdda) {
            if (network) return Refuse(refusal, kRefusedLocal);
            if (!IsPlainCdAddress(rest.substr(2))) return Refuse(refusal, kRefusedScheme);
        } else {
            // The authority runs from after "//" to the first slash, query or fragment: "//host/x"
            // finds '/' at 6, length 4, giving "host". When none is found, npos-2 stays huge and
            // takes the rest.
            const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
            if (authority.empty()) return Refuse(refusal, kRefusedScheme);
        }
        // The target keeps the text as written, scheme case included.
        return MediaAddress(s.kind, origin, std::string(text));
    }
    // Every other "scheme:" is the playback library's, unless a file here has
    // that name ("track:1.mp3" beside the program that was started).
    if (!scheme.empty() && (text.find("://") != std::string_view::npos || !IsRegularFile(text)))
        return Refuse(refusal, kRefusedScheme);
    if (network) return Refuse(refusal, kRefusedLocal);
    return MediaAddress(AddressKind::LocalFile, origin, Absolute(text));
}

}  // namespace myravia

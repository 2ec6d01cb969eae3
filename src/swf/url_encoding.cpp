/*
 * Converts between strings and their URL-encoded form, and between a timeline's variable list and
 * ampersand-separated name=value pairs.
 */
#include "url_encoding.h"

#include "timeline.h"

namespace swf {

std::string UrlEncoding::Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string o;
    for (unsigned char ch : s) {
        // Only ASCII letters and digits pass unchanged. A space becomes '+' and every other byte
        // becomes %XX in uppercase hex, so "a&b" gives "a%26b".
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
            o += char(ch);
        } else if (ch == ' ') {
            o += '+';
        } else {
            o += '%';
            o += hex[ch >> 4];
            o += hex[ch & 15];
        }
    }
    return o;
}

std::string UrlEncoding::EncodeVariables(const Timeline& t) {
    std::string o;
    for (const auto& v : t.variables) {
        if (!o.empty()) o += '&';
        o += Encode(v.first) + "=" + Encode(v.second);
    }
    return o;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string UrlEncoding::Decode(const std::string& s) {
    std::string o;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            o += ' ';
        } else if (c == '%') {
            int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
            if (hi < 0) {
                i += 2;
                continue;
            }  // an invalid first digit drops the three
            int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
            // With a valid first digit but no valid second, the first digit's value alone becomes
            // the byte: "%4z" yields byte 4 and the z is skipped.
            o += char(lo < 0 ? hi : hi * 16 + lo);
            i += 2;
        } else {
            o += c;
        }
    }
    return o;
}

void UrlEncoding::DecodeInto(const std::string& text, Timeline& t) {
    size_t p = 0;
    // Using <= also handles the piece after the last '&'. Empty names are skipped, and a name
    // without '=' gets an empty value. Splitting happens before decoding, so an encoded '&' or '='
    // stays inside its value.
    while (p <= text.size()) {
        size_t amp = text.find('&', p);
        if (amp == std::string::npos) amp = text.size();
        std::string pair = text.substr(p, amp - p);
        size_t eq = pair.find('=');
        std::string name = Decode(pair.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
        if (!name.empty()) t.SetVariable(name, value);
        p = amp + 1;
    }
}

}  // namespace swf

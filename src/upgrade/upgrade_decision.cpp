/*
 * Decides from the upgrade server's reply whether an installed version is older. FirstLine cuts
 * the body to its first line, ParseReply splits that line into three semicolon-terminated fields,
 * and Decide picks the latest version by mode and compares it with the installed one through
 * IsOlder and versionNumbers.
 */
#include "upgrade_decision.h"

#include "base/ascii_text.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace myravia {

namespace {

// Reads up to five dot-separated fields. Missing fields are 0 and text after a field's digits is
// ignored, so "1.2b" gives {1,2,0,0,0}.
std::array<std::int64_t, 5> versionNumbers(std::string_view text) {
    std::array<std::int64_t, 5> n{};
    std::string t(text);
    t += '.';
    std::size_t start = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::size_t dot = t.find('.', start);
        if (dot == std::string::npos) break;
        std::string_view part = std::string_view(t).substr(start, dot - start);
        // The usual decimal conversion: blanks, a sign, then the leading digits.
        std::size_t p = 0;
        while (p < part.size() && std::isspace(static_cast<unsigned char>(part[p]))) ++p;
        bool neg = false;
        if (p < part.size() && (part[p] == '-' || part[p] == '+')) neg = part[p++] == '-';
        std::int64_t v = 0;
        for (; p < part.size() && std::isdigit(static_cast<unsigned char>(part[p])); ++p)
            if (v < 1000000000000LL) v = v * 10 + (part[p] - '0');
        n[i] = neg ? -v : v;
        start = dot + 1;
    }
    return n;
}

}  // namespace

UpgradeDecision::Reply UpgradeDecision::ParseReply(std::string_view line) {
    Reply r;
    // Every field needs a terminating ';'. In "1.0;yes;2.0" the last part has none, so c stays
    // empty, and so do any fields that are missing.
    std::string* fields[] = {&r.a, &r.b, &r.c};
    std::size_t start = 0;
    for (std::string* f : fields) {
        const std::size_t semi = line.find(';', start);
        if (semi == std::string_view::npos) break;
        *f = std::string(line.substr(start, semi - start));
        start = semi + 1;
    }
    return r;
}

bool UpgradeDecision::IsOlder(std::string_view installed, std::string_view latest) {
    // An undetectable installed version always counts as older, so such players get the answer.
    if (equalsNoCase(installed, kUnknown)) return true;
    const auto a = versionNumbers(installed);
    const auto b = versionNumbers(latest);
    // Fields are compared left to right, so 1.2 is older than 1.10 because 2 < 10.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

std::string UpgradeDecision::FirstLine(std::string_view body) {
    const std::size_t end = body.find_first_of("\r\n");
    return std::string(body.substr(0, end));
}

UpgradeDecision::Result UpgradeDecision::Decide(bool requestFailed, std::string_view replyLine,
                                                std::string_view installed, int mode) {
    Result r;
    // A failed request gives Unknown, while an empty reply line returns the Result defaults.
    if (requestFailed) {
        r.answer = kUnknown;
        return r;
    }
    if (replyLine.empty()) return r;
    const Reply reply = ParseReply(replyLine);
    if (reply.c.empty()) {
        r.answer = kUnknown;
        return r;
    }
    // Mode 0 takes the latest version from c and any other mode from a. b is the answer, given
    // only when the installed version is older.
    r.latestVersion = mode == 0 ? reply.c : reply.a;
    if (IsOlder(installed, r.latestVersion)) r.answer = reply.b;
    return r;
}

}  // namespace myravia

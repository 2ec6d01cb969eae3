/*
 * Small inline helpers that compare text, test prefixes and suffixes without regard to letter
 * case, and fold text to lower case.
 */
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace myravia {

// Names in settings, skins, switches and replies compare without regard to
// ASCII letter case.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    // Texts of different lengths differ at once, so the loop below may index both with the same i.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

inline bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

inline bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    // The length check keeps s.size() - suffix.size() from wrapping round to a huge offset.
    return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

inline std::string toLowerAscii(std::string_view s) {
    std::string out(s);
    // Each byte is cast to unsigned char first, since std::tolower on a negative char value is
    // undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace myravia

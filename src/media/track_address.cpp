/*
 * Turns a CD track's file name into its number and back: Parse reads only the part after the last
 * slash or backslash, so "/media/cd/Track 7.cda" gives 7, and Name writes a number as "Track07" or
 * "Track07.cda".
 */
#include "track_address.h"

#include <cstdio>

namespace myravia {

int TrackAddress::Parse(std::string_view address) {
    const std::size_t slash = address.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
    constexpr std::string_view kWord = "Track";
    if (name.substr(0, kWord.size()) != kWord) return 0;
    name.remove_prefix(kWord.size());
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    int track = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        // A disc has at most 99 tracks; a longer number names none of them.
        if (track > 999) return 0;
        track = track * 10 + (name[digits] - '0');
        ++digits;
    }
    // A bare "Track" or "Track.cda" has no digits and gives 0.
    return digits == 0 ? 0 : track;
}

std::string TrackAddress::Name(int track, bool withExtension) {
    char text[32];
    std::snprintf(text, sizeof text, withExtension ? "Track%.02d.cda" : "Track%.02d", track);
    return text;
}

}  // namespace myravia

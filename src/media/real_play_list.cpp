/*
 * Reads the text of a Real play list line by line, keeping only lines that pass its address
 * checks, and recognises a list by its extension. FirstClip and Clips both go through Read and
 * differ only in how many clips Read may collect.
 */
#include "real_play_list.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_text.h"
#include "media/address_object.h"
#include "media/media_address.h"
#include "media/smil_presentation.h"

namespace myravia {

namespace {

// The cast keeps bytes above 0x7F from reaching isspace as negative values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool RealPlayList::IsPlayList(std::string_view address) {
    const AddressObject object(address);
    std::string ext = toLowerAscii(object.extension());
    return ext == ".ram" || ext == ".rpm";
}

std::string RealPlayList::FirstClip(std::string_view text) {
    std::vector<std::string> clips = Read(text, 1);
    return clips.empty() ? std::string() : std::move(clips.front());
}

std::vector<std::string> RealPlayList::Clips(std::string_view text) { return Read(text, kMaxClips); }

std::vector<std::string> RealPlayList::Read(std::string_view text, std::size_t maxClips) {
    std::vector<std::string> clips;
    if (text.size() > kMaxBytes) {
        // A line cut by the limit is not an address.
        text = text.substr(0, kMaxBytes);
        // Only text up to the last line break is kept, so a text longer than kMaxBytes with no
        // break in its first kMaxBytes yields no clips.
        const std::size_t last = text.find_last_of("\r\n");
        text = last == std::string_view::npos ? std::string_view() : text.substr(0, last);
    }
    // FirstClip passes 1, so reading stops at the first accepted line.
    while (!text.empty() && clips.size() < maxClips) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        // Skips one break character; with "\r\n" the "\n" then gives an empty line, which the next
        // check drops.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Control bytes never belong to an address.
        if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
            continue;
        // Lists and presentations are dropped, so a list never leads to another list.
        if (IsPlayList(line) || SmilPresentation::IsPresentation(line)) continue;
        // A URL must parse as coming from a local document; any other line must start with '/'.
        if (AddressObject::looksLikeUrl(line)) {
            if (!MediaAddress::Parse(line, AddressOrigin::LocalDocument)) continue;
        } else if (line.front() != '/') {
            continue;  // only absolute local paths
        }
        clips.emplace_back(line);
    }
    return clips;
}

}  // namespace myravia

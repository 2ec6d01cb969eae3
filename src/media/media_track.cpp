#include "media/media_track.h"

namespace myravia {

namespace {

// Names come from the file: a menu line keeps a readable length, cut between
// characters, on one line.
std::string shortened(const std::string& text, std::size_t limit) {
    std::string out = text;
    if (text.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        out = text.substr(0, cut) + "...";
    }
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return out;
}

}  // namespace

std::string MediaTrack::Label() const {
    std::string text = std::to_string(id) + ":";
    if (!title.empty()) text += " " + shortened(title, kMaxNameBytes);
    if (!language.empty()) text += " [" + shortened(language, 16) + "]";
    std::string notes = shortened(codec, 24);
    if (external) notes += notes.empty() ? "external" : ", external";
    if (!notes.empty()) text += " (" + notes + ")";
    return text;
}

}  // namespace myravia

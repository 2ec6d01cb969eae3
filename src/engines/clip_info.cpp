#include "clip_info.h"

namespace myravia {

void ClipInfo::Reset() {
    title.clear();
    author.clear();
    copyright.clear();
    album.clear();
    bandwidth = 0;
    duration = 0;
}

std::string ClipInfo::DisplayText() const {
    if (title.empty() && author.empty() && album.empty() && copyright.empty()) return fallbackText;
    std::string text;
    if (!title.empty()) text += title + "\n";
    if (!author.empty()) text += author + "\n";
    if (!album.empty()) text += album + "\n";
    if (!copyright.empty()) text += copyright;
    return text;
}

}  // namespace myravia

#include "clip_info.h"

namespace myravia {

void ClipInfo::Reset() {
    title.clear();
    author.clear();
    copyright.clear();
    bandwidth = 0;
    duration = 0;
}

std::string ClipInfo::DisplayText() const {
    std::string text;
    if (!title.empty()) text += title + "\n";
    if (!author.empty()) text += author + "\n";
    if (!copyright.empty()) text += copyright;
    return text.empty() ? fallbackText : text;
}

}  // namespace myravia

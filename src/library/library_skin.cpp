#include "library_skin.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace myravia {

namespace {

const std::array<LibrarySkin::BarButton, LibrarySkin::kColumns> kBar{{
    {199, "Search", 57390, "Search Media Files"},
    {226, "", 227, "Open"},
    {200, "Play", 57369, "Play"},
    {201, "PlayAll", 57391, "Play All"},
    {202, "MoveUp", 57392, "Move Up"},
    {203, "MoveDown", 57393, "Move Down"},
    {198, "NewFolder", 57389, "New Folder"},
}};

bool sameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const LibrarySkin::BarButton> LibrarySkin::barButtons() { return kBar; }

const LibrarySkin::BarButton* LibrarySkin::findByElement(std::string_view element) {
    if (element.empty()) return nullptr;
    for (const BarButton& b : kBar)
        if (sameNoCase(b.element, element)) return &b;
    return nullptr;
}

ButtonLayout LibrarySkin::defaultLayout(int index, int imageWidth, int imageHeight) {
    ButtonLayout l;
    l.width = std::max(0, imageWidth) / kColumns;
    l.height = std::max(0, imageHeight) / kRows;
    l.normalX = l.raisedX = l.pushedX = l.disabledX = std::clamp(index, 0, kColumns - 1) * l.width;
    l.normalY = 0;
    l.disabledY = l.height;
    l.raisedY = l.pushedY = 2 * l.height;
    return l;
}

SkinRect LibrarySkin::defaultPlace(int index, const ButtonLayout& layout, const SkinRect& area) {
    SkinRect r;
    r.left = area.left + std::clamp(index, 0, kColumns - 1) * layout.width;
    r.top = std::max(2, area.top - layout.height - kBarGap);
    r.right = r.left + layout.width - 1;
    r.bottom = r.top + layout.height - 1;
    return r;
}

}  // namespace myravia

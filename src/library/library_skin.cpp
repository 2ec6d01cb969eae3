/*
 * Keeps the library bar's buttons in one fixed table and derives each button's image cell and
 * screen place from its index. The table order is both the left-to-right order and the column in
 * the shared image. Index arguments are clamped to the table's columns.
 */
#include "library_skin.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace myravia {

namespace {

// Open has an empty element, so findByElement cannot return it and a skin cannot place it.
const std::array<LibrarySkin::BarButton, LibrarySkin::kColumns> kBar{{
    {LibraryCommand::Search, "Search", 57390, "Search Media Files"},
    {LibraryCommand::Open, "", 227, "Open"},
    {LibraryCommand::Play, "Play", 57369, "Play"},
    {LibraryCommand::PlayAll, "PlayAll", 57391, "Play All"},
    {LibraryCommand::MoveUp, "MoveUp", 57392, "Move Up"},
    {LibraryCommand::MoveDown, "MoveDown", 57393, "Move Down"},
    {LibraryCommand::NewFolder, "NewFolder", 57389, "New Folder"},
}};

}  // namespace

std::span<const LibrarySkin::BarButton> LibrarySkin::barButtons() { return kBar; }

const LibrarySkin::BarButton* LibrarySkin::findByElement(std::string_view element) {
    if (element.empty()) return nullptr;
    for (const BarButton& b : kBar)
        if (equalsNoCase(b.element, element)) return &b;
    return nullptr;
}

ButtonLayout LibrarySkin::defaultLayout(int index, int imageWidth, int imageHeight) {
    ButtonLayout l;
    l.width = std::max(0, imageWidth) / kColumns;
    l.height = std::max(0, imageHeight) / kRows;
    // Example: a 210 by 78 image gives 30 by 26 cells. Index 2 then sits at x 60, with the normal
    // look at y 0, disabled at y 26, and both raised and pushed at y 52.
    l.normalX = l.raisedX = l.pushedX = l.disabledX = std::clamp(index, 0, kColumns - 1) * l.width;
    l.normalY = 0;
    l.disabledY = l.height;
    l.raisedY = l.pushedY = 2 * l.height;
    return l;
}

SkinRect LibrarySkin::defaultPlace(int index, const ButtonLayout& layout, const SkinRect& area) {
    SkinRect r;
    r.left = area.left + std::clamp(index, 0, kColumns - 1) * layout.width;
    // The bar sits its height plus the gap above the area, but never above y 2; area top 40 with
    // height 26 gives top 10.
    r.top = std::max(2, area.top - layout.height - kBarGap);
    r.right = r.left + layout.width - 1;
    r.bottom = r.top + layout.height - 1;
    return r;
}

}  // namespace myravia

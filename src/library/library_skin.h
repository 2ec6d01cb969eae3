#pragma once

#include "library/library_ids.h"
#include "skin/button_layout.h"
#include "skin/skin_rect.h"

#include <span>
#include <string_view>

namespace myravia {

// What the library pane takes from the skin besides its window bitmap: the
// button bar (one shared image, one column per button, rows normal, disabled
// and raised/pushed like every other built-in button image) and the named
// elements a skin may place, each with its default place and looks.
class LibrarySkin {
public:
    struct BarButton {
        LibraryCommand command;
        std::string_view element;  // skin section; empty: the skin cannot place it
        int tooltipId;
        std::string_view tooltip;
    };

    static constexpr std::string_view kButtonGraphicKey = "ButtonGraphic";
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;
    // The built-in button image: seven 30 by 26 looks per row.
    static constexpr int kButtonWidth = 30;
    static constexpr int kButtonHeight = 26;
    static constexpr int kButtonImageWidth = kColumns * kButtonWidth;
    static constexpr int kButtonImageHeight = kRows * kButtonHeight;
    // Gap between the bar and the tree-and-lists area.
    static constexpr int kBarGap = 4;

    // Built-in images of the lists: the folder (and the drive when the
    // desktop has no icon for it), and the three player families' icons.
    static constexpr int kFolderBitmap = 234;
    static constexpr int kQuicktimeIcon = 203;
    static constexpr int kRealMediaIcon = 204;
    static constexpr int kWindowsMediaIcon = 205;
    static constexpr int kIconSize = 16;

    // Left to right; the column of each in the button image.
    static std::span<const BarButton> barButtons();
    static const BarButton* findByElement(std::string_view element);

    // Looks of the button in column index of an image of that size: the
    // image is split into kColumns by kRows equal cells.
    static ButtonLayout defaultLayout(int index, int imageWidth, int imageHeight);
    // Buttons sit side by side above the tree-and-lists area, from its left edge.
    static SkinRect defaultPlace(int index, const ButtonLayout& layout, const SkinRect& area);
};

}  // namespace myravia

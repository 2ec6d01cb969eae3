#pragma once

#include "skin/button_layout.h"
#include "skin/skin_rect.h"
#include "skin/skin_tears.h"

#include <span>
#include <string_view>

namespace myravia {

// Built-in defaults of every skinned window and element: what a window looks
// like when the skin says nothing about it.
class SkinCatalogue {
public:
    struct Window {
        std::string_view section;
        std::string_view file;  // default of the "Graphic" key
        int resource;           // built-in bitmap
        int bitmapWidth;
        int bitmapHeight;
        SkinTears tears;  // defaults when the skin gives none
        SkinRect place;   // the window's rectangle keys (pane area), all zero when none
    };

    struct Button {
        std::string_view section;
        std::string_view file;
        int resource;
        SkinRect place;
        ButtonLayout layout;
        int command;
        int tooltipId;  // 0: no tip
        std::string_view tooltip;
        bool optional;
    };

    enum class ElementKind { Rectangle, Label, Slider };

    struct Element {
        std::string_view section;
        ElementKind kind;
        SkinRect place;
        int tooltipId;
        std::string_view tooltip;
    };

    struct BuiltinBitmap {
        int resource;
        int width;
        int height;
        std::string_view file;  // the skin file name that stands for it
    };

    // Windows.
    static const Window& navigator();
    static const Window& player();
    static const Window& library();
    static const Window& browser();

    // Library, browser and guide windows default their tears to the middle of
    // their bitmap.
    static SkinTears middleTears(int bitmapWidth, int bitmapHeight);

    static std::span<const Button> mainWindowButtons();
    static std::span<const Button> playerButtons();
    // Restore shares the Maximize button and defaults to the Maximize place.
    static const Button& restoreButton();
    static std::span<const Element> playerElements();
    static const Button* findButton(std::string_view section);
    static const Element* findElement(std::string_view section);

    // Every built-in bitmap with its size.
    static std::span<const BuiltinBitmap> builtinBitmaps();
    static const BuiltinBitmap* builtinBitmap(int resource);

    // Volume slider ("VolumeLine") and its thumb ("VolumeThumb").
    static constexpr std::string_view kVolumeLineSection = "VolumeLine";
    static constexpr std::string_view kVolumeLineFile = "volline.bmp";
    static constexpr std::string_view kVolumeDirection = "LR";
    static constexpr std::string_view kVolumeDirectionWhenEmpty = "BT";
    static constexpr std::string_view kVolumeThumbSection = "VolumeThumb";
    static constexpr std::string_view kVolumeThumbFile = "VolumeBtn.bmp";
    static constexpr int kVolumeThumbLength = 11;
    static const SkinRect& volumeLinePlace();

    // Position slider ("MovieProgress").
    static constexpr std::string_view kProgressSection = "MovieProgress";
    static constexpr std::string_view kProgressTrackFile = "progressbar.bmp";
    static constexpr std::string_view kProgressThumbFile = "progressthumb.bmp";
    static constexpr int kTrackMarkFirst = 33;
    static constexpr int kTrackMarkSecond = 46;

    // Library pane: the button bar image and the tree-and-lists area.
    static constexpr std::string_view kLibraryButtonFile = "librarybtn.bmp";
    static constexpr int kLibraryButtonResource = 209;
    static const SkinRect& libraryArea();

    // Browser window elements (place only; the browser window owns their looks).
    static std::span<const Element> browserElements();

    // The maker's page of skins ("Check for &New Skins"), a path on its web server.
    static constexpr std::string_view kSkinsPagePath = "/skins.html";

    // "Logo" link default.
    static constexpr std::string_view kLogoLink = "https://www.vantrel.example/myravia/";
};

}  // namespace myravia

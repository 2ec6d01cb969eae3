/*
 * Holds the built-in defaults as constant tables: windows, main-window and player buttons, the
 * separate Restore button, player and browser elements, and built-in bitmap sizes. The accessors
 * return references or spans into these tables, so callers never own or copy them. findButton and
 * findElement search the tables in a fixed order by section name, and the first match wins.
 * volumeLinePlace relies on the position of one entry in the player elements.
 */
#include "skin/skin_catalogue.h"

#include "base/ascii_text.h"
#include "skin/skin_ids.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace myravia {

namespace {

using B = SkinCatalogue::Button;
using E = SkinCatalogue::Element;
using K = SkinCatalogue::ElementKind;
using namespace skin_ids;

// width, height, then normal, raised, pushed and disabled offsets.
constexpr ButtonLayout L(int w, int h, int nx, int ny, int rx, int ry, int px, int py, int dx, int dy) {
    // Arguments follow ButtonLayout's member order. For example, L(14, 15, 28, 0, 28, 30, 28, 30,
    // 28, 15) is a 14x15 cell with the normal look at (28,0), raised and pushed at (28,30) and
    // disabled at (28,15).
    return ButtonLayout{w, h, nx, ny, rx, ry, px, py, dx, dy};
}

// The fields are section, file, resource, bitmap width and height, four tear values, then place.
// The navigator and the player share one place rectangle.
const SkinCatalogue::Window kNavigator{"Navigator", "mv_frame.bmp",       kFrameBitmap,      481,
                                       284,         {240, 240, 240, 240}, {82, 39, 461, 262}};
const SkinCatalogue::Window kPlayer{"Player", "mv_player.bmp",      kPlayerBitmap,     380,
                                    224,      {190, 154, 190, 154}, {82, 39, 461, 262}};
// An empty place ({}) gives all zeros, which the header defines as having no pane area.
const SkinCatalogue::Window kLibrary{
    "MediaLibrary", "mv_library.bmp", kLibraryBitmap, 380, 229, {189, 114, 189, 114}, {}};
const SkinCatalogue::Window kBrowser{
    "Browser", "mv_browser.bmp", kBrowserBitmap, 474, 290, {236, 144, 236, 144}, {}};

const std::array kMainButtons{
    B{"TogglePlay",
      "togglebtn.bmp",
      kToggleBitmap,
      {3, 95, 80, 129},
      L(78, 35, 0, 35, 156, 35, 156, 35, 78, 35),
      177,
      57366,
      "Media Player",
      false},
    B{"ToggleGuide",
      "togglebtn.bmp",
      kToggleBitmap,
      {3, 60, 80, 94},
      L(78, 35, 0, 0, 156, 0, 156, 0, 78, 0),
      185,
      57367,
      "Media Guide",
      false},
    B{"ToggleBrowser",
      "togglebtn.bmp",
      kToggleBitmap,
      {3, 130, 80, 164},
      L(78, 35, 0, 70, 156, 70, 156, 70, 78, 70),
      205,
      57394,
      "Browser",
      true},
    B{"ToggleFavorites",
      "togglebtn.bmp",
      kToggleBitmap,
      {3, 165, 80, 199},
      L(78, 35, 0, 105, 156, 105, 156, 105, 78, 105),
      186,
      57368,
      "Media Library",
      true},
    B{"ToggleSearch",
      "togglebtn.bmp",
      kToggleBitmap,
      {3, 200, 80, 234},
      L(78, 35, 0, 140, 156, 140, 156, 140, 78, 140),
      246,
      57387,
      "Search",
      true},
    B{"Help",
      "closeminbtn.bmp",
      kCloseMinBitmap,
      {400, 2, 413, 16},
      L(14, 15, 0, 0, 0, 30, 0, 30, 0, 15),
      245,
      57395,
      "Help",
      false},
    B{"Minimize",
      "closeminbtn.bmp",
      kCloseMinBitmap,
      {417, 2, 430, 16},
      L(14, 15, 28, 0, 28, 30, 28, 30, 28, 15),
      106,
      57364,
      "Minimize",
      false},
    B{"Maximize",
      "closeminbtn.bmp",
      kCloseMinBitmap,
      {435, 2, 448, 16},
      L(14, 15, 42, 0, 42, 30, 42, 30, 42, 15),
      207,
      57396,
      "Maximize",
      true},
    B{"NavigatorClose",
      "closeminbtn.bmp",
      kCloseMinBitmap,
      {451, 2, 464, 16},
      L(14, 15, 56, 0, 56, 30, 56, 30, 56, 15),
      136,
      57365,
      "Close",
      false},
    B{"Logo",
      "logobtn.bmp",
      kLogoBitmap,
      {5, 4, 77, 46},
      L(73, 43, 0, 0, 0, 0, 0, 0, 0, 0),
      229,
      0,
      "",
      true},
};

// Kept out of kMainButtons, so mainWindowButtons does not list it; findButton checks it right
// after the main buttons. It shares Maximize's place and command but draws from the 14-pixel
// column of closeminbtn.bmp (70x45: five 14-pixel columns, rows at 0, 15 and 30).
const B kRestore{"Restore",
                 "closeminbtn.bmp",
                 kCloseMinBitmap,
                 {435, 2, 448, 16},
                 L(14, 15, 14, 0, 14, 30, 14, 30, 14, 15),
                 207,
                 57397,
                 "Restore",
                 true};

// playerbtn.bmp is 203x90, which is seven 29-pixel columns by three 30-pixel rows: normal at y 0,
// disabled at 30, raised and pushed at 60. Each transport button's column matches its x offset,
// from Start at 0 to End at 174.
const std::array kPlayerButtons{
    B{"MoviePlay",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {90, 193, 118, 222},
      L(29, 30, 58, 0, 58, 60, 58, 60, 58, 30),
      112,
      57369,
      "Play",
      false},
    B{"MovieStop",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {148, 193, 176, 222},
      L(29, 30, 116, 0, 116, 60, 116, 60, 116, 30),
      113,
      57370,
      "Stop",
      false},
    B{"MoviePause",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {119, 193, 147, 222},
      L(29, 30, 87, 0, 87, 60, 87, 60, 87, 30),
      114,
      57371,
      "Pause",
      false},
    B{"MovieRewind",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {61, 193, 89, 222},
      L(29, 30, 29, 0, 29, 60, 29, 60, 29, 30),
      251,
      57372,
      "Rewind",
      false},
    B{"MovieForward",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {177, 193, 205, 222},
      L(29, 30, 145, 0, 145, 60, 145, 60, 145, 30),
      252,
      57373,
      "Forward",
      false},
    B{"MovieStart",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {32, 193, 60, 222},
      L(29, 30, 0, 0, 0, 60, 0, 60, 0, 30),
      249,
      57374,
      "Previous",
      true},
    B{"MovieEnd",
      "playerbtn.bmp",
      kPlayerButtonBitmap,
      {206, 193, 234, 222},
      L(29, 30, 174, 0, 174, 60, 174, 60, 174, 30),
      250,
      57375,
      "Next",
      true},
    B{"MovieRecord",
      "record.bmp",
      kRecordBitmap,
      {0, 0, 0, 0},
      L(22, 17, 0, 0, 0, 17, 0, 17, 0, 34),
      142,
      57376,
      "Record",
      true},
    B{"MovieMute",
      "mutebtn.bmp",
      kMuteBitmap,
      {262, 195, 288, 221},
      L(26, 26, 0, 0, 0, 52, 26, 0, 0, 26),
      213,
      57398,
      "Mute",
      true},
    B{"MovieZoomOut",
      "zoombtn.bmp",
      kZoomBitmap,
      {275, 158, 313, 179},
      L(38, 21, 0, 0, 0, 42, 0, 42, 0, 21),
      224,
      57401,
      "Zoom",
      true},
    B{"MovieZoomIn",
      "zoombtn.bmp",
      kZoomBitmap,
      {314, 158, 355, 179},
      L(41, 21, 38, 0, 38, 42, 38, 42, 38, 21),
      223,
      57401,
      "Zoom",
      true},
};

// Each entry is section, kind, place, tooltipId and tooltip; entries without a tip carry 0 and an
// empty string. The order matters: volumeLinePlace reads index 6, so inserting or moving an entry
// before VolumeLine changes its result.
const std::array kPlayerElements{
    E{"Movie", K::Rectangle, {15, 6, 245, 176}, 0, ""},
    E{"MovieClip", K::Label, {268, 56, 361, 125}, 57378, "Clip Information"},
    E{"MovieDuration", K::Label, {268, 31, 361, 49}, 57379, "Elapsed Time"},
    E{"MovieStatus", K::Label, {268, 6, 361, 24}, 57380, "Status"},
    E{"MovieBandwidth", K::Label, {268, 132, 361, 150}, 57381, "Bandwidth"},
    E{"MovieProgress", K::Slider, {12, 182, 248, 190}, 0, ""},
    // The volume slider sits right of the mute button on the built-in face.
    E{"VolumeLine", K::Slider, {290, 192, 377, 222}, 57377, "Volume"},
};

// The toolbar cells are 44 pixels wide counting both corners and follow each other with no gap
// (18..61, then 62..105). The title-bar cells are 16 wide.
const std::array kBrowserElements{
    E{"BrowserBack", K::Rectangle, {18, 4, 61, 35}, 57382, "Back"},
    E{"BrowserForward", K::Rectangle, {62, 4, 105, 35}, 57373, "Forward"},
    E{"BrowserStop", K::Rectangle, {106, 4, 149, 35}, 57370, "Stop"},
    E{"BrowserRefresh", K::Rectangle, {150, 4, 193, 35}, 57383, "Refresh"},
    E{"BrowserHome", K::Rectangle, {194, 4, 237, 35}, 57384, "Home"},
    E{"BrowserPrint", K::Rectangle, {238, 4, 281, 35}, 57385, "Print"},
    E{"BrowserURL", K::Rectangle, {282, 4, 325, 35}, 57386, "Open URL"},
    E{"BrowserSearch", K::Rectangle, {326, 4, 369, 35}, 57387, "Search"},
    E{"BrowserMin", K::Rectangle, {414, 6, 429, 20}, 57364, "Minimize"},
    E{"BrowserMax", K::Rectangle, {430, 6, 445, 20}, 57396, "Maximize"},
    E{"BrowserClose", K::Rectangle, {446, 6, 461, 20}, 57365, "Close"},
};

// The sizes repeat the window tables: the frame's 481x284 equals kNavigator's bitmap size.
// builtinBitmap searches this list in order.
const std::array kBuiltins{
    SkinCatalogue::BuiltinBitmap{kFrameBitmap, 481, 284, "mv_frame.bmp"},
    SkinCatalogue::BuiltinBitmap{kToggleBitmap, 234, 175, "togglebtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kCloseMinBitmap, 70, 45, "closeminbtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kLogoBitmap, 73, 43, "logobtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kPlayerBitmap, 380, 224, "mv_player.bmp"},
    SkinCatalogue::BuiltinBitmap{kPlayerButtonBitmap, 203, 90, "playerbtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kRecordBitmap, 22, 51, "record.bmp"},
    SkinCatalogue::BuiltinBitmap{kMuteBitmap, 52, 78, "mutebtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kZoomBitmap, 79, 63, "zoombtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kVolumeLineBitmap, 100, 32, "volline.bmp"},
    SkinCatalogue::BuiltinBitmap{kVolumeThumbBitmap, 11, 24, "VolumeBtn.bmp"},
    SkinCatalogue::BuiltinBitmap{kProgressTrackBitmap, 240, 11, "progressbar.bmp"},
    SkinCatalogue::BuiltinBitmap{kProgressThumbBitmap, 11, 5, "progressthumb.bmp"},
    SkinCatalogue::BuiltinBitmap{kLibraryBitmap, 380, 229, "mv_library.bmp"},
    SkinCatalogue::BuiltinBitmap{kBrowserBitmap, 474, 290, "mv_browser.bmp"},
};

const SkinRect kLibraryArea{7, 37, 362, 180};

}  // namespace

const SkinCatalogue::Window& SkinCatalogue::navigator() { return kNavigator; }
const SkinCatalogue::Window& SkinCatalogue::player() { return kPlayer; }
const SkinCatalogue::Window& SkinCatalogue::library() { return kLibrary; }
const SkinCatalogue::Window& SkinCatalogue::browser() { return kBrowser; }

SkinTears SkinCatalogue::middleTears(int bitmapWidth, int bitmapHeight) {
    // Picks the middle pixel of the last index: width 380 gives (380-1)/2 = 189 and height 229
    // gives 114, which are the library's tears. A zero or negative size gives 0.
    const int x = bitmapWidth > 0 ? (bitmapWidth - 1) / 2 : 0;
    const int y = bitmapHeight > 0 ? (bitmapHeight - 1) / 2 : 0;
    // The same x and y fill both pairs of SkinTears, so the two tears coincide.
    return SkinTears{x, y, x, y};
}

std::span<const SkinCatalogue::Button> SkinCatalogue::mainWindowButtons() { return kMainButtons; }
std::span<const SkinCatalogue::Button> SkinCatalogue::playerButtons() { return kPlayerButtons; }
const SkinCatalogue::Button& SkinCatalogue::restoreButton() { return kRestore; }
std::span<const SkinCatalogue::Element> SkinCatalogue::playerElements() { return kPlayerElements; }
std::span<const SkinCatalogue::Element> SkinCatalogue::browserElements() { return kBrowserElements; }

// The search order decides duplicates: a section name that appears in several tables resolves to
// the main-window entry first, then Restore, then the player buttons.
const SkinCatalogue::Button* SkinCatalogue::findButton(std::string_view section) {
    for (const Button& b : kMainButtons)
        if (equalsNoCase(b.section, section)) return &b;
    if (equalsNoCase(kRestore.section, section)) return &kRestore;
    for (const Button& b : kPlayerButtons)
        if (equalsNoCase(b.section, section)) return &b;
    return nullptr;
}

const SkinCatalogue::Element* SkinCatalogue::findElement(std::string_view section) {
    for (const Element& e : kPlayerElements)
        if (equalsNoCase(e.section, section)) return &e;
    for (const Element& e : kBrowserElements)
        if (equalsNoCase(e.section, section)) return &e;
    return nullptr;
}

// Index 6 is the VolumeLine entry of kPlayerElements.
const SkinRect& SkinCatalogue::volumeLinePlace() { return kPlayerElements[6].place; }
const SkinRect& SkinCatalogue::libraryArea() { return kLibraryArea; }

std::span<const SkinCatalogue::BuiltinBitmap> SkinCatalogue::builtinBitmaps() { return kBuiltins; }

const SkinCatalogue::BuiltinBitmap* SkinCatalogue::builtinBitmap(int resource) {
    for (const BuiltinBitmap& b : kBuiltins)
        if (b.resource == resource) return &b;
    return nullptr;
}

}  // namespace myravia

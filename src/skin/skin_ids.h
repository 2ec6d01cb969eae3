#pragma once

namespace myravia {

// What a skinned button or menu item asks of its window. The skin passes it
// on unread; each window reads it as the enum of its own commands
// (FrameCommand, PlayerPaneCommand, LibraryCommand, SkinCommand, ...).
enum class CommandId : int {};

template <typename Command>
constexpr CommandId ToCommandId(Command command) {
    return static_cast<CommandId>(static_cast<int>(command));
}

// The id read as one window's own commands.
template <typename Command>
constexpr Command CommandOf(CommandId id) {
    return static_cast<Command>(static_cast<int>(id));
}

// Commands of the skin menu; skinned panes pass them on to the main window.
enum class SkinCommand : int {
    ChangeSkin = 32773,
    RemoveSkin = 32785,
    CheckNewSkins = 32799,
};

}  // namespace myravia

namespace myravia::skin_ids {

// Built-in bitmaps.
constexpr int kFrameBitmap = 159;
constexpr int kToggleBitmap = 178;
constexpr int kCloseMinBitmap = 145;
constexpr int kLogoBitmap = 228;
constexpr int kPlayerBitmap = 132;
constexpr int kPlayerButtonBitmap = 144;
constexpr int kRecordBitmap = 157;
constexpr int kMuteBitmap = 212;
constexpr int kZoomBitmap = 222;
constexpr int kVolumeLineBitmap = 180;
constexpr int kVolumeThumbBitmap = 181;
constexpr int kProgressTrackBitmap = 179;
constexpr int kProgressThumbBitmap = 182;
constexpr int kLibraryBitmap = 208;
constexpr int kBrowserBitmap = 130;

// Timer of the volume thumb's hover check, and its period.
constexpr int kVolumeHoverTimer = 10000;
constexpr int kVolumeHoverPeriodMs = 1000;

// Volume slider range.
constexpr int kVolumeMax = 13;

// The colour key: pure cyan, as 0xRRGGBB.
constexpr unsigned kColourKey = 0x00FFFFu;

}  // namespace myravia::skin_ids

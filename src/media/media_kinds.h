#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace myravia {

// Which engine plays an address.
enum class EngineKind : int {
    WindowsMedia = 1,  // also the default for anything unrecognised
    QuickTime = 2,
    Real = 3,
    AudioCd = 4,
};

// One category bit plus at most one format bit. The values are the bits an
// entry's flags keep in the stored library, so they never change.
enum class MediaKind : std::uint32_t {
    None = 0,
    Unknown = 0x10000000u,
    Audio = 0x20000000u,
    Video = 0x40000000u,
    CdTrack = 0x80000000u,
    Midi = 0x00000008u,
    Wave = 0x00000010u,
    WindowsMedia = 0x00000020u,
    Real = 0x00000040u,
    QuickTime = 0x00000080u,
    Avi = 0x00000100u,
    Mpeg = 0x00000200u,
    Ivf = 0x00000400u,
    // Formats of today's files. Bits are only ever added, never reused, so a
    // library stored by an older build keeps its meaning.
    Mp4 = 0x00000800u,
    Matroska = 0x00001000u,
    WebM = 0x00002000u,
    Ogg = 0x00004000u,
    Flac = 0x00008000u,
    Aac = 0x00010000u,
    ThreeGp = 0x00020000u,
    MpegTs = 0x00040000u,
};

constexpr std::uint32_t KindBits(MediaKind kind) { return static_cast<std::uint32_t>(kind); }
constexpr MediaKind operator|(MediaKind a, MediaKind b) { return MediaKind(KindBits(a) | KindBits(b)); }
constexpr MediaKind operator&(MediaKind a, MediaKind b) { return MediaKind(KindBits(a) & KindBits(b)); }
// True when every bit of part is set in kind.
constexpr bool HasKind(MediaKind kind, MediaKind part) {
    return part != MediaKind::None && (kind & part) == part;
}

// The three classifiers look at the text alone; nothing is opened.
EngineKind SelectEngine(std::string_view address);
MediaKind GetMediaKind(std::string_view address);
bool IsAudioOnly(std::string_view address);

// A "file://" address or a local path turned into an existing local file name;
// empty when it is another kind of address or names no existing file.
bool GetLocalFileName(std::string_view address, std::string& fileName);

}  // namespace myravia

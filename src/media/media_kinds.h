#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace myravia {

// Which engine plays an address.
enum EngineKind : int {
    kEngineWindowsMedia = 1,  // also the default for anything unrecognised
    kEngineQuickTime = 2,
    kEngineReal = 3,
    kEngineAudioCd = 4,
};

// One category bit plus at most one format bit.
using MediaKind = std::uint32_t;
namespace media_kind {
constexpr MediaKind kUnknown = 0x10000000u;
constexpr MediaKind kAudio = 0x20000000u;
constexpr MediaKind kVideo = 0x40000000u;
constexpr MediaKind kCdTrack = 0x80000000u;
constexpr MediaKind kMidi = 0x00000008u;
constexpr MediaKind kWave = 0x00000010u;
constexpr MediaKind kWindowsMedia = 0x00000020u;
constexpr MediaKind kReal = 0x00000040u;
constexpr MediaKind kQuickTime = 0x00000080u;
constexpr MediaKind kAvi = 0x00000100u;
constexpr MediaKind kMpeg = 0x00000200u;
constexpr MediaKind kIvf = 0x00000400u;
}  // namespace media_kind

// The three classifiers look at the text alone; nothing is opened.
EngineKind SelectEngine(std::string_view address);
MediaKind GetMediaKind(std::string_view address);
bool IsAudioOnly(std::string_view address);

// A "file://" address or a local path turned into an existing local file name;
// empty when it is another kind of address or names no existing file.
bool GetLocalFileName(std::string_view address, std::string& fileName);

}  // namespace myravia

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace myravia {

// The frames of a short silent AVI clip, such as the buffering animation a
// user names, decoded whole through libavcodec (no Qt).
struct AnimationFrames {
    int width = 0;
    int height = 0;
    int frameMs = 100;  // how long each frame shows
    // One 32-bit 0xAARRGGBB pixel per point, row after row, per frame.
    std::vector<std::vector<std::uint32_t>> frames;
};

class AnimationClip {
public:
    // An animation is a few hundred kilobytes; a file larger than this is no animation.
    static constexpr std::int64_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxSide = 1024;
    static constexpr int kMaxFrames = 600;
    // All frames together, in pixels.
    static constexpr std::int64_t kMaxPixels = 16 * 1024 * 1024;
    // Reading gives up after this long.
    static constexpr int kTimeoutMs = 3000;

    // The frames of the AVI file at path; nothing (with why set) when it is
    // missing, no AVI file, holds no picture, or is larger than the limits.
    static std::optional<AnimationFrames> Read(const std::string& path, std::string* why = nullptr);
};

}  // namespace myravia

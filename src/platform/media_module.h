#pragma once

#include <memory>
#include <string>

#include "platform/animation_clip.h"
#include "platform/media_header_probe.h"
#include "platform/mpv_control.h"

namespace myravia {

class CdService;
class MediaPlayerControl;

// libmpv, FFmpeg and the MIDI synthesiser live in a module of their own, loaded
// the first time something plays or a file's header is read: together they
// pull in some two hundred libraries that a start on the guide never needs.
class MediaModule {
public:
    static constexpr const char* kControlSymbol = "myravia_create_media_control";
    static constexpr const char* kProbeSymbol = "myravia_probe_media_header";
    static constexpr const char* kCdSymbol = "myravia_create_cd_service";
    static constexpr const char* kAnimationSymbol = "myravia_read_animation_clip";

    // Null when the module or libmpv cannot be started (the reason is logged).
    static std::unique_ptr<MediaPlayerControl> CreateControl(const MpvControl::Options& options);
    // The CD device; null when the module cannot be loaded.
    static std::unique_ptr<CdService> CreateCdService();
    // False when the module is missing or the file is no media file.
    static bool ProbeHeader(const std::string& path, MediaHeaderFacts& facts);
    // The frames of an AVI animation clip (see AnimationClip); nothing when
    // the module is missing or the file is no such clip (why says which).
    static std::optional<AnimationFrames> ReadAnimation(const std::string& path, std::string* why = nullptr);

    // The module file found, "" when there is none.
    static std::string ModulePath();
    // True once the module has been loaded into this process.
    static bool Loaded();
    // Starts loading the module on a worker, for a start that will play at
    // once: the libraries load while the window is being made.
    static void Preload();
};

}  // namespace myravia

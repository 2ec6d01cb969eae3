// The doors into the media module (see MediaModule).
#include "platform/animation_clip.h"
#include "platform/cdio_device.h"
#include "platform/media_header_probe.h"
#include "platform/mpv_control.h"

extern "C" {

// C linkage and default visibility keep these names unmangled and exported, so MediaModule can
// resolve them by its symbol constants.
__attribute__((visibility("default"))) myravia::MediaPlayerControl* myravia_create_media_control(
    const myravia::MpvControl::Options* options) {
    // release() passes ownership to the caller, and MediaModule::CreateControl wraps the pointer
    // again.
    return myravia::MpvControl::Create(*options).release();
}

__attribute__((visibility("default"))) myravia::CdService* myravia_create_cd_service() {
    // Allocated here and owned by the caller from then on.
    return new myravia::CdioDevice();
}

__attribute__((visibility("default"))) bool myravia_probe_media_header(const char* path,
                                                                       myravia::MediaHeaderFacts* facts) {
    return myravia::MediaHeaderProbe::Probe(path, *facts);
}
__attribute__((visibility("default"))) bool myravia_read_animation_clip(const char* path,
                                                                        myravia::AnimationFrames* frames,
                                                                        std::string* why) {
    // frames is written only when the read succeeds; why is passed straight through to carry the
    // reason.
    std::optional<myravia::AnimationFrames> read = myravia::AnimationClip::Read(path, why);
    if (!read) return false;
    *frames = std::move(*read);
    return true;
}
}

// The two doors into the media module (see MediaModule).
#include "platform/cdio_device.h"
#include "platform/media_header_probe.h"
#include "platform/mpv_control.h"

extern "C" {

__attribute__((visibility("default"))) myravia::MediaPlayerControl* myravia_create_media_control(
    const myravia::MpvControl::Options* options) {
    return myravia::MpvControl::Create(*options).release();
}

__attribute__((visibility("default"))) myravia::CdService* myravia_create_cd_service() {
    return new myravia::CdioDevice();
}

__attribute__((visibility("default"))) bool myravia_probe_media_header(const char* path,
                                                                       myravia::MediaHeaderFacts* facts) {
    return myravia::MediaHeaderProbe::Probe(path, *facts);
}
}

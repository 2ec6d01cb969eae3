/*
 * Forwards each call to a CD device that the media module makes on the first open. Until then it
 * keeps the notify callback, volume and mute, and hands them over when the device is made.
 */
#include "deferred_cd_service.h"

#include "platform/media_module.h"

namespace myravia {

bool DeferredCdService::open(const std::string& device) {
    if (!real_) {
        real_ = MediaModule::CreateCdService();
        // A failed creation leaves real_ null, so the next open tries again.
        if (!real_) {
            lastError_ = "The CD player could not be loaded.";
            return false;
        }
        // The kept settings are given before the first open, so the device starts out with them.
        if (notify_) real_->setNotify(notify_);
        real_->setVolume(volume_);
        real_->setMuted(muted_);
    }
    return real_->open(device);
}

void DeferredCdService::close() {
    if (real_) real_->close();
}

void DeferredCdService::stop() {
    if (real_) real_->stop();
}

void DeferredCdService::setNotify(Notify notify) {
    notify_ = notify;
    if (real_) real_->setNotify(std::move(notify));
}

void DeferredCdService::setVolume(int percent) {
    volume_ = percent;
    if (real_) real_->setVolume(percent);
}

void DeferredCdService::setMuted(bool on) {
    muted_ = on;
    if (real_) real_->setMuted(on);
}

}  // namespace myravia

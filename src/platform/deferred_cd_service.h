#pragma once

#include <memory>

#include "media/cd_service.h"

namespace myravia {

// The CD device from the media module, made when a disc is first opened: a
// player that never plays a CD never loads libmpv and libcdio for it. Until
// then it answers as a device with no disc.
class DeferredCdService final : public CdService {
public:
    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return real_ && real_->isOpen(); }
    std::string lastError() const override { return real_ ? real_->lastError() : lastError_; }
    std::string devicePath() const override { return real_ ? real_->devicePath() : std::string(); }
    int trackCount() const override { return real_ ? real_->trackCount() : 0; }
    int trackStart(int track) const override { return real_ ? real_->trackStart(track) : 0; }
    int trackLength(int track) const override { return real_ ? real_->trackLength(track) : 0; }
    bool isAudioTrack(int track) const override { return real_ && real_->isAudioTrack(track); }
    int leadOut() const override { return real_ ? real_->leadOut() : 0; }
    bool play(int from, int to) override { return real_ && real_->play(from, to); }
    void stop() override;
    int position() const override { return real_ ? real_->position() : 0; }
    void setNotify(Notify notify) override;
    int volume() const override { return real_ ? real_->volume() : volume_; }
    void setVolume(int percent) override;
    bool muted() const override { return real_ ? real_->muted() : muted_; }
    void setMuted(bool on) override;

private:
    std::unique_ptr<CdService> real_;
    std::string lastError_;
    // What was set before the device existed, given to it when it is made.
    Notify notify_;
    int volume_ = 100;
    bool muted_ = false;
};

}  // namespace myravia

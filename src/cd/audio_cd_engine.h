#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cd/cd_audio_device.h"
#include "cd/cd_stream_mixer.h"
#include "engines/media_engine.h"
#include "engines/mixer_fader.h"

namespace myravia {

// Engine kind 4: plays one track of an audio CD, named "Track03.cda" or
// "Track03", from its start to its end, and tells the pane when the track
// has played out so that the list moves on.
class AudioCdEngine : public MediaEngine {
public:
    enum class OwnState : int { None = 9, Stopped = 0, Paused = 1, Playing = 2 };

    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return right <= left || bottom <= top; }
        bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    static constexpr int kBitmapMoreInfoLit = 262;
    static constexpr int kMoreInfoWidth = 56;
    static constexpr int kMoreInfoHeight = 19;
    // Height of the CD track's picture the area lies on.
    static constexpr int kPictureHeight = 72;
    // The pane's volume levels run 0..13.
    static constexpr int kVolumeLevels = 13;

    // devicePath: asked at every open ("Options"/"CdDevice").
    AudioCdEngine(std::unique_ptr<CdService> service, std::function<std::string()> devicePath);
    ~AudioCdEngine() override;

    // Whether the disc information can be offered: the machine and the
    // application are connected. None set: not connected.
    void SetConnectedQuery(std::function<bool()> query) { connected_ = std::move(query); }
    // The "More Info" spot of the picture was clicked.
    void SetMoreInfoHandler(std::function<void()> handler) { moreInfo_ = std::move(handler); }

    CdAudioDevice& Device() { return device_; }
    CdService& Service() { return *service_; }
    OwnState State() const { return own_; }
    const Area& MoreInfoArea() const { return area_; }
    int Picture() const { return picture_; }
    MixerFader& Fader() { return fader_; }

    void Pause() override;
    void Stop() override;
    void Play(bool fromStart) override;
    void Close() override;
    void SetMute(bool on) override;
    bool IsMuted() override;
    void SetVolume(int level) override;
    int GetVolume() override;
    int GetImageWidth() override { return 2147483647; }
    int GetImageHeight() override { return 2147483647; }
    void OnPositionTick() override;
    bool HitTest(int x, int y) override;
    void OnClick(unsigned flags, int x, int y) override;
    void OnSize(int width, int height) override;

    // The completion notice of a play.
    void OnDeviceNotice(CdNotice notice);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool OpenDevice();
    void ComputeArea(int width, int height);
    int TrackSeconds() const;

    std::unique_ptr<CdService> service_;
    CdAudioDevice device_;
    CdStreamMixer mixer_;
    MixerFader fader_;
    OwnState own_ = OwnState::None;
    std::function<bool()> connected_;
    std::function<void()> moreInfo_;
    int picture_ = 264;
    Area area_;
    bool lit_ = false;
};

}  // namespace myravia

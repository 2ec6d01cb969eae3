/*
 * Declares RealEngine, which is both a MediaEngine and the event sink of the RealPlayerControl it
 * makes through its ControlFactory. Its int members act as 0/1 flags and are read through the bool
 * accessors.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engines/local_copy.h"
#include "engines/media_engine.h"
#include "media/real_player_control.h"

namespace myravia {

// Engine kind 3: Real media through the Real control. The control reports
// position and length in an event, so the engine keeps them and runs no
// position timer of its own.
class RealEngine : public MediaEngine, public RealPlayerControlEvents {
public:
    using ControlFactory = std::function<std::unique_ptr<RealPlayerControl>()>;
    // The control's error for the clip now open: (address, error text).
    using ErrorHandler = std::function<void(const std::string& address, const std::string& text)>;

    // Bitmap shown while no control is available, and kept when creation fails.
    static constexpr int kBitmapMissing = 238;

    // The factory runs in OnCreate; an empty factory or a null result leaves the engine without a
    // control.
    explicit RealEngine(ControlFactory factory);
    ~RealEngine() override;

    void SetSaveDialog(LocalCopy::SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    // Called from OnErrorReported with the engine's address and the error text.
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    RealPlayerControl* Control() const { return control_.get(); }
    // True from the control's Buffering state until a stop or the clip's end.
    bool IsPlaying() const { return playing_ != 0; }
    // Set by Stop and cleared by Play, so the "Stopped" status that comes with a user stop is not
    // taken as the clip's end.
    bool StoppedByUser() const { return stoppedByUser_ != 0; }
    bool IsLocalFile() const { return isLocalFile_ != 0; }
    const std::string& LastError() const { return lastError_; }

    EngineMenuState GetMenuState() const override;
    void PictureSize(int clientWidth, int clientHeight, int& width, int& height) override;
    VideoFrame LatestPicture(int width, int height) override;

    int SaveAs() override;
    std::string GetDescription() override;
    std::string GetLocation() override;
    PlayState GetPlayState() override;
    int GetBufferingPercent() override { return bufferingPercent_; }
    // Duration and position are in whole seconds, as last reported by OnPositionLength.
    double GetDuration() override { return length_; }
    double GetPosition() override { return position_; }
    void FastForward() override;
    void FastReverse() override;
    void Pause() override;
    void Stop() override;
    void Play(bool fromStart) override;
    std::string GetProtocol() override;
    int GetConnectionSpeed() override;
    int GetAverageBandwidth() override;
    std::string GetErrorCorrection() override;
    void SetVolume(int level) override;
    int GetVolume() override;
    void VolumeDown() override;
    void VolumeUp() override;
    int GetImageWidth() override;
    int GetImageHeight() override;
    int GetLatePackets() override;
    int GetLostPackets() override;
    int GetReceivedPackets() override;
    int GetTotalPackets() override;
    void Seek(double seconds) override;
    void SetMute(bool on) override;
    bool IsMuted() override;
    bool CanSeek() override;

    // Control events.
    void OnStateChange(RealState oldState, RealState newState) override;
    void OnBufferingProgress(int percent) override;
    void OnPositionLength(int positionMs, int lengthMs) override;
    void OnContacting(const std::string& host) override;
    void OnStatusText(const std::string& text) override;
    void OnClipOpened(const std::string& name, const std::string& address) override;
    void OnErrorReported(int severity, int code, int userCode, const std::string& userText,
                         const std::string& moreInfoAddress, const std::string& errorText) override;
    void OnVideoFrame() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Open(const std::string& address);
    void ReadClipInfo();

    ControlFactory factory_;
    std::unique_ptr<RealPlayerControl> control_;
    // Stays 1 until Open asks GetLocalFileName.
    int isLocalFile_ = 1;
    std::string localFileName_;
    int playing_ = 0;
    int stoppedByUser_ = 0;
    int bufferingPercent_ = 0;
    double position_ = 0;
    double length_ = 0;
    std::string clipName_;
    std::string clipAddress_;
    // The control's last error text. A non-empty value makes the next "Stopped" status a failure.
    // Only Play from the start clears it.
    std::string lastError_;
    LocalCopy::SaveDialog saveDialog_;
    ErrorHandler errorHandler_;
};

}  // namespace myravia

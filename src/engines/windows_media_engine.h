/*
 * Declares WindowsMediaEngine, which puts the MediaEngine interface on top of a MediaPlayerControl
 * and also receives that control's events. The control is made by the factory in OnCreate, owned
 * through control_, and subscribed to the engine until OnDestroy or destruction. The owner may
 * plug in a save dialog and an error handler; without a dialog Save As does nothing, and without a
 * handler errors still reach the status line. The static text functions give an empty string for
 * any value they do not name.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engines/media_engine.h"
#include "media/media_player_control.h"
#include "media/media_player_control_events.h"

namespace myravia {

// Engine kind 1: plays everything the engine selection does not send
// elsewhere, through a media player control.
class WindowsMediaEngine : public MediaEngine, public MediaPlayerControlEvents {
public:
    using ControlFactory = std::function<std::unique_ptr<MediaPlayerControl>()>;
    // Asks for a file name to save to: (filter, default extension) -> chosen
    // name, empty on Cancel.
    using SaveDialog = std::function<std::string(const std::string&, const std::string&)>;
    // The control's error for the clip now open: (address, description).
    using ErrorHandler = std::function<void(const std::string& address, const std::string& description)>;

    using MenuState = EngineMenuState;

    explicit WindowsMediaEngine(ControlFactory factory);
    ~WindowsMediaEngine() override;

    void SetSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    // May return null: before OnCreate, after OnDestroy, or when the factory gave nothing.
    MediaPlayerControl* Control() const { return control_.get(); }
    // Stays true until the first Open, because isLocalFile_ starts at 1.
    bool IsLocalFile() const { return isLocalFile_ != 0; }
    const std::string& LocalFileName() const { return localFileName_; }
    // The last description taken from OnError; Open does not clear it, so it can belong to an
    // earlier clip.
    const std::string& LastError() const { return lastError_; }
    MenuState GetMenuState() const override;
    std::vector<MediaTrack> GetTracks() const override;
    bool SelectTrack(TrackKind kind, int id) override;
    void PictureSize(int clientWidth, int clientHeight, int& width, int& height) override;
    VideoFrame LatestPicture(int width, int height) override;

    void TogglePreview() override;
    int SaveAs() override;
    std::string GetDescription() override;
    std::string GetRating() override;
    std::string GetLocation() override;
    std::string GetLogoIcon() override;
    void Close() override;
    PlayState GetPlayState() override;
    int GetBufferingPercent() override;
    double GetDuration() override;
    double GetPosition() override;
    void FastForward() override;
    void FastReverse() override;
    void Pause() override;
    void Stop() override;
    void Play(bool fromStart) override;
    std::string GetProtocol() override;
    // Read live while ready: the figure settles after the buffering events.
    int GetBandwidth() override;
    int GetConnectionSpeed() override;
    std::string GetErrorCorrection() override;
    void SetVolume(int level) override;
    int GetVolume() override;
    void VolumeDown() override;
    void VolumeUp() override;
    int GetImageWidth() override;
    int GetImageHeight() override;
    std::string GetShowTitle() override;
    std::string GetMoreInfoUrl() override;
    bool GetCreationDate(std::tm& date) override;
    int GetCodecs(std::map<std::string, std::string>& codecs) override;
    int GetLostPackets() override;
    int GetRecoveredPackets() override;
    int GetReceivedPackets() override;
    int GetReceptionQuality() override;
    void Seek(double seconds) override;
    void SetMute(bool on) override;
    bool IsMuted() override;
    bool CanSeek() override;
    void OnBufferingEnd() override;
    void OnBufferingStart() override;
    void OnSize(int width, int height) override;

    // Control events.
    void OnEndOfStream(int result) override;
    void OnBuffering(bool start) override;
    void OnError() override;
    void OnOpenStateChange(OpenState oldState, OpenState newState) override;
    void OnPlayStateChange(PlayState oldState, PlayState newState) override;
    void OnVideoFrame() override;

    static std::string PlayStateText(PlayState state);
    static std::string OpenStateText(OpenState state);
    static std::string ProtocolText(SourceProtocol protocol);

    // A play list goes on past each entry's length: its end is the control's end of stream.
    bool EndsAtLength() const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Expects control_ to be set; it records the local file name, resets clipInfo_ and stops the
    // control before opening.
    void Open(const std::string& address);
    void ReadClipInfo();
    void SetBandwidthDisplay();
    std::string InfoText(MediaInfoKind kind) const;

    // Called once per OnCreate; it may be empty.
    ControlFactory factory_;
    std::unique_ptr<MediaPlayerControl> control_;
    // Nonzero means the last opened address was a local file; kept as an int flag and read through
    // IsLocalFile.
    int isLocalFile_ = 1;
    // Filled by Open from the address; Save As copies from it and returns 0 when it is empty.
    std::string localFileName_;
    std::string lastError_;
    SaveDialog saveDialog_;
    ErrorHandler errorHandler_;
};

}  // namespace myravia

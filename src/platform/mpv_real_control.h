#pragma once

#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/media_player_control.h"
#include "media/media_player_control_events.h"
#include "media/real_player_control.h"

namespace myravia {

// The Real control answered by the media player control (libmpv underneath):
// its members in the Real control's scales, its events in the Real control's
// order, and a position event every half second while a clip plays. A play
// list or presentation (local, or fetched over http/https) plays its clips
// one after the other as one play: a clip that fails is passed over, and
// "Stopped" comes after the last.
class MpvRealControl : public RealPlayerControl, public MediaPlayerControlEvents {
public:
    // Texts from a clip's tags are cut to this many bytes.
    static constexpr std::size_t kMaxTextBytes = 512;
    // The error of a play list that names no clip.
    static constexpr const char* kEmptyListText = "The play list names no clip that can be played.";
    // The error of a list on a web server that could not be fetched.
    static constexpr const char* kListDownloadText = "The play list could not be downloaded.";
    // A list on a web server must arrive within this time, however slowly
    // its bytes come; only its first RealPlayList::kMaxBytes are read.
    static constexpr int kListFetchMs = 20000;

    explicit MpvRealControl(std::unique_ptr<MediaPlayerControl> control);
    ~MpvRealControl() override;

    // A tag text made safe to show: invalid UTF-8 becomes '?', and the text
    // is cut at a character boundary to kMaxTextBytes.
    static std::string ClipText(const std::string& raw);
    // Volume 0..100 as hundredths of a decibel (0 is silence).
    static int HundredthsDbFromVolume(int volume);
    // The host of an address, "" when it names none.
    static std::string HostOfAddress(const std::string& address);
    // A deadline for lists on a web server other than kListFetchMs.
    void SetListFetchDeadline(int milliseconds) { fetchTimer_.setInterval(milliseconds); }

    void SetEvents(RealPlayerControlEvents* events) override { events_ = events; }
    void PutSource(const std::string& address) override;
    void PutConsole(const std::string& name) override { console_ = name; }
    void PutControls(const std::string& controls) override { controls_ = controls; }
    void PutSetupFlag(RealSetupFlag, bool) override {}
    void Stop() override;
    bool CanStop() const override;
    int GetVolume() const override { return volume_; }
    void SetVolume(int volume) override;
    bool GetMute() const override { return control_->GetMute(); }
    void SetMute(bool on) override { control_->PutMute(on); }
    // The libmpv player keeps no packet statistics: unknown.
    int GetTotalPackets() const override { return -1; }
    int GetReceivedPackets() const override { return -1; }
    int GetLostPackets() const override { return -1; }
    int GetLatePackets() const override { return -1; }
    int GetAverageBandwidth() const override;
    int GetCurrentBandwidth() const override;
    void Play() override;
    void Pause() override;
    int GetPosition() const override;
    std::optional<std::string> GetTitle() const override;
    std::optional<std::string> GetAuthor() const override;
    std::optional<std::string> GetCopyright() const override;
    int GetClipWidth() const override { return control_->GetImageSourceWidth(); }
    int GetClipHeight() const override { return control_->GetImageSourceHeight(); }
    bool CanPlay() const override;
    bool CanPause() const override;
    void SetPosition(int ms) override;
    void PutMaintainAspect(bool on) override { maintainAspect_ = on; }
    void FitPictureToWindow() override;
    bool CanSeek() const override { return control_->GetCanSeek(); }
    int GetConnectionBandwidth() const override { return control_->GetConnectionSpeed(); }
    std::string GetTransportProtocol(int which) const override;
    bool HasErrorCorrectionInfo() const override { return false; }
    std::optional<std::string> GetClipDescription() const override;
    std::string GetErrorCorrection() const override { return control_->GetErrorCorrection(); }
    VideoFrame LatestVideo(int width, int height) override;

    RealState State() const { return state_; }
    // The clip open now ("" before the first).
    const std::string& CurrentClip() const { return current_; }
    const std::string& Console() const { return console_; }
    bool MaintainAspect() const { return maintainAspect_; }

    // Events of the media player control underneath.
    void OnEndOfStream(int result) override;
    void OnBuffering(bool start) override;
    void OnError() override;
    void OnOpenStateChange(OpenState oldState, OpenState newState) override;
    void OnPlayStateChange(PlayState oldState, PlayState newState) override;
    void OnVideoFrame() override;

private:
    void SetState(RealState state);
    void ReportPosition();
    std::optional<std::string> Info(MediaInfoKind kind) const;
    // What the player opens: the source, or the clips of a local list or
    // presentation.
    std::vector<std::string> ClipsOfSource() const;
    void StartSequence();
    // Plays the clips read from the source.
    void BeginClips(std::vector<std::string> clips);
    void FetchList();
    void FetchDone(QNetworkReply* reply, bool full);
    void CancelFetch();
    // Opens the next clip that opens; ends the play when none is left.
    void OpenNextClip();
    // Ends the play; lastFailed: the clip open now stopped on an error.
    void FinishSequence(bool lastFailed);

    std::unique_ptr<MediaPlayerControl> control_;
    RealPlayerControlEvents* events_ = nullptr;
    std::string source_;
    bool sourceOpened_ = false;  // the source has been given to the player
    std::string console_;
    std::string controls_;
    bool maintainAspect_ = true;
    int volume_ = 100;
    RealState state_ = RealState::Stopped;
    int lengthMs_ = 0;
    bool ended_ = false;
    bool stopping_ = false;  // inside Stop: the stop is the user's, not the end
    std::vector<std::string> clips_;
    std::size_t next_ = 0;   // index of the clip to open after this one
    bool fromList_ = false;  // the clips were read from a list or presentation
    std::string current_;
    bool playedAny_ = false;  // a clip of this play reached playing
    // Pause pressed while no clip of the sequence was open (between two
    // clips, or while the next one buffers): the next clip opens paused.
    bool pauseWanted_ = false;
    bool currentPlayed_ = false;             // the clip open now reached playing
    std::string clipError_;                  // the error of the clip open now
    bool opening_ = false;                   // inside the player's Open
    bool openFailed_ = false;                // the player refused the clip while opening
    std::optional<std::string> firstError_;  // shown only when no clip plays
    QTimer positionTimer_;
    // The next clip opens once the player has finished with the last one.
    QTimer advanceTimer_;
    // Fetching a list from a web server.
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply* fetch_ = nullptr;
    std::unique_ptr<QObject> fetchContext_;  // holds the connections of this fetch
    std::string fetched_;
    QTimer fetchTimer_;
};

}  // namespace myravia

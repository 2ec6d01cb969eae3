#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <deque>
#include <string>

#include "media/media_player_control.h"
#include "platform/midi_file.h"
#include "platform/mpv_render_thread.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_stream_cb_info;

namespace myravia {

// The media player control answered by libmpv: dispatch members and events in
// the control's own units and order. Events are drained on the thread that
// owns this object (mpv's wake-up is posted to it through the Qt event loop).
class MpvControl : public QObject, public MediaPlayerControl {
    Q_OBJECT
public:
    struct Options {
        // True: frames are drawn by the software renderer on a thread of
        // their own and handed out by LatestVideo;
        // false: no video output at all (headless runs).
        bool videoOutput = true;
        // True: audio goes nowhere (headless runs).
        bool nullAudio = false;
        // The General MIDI soundfont for MIDI files; empty: the system's own.
        std::string soundFont;
    };

    // Null when libmpv cannot be started.
    static std::unique_ptr<MpvControl> Create(const Options& options);
    ~MpvControl() override;

    // Handles every waiting mpv event; also run by the wake-up.
    void ProcessEvents();

    // Volume in hundredths of a decibel mapped onto mpv's cubic volume percent.
    static double MpvVolumeFromHundredthsDb(int hundredthsDb);
    // Source protocol code of an address.
    static SourceProtocol ProtocolOfAddress(const std::string& address);

    void SetEvents(MediaPlayerControlEvents* events) override { events_ = events; }
    int GetVolume() const override { return volume_; }
    void PutVolume(int hundredthsDb) override;
    int GetImageSourceWidth() const override;
    int GetImageSourceHeight() const override;
    double GetDuration() const override;
    bool GetCanScan() const override;
    bool GetCanSeek() const override;
    std::string GetFileName() const override;
    double GetCurrentPosition() const override;
    void PutCurrentPosition(double seconds) override;
    void PutRate(double rate) override;
    void PutDisplaySize(DisplaySize size) override { displaySize_ = size; }
    bool GetAllowScan() const override { return true; }
    std::optional<std::tm> GetCreationDate() const override;
    std::optional<int> GetBandwidth() const override;
    std::string GetErrorCorrection() const override { return "None"; }
    // mpv keeps no packet statistics: unknown.
    int GetReceivedPackets() const override { return -1; }
    int GetRecoveredPackets() const override { return -1; }
    int GetLostPackets() const override { return -1; }
    int GetReceptionQuality() const override { return -1; }
    int GetCodecCount() const override;
    SourceProtocol GetSourceProtocol() const override { return ProtocolOfAddress(address_); }
    bool GetIsErrorPending() const override { return errorPending_; }
    std::string GetErrorDescription() const override { return errorDescription_; }
    PlayState GetPlayState() const override { return playState_; }
    int GetBufferingProgress() const override { return bufferingProgress_; }
    bool GetMute() const override;
    void PutMute(bool on) override;
    void PutPreviewMode(bool) override {}
    bool GetPreviewPossible() const override { return false; }
    int GetConnectionSpeed() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsCodecInstalled(int index) const override;
    std::string GetCodecDescription(int index) const override;
    std::string GetCodecURL(int) const override { return {}; }
    void Open(const std::string& address) override;
    std::optional<std::string> GetMoreInfoURL(int kind) const override;
    std::optional<std::string> GetMediaInfoString(MediaInfoKind kind) const override;
    void FastForward() override;
    void FastReverse() override;
    VideoFrame LatestVideo(int width, int height) override;
    std::vector<MediaTrack> GetTracks() const override;
    void SelectTrack(TrackKind kind, int id) override;

    OpenState CurrentOpenState() const { return openState_; }
    DisplaySize CurrentDisplaySize() const { return displaySize_; }

private:
    MpvControl() = default;
    bool Init(const Options& options);
    void HandleEvent(void* event);
    void SetPlayState(PlayState state);
    void SetOpenState(OpenState state);
    void ReportOpen();
    void ReverseStep();
    void PostWakeup();
    void PostFrameReady();
    void FailOpen(const std::string& description);
    // Shows the clip's subtitles when libmpv chose none (a track not flagged
    // "default"), or applies the user's choice for the clip.
    void ApplyTrackChoices();
    // The error description for mpv's error code of a clip that failed to play.
    static std::string DescribeError(int mpvError, const std::string& address);
    // The address mpv is given: a MIDI file becomes a synthesised stream.
    std::optional<std::string> PlayableTarget(const std::string& address);

    std::string StringProperty(const char* name) const;
    std::int64_t IntProperty(const char* name, std::int64_t fallback) const;
    double DoubleProperty(const char* name, double fallback) const;
    bool FlagProperty(const char* name, bool fallback) const;
    std::string Metadata(const char* key) const;

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::unique_ptr<MpvRenderThread> renderThread_;
    // A frame notice is on its way to our thread (one at a time).
    std::atomic<bool> framePosted_{false};
    MediaPlayerControlEvents* events_ = nullptr;
    std::string address_;
    int volume_ = 0;
    PlayState playState_ = PlayState::Stopped;
    OpenState openState_ = OpenState::Closed;
    int bufferingProgress_ = 0;
    bool buffering_ = false;
    bool loaded_ = false;
    bool errorPending_ = false;
    std::string errorDescription_;
    double rate_ = 1.0;
    DisplaySize displaySize_ = DisplaySize::Native;
    std::int64_t currentEntry_ = -1;  // playlist entry of the open clip; -1 none
    // The user's choice of track per kind for the open address (0: off).
    std::optional<int> chosenAudio_;
    std::optional<int> chosenSubtitle_;
    bool awaitingStart_ = false;  // a load was asked for and has not started
    // The entries of an opened play list still to come, in order: libmpv
    // plays them in its place, and they are one clip for whoever listens.
    std::deque<std::int64_t> listEntries_;
    bool inList_ = false;           // the open clip is a play list libmpv plays through
    bool awaitingPicture_ = false;  // loaded, but the picture size is not known yet
    QTimer reverseTimer_;
    std::string soundFont_;
    std::string midiPath_;  // the MIDI file being played; empty for other clips
    std::size_t midiBytes_ = 0;

    // The MIDI file the next synthesised stream plays, taken on mpv's thread.
    std::mutex midiMutex_;
    std::uint64_t midiToken_ = 0;
    std::optional<MidiFile> pendingMidi_;
    std::string pendingSoundFont_;

    static void OnMpvWakeup(void* self);
    static int OpenMidiStream(void* self, char* uri, mpv_stream_cb_info* info);
};

}  // namespace myravia

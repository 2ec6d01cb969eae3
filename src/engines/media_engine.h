#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engines/clip_info.h"
#include "engines/engine_ids.h"
#include "media/media_track.h"
#include "media/playback.h"
#include "media/video_frame.h"

namespace myravia {

class EngineWindow;
class PlayerPaneLink;

// What an engine's context menu enables and checks.
struct EngineMenuState {
    bool saveAs = false;
    bool scan = false;
    bool preview = false;
    bool muted = false;
    bool statistics = true;
};

// Base of every playback engine: the operations the media view forwards to the
// current engine, with the defaults an engine keeps unless it replaces them.
// Its window (background bitmap, timers) is reached through EngineWindow.
class MediaEngine {
public:
    MediaEngine() = default;
    virtual ~MediaEngine() = default;
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    // Window creation: the base part runs first, then the engine's own.
    void Create(EngineWindow* window, PlayerPaneLink* pane);
    // Window destruction.
    void Destroy();

    // 1..53, in order.
    virtual bool HitTest(int x, int y);
    virtual void OnClick(unsigned flags, int x, int y);
    virtual void TogglePreview();
    virtual int SaveAs();
    virtual std::string GetDescription();
    virtual std::string GetRating();
    virtual std::string GetLocation();
    virtual std::string GetLogoIcon();
    virtual void OnMediaEnd();
    virtual void Close();
    virtual void Reposition();
    virtual PlayState GetPlayState();
    virtual int GetBufferingPercent();
    virtual std::string GetCopyright();
    virtual std::string GetAuthor();
    virtual std::string GetTitle();
    virtual std::string GetAlbum();
    virtual double GetDuration();
    virtual double GetPosition();
    virtual int GetBandwidth();
    virtual void FastForward();
    virtual void FastReverse();
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Play(bool fromStart) = 0;
    virtual std::string GetProtocol();
    virtual int GetConnectionSpeed();
    virtual int GetAverageBandwidth();
    virtual std::string GetErrorCorrection();
    virtual void SetVolume(int level);
    virtual int GetVolume();
    virtual void VolumeDown();
    virtual void VolumeUp();
    virtual int GetImageWidth();
    virtual int GetImageHeight();
    virtual std::string GetShowTitle();
    virtual std::string GetMoreInfoUrl();
    virtual bool GetCreationDate(std::tm& date);
    virtual int GetCodecs(std::map<std::string, std::string>& codecs);
    virtual int GetLatePackets();
    virtual int GetLostPackets();
    virtual int GetRecoveredPackets();
    virtual int GetReceivedPackets();
    virtual int GetTotalPackets();
    virtual int GetReceptionQuality();
    virtual void Seek(double seconds);
    virtual void SetMute(bool on) = 0;
    virtual bool IsMuted();
    virtual bool CanSeek();
    virtual bool HasPicture();
    virtual void OnBufferingEnd();
    virtual void OnBufferingStart();
    virtual void OnPositionTick();
    virtual void OnBufferingTick();
    // Whether the position tick reports the end when the position reaches the
    // length; an engine whose clip goes on past one length says so itself.
    virtual bool EndsAtLength() const { return true; }

    // Timer events of the engine window.
    void OnTimer(EngineTimer id);
    // The engine's context menu.
    virtual EngineMenuState GetMenuState() const { return {}; }
    // The open clip's tracks for the track menus; an engine that plays one
    // stream of each kind has none to offer.
    virtual std::vector<MediaTrack> GetTracks() const { return {}; }
    // Switches to a track (id 0: that kind off); false when the engine cannot.
    virtual bool SelectTrack(TrackKind, int) { return false; }
    // The size the picture is drawn at inside a client area of the given size.
    virtual void PictureSize(int clientWidth, int clientHeight, int& width, int& height);
    // The latest frame, to be shown at width x height; empty when there is none.
    virtual VideoFrame LatestPicture(int width, int height);
    // Commands of the engine context menu; false for one the engine leaves to
    // its window (properties, statistics).
    bool OnCommand(EngineCommand id);
    // Size notification of the engine window.
    virtual void OnSize(int width, int height);

    // Clip display from the clip info (fallback text when it has nothing).
    void UpdateClipDisplay();

    bool LoadFailed() const { return loadFailed_ != 0; }
    bool IsReady() const { return ready_ != 0; }
    bool FittedOnce() const { return fittedOnce_ != 0; }
    void SetFittedOnce(bool on) { fittedOnce_ = on ? 1 : 0; }
    PlayerPaneLink* Pane() const { return pane_; }
    const std::string& Address() const { return address_; }
    void SetAddress(const std::string& address) { address_ = address; }
    const ClipInfo& GetClipInfo() const { return clipInfo_; }
    bool FitToWindow() const { return fitToWindow_ != 0; }
    void SetFitToWindow(bool on) { fitToWindow_ = on ? 1 : 0; }
    EngineWindow* Window() const { return window_; }

protected:
    // The engine's own part of window creation; sets ready or load failed.
    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    // Timers other than the buffering and position timers.
    virtual void OnEngineTimer(EngineTimer) {}

    int loadFailed_ = 0;
    int ready_ = 0;
    int fittedOnce_ = 0;
    PlayerPaneLink* pane_ = nullptr;
    std::string address_;
    ClipInfo clipInfo_;
    int fitToWindow_ = 0;
    EngineWindow* window_ = nullptr;
};

}  // namespace myravia

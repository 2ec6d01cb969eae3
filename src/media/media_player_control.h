#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "media/media_player_control_events.h"
#include "media/media_track.h"
#include "media/playback.h"
#include "media/video_frame.h"

namespace myravia {

// The dispatch members of the media player control that the Windows Media
// engine uses, in the control's own units: volume in hundredths of a decibel
// (-10000 .. 0), play state codes 0..9, open states 0..6, rates 1.0 / 3.0 /
// -3.0. Calls that can fail when no clip is open return an empty optional.
class MediaPlayerControl {
public:
    virtual ~MediaPlayerControl() = default;

    virtual void SetEvents(MediaPlayerControlEvents* events) = 0;

    virtual int GetVolume() const = 0;                           // 19
    virtual void PutVolume(int hundredthsDb) = 0;                // 19
    virtual int GetImageSourceWidth() const = 0;                 // 1001
    virtual int GetImageSourceHeight() const = 0;                // 1002
    virtual double GetDuration() const = 0;                      // 1003
    virtual bool GetCanScan() const = 0;                         // 1011
    virtual bool GetCanSeek() const = 0;                         // 1012
    virtual std::string GetFileName() const = 0;                 // 1026
    virtual double GetCurrentPosition() const = 0;               // 1027
    virtual void PutCurrentPosition(double seconds) = 0;         // 1027
    virtual void PutRate(double rate) = 0;                       // 1028
    virtual void PutDisplaySize(DisplaySize size) = 0;           // 1032
    virtual bool GetAllowScan() const = 0;                       // 1035
    virtual std::optional<std::tm> GetCreationDate() const = 0;  // 1036
    virtual std::optional<int> GetBandwidth() const = 0;         // 1037
    virtual std::string GetErrorCorrection() const = 0;          // 1038
    virtual int GetReceivedPackets() const = 0;                  // 1039
    virtual int GetRecoveredPackets() const = 0;                 // 1040
    virtual int GetLostPackets() const = 0;                      // 1041
    virtual int GetReceptionQuality() const = 0;                 // 1042
    virtual int GetCodecCount() const = 0;                       // 1057
    virtual SourceProtocol GetSourceProtocol() const = 0;        // 1060
    virtual bool GetIsErrorPending() const = 0;                  // 1065
    virtual std::string GetErrorDescription() const = 0;         // 1066
    virtual PlayState GetPlayState() const = 0;                  // 1068
    virtual int GetBufferingProgress() const = 0;                // 1080
    virtual bool GetMute() const = 0;                            // 1089
    virtual void PutMute(bool on) = 0;                           // 1089
    virtual void PutPreviewMode(bool on) = 0;                    // 1091
    virtual bool GetPreviewPossible() const = 0;                 // 1093
    virtual int GetConnectionSpeed() const = 0;                  // 1113

    virtual void Play() = 0;                                                // 2001, resume
    virtual void Pause() = 0;                                               // 2002
    virtual void Stop() = 0;                                                // 2003
    virtual bool IsCodecInstalled(int index) const = 0;                     // 2007, 1-based
    virtual std::string GetCodecDescription(int index) const = 0;           // 2008
    virtual std::string GetCodecURL(int index) const = 0;                   // 2009
    virtual void Open(const std::string& address) = 0;                      // 2010, starts by itself
    virtual std::optional<std::string> GetMoreInfoURL(int kind) const = 0;  // 2011
    virtual std::optional<std::string> GetMediaInfoString(MediaInfoKind kind) const = 0;  // 2016
    virtual void FastForward() = 0;                                                       // 2024
    virtual void FastReverse() = 0;                                                       // 2025

    // The latest video frame; the window shows it at width x height, which it
    // is drawn at from then on (until then it comes at its old size). Empty
    // when there is no frame.
    virtual VideoFrame LatestVideo(int width, int height) = 0;

    // The open clip's tracks (none when no clip is open), and the choice of
    // one: id 0 turns the kind off. The choice lasts while the clip plays.
    virtual std::vector<MediaTrack> GetTracks() const = 0;
    virtual void SelectTrack(TrackKind kind, int id) = 0;
};

}  // namespace myravia

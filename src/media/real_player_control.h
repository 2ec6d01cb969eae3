#pragma once

#include <optional>
#include <string>

#include "media/real_player_control_events.h"
#include "media/video_frame.h"

namespace myravia {

// Members of the Real control set once when the engine creates it. Their
// meaning inside the control is the control's own; the ids are its dispatch ids.
enum class RealSetupFlag : int {
    Flag105 = 105,
    Flag106 = 106,
    Flag107 = 107,
    Flag235 = 235,
    Flag273 = 273,
    Flag275 = 275,
    Flag295 = 295,
    Flag326 = 326,
    Flag338 = 338,
};

// The dispatch members of the Real control the Real engine uses, in the
// control's own units: volume 0..100, positions in milliseconds, bandwidths in
// bits per second. Text calls that can fail return an empty optional.
class RealPlayerControl {
public:
    virtual ~RealPlayerControl() = default;

    virtual void SetEvents(RealPlayerControlEvents* events) = 0;

    virtual void PutSource(const std::string& address) = 0;             // 102
    virtual void PutConsole(const std::string& name) = 0;               // 103
    virtual void PutControls(const std::string& controls) = 0;          // 104
    virtual void PutSetupFlag(RealSetupFlag flag, bool on) = 0;         // 105 .. 338
    virtual void Stop() = 0;                                            // 202
    virtual bool CanStop() const = 0;                                   // 206
    virtual int GetVolume() const = 0;                                  // 226
    virtual void SetVolume(int volume) = 0;                             // 227
    virtual bool GetMute() const = 0;                                   // 228
    virtual void SetMute(bool on) = 0;                                  // 229
    virtual int GetTotalPackets() const = 0;                            // 236
    virtual int GetReceivedPackets() const = 0;                         // 237
    virtual int GetLostPackets() const = 0;                             // 239
    virtual int GetLatePackets() const = 0;                             // 241
    virtual int GetAverageBandwidth() const = 0;                        // 242
    virtual int GetCurrentBandwidth() const = 0;                        // 243
    virtual void Play() = 0;                                            // 257
    virtual void Pause() = 0;                                           // 258
    virtual int GetPosition() const = 0;                                // 259
    virtual std::optional<std::string> GetTitle() const = 0;            // 262
    virtual std::optional<std::string> GetAuthor() const = 0;           // 263
    virtual std::optional<std::string> GetCopyright() const = 0;        // 264
    virtual int GetClipWidth() const = 0;                               // 265
    virtual int GetClipHeight() const = 0;                              // 266
    virtual bool CanPlay() const = 0;                                   // 267
    virtual bool CanPause() const = 0;                                  // 268
    virtual void SetPosition(int ms) = 0;                               // 269
    virtual void PutMaintainAspect(bool on) = 0;                        // 277
    virtual void FitPictureToWindow() = 0;                              // 289
    virtual bool CanSeek() const = 0;                                   // 316
    virtual int GetConnectionBandwidth() const = 0;                     // 319
    virtual std::string GetTransportProtocol(int which) const = 0;      // 324
    virtual bool HasErrorCorrectionInfo() const = 0;                    // 325
    virtual std::optional<std::string> GetClipDescription() const = 0;  // 331
    virtual std::string GetErrorCorrection() const = 0;                 // 336

    // The latest video frame; the window shows it at width x height, which it
    // is drawn at from then on (until then it comes at its old size). Empty
    // when there is no frame.
    virtual VideoFrame LatestVideo(int width, int height) = 0;
};

}  // namespace myravia

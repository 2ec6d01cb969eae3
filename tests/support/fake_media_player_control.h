/*
 * Gives the engine a media player control whose getters read public fields the test fills in, and
 * whose setters and actions append to logs the test inspects afterwards. Events go to the sink
 * passed to SetEvents and are raised through the Raise methods. A few methods also change state
 * the way the engine expects: Stop resets playState, Open clears a pending error, and SelectTrack
 * leaves one track of the chosen kind selected.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/media_player_control.h"

namespace myravia::test {

// A media player control whose members are plain fields and whose events the
// test raises, in the order a real stream would.
class FakeMediaPlayerControl : public MediaPlayerControl {
public:
    // State read by the engine.
    int volume = 0;
    // Read through GetImageSourceWidth and GetImageSourceHeight.
    int width = 0, height = 0;
    double duration = 0, position = 0;
    bool canScan = true, canSeek = true, allowScan = true;
    std::string fileName;
    std::optional<std::tm> creationDate;
    std::optional<int> bandwidth;
    std::string errorCorrection = "None";
    // Each is returned unchanged by its packet or quality getter; quality starts at 100.
    int received = 0, recovered = 0, lost = 0, quality = 100;
    SourceProtocol protocol = SourceProtocol::LocalFile;
    // Set by RaiseError and cleared by Open.
    bool errorPending = false;
    std::string errorDescription;
    // Changed only by RaisePlayState and Stop; Play and Pause only log.
    PlayState playState = PlayState::Stopped;
    int bufferingProgress = 0;
    bool mute = false;
    bool previewPossible = false;
    int connectionSpeed = 0;
    struct Codec {
        bool installed;
        std::string description, url;
    };
    // GetCodecCount returns the size. The codec getters take 1-based indices, so index i reads
    // codecs[i - 1], and at throws std::out_of_range outside 1..size.
    std::vector<Codec> codecs;
    std::map<MediaInfoKind, std::string> infoStrings;  // kind -> text; a missing kind fails
    bool infoAvailable = true;
    std::optional<std::string> moreInfoUrl;

    // Calls made by the engine.
    std::vector<std::string> calls;
    // Each Open appends to both calls and opened, so the opens in calls line up with the addresses
    // here.
    std::vector<std::string> opened;
    // PutRate only logs; no field holds a current rate.
    std::vector<double> rates;
    std::vector<int> volumePuts;
    std::vector<double> seeks;
    std::vector<DisplaySize> displaySizes;
    std::vector<bool> previewPuts;

    MediaPlayerControlEvents* events = nullptr;

    // Raising events as the control would: the state first, then the event.
    void RaisePlayState(PlayState state);
    void RaiseOpenState(OpenState state);
    void RaiseBuffering(bool start);
    void RaiseEndOfStream();
    void RaiseError(const std::string& description);

    void SetEvents(MediaPlayerControlEvents* e) override { events = e; }
    int GetVolume() const override { return volume; }
    // Stores and logs, so GetVolume then returns the last value put.
    void PutVolume(int v) override {
        volume = v;
        volumePuts.push_back(v);
    }
    int GetImageSourceWidth() const override { return width; }
    int GetImageSourceHeight() const override { return height; }
    double GetDuration() const override { return duration; }
    bool GetCanScan() const override { return canScan; }
    bool GetCanSeek() const override { return canSeek; }
    std::string GetFileName() const override { return fileName; }
    double GetCurrentPosition() const override { return position; }
    // A seek also moves position, so a following GetCurrentPosition returns the seek target.
    void PutCurrentPosition(double s) override {
        position = s;
        seeks.push_back(s);
    }
    void PutRate(double r) override { rates.push_back(r); }
    void PutDisplaySize(DisplaySize s) override { displaySizes.push_back(s); }
    bool GetAllowScan() const override { return allowScan; }
    std::optional<std::tm> GetCreationDate() const override { return creationDate; }
    std::optional<int> GetBandwidth() const override { return bandwidth; }
    std::string GetErrorCorrection() const override { return errorCorrection; }
    int GetReceivedPackets() const override { return received; }
    int GetRecoveredPackets() const override { return recovered; }
    int GetLostPackets() const override { return lost; }
    int GetReceptionQuality() const override { return quality; }
    int GetCodecCount() const override { return static_cast<int>(codecs.size()); }
    SourceProtocol GetSourceProtocol() const override { return protocol; }
    bool GetIsErrorPending() const override { return errorPending; }
    std::string GetErrorDescription() const override { return errorDescription; }
    PlayState GetPlayState() const override { return playState; }
    int GetBufferingProgress() const override { return bufferingProgress; }
    bool GetMute() const override { return mute; }
    // Stores without logging, unlike PutVolume.
    void PutMute(bool on) override { mute = on; }
    // Only logs; GetPreviewPossible is unaffected.
    void PutPreviewMode(bool on) override { previewPuts.push_back(on); }
    bool GetPreviewPossible() const override { return previewPossible; }
    int GetConnectionSpeed() const override { return connectionSpeed; }
    void Play() override { calls.push_back("play"); }
    void Pause() override { calls.push_back("pause"); }
    void Stop() override {
        calls.push_back("stop");
        playState = PlayState::Stopped;
    }
    bool IsCodecInstalled(int i) const override { return codecs.at(i - 1).installed; }
    std::string GetCodecDescription(int i) const override { return codecs.at(i - 1).description; }
    std::string GetCodecURL(int i) const override { return codecs.at(i - 1).url; }
    // As the real control: a pending error belonged to the clip open before.
    void Open(const std::string& address) override {
        calls.push_back("open");
        opened.push_back(address);
        // Cleared here so that an error raised for one clip no longer shows as pending after the
        // next Open.
        errorPending = false;
        errorDescription.clear();
    }
    // The index is ignored; every index gets the same URL.
    std::optional<std::string> GetMoreInfoURL(int) const override { return moreInfoUrl; }
    std::optional<std::string> GetMediaInfoString(MediaInfoKind kind) const override;
    void FastForward() override { calls.push_back("fastforward"); }
    void FastReverse() override { calls.push_back("fastreverse"); }
    // Returns a default-constructed frame for any requested size.
    VideoFrame LatestVideo(int, int) override { return {}; }
    std::vector<MediaTrack> GetTracks() const override { return tracks; }
    // As the real control: the one chosen of its kind is selected, the others not.
    void SelectTrack(TrackKind kind, int id) override {
        // Logs every selection, even one whose id no track has; in that case no track of the kind
        // stays selected.
        selections.push_back({kind, id});
        for (MediaTrack& t : tracks)
            if (t.kind == kind) t.selected = t.id == id;
    }

    // Declared after the methods that use it, which is allowed because inline member bodies see
    // every member of the class.
    std::vector<MediaTrack> tracks;
    std::vector<std::pair<TrackKind, int>> selections;
};

}  // namespace myravia::test

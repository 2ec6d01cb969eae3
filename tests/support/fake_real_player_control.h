/*
 * Presents a control to the engine with each getter reading a public field and each setter storing
 * its value. PutSource, PutConsole, PutControls, the setup flags and the transport actions also
 * append an entry to calls, so tests can check their order; volume and position puts go to lists
 * of their own. Events reach the engine only through the sink passed to SetEvents, raised either
 * by the test or, when stopSaysStopped is on, from within Stop.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/real_player_control.h"

namespace myravia::test {

// A Real control whose members are plain fields; the test raises its events
// through `events`. Calls are recorded by name ("play", "stop", "source:a").
class FakeRealPlayerControl : public RealPlayerControl {
public:
    RealPlayerControlEvents* events = nullptr;
    std::vector<std::string> calls;
    // Holds the latest value of each flag; the order in which flags were set shows only in calls.
    std::map<RealSetupFlag, bool> flags;
    std::string source, console, controls;
    std::vector<int> volumePuts;
    std::vector<int> positionPuts;
    int volume = 100;
    bool mute = false;
    // Each Can getter returns its field unchanged; Play, Pause and SetPosition never consult them.
    bool canStop = true, canPlay = true, canPause = true, canSeek = true;
    int position = 0;
    int width = 0, height = 0;
    // Each is returned unchanged by its packet getter; nothing keeps the counts consistent with
    // one another.
    int total = 0, received = 0, lost = 0, late = 0;
    int averageBandwidth = 0, currentBandwidth = 0, connectionBandwidth = 0;
    std::string protocol;
    bool errorCorrectionInfo = false;
    std::string errorCorrection;
    // An empty optional means the clip has no such text; description is read through
    // GetClipDescription.
    std::optional<std::string> title, author, copyright, description;
    // Raised from inside Stop, as a control that reports synchronously would.
    bool stopSaysStopped = false;

    void SetEvents(RealPlayerControlEvents* e) override { events = e; }
    void PutSource(const std::string& a) override {
        source = a;
        calls.push_back("source:" + a);
    }
    void PutConsole(const std::string& n) override {
        console = n;
        calls.push_back("console:" + n);
    }
    void PutControls(const std::string& c) override {
        controls = c;
        calls.push_back("controls:" + c);
    }
    void PutSetupFlag(RealSetupFlag f, bool on) override {
        flags[f] = on;
        // Logged as the flag's numeric value followed by ":1" or ":0", so flag 5 turned on reads
        // "5:1".
        calls.push_back(std::to_string(static_cast<int>(f)) + (on ? ":1" : ":0"));
    }
    void Stop() override {
        calls.push_back("stop");
        // The status text arrives before Stop returns, so an engine handler that reacts to it runs
        // in the middle of the engine's own call to Stop.
        if (stopSaysStopped && events) events->OnStatusText("Stopped");
    }
    bool CanStop() const override { return canStop; }
    int GetVolume() const override { return volume; }
    void SetVolume(int v) override {
        volume = v;
        volumePuts.push_back(v);
    }
    bool GetMute() const override { return mute; }
    // Stores without logging, unlike SetVolume.
    void SetMute(bool on) override { mute = on; }
    int GetTotalPackets() const override { return total; }
    int GetReceivedPackets() const override { return received; }
    int GetLostPackets() const override { return lost; }
    int GetLatePackets() const override { return late; }
    int GetAverageBandwidth() const override { return averageBandwidth; }
    int GetCurrentBandwidth() const override { return currentBandwidth; }
    void Play() override { calls.push_back("play"); }
    void Pause() override { calls.push_back("pause"); }
    int GetPosition() const override { return position; }
    std::optional<std::string> GetTitle() const override { return title; }
    std::optional<std::string> GetAuthor() const override { return author; }
    std::optional<std::string> GetCopyright() const override { return copyright; }
    int GetClipWidth() const override { return width; }
    int GetClipHeight() const override { return height; }
    bool CanPlay() const override { return canPlay; }
    bool CanPause() const override { return canPause; }
    void SetPosition(int ms) override {
        // Also moves position, so GetPosition returns the last value set.
        position = ms;
        positionPuts.push_back(ms);
    }
    // Logged in the same number-and-value form as the setup flags; FitPictureToWindow logs a bare
    // number.
    void PutMaintainAspect(bool on) override { calls.push_back(on ? "277:1" : "277:0"); }
    void FitPictureToWindow() override { calls.push_back("289"); }
    bool CanSeek() const override { return canSeek; }
    int GetConnectionBandwidth() const override { return connectionBandwidth; }
    // The index is ignored; every index gets the same protocol.
    std::string GetTransportProtocol(int) const override { return protocol; }
    bool HasErrorCorrectionInfo() const override { return errorCorrectionInfo; }
    std::optional<std::string> GetClipDescription() const override { return description; }
    std::string GetErrorCorrection() const override { return errorCorrection; }
    VideoFrame LatestVideo(int, int) override { return {}; }
};

}  // namespace myravia::test

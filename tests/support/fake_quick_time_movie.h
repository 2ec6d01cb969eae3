/*
 * Presents a movie to the engine through public fields it reads back, logging opens and transport
 * actions in calls and each SetTime and SetVolume in a list of its own. A successful open only
 * moves openState to Opening; the test sets any later state itself. The frame handler the engine
 * registers is kept for the test to call.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/quick_time_movie.h"

namespace myravia::test {

// A movie whose answers are plain fields. Calls are recorded by name
// ("openfile:/a.mov", "openurl:http://h/a.mov", "rewind", "start", "stop").
class FakeQuickTimeMovie : public QuickTimeMovie {
public:
    std::vector<std::string> calls;
    bool openSucceeds = true;
    MovieOpenState openState = MovieOpenState::None;
    // Units per second for time and duration: at 600, a time of 1800 is three seconds.
    long timeScale = 600;
    long time = 0;
    long duration = 0;
    // Starts at 256, and SetVolume stores any value as given without clamping.
    int volume = 256;
    std::vector<int> volumePuts;
    std::vector<long> timePuts;
    int width = 0, height = 0;
    int dataRate = 0;
    std::map<MovieTextType, std::string> texts;  // a missing type fails
    std::function<void()> frameHandler;

    bool OpenFile(const std::string& p) override {
        calls.push_back("openfile:" + p);
        // A failed open is still logged and leaves openState unchanged.
        if (openSucceeds) openState = MovieOpenState::Opening;
        return openSucceeds;
    }
    bool OpenUrl(const std::string& a) override {
        calls.push_back("openurl:" + a);
        if (openSucceeds) openState = MovieOpenState::Opening;
        return openSucceeds;
    }
    MovieOpenState GetOpenState() const override { return openState; }
    void GoToBeginningAndStop() override {
        calls.push_back("rewind");
        // Resets time without adding to timePuts, so timePuts holds only values from SetTime.
        time = 0;
    }
    void Start() override { calls.push_back("start"); }
    void Stop() override { calls.push_back("stop"); }
    long GetTimeScale() const override { return timeScale; }
    long GetTime() const override { return time; }
    long GetDuration() const override { return duration; }
    void SetTime(long v) override {
        time = v;
        timePuts.push_back(v);
    }
    int GetVolume() const override { return volume; }
    void SetVolume(int v) override {
        volume = v;
        volumePuts.push_back(v);
    }
    int GetNaturalWidth() const override { return width; }
    int GetNaturalHeight() const override { return height; }
    int GetDataRate() const override { return dataRate; }
    std::optional<std::string> GetUserDataText(MovieTextType type) const override {
        auto it = texts.find(type);
        // A type with no entry gives no value, which tests can tell apart from an empty stored
        // text.
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    VideoFrame LatestVideo(int, int) override { return {}; }
    void SetFrameHandler(std::function<void()> h) override { frameHandler = std::move(h); }
};

}  // namespace myravia::test

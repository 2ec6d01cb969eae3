#pragma once

#include <string>
#include <vector>

#include "media/cd_service.h"

namespace myravia::test {

// A CD device that holds a table of tracks and remembers what it was asked:
// plays, stops, opens. The test moves the position and sends the notices.
class FakeCdService : public CdService {
public:
    struct Track {
        int length = 75;
        bool audio = true;
    };

    std::vector<Track> disc;  // the disc in the drive
    bool hasDisc = true;
    std::string error = "There is no disc in the drive.";
    std::vector<std::string> calls;  // "open:<device>", "play:<from>-<to>", "stop", "close"
    int opens = 0;
    bool open_ = false;
    std::string device_;
    int from = 0, to = 0, at = 0;
    bool playing = false;
    int volume_ = 100;
    bool muted_ = false;
    Notify notify;

    static FakeCdService WithSeconds(std::initializer_list<int> seconds);

    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return open_; }
    std::string lastError() const override { return open_ ? std::string() : error; }
    std::string devicePath() const override { return device_; }
    int trackCount() const override { return open_ ? static_cast<int>(disc.size()) : 0; }
    int trackStart(int track) const override;
    int trackLength(int track) const override;
    bool isAudioTrack(int track) const override;
    int leadOut() const override;
    bool play(int fromFrame, int toFrame) override;
    void stop() override;
    int position() const override { return at; }
    void setNotify(Notify n) override { notify = std::move(n); }
    int volume() const override { return volume_; }
    void setVolume(int percent) override { volume_ = percent; }
    bool muted() const override { return muted_; }
    void setMuted(bool on) override { muted_ = on; }

    // The play reached its end.
    void PlayOut();
    void Send(CdNotice notice) {
        if (notify) notify(notice);
    }
};

}  // namespace myravia::test

#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

#include "media/cd_service.h"

struct _CdIo;
struct mpv_handle;

namespace myravia {

// The CD device on this platform: libcdio reads the disc's table (a drive or
// a ".cue" image), and libmpv plays the audio ("cdda://" on the same device)
// through the same audio output as every other clip. mpv's events are drained
// on the thread that owns this object.
class CdioDevice : public QObject, public CdService {
    Q_OBJECT
public:
    struct Options {
        bool nullAudio = false;  // headless runs: the sound goes nowhere
    };

    CdioDevice();
    explicit CdioDevice(Options options);
    ~CdioDevice() override;

    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return cdio_ != nullptr; }
    std::string lastError() const override { return lastError_; }
    std::string devicePath() const override { return device_; }

    int trackCount() const override { return static_cast<int>(tracks_.size()); }
    int trackStart(int track) const override;
    int trackLength(int track) const override;
    bool isAudioTrack(int track) const override;
    int leadOut() const override { return leadOut_; }

    bool play(int from, int to) override;
    void stop() override;
    int position() const override;
    void setNotify(Notify notify) override { notify_ = std::move(notify); }

    int volume() const override { return volume_; }
    void setVolume(int percent) override;
    bool muted() const override { return muted_; }
    void setMuted(bool on) override;

    // Handles every waiting mpv event; also run by mpv's wake-up.
    void processEvents();

private:
    struct Track {
        int start = 0;
        int length = 0;
        bool audio = false;
    };

    bool startPlayer();
    void post(CdNotice notice);
    void finish(CdNotice notice);

    Options options_;
    _CdIo* cdio_ = nullptr;
    mpv_handle* mpv_ = nullptr;
    std::string device_;
    std::string lastError_;
    std::vector<Track> tracks_;
    int leadOut_ = 0;
    Notify notify_;
    int volume_ = 100;
    bool muted_ = false;

    // The play under way: mpv's playlist entry, its end, and whether it runs.
    std::int64_t entry_ = -1;
    bool loaded_ = false;  // mpv holds the disc (playing or stopped in place)
    bool playing_ = false;
    int from_ = 0;
    int to_ = 0;
    int stoppedAt_ = 0;
};

}  // namespace myravia

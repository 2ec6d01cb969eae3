#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace myravia {

// A standard MIDI file (or one wrapped in a RIFF "RMID" file) checked event by
// event, with its tempo map: enough to know how long it plays and where a time
// falls in ticks. The synthesiser is given only files that passed this check.
class MidiFile {
public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    // Longer files are cut here: a hostile tempo map can claim years.
    static constexpr double kMaxSeconds = 6 * 3600.0;

    // True when the bytes start like a MIDI file (plain or RIFF-wrapped).
    static bool LooksLikeMidi(const unsigned char* data, std::size_t size);
    // The same for the first bytes of a local file.
    static bool FileLooksLikeMidi(const std::string& path);

    // Nothing when the bytes are not a well-formed MIDI file; `error` says why.
    static std::optional<MidiFile> Parse(const unsigned char* data, std::size_t size,
                                         std::string* error = nullptr);
    // Reads and parses a local file of at most kMaxFileBytes.
    static std::optional<MidiFile> Load(const std::string& path, std::string* error = nullptr);

    // The standard MIDI file bytes (without any RIFF wrapping).
    const std::vector<unsigned char>& Smf() const { return smf_; }
    int Format() const { return format_; }
    int TrackCount() const { return trackCount_; }
    std::int64_t LastTick() const { return lastTick_; }
    // The text of the first copyright notice, if any (at most kMaxTextBytes).
    const std::string& Copyright() const { return copyright_; }
    static constexpr std::size_t kMaxTextBytes = 512;

    // Seconds from the start to the last event, at most kMaxSeconds.
    double DurationSeconds() const;
    double SecondsAtTick(std::int64_t tick) const;
    // The last tick at or before the given time.
    std::int64_t TickAtSeconds(double seconds) const;

private:
    struct TempoChange {
        std::int64_t tick;
        double seconds;         // time at that tick
        double secondsPerTick;  // from that tick on
    };

    bool ParseSmf(std::string* error);
    using TempoEvents = std::vector<std::pair<std::int64_t, std::uint32_t>>;  // tick, us per quarter
    bool ParseTrack(const unsigned char* p, std::size_t size, TempoEvents& tempos, std::string* error);
    void BuildTempoMap(TempoEvents& tempos);

    std::vector<unsigned char> smf_;
    int format_ = 0;
    int trackCount_ = 0;
    int division_ = 96;
    std::int64_t lastTick_ = 0;
    std::string copyright_;
    std::vector<TempoChange> tempoMap_;
};

}  // namespace myravia

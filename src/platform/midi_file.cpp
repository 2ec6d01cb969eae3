#include "midi_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)
constexpr std::size_t kMaxTracks = 1024;

// SMF fields are big-endian and RIFF fields little-endian, hence both readers.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}
std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Always returns false, so callers can write return fail(...).
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// A variable-length quantity of at most four bytes.
bool readVlq(const unsigned char*& p, const unsigned char* end, std::uint32_t& value) {
    // Seven bits per byte, high bit meaning more follows: 0x81 0x00 gives 1, then (1 << 7) | 0 =
    // 128.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        value = (value << 7) | (b & 0x7Fu);
        if (!(b & 0x80)) return true;
    }
    // Reached only when all four bytes had the high bit set; a longer quantity is rejected.
    return false;
}

bool isRiffMidi(const unsigned char* data, std::size_t size) {
    // RIFF layout: "RIFF", a 4-byte size, then the form type at offset 8.
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "RMID", 4) == 0;
}

}  // namespace

bool MidiFile::LooksLikeMidi(const unsigned char* data, std::size_t size) {
    if (!data) return false;
    return (size >= 4 && std::memcmp(data, "MThd", 4) == 0) || isRiffMidi(data, size);
}

// Only plain files are looked at: opening a named pipe would wait for a writer.
bool MidiFile::FileLooksLikeMidi(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[12] = {};
    struct stat st {};
    ssize_t size = -1;
    // size stays -1 when fstat fails or the path is not a regular file, which makes the result
    // false.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = ::read(fd, head, sizeof head);
    ::close(fd);
    return size > 0 && LooksLikeMidi(head, static_cast<std::size_t>(size));
}

std::optional<MidiFile> MidiFile::Parse(const unsigned char* data, std::size_t size, std::string* error) {
    // The check comes before any copying, so at most 32 MiB is ever copied into smf_.
    if (!data || size > kMaxFileBytes) {
        fail(error, "the file is too large for a MIDI file");
        return std::nullopt;
    }
    MidiFile file;
    if (isRiffMidi(data, size)) {
        // RIFF "RMID": the MIDI file is the "data" chunk.
        const std::uint32_t riffSize = le32(data + 4);
        // The declared RIFF size plus its 8-byte header, clamped to the buffer: riffSize 100 on a
        // 50-byte buffer gives end 50.
        const std::size_t end = std::min<std::size_t>(size, std::size_t{riffSize} + 8);
        std::size_t pos = 12;
        bool found = false;
        while (pos + 8 <= end) {
            const std::uint32_t chunkSize = le32(data + pos + 4);
            // pos + 8 <= end makes this subtraction unable to wrap; a chunk running past end stops
            // the search.
            if (chunkSize > end - pos - 8) break;
            if (std::memcmp(data + pos, "data", 4) == 0) {
                file.smf_.assign(data + pos + 8, data + pos + 8 + chunkSize);
                found = true;
                break;
            }
            // RIFF chunks are padded to even length: a 5-byte chunk moves pos on by 8 + 5 + 1 =
            // 14.
            pos += 8 + std::size_t{chunkSize} + (chunkSize & 1u);
        }
        if (!found) {
            fail(error, "the RIFF MIDI file has no complete data chunk");
            return std::nullopt;
        }
    } else {
        file.smf_.assign(data, data + size);
    }
    if (!file.ParseSmf(error)) return std::nullopt;
    return file;
}

std::optional<MidiFile> MidiFile::Load(const std::string& path, std::string* error) {
    // fclose runs on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        fail(error, "the file cannot be opened");
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        if (n == 0) break;
        // Checked before appending, so exactly kMaxFileBytes is accepted and one byte more is
        // refused.
        if (bytes.size() + n > kMaxFileBytes) {
            fail(error, "the file is too large for a MIDI file");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    if (std::ferror(f.get())) {
        fail(error, "the file cannot be read");
        return std::nullopt;
    }
    return Parse(bytes.data(), bytes.size(), error);
}

bool MidiFile::ParseSmf(std::string* error) {
    const unsigned char* p = smf_.data();
    const std::size_t size = smf_.size();
    // 14 bytes are the 8-byte chunk header plus the three 16-bit header fields.
    if (size < 14 || std::memcmp(p, "MThd", 4) != 0) return fail(error, "not a MIDI file");
    const std::uint32_t headerLength = be32(p + 4);
    if (headerLength < 6 || headerLength > size - 8) return fail(error, "the MIDI header is damaged");
    format_ = be16(p + 8);
    const int declaredTracks = be16(p + 10);
    const std::uint16_t division = be16(p + 12);
    if (format_ > 2) return fail(error, "unknown MIDI file format");
    // The high bit of division marks SMPTE timing; only ticks per quarter note are handled.
    if (division & 0x8000u) return fail(error, "MIDI files timed in SMPTE frames are not supported");
    if (division == 0) return fail(error, "the MIDI header gives no time division");
    division_ = division;

    TempoEvents tempos;
    std::size_t pos = 8 + std::size_t{headerLength};
    // Stops at the declared count, at kMaxTracks, or when no full chunk header is left; chunks
    // other than MTrk are length-checked and skipped without being counted.
    while (pos + 8 <= size && trackCount_ < declaredTracks && trackCount_ < static_cast<int>(kMaxTracks)) {
        const std::uint32_t length = be32(p + pos + 4);
        if (length > size - pos - 8) return fail(error, "a MIDI track is cut short");
        if (std::memcmp(p + pos, "MTrk", 4) == 0) {
            if (!ParseTrack(p + pos + 8, length, tempos, error)) return false;
            ++trackCount_;
        }
        pos += 8 + std::size_t{length};
    }
    if (trackCount_ == 0) return fail(error, "the MIDI file has no tracks");
    // The synthesiser counts ticks in an int; no real file comes near.
    if (lastTick_ > INT32_MAX) return fail(error, "the MIDI file is too long");
    // A file cut after a whole track declares more than it holds; the
    // synthesiser is told what is there.
    smf_[10] = static_cast<unsigned char>(trackCount_ >> 8);
    // A header declaring 3 tracks over 2 complete ones has bytes 10 and 11 rewritten to 0 and 2.
    smf_[11] = static_cast<unsigned char>(trackCount_);
    // Built only after every track, because tempo events may sit in any track.
    BuildTempoMap(tempos);
    return true;
}

bool MidiFile::ParseTrack(const unsigned char* p, std::size_t size, TempoEvents& tempos, std::string* error) {
    const unsigned char* end = p + size;
    std::int64_t tick = 0;
    unsigned char running = 0;
    while (p < end) {
        std::uint32_t delta = 0;
        if (!readVlq(p, end, delta)) return fail(error, "a MIDI event time is damaged");
        tick += delta;
        if (p >= end) return fail(error, "a MIDI event is cut short");
        // A byte below 0x80 is data under running status: it is not consumed, and the last channel
        // status applies to it.
        unsigned char status = *p;
        if (status & 0x80) {
            ++p;
        } else if (running) {
            status = running;  // running status: the byte is data
        } else {
            return fail(error, "a MIDI event has no status");
        }

        if (status == 0xFF) {
            if (p >= end) return fail(error, "a MIDI meta event is cut short");
            const unsigned char type = *p++;
            std::uint32_t length = 0;
            // The body must fit in what is left of the track before p is advanced past it.
            if (!readVlq(p, end, length) || length > static_cast<std::size_t>(end - p))
                return fail(error, "a MIDI meta event is cut short");
            if (type == 0x02 && copyright_.empty())
                copyright_.assign(reinterpret_cast<const char*>(p),
                                  std::min<std::size_t>(length, kMaxTextBytes));
            // Three big-endian bytes of microseconds per quarter note: 07 A1 20 gives 500000.
            if (type == 0x51 && length == 3) {
                const std::uint32_t tempo = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
                tempos.emplace_back(tick, tempo);
            }
            p += length;
            // Meta and system exclusive events end running status; only channel events set it.
            running = 0;
            if (type == 0x2F) break;  // end of track; anything after it is ignored
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!readVlq(p, end, length) || length > static_cast<std::size_t>(end - p))
                return fail(error, "a MIDI system exclusive event is cut short");
            p += length;
            running = 0;
        } else if (status >= 0xF0) {
            return fail(error, "a MIDI track holds a system event that files cannot carry");
        } else {
            // Program change (Cx) and channel pressure (Dx) take one data byte; every other
            // channel event, such as 0x90 note on, takes two.
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (end - p < dataBytes) return fail(error, "a MIDI event is cut short");
            for (int i = 0; i < dataBytes; ++i)
                if (p[i] & 0x80) return fail(error, "a MIDI event has a bad data byte");
            p += dataBytes;
            running = status;
        }
    }
    // The file's last tick is the latest end over all tracks.
    lastTick_ = std::max(lastTick_, tick);
    return true;
}

void MidiFile::BuildTempoMap(TempoEvents& tempos) {
    // Tempo changes of every track apply to the whole file, in tick order.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    tempoMap_.clear();
    // Default tempo at tick 0: with division 480, 0.5 / 480 seconds per tick.
    tempoMap_.push_back({0, 0.0, kDefaultTempo / 1e6 / division_});
    for (const auto& [tick, tempo] : tempos) {
        const TempoChange& last = tempoMap_.back();
        // Time at this change: division 480 at the default tempo, then a change at tick 960, gives
        // 0 + 960 × 0.5 / 480 = 1.0 s.
        const double at = last.seconds + static_cast<double>(tick - last.tick) * last.secondsPerTick;
        // A tempo of 0 falls back to the default.
        const double perTick = (tempo ? tempo : kDefaultTempo) / 1e6 / division_;
        // A change at the same tick replaces the rate instead of adding an empty segment; this
        // also lets a tick-0 tempo replace the default.
        if (tick == last.tick) tempoMap_.back().secondsPerTick = perTick;
        else
            tempoMap_.push_back({tick, at, perTick});
    }
}

double MidiFile::SecondsAtTick(std::int64_t tick) const {
    if (tempoMap_.empty() || tick <= 0) return 0.0;
    // upper_bound finds the first segment after tick; the one before it holds tick and always
    // exists, since the map starts at tick 0 and tick is positive.
    auto it = std::upper_bound(tempoMap_.begin(), tempoMap_.end(), tick,
                               [](std::int64_t t, const TempoChange& c) { return t < c.tick; });
    const TempoChange& c = *std::prev(it);
    // Capped at kMaxSeconds, 21600 s.
    return std::min(kMaxSeconds, c.seconds + static_cast<double>(tick - c.tick) * c.secondsPerTick);
}

double MidiFile::DurationSeconds() const { return SecondsAtTick(lastTick_); }

std::int64_t MidiFile::TickAtSeconds(double seconds) const {
    if (tempoMap_.empty() || seconds <= 0) return 0;
    auto it = std::upper_bound(tempoMap_.begin(), tempoMap_.end(), seconds,
                               [](double s, const TempoChange& c) { return s < c.seconds; });
    const TempoChange& c = *std::prev(it);
    // Inverse of SecondsAtTick: in the map above, 1.5 s falls in the segment from 1.0 s at 250000
    // us per quarter, so (1.5 − 1.0) / (0.25 / 480) = 960 ticks past 960, giving tick 1920; the
    // cast truncates, so the tick is at or before the time.
    const double ticks = (seconds - c.seconds) / c.secondsPerTick;
    // The 1e15 cap keeps the double-to-int64 conversion in range.
    const std::int64_t tick = c.tick + static_cast<std::int64_t>(std::min(ticks, 1e15));
    // Times past the end map to the last tick.
    return std::min(tick, lastTick_);
}

}  // namespace myravia

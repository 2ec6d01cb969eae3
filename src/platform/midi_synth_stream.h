#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_file.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace myravia {

class SynthLibrary;

// A MIDI file played by a soundfont synthesiser, offered as the bytes of a
// 16-bit stereo WAV file that is synthesised as it is read. The player reads
// it like any audio file: its length is known up front, and a seek starts the
// synthesiser again at the nearest tick. Not thread-safe; one reader at a time.
class MidiSynthStream {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;
    static constexpr int kHeaderBytes = 44;
    // Notes still sounding at the last event are given this long to die away.
    static constexpr double kTailSeconds = 1.0;

    // The first General MIDI soundfont found: `preferred` when it names a
    // readable file, else the system's usual places. Empty when none exists.
    static std::string FindSoundFont(const std::string& preferred = {});

    // Nothing when the synthesiser or the soundfont cannot be loaded; `error` says why.
    static std::unique_ptr<MidiSynthStream> Create(MidiFile midi, const std::string& soundFont,
                                                   std::string* error = nullptr);
    ~MidiSynthStream();
    MidiSynthStream(const MidiSynthStream&) = delete;
    MidiSynthStream& operator=(const MidiSynthStream&) = delete;

    std::int64_t Size() const { return kHeaderBytes + frames_ * kBytesPerFrame; }
    std::int64_t Frames() const { return frames_; }
    // Copies up to `size` bytes from the current position; 0 at the end, -1 on failure.
    std::int64_t Read(void* buffer, std::int64_t size);
    // False when the position is outside the stream.
    bool Seek(std::int64_t offset);

private:
    explicit MidiSynthStream(MidiFile midi);
    bool Init(const std::string& soundFont, std::string* error);
    bool RestartAt(std::int64_t frame);
    bool StartSynth();
    void StopSynth();
    bool Render(std::int64_t frames, std::int16_t* out);
    bool FillBlockAt(std::int64_t frame);

    MidiFile midi_;
    std::string soundFont_;
    bool synthFresh_ = false;  // started and not yet used
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;    // byte offset of the next read
    std::int64_t synthFrame_ = 0;  // frame the synthesiser produces next
    std::vector<std::int16_t> block_;
    std::int64_t blockFrame_ = -1;  // first frame held in block_
    std::int64_t blockFrames_ = 0;
    unsigned char header_[kHeaderBytes] = {};

    const SynthLibrary* lib_ = nullptr;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
};

}  // namespace myravia

#include "midi_synth_stream.h"

#include "synth_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace myravia {

namespace {

constexpr std::int64_t kBlockFrames = 4096;
// A seek this far ahead is cheaper to synthesise through than to restart.
constexpr std::int64_t kSkipAheadFrames = 2 * MidiSynthStream::kSampleRate;
// The synthesiser works, and its player keeps time, in blocks of this many frames.
constexpr std::int64_t kSynthBlockFrames = 64;
// A restart synthesises at least this much before the frame asked for.
constexpr std::int64_t kRunUpFrames = 3 * MidiSynthStream::kSampleRate;

void putLe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putLe16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// The synthesiser prints to the terminal by default; the player reports errors itself.
void silenceSynthLog(const SynthLibrary& lib) {
    static std::once_flag once;
    std::call_once(once, [&lib] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            lib.fluid_set_log_function(level, nullptr, nullptr);
    });
}

bool readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

}  // namespace

std::string MidiSynthStream::FindSoundFont(const std::string& preferred) {
    if (readable(preferred)) return preferred;
    for (const char* candidate :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/MuseScore_General.sf3",
          "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2",
          "/usr/share/soundfonts/FluidR3_GM.sf2"})
        if (readable(candidate)) return candidate;
    return {};
}

std::unique_ptr<MidiSynthStream> MidiSynthStream::Create(MidiFile midi, const std::string& soundFont,
                                                         std::string* error) {
    std::unique_ptr<MidiSynthStream> stream(new MidiSynthStream(std::move(midi)));
    if (!stream->Init(soundFont, error)) return nullptr;
    return stream;
}

MidiSynthStream::MidiSynthStream(MidiFile midi) : midi_(std::move(midi)) {}

MidiSynthStream::~MidiSynthStream() {
    StopSynth();
    if (settings_) lib_->delete_fluid_settings(settings_);
}

bool MidiSynthStream::Init(const std::string& soundFont, std::string* error) {
    auto failed = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    lib_ = SynthLibrary::Get();
    if (!lib_) return failed("the MIDI synthesiser (FluidSynth) is not installed");
    silenceSynthLog(*lib_);
    const double seconds = std::min(MidiFile::kMaxSeconds, midi_.DurationSeconds()) + kTailSeconds;
    frames_ = static_cast<std::int64_t>(std::ceil(seconds * kSampleRate));

    settings_ = lib_->new_fluid_settings();
    if (!settings_) return failed("the MIDI synthesiser cannot be started");
    lib_->fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    lib_->fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    // Sample-accurate timing: the player advances with the samples written, not the clock.
    lib_->fluid_settings_setstr(settings_, "player.timing-source", "sample");
    if (soundFont.empty()) return failed("no General MIDI soundfont is installed");
    soundFont_ = soundFont;
    if (!StartSynth()) return failed("the General MIDI soundfont cannot be loaded");

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(
        std::min<std::int64_t>(frames_ * kBytesPerFrame, 0xFFFFFFFFll - kHeaderBytes));
    std::memcpy(header_, "RIFF", 4);
    putLe32(header_ + 4, dataBytes + kHeaderBytes - 8);
    std::memcpy(header_ + 8, "WAVEfmt ", 8);
    putLe32(header_ + 16, 16);
    putLe16(header_ + 20, 1);  // PCM
    putLe16(header_ + 22, kChannels);
    putLe32(header_ + 24, kSampleRate);
    putLe32(header_ + 28, kSampleRate * kBytesPerFrame);
    putLe16(header_ + 32, kBytesPerFrame);
    putLe16(header_ + 34, 16);
    std::memcpy(header_ + 36, "data", 4);
    putLe32(header_ + 40, dataBytes);
    if (!RestartAt(0)) return failed("the MIDI file cannot be played");
    return true;
}

// A fresh synthesiser and player, started so that `frame` comes out next.
// (A used synthesiser is not reset far enough: its chorus and reverb run on.)
// Near the start the file is synthesised through from its beginning, so the
// sound is the same as when read straight through; further on the player
// skips to a tick a few seconds before, and only notes struck since then sound.
bool MidiSynthStream::RestartAt(std::int64_t frame) {
    if (!synthFresh_ && !StartSynth()) return false;
    synthFresh_ = false;
    player_ = lib_->new_fluid_player(synth_);
    if (!player_) return false;
    const auto& smf = midi_.Smf();
    if (lib_->fluid_player_add_mem(player_, smf.data(), smf.size()) != FLUID_OK) return false;
    if (lib_->fluid_player_play(player_) != FLUID_OK) return false;
    synthFrame_ = 0;
    std::vector<std::int16_t> scratch(kBlockFrames * kChannels);
    const std::int64_t runUpStart = frame - kRunUpFrames;
    if (runUpStart > 0) {
        const std::int64_t tick = midi_.TickAtSeconds(static_cast<double>(runUpStart) / kSampleRate);
        // The player takes a seek only once it has read the file, in its
        // first block; the block after the seek sounds at the tick's time.
        if (tick > 0 && tick <= INT32_MAX) {
            if (!Render(kSynthBlockFrames, scratch.data())) return false;
            if (lib_->fluid_player_seek(player_, static_cast<int>(tick)) == FLUID_OK) {
                synthFrame_ =
                    std::min(frame, static_cast<std::int64_t>(midi_.SecondsAtTick(tick) * kSampleRate));
            } else {
                // The synthesiser's own reading ends the file before that tick
                // (a track without its end event loses its last times there):
                // nothing more sounds, and hours of silence are not worked through.
                lib_->fluid_player_stop(player_);
                synthFrame_ = frame;
            }
        }
    }
    while (synthFrame_ < frame)
        if (!Render(std::min(kBlockFrames, frame - synthFrame_), scratch.data())) return false;
    return true;
}

// The soundfont's samples are cached by the synthesiser library, so loading
// it again for a restart reads only its preset tables.
bool MidiSynthStream::StartSynth() {
    StopSynth();
    synth_ = lib_->new_fluid_synth(settings_);
    synthFresh_ = synth_ && lib_->fluid_synth_sfload(synth_, soundFont_.c_str(), 1) != FLUID_FAILED;
    return synthFresh_;
}

void MidiSynthStream::StopSynth() {
    if (player_) {
        lib_->fluid_player_stop(player_);
        lib_->delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_) {
        lib_->delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
}

bool MidiSynthStream::Render(std::int64_t frames, std::int16_t* out) {
    if (lib_->fluid_synth_write_s16(synth_, static_cast<int>(frames), out, 0, 2, out, 1, 2) != FLUID_OK)
        return false;
    synthFrame_ += frames;
    return true;
}

bool MidiSynthStream::FillBlockAt(std::int64_t frame) {
    if (frame != synthFrame_) {
        if (frame > synthFrame_ && frame - synthFrame_ <= kSkipAheadFrames) {
            std::vector<std::int16_t> scratch(kBlockFrames * kChannels);
            while (synthFrame_ < frame)
                if (!Render(std::min(kBlockFrames, frame - synthFrame_), scratch.data())) return false;
        } else if (!RestartAt(frame)) {
            blockFrame_ = -1;
            return false;
        }
    }
    const std::int64_t n = std::min(kBlockFrames, frames_ - frame);
    block_.resize(static_cast<std::size_t>(n * kChannels));
    blockFrame_ = frame;
    blockFrames_ = 0;
    if (!Render(n, block_.data())) {
        blockFrame_ = -1;
        return false;
    }
    blockFrames_ = n;
    return true;
}

std::int64_t MidiSynthStream::Read(void* buffer, std::int64_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::int64_t done = 0;
    while (done < size && position_ < Size()) {
        if (position_ < kHeaderBytes) {
            const std::int64_t n = std::min(size - done, kHeaderBytes - position_);
            std::memcpy(out + done, header_ + position_, static_cast<std::size_t>(n));
            done += n;
            position_ += n;
            continue;
        }
        const std::int64_t dataOffset = position_ - kHeaderBytes;
        const std::int64_t frame = dataOffset / kBytesPerFrame;
        if (blockFrame_ < 0 || frame < blockFrame_ || frame >= blockFrame_ + blockFrames_)
            if (!FillBlockAt(frame)) return done > 0 ? done : -1;
        const std::int64_t blockOffset = dataOffset - blockFrame_ * kBytesPerFrame;
        const std::int64_t available = blockFrames_ * kBytesPerFrame - blockOffset;
        const std::int64_t n = std::min(size - done, available);
        std::memcpy(out + done, reinterpret_cast<const unsigned char*>(block_.data()) + blockOffset,
                    static_cast<std::size_t>(n));
        done += n;
        position_ += n;
    }
    return done;
}

bool MidiSynthStream::Seek(std::int64_t offset) {
    if (offset < 0 || offset > Size()) return false;
    position_ = offset;
    return true;
}

}  // namespace myravia

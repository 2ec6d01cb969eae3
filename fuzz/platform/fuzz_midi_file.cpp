// Parses the input as a MIDI file; a file that is accepted must keep the
// reader's promises about its length and tempo map.
#include "platform/midi_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using myravia::MidiFile;
    const auto midi = MidiFile::Parse(data, size);
    if (!midi) return 0;
    const double duration = midi->DurationSeconds();
    if (!(duration >= 0 && duration <= MidiFile::kMaxSeconds)) std::abort();
    if (midi->TrackCount() < 1 || midi->Smf().size() < 14) std::abort();
    if (midi->Smf()[10] * 256 + midi->Smf()[11] != midi->TrackCount()) std::abort();
    if (midi->Copyright().size() > MidiFile::kMaxTextBytes) std::abort();
    double last = -1;
    for (int i = 0; i <= 8; ++i) {
        const double at = midi->SecondsAtTick(midi->LastTick() * i / 8);
        if (!(at >= last) || !std::isfinite(at)) std::abort();
        last = at;
        const std::int64_t tick = midi->TickAtSeconds(duration * i / 8);
        if (tick < 0 || tick > midi->LastTick()) std::abort();
    }
    return 0;
}

// MIDI synthesis: reading a whole synthesised stream, against the synthesiser
// library driven directly over the same file (the yardstick), and the cost
// of a seek backwards far into a file. Counters give seconds of sound made
// per second of processor time.
#include <benchmark/benchmark.h>

#include <fluidsynth.h>

#include <vector>

#include "midi_writer.h"
#include "platform/midi_synth_stream.h"

namespace {

using myravia::MidiFile;
using myravia::MidiSynthStream;

// 60 seconds of four-note chords on eight channels with their own programs.
const MidiFile& denseFile() {
    // Built once on first use and kept in a static. Each channel gets its own track: a program
    // change to ch * 8, then 120 beats of four notes started together. The root is 40 + (beat * 5
    // + ch * 3) % 36, so beat 1 on channel 2 has root 51 and the chord 51, 55, 59, 63.
    static const MidiFile file = [] {
        myravia::test::MidiWriter w(96, 1);
        for (int ch = 0; ch < 8; ++ch) {
            w.Track().Event(0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(ch * 8)});
            for (int beat = 0; beat < 120; ++beat) {
                const int root = 40 + (beat * 5 + ch * 3) % 36;
                for (int n = 0; n < 4; ++n)
                    w.Event(0, {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(root + n * 4),
                                90});
                // Only the first note-off carries the 96-tick delay, so the chord sounds for 96
                // ticks and all four notes stop at the same moment.
                for (int n = 0; n < 4; ++n)
                    w.Event(n == 0 ? 96 : 0, {static_cast<std::uint8_t>(0x80 | ch),
                                              static_cast<std::uint8_t>(root + n * 4), 0});
            }
            w.End();
        }
        const std::string bytes = w.Bytes();
        return *MidiFile::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }();
    return file;
}

void BM_StreamReadWhole(benchmark::State& state) {
    const std::string font = MidiSynthStream::FindSoundFont();
    // Without a soundfont the benchmark is skipped rather than run.
    if (font.empty()) return state.SkipWithError("no soundfont");
    std::vector<char> buffer(65536);
    double seconds = 0;
    for (auto _ : state) {
        // Creating the stream is inside the timed loop, just as creating the synthesiser is in the
        // yardstick.
        auto stream = MidiSynthStream::Create(denseFile(), font);
        // Reads until Read returns 0 or less; Frames then gives the frames made, which are counted
        // as seconds of sound.
        while (stream->Read(buffer.data(), static_cast<std::int64_t>(buffer.size())) > 0) {}
        seconds += static_cast<double>(stream->Frames()) / MidiSynthStream::kSampleRate;
    }
    state.counters["sound_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

// The yardstick: synthesiser, soundfont and player driven directly, same blocks.
void BM_LibraryDirect(benchmark::State& state) {
    const std::string font = MidiSynthStream::FindSoundFont();
    if (font.empty()) return state.SkipWithError("no soundfont");
    const MidiFile& file = denseFile();
    // The yardstick renders exactly the frame count the stream reports, so both benchmarks make
    // the same amount of sound.
    const std::int64_t frames = MidiSynthStream::Create(file, font)->Frames();
    std::vector<std::int16_t> block(4096 * 2);
    double seconds = 0;
    for (auto _ : state) {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", MidiSynthStream::kSampleRate);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_synth_t* synth = new_fluid_synth(settings);
        fluid_synth_sfload(synth, font.c_str(), 1);
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, file.Smf().data(), file.Smf().size());
        fluid_player_play(player);
        // Renders in blocks of 4096 frames, with the last block shorter. Left and right samples
        // are written with stride 2 at offsets 0 and 1, so block holds interleaved stereo.
        for (std::int64_t done = 0; done < frames; done += 4096) {
            const int n = static_cast<int>(std::min<std::int64_t>(4096, frames - done));
            fluid_synth_write_s16(synth, n, block.data(), 0, 2, block.data(), 1, 2);
        }
        benchmark::DoNotOptimize(block.data());
        fluid_player_stop(player);
        delete_fluid_player(player);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        seconds += static_cast<double>(frames) / MidiSynthStream::kSampleRate;
    }
    state.counters["sound_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

// From near the end back to 45 s: a fresh synthesiser, a player skip and a
// few seconds synthesised through, until the first samples come.
void BM_SeekBackFar(benchmark::State& state) {
    const std::string font = MidiSynthStream::FindSoundFont();
    if (font.empty()) return state.SkipWithError("no soundfont");
    auto stream = MidiSynthStream::Create(denseFile(), font);
    std::vector<char> buffer(4096);
    // These are stream offsets for 58 s and 45 s, both scaled by kSampleRate * 4 with the same 44
    // added, so each timed seek goes back 13 s.
    const std::int64_t late = 44 + 58ll * MidiSynthStream::kSampleRate * 4;
    const std::int64_t target = 44 + 45ll * MidiSynthStream::kSampleRate * 4;
    for (auto _ : state) {
        // The move to late and a read there are untimed, so every timed seek starts from the same
        // place far into the file.
        state.PauseTiming();
        stream->Seek(late);
        stream->Read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
        state.ResumeTiming();
        stream->Seek(target);
        benchmark::DoNotOptimize(stream->Read(buffer.data(), static_cast<std::int64_t>(buffer.size())));
    }
}

}  // namespace

// MeasureProcessCPUTime counts the processor time of every thread in the process, so work done on
// synthesiser threads is included.
BENCHMARK(BM_StreamReadWhole)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LibraryDirect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SeekBackFar)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_MAIN();

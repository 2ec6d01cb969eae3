// Files the MIDI reader accepts are handed to the synthesiser library: the
// synthesised stream must read and seek through any of them without harm.
#include "platform/midi_synth_stream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using myravia::MidiSynthStream;
    static const std::string font = MidiSynthStream::FindSoundFont();
    if (font.empty()) return 0;
    auto midi = myravia::MidiFile::Parse(data, size);
    if (!midi) return 0;
    auto stream = MidiSynthStream::Create(std::move(*midi), font);
    if (!stream) return 0;
    std::vector<char> buffer(8192);
    if (stream->Read(buffer.data(), static_cast<std::int64_t>(buffer.size())) < 0) std::abort();
    // Half way, then back near the start: both restart paths.
    if (!stream->Seek(stream->Size() / 2)) std::abort();
    if (stream->Read(buffer.data(), 4096) < 0) std::abort();
    if (!stream->Seek(100)) std::abort();
    if (stream->Read(buffer.data(), 4096) < 0) std::abort();
    return 0;
}

#include "platform/midi_synth_stream.h"
#include "support/midi_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using myravia::MidiFile;
using myravia::MidiSynthStream;
using myravia::test::MidiWriter;

namespace {

MidiFile parse(const std::string& bytes) {
    auto midi = MidiFile::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_TRUE(midi);
    return midi ? *midi : MidiFile();
}

// A loud note for the first half second, silence, then another from 1.0 to 1.5 s.
std::string twoNotes() {
    MidiWriter w(96, 0);
    w.Track().Event(0, {0xC0, 0}).Note(0, 0, 60, 96, 127).Note(96, 0, 67, 96, 127).End();
    return w.Bytes();
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

std::vector<unsigned char> readAll(MidiSynthStream& stream, std::int64_t chunk) {
    std::vector<unsigned char> out;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(chunk));
    for (;;) {
        const std::int64_t n = stream.Read(buffer.data(), chunk);
        EXPECT_GE(n, 0);
        if (n <= 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

std::vector<std::int16_t> samplesOf(const std::vector<unsigned char>& bytes, std::size_t from) {
    std::vector<std::int16_t> samples((bytes.size() - from) / 2);
    std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
}

class MidiSynthStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundFont = MidiSynthStream::FindSoundFont();
        if (soundFont.empty())
            GTEST_SKIP() << "no General MIDI soundfont is installed (scripts/setup.sh installs one)";
    }
    std::string soundFont;
};

}  // namespace

TEST_F(MidiSynthStreamTest, ReadsAsAWavFileOfTheRightLengthWithTheNotesAudible) {
    std::string error;
    auto stream = MidiSynthStream::Create(parse(twoNotes()), soundFont, &error);
    ASSERT_TRUE(stream) << error;
    const std::int64_t frames =
        static_cast<std::int64_t>(std::ceil((1.5 + MidiSynthStream::kTailSeconds) * 44100));
    EXPECT_EQ(stream->Frames(), frames);
    EXPECT_EQ(stream->Size(), 44 + frames * 4);

    // Odd read sizes split the header and frames; the bytes add up all the same.
    const std::vector<unsigned char> bytes = readAll(*stream, 333);
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), stream->Size());
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    std::uint32_t dataSize = 0, rate = 0;
    std::memcpy(&dataSize, bytes.data() + 40, 4);
    std::memcpy(&rate, bytes.data() + 24, 4);
    EXPECT_EQ(dataSize, frames * 4);
    EXPECT_EQ(rate, 44100u);

    const std::vector<std::int16_t> samples = samplesOf(bytes, 44);
    const std::size_t tenth = 4410 * 2;  // a tenth of a second of stereo samples
    const double first = rms(samples, tenth, tenth);
    const double second = rms(samples, 11 * tenth, tenth);
    EXPECT_GT(first, 300) << "the first note is not heard";
    EXPECT_GT(second, 300) << "the second note is not heard";
    // The end of the tail is quieter than the notes.
    EXPECT_LT(rms(samples, samples.size() - tenth, tenth), first / 4);
    EXPECT_EQ(stream->Read(const_cast<unsigned char*>(bytes.data()), 10), 0);
}

TEST_F(MidiSynthStreamTest, SeeksBackAndAheadGiveTheSameSound) {
    // Notes at 0, 1.0 and 5.0 seconds, half a second each.
    MidiWriter w(96, 0);
    w.Track()
        .Event(0, {0xC0, 0})
        .Note(0, 0, 60, 96, 127)
        .Note(96, 0, 67, 96, 127)
        .Note(672, 0, 72, 96, 127)
        .End();
    auto stream = MidiSynthStream::Create(parse(w.Bytes()), soundFont);
    ASSERT_TRUE(stream);
    const std::vector<std::int16_t> sequential = samplesOf(readAll(*stream, 65536), 44);

    auto readAt = [&](double seconds, std::size_t sampleCount) {
        const std::int64_t frame = static_cast<std::int64_t>(seconds * 44100);
        EXPECT_TRUE(stream->Seek(44 + frame * 4));
        std::vector<std::int16_t> again(sampleCount);
        EXPECT_EQ(stream->Read(again.data(), static_cast<std::int64_t>(sampleCount * 2)),
                  static_cast<std::int64_t>(sampleCount * 2));
        return again;
    };
    // Up to the dither of the last bit, the same samples as read straight through.
    auto sameSamples = [&](double seconds) {
        const std::size_t count = 8820, from = static_cast<std::size_t>(seconds * 44100) * 2;
        const std::vector<std::int16_t> again = readAt(seconds, count);
        double diff = 0;
        for (std::size_t i = 0; i < count; ++i) diff += std::pow(again[i] - sequential[from + i], 2.0);
        EXPECT_GT(rms(sequential, from, count), 300) << seconds;
        EXPECT_LT(std::sqrt(diff / count), 16) << seconds;
    };
    sameSamples(0.0);   // back to the start: the synthesiser starts again
    sameSamples(0.15);  // ahead, synthesised through
    sameSamples(1.0);   // ahead to the second note
    sameSamples(0.05);  // back, not to the start
    sameSamples(1.2);   // back into the second note

    // Far ahead the player skips to a tick before the note: as loud, if not
    // timed to the sample.
    const std::size_t from = static_cast<std::size_t>(5.1 * 44100) * 2;
    const std::vector<std::int16_t> far = readAt(5.1, 8820);
    const double expected = rms(sequential, from, 8820);
    EXPECT_GT(expected, 300);
    EXPECT_NEAR(rms(far, 0, 8820), expected, expected * 0.25);

    EXPECT_FALSE(stream->Seek(-1));
    EXPECT_FALSE(stream->Seek(stream->Size() + 1));
    EXPECT_TRUE(stream->Seek(stream->Size()));
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1), 0);
}

TEST_F(MidiSynthStreamTest, MissingSoundFontsAndOddFilesFailOrPlayCleanly) {
    std::string error;
    EXPECT_FALSE(MidiSynthStream::Create(parse(twoNotes()), "", &error));
    EXPECT_EQ(error, "no General MIDI soundfont is installed");
    EXPECT_FALSE(MidiSynthStream::Create(parse(twoNotes()), "/nonexistent/font.sf2", &error));
    EXPECT_EQ(error, "the General MIDI soundfont cannot be loaded");
    EXPECT_EQ(MidiSynthStream::FindSoundFont("/nonexistent/font.sf2"), soundFont);
    EXPECT_EQ(MidiSynthStream::FindSoundFont(soundFont), soundFont);

    // Files the reader accepts but which say little or odd things still give
    // a stream of the announced length.
    MidiWriter empty(96, 0);
    empty.Track().End();
    MidiWriter noEnd(96, 0);
    noEnd.Track().Note(0, 9, 36, 48);  // drums, no end-of-track event
    MidiWriter manyTracks(1, 1);
    for (int t = 0; t < 64; ++t) manyTracks.Track().Tempo(0, 1 + t).Note(t, t % 16, 127, 1, 127).End();
    MidiWriter sysexAndMeta(96, 2);
    sysexAndMeta.Track()
        .Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Meta(0, 0x7F, std::string(300, 'x'))
        .Event(0, {0xB0, 0x07, 0x7F})
        .Event(0, {0xE0, 0x7F, 0x7F})
        .End(48);
    // No end event and a last delta of hours before an unknown meta event: the
    // synthesiser's reading of the file ends early, ours does not.
    MidiWriter lostTail(96, 0);
    lostTail.Track().Note(0, 0, 60, 96).Event(0x0FFFFF, {0xFF, 0x30, 0x00});
    for (const MidiWriter* w : {&empty, &noEnd, &manyTracks, &sysexAndMeta, &lostTail}) {
        auto stream = MidiSynthStream::Create(parse(w->Bytes()), soundFont, &error);
        ASSERT_TRUE(stream) << error;
        if (stream->Frames() > 600 * 44100) {
            // Seeks into the silence the synthesiser has nothing for.
            ASSERT_TRUE(stream->Seek(stream->Size() / 2 / 4 * 4));
            std::vector<std::int16_t> quiet(4410);
            ASSERT_EQ(stream->Read(quiet.data(), 8820), 8820);
            EXPECT_LT(rms(quiet, 0, quiet.size()), 2.0);  // the dither of the last bit
            continue;
        }
        EXPECT_EQ(static_cast<std::int64_t>(readAll(*stream, 100000).size()), stream->Size());
    }
}

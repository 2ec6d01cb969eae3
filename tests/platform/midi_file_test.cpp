#include "platform/midi_file.h"
#include "support/midi_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;
using myravia::MidiFile;
using myravia::test::MidiWriter;

namespace {

std::optional<MidiFile> parse(const std::string& bytes, std::string* error = nullptr) {
    return MidiFile::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error);
}

// Two tracks: tempo 60 bpm, then 240 bpm from the first beat; the notes run two beats.
std::string tempoChangeFile() {
    MidiWriter w(96);
    // The tempo is 1000000 µs per beat up to tick 96, then 250000 µs, which is 240 bpm.
    w.Track().Tempo(0, 1000000).Tempo(96, 250000).End();
    w.Track().Note(0, 0, 60, 96).Note(0, 0, 64, 96).End();
    return w.Bytes();
}

}  // namespace

TEST(MidiFile, DurationAndTickTimesFollowTheTempoMap) {
    std::string error;
    auto midi = parse(tempoChangeFile(), &error);
    ASSERT_TRUE(midi) << error;
    EXPECT_EQ(midi->TrackCount(), 2);
    // The last tick of 192 shows that the second note starts where the first one ends.
    EXPECT_EQ(midi->LastTick(), 192);
    // 96 ticks at 1 s a beat give 1.0 s, and 96 more at 0.25 s a beat give 0.25 s, for 1.25 s in
    // all.
    EXPECT_DOUBLE_EQ(midi->DurationSeconds(), 1.25);

    struct Case {
        std::int64_t tick;
        double seconds;
    };
    // Each pair is checked both ways. Tick 144 is 48 ticks past the tempo change, so it falls at
    // 1.0 + 0.5 × 0.25 = 1.125 s.
    for (const Case c : {Case{0, 0.0}, Case{48, 0.5}, Case{96, 1.0}, Case{144, 1.125}, Case{192, 1.25}}) {
        EXPECT_DOUBLE_EQ(midi->SecondsAtTick(c.tick), c.seconds) << c.tick;
        EXPECT_EQ(midi->TickAtSeconds(c.seconds), c.tick) << c.seconds;
    }
    // Between ticks: the tick before; past the end: the last tick.
    EXPECT_EQ(midi->TickAtSeconds(1.0 + 0.0026), 96);
    EXPECT_EQ(midi->TickAtSeconds(99.0), 192);

    // With no tempo at all, 120 bpm: one beat of 96 ticks is half a second.
    MidiWriter plain(96, 0);
    plain.Track().Note(0, 0, 60, 96).End();
    auto simple = parse(plain.Bytes());
    ASSERT_TRUE(simple);
    EXPECT_DOUBLE_EQ(simple->DurationSeconds(), 0.5);
}

TEST(MidiFile, RunningStatusRiffWrappingAndCopyright) {
    MidiWriter w(480, 0);
    w.Track()
        .Meta(0, 0x02, "(c) Test Makers")
        .Event(0, {0x90, 60, 100})
        .Event(480, {62, 100})
        .Event(480, {60, 0})
        .Event(0, {62, 0})
        .Event(0, {0xC0, 5})
        .Event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
        .End();
    auto plain = parse(w.Bytes());
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->DurationSeconds(), 1.0);
    EXPECT_EQ(plain->Copyright(), "(c) Test Makers");

    const std::string riff = w.RiffBytes();
    EXPECT_TRUE(MidiFile::LooksLikeMidi(reinterpret_cast<const unsigned char*>(riff.data()), riff.size()));
    auto wrapped = parse(riff);
    ASSERT_TRUE(wrapped);
    const std::string smf = w.Bytes();
    // For a wrapped file, Smf() holds the bare SMF bytes, identical to the unwrapped file.
    EXPECT_EQ(std::string(wrapped->Smf().begin(), wrapped->Smf().end()), smf);
    EXPECT_DOUBLE_EQ(wrapped->DurationSeconds(), 1.0);
}

TEST(MidiFile, LooksLikeMidiOnlyForItsSignatures) {
    struct Case {
        std::string bytes;
        bool midi;
    };
    // Only "MThd" at the start, or RIFF with the form type RMID at offset 8, count as MIDI. The s
    // suffix keeps the embedded zero bytes in the strings.
    for (const Case& c : {Case{"MThd", true}, Case{"MTh", false}, Case{"RIFF\x10\0\0\0RMIDdata"s, true},
                          Case{"RIFF\x10\0\0\0WAVEfmt "s, false}, Case{"ID3\x04", false}, Case{"", false}})
        EXPECT_EQ(
            MidiFile::LooksLikeMidi(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
            c.midi)
            << c.bytes;
}

TEST(MidiFile, DamagedAndHostileFilesAreRefused) {
    const std::string header6 = std::string("MThd\0\0\0\x06", 8);
    // Builds a track chunk with a four-byte big-endian length of which only the low two bytes are
    // filled, which is enough for bodies under 65536 bytes.
    auto track = [](const std::string& body) {
        return "MTrk" +
               std::string{0, 0, static_cast<char>(body.size() >> 8), static_cast<char>(body.size())} + body;
    };
    // The header fields are format 0, one track and 0x60 = 96 ticks per beat.
    const std::string okHeader = header6 + std::string("\0\0\0\x01\0\x60", 6);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"signature only", "MThd"},
        {"header length 2", std::string("MThd\0\0\0\x02\0\0", 10)},
        {"header longer than the file", std::string("MThd\x7F\0\0\0\0\0\0\x01\0\x60", 14)},
        {"format 3", header6 + std::string("\0\x03\0\x01\0\x60", 6) + track(std::string("\0\xFF\x2F\0", 4))},
        {"SMPTE timing",
         header6 + std::string("\0\0\0\x01\xE7\x28", 6) + track(std::string("\0\xFF\x2F\0", 4))},
        {"division 0", header6 + std::string("\0\0\0\x01\0\0", 6) + track(std::string("\0\xFF\x2F\0", 4))},
        {"no track", okHeader},
        {"track longer than the file", okHeader + std::string("MTrk\0\0\x10\0\0\xFF\x2F\0", 12)},
        {"five-byte delta", okHeader + track(std::string("\x81\x81\x81\x81\x01\x90\x3C\x40", 8))},
        {"data without status", okHeader + track(std::string("\0\x3C\x40", 3))},
        {"meta longer than the track", okHeader + track(std::string("\0\xFF\x01\x7F"
                                                                    "abc",
                                                                    7))},
        {"sysex longer than the track", okHeader + track(std::string("\0\xF0\x7F\x01", 4))},
        {"realtime byte in a track", okHeader + track(std::string("\0\xF8\0\xFF\x2F\0", 6))},
        {"data byte with the high bit", okHeader + track(std::string("\0\x90\xBC\x40", 4))},
        {"note cut short", okHeader + track(std::string("\0\x90\x3C", 3))},
        {"RIFF without data", std::string("RIFF\x0C\0\0\0RMIDLIST\0\0\0\0", 20)},
        {"RIFF data longer than the file", std::string("RIFF\x40\0\0\0RMIDdata\x30\0\0\0MThd", 24)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.bytes, &error)) << c.what;
        // Every refusal must also explain itself with a non-empty error.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(MidiFile, TruncatedFilesKeepOnlyTheirWholeTracks) {
    const std::string full = tempoChangeFile();
    ASSERT_TRUE(parse(full));
    // The header is 14 bytes and the track chunk head 8. The body length is read from its lowest
    // byte at offset 21, which works because the first track is under 256 bytes.
    const std::size_t firstTrackEnd = 14 + 8 + static_cast<unsigned char>(full[14 + 7]);
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto midi = parse(full.substr(0, n));
        // Prefixes that end before the first track is whole fail. From there until the second
        // chunk's 8-byte head is complete, the file parses with one track; once that head is
        // whole, the cut-short second body makes the parse fail.
        EXPECT_EQ(static_cast<bool>(midi), n >= firstTrackEnd && n < firstTrackEnd + 8) << n;
        if (!midi) continue;
        // The synthesiser is told of the one whole track only.
        EXPECT_EQ(midi->TrackCount(), 1);
        // Bytes 10–11 of MThd are the big-endian track count, rewritten here to the one track
        // kept.
        EXPECT_EQ(midi->Smf()[10] * 256 + midi->Smf()[11], 1);
    }
}

TEST(MidiFile, AbsurdLengthsAreCut) {
    // The slowest tempo, one tick a beat, and the longest delta: years of silence.
    MidiWriter w(1, 0);
    // 0xFFFFFF µs per beat is about 16.8 s a beat. 0x0FFFFFFF, or 268435455 ticks, is the largest
    // delta that fits in four bytes.
    w.Track().Tempo(0, 0xFFFFFF).Note(0x0FFFFFFF, 0, 60, 0x0FFFFFFF).End(0x0FFFFFFF);
    auto midi = parse(w.Bytes());
    ASSERT_TRUE(midi);
    EXPECT_DOUBLE_EQ(midi->DurationSeconds(), MidiFile::kMaxSeconds);
    EXPECT_LE(midi->TickAtSeconds(MidiFile::kMaxSeconds), midi->LastTick());

    // Past the synthesiser's tick counter: refused.
    MidiWriter longer(1, 0);
    longer.Track();
    // Nine such deltas sum to 2415919095 ticks, above 2^31 − 1 = 2147483647; eight would make
    // 2147483640.
    for (int i = 0; i < 9; ++i) longer.Event(0x0FFFFFFF, {0x90, 60, 0});
    std::string error;
    EXPECT_FALSE(parse(longer.End().Bytes(), &error));
    EXPECT_EQ(error, "the MIDI file is too long");

    // More tracks declared than present: the present ones count.
    MidiWriter two(96);
    two.Track().Note(0, 0, 60, 96).End().Track().Note(0, 1, 62, 192).End();
    // The argument 9 declares nine tracks in the header while only two are written.
    auto declared = parse(two.Bytes(9));
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->TrackCount(), 2);
    // The second note lasts 192 ticks, two beats at the default 120 bpm, so 1.0 s; that outlasts
    // the first track's 0.5 s.
    EXPECT_DOUBLE_EQ(declared->DurationSeconds(), 1.0);
}

TEST(MidiFile, LoadReadsLocalFilesUpToTheLimit) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("mv_midi_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = dir + "/a.mid", big = dir + "/big.mid";
    {
        const std::string bytes = tempoChangeFile();
        std::FILE* f = std::fopen(good.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::FILE* g = std::fopen(big.c_str(), "wb");
        ASSERT_TRUE(g);
        std::fwrite(bytes.data(), 1, bytes.size(), g);
        std::fclose(g);
        // resize_file pads the copy with zero bytes to one byte past kMaxFileBytes, so it must be
        // refused for its size before its content matters.
        std::filesystem::resize_file(big, MidiFile::kMaxFileBytes + 1);
    }
    std::string error;
    EXPECT_TRUE(MidiFile::Load(good, &error)) << error;
    EXPECT_FALSE(MidiFile::Load(big, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_FALSE(MidiFile::Load(dir + "/missing.mid", &error));
    // A folder opens on some systems but is not a file, and it must be refused.
    EXPECT_FALSE(MidiFile::Load(dir, &error));  // a folder

    // Only plain files are sniffed: a named pipe without a writer is not waited for.
    EXPECT_TRUE(MidiFile::FileLooksLikeMidi(good));
    EXPECT_FALSE(MidiFile::FileLooksLikeMidi(dir));
    EXPECT_FALSE(MidiFile::FileLooksLikeMidi(dir + "/missing.mid"));
    const std::string fifo = dir + "/pipe.mid";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, so this check returning false
    // without hanging shows the FIFO is not read.
    EXPECT_FALSE(MidiFile::FileLooksLikeMidi(fifo));
    // Removes the folder together with both files and the FIFO.
    std::filesystem::remove_all(dir);
}

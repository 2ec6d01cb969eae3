/*
 * Tests MediaHeaderProbe::Probe against clips that TestMedia makes with the ffmpeg program,
 * checking the length, bit rate and tag texts it writes into a MediaHeaderFacts. Each test builds
 * its input through the fixture's TestMedia, probes the path, then checks which optional fields
 * were set. Fields the file does not supply must keep whatever the caller put there beforehand.
 * Further cases cover cut, random and header-lying files, names written in ffmpeg's protocol
 * syntax, and MIDI files, which go through the project's own reader and give no bit rate.
 */
#include "platform/media_header_probe.h"
#include "support/midi_writer.h"
#include "support/fake_http_server.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

using namespace myravia;
using myravia::test::FakeHttpServer;
using myravia::test::TestMedia;

namespace {

// Opens in binary mode so no bytes are translated; a missing file leaves the stream failed, and
// the iterator range is then empty.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProbeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp skips the test body too, so every test in this fixture needs ffmpeg to
        // build its media.
        if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    }
    // googletest builds a fresh fixture for each test, so each test gets its own TestMedia.
    TestMedia media;
};

}  // namespace

TEST_F(ProbeFixture, TaggedMp3GivesLengthBitRateAuthorAndCopyright) {
    const std::string mp3 = media.TaggedMp3("tagged.mp3", 2.0, "Test Artist", "(c) 2026 Test");
    ASSERT_FALSE(mp3.empty());
    MediaHeaderFacts facts;
    ASSERT_TRUE(MediaHeaderProbe::Probe(mp3, facts));
    ASSERT_TRUE(facts.lengthSeconds);
    // The length is whole seconds, so the 2.0 s clip must give exactly 2.
    EXPECT_EQ(*facts.lengthSeconds, 2);
    ASSERT_TRUE(facts.bitrateKbps);
    // Allows 8 kbps either side of the 128 kbps encode.
    EXPECT_NEAR(*facts.bitrateKbps, 128, 8);
    EXPECT_EQ(facts.author.value_or(""), "Test Artist");
    EXPECT_EQ(facts.copyright.value_or(""), "(c) 2026 Test");
}

// Today's formats: every one gives its length and bit rate; those that keep
// tags (ID3, Vorbis comments, MP4 atoms, Matroska tags) give title, artist and album.
TEST_F(ProbeFixture, TodaysFormatsGiveTheirFactsAndTags) {
    for (const std::string& ext : TestMedia::ModernExtensions()) {
        // SCOPED_TRACE labels any failure in this pass with the extension.
        SCOPED_TRACE(ext);
        const std::string clip = media.ModernClip("clip" + ext, "Night Song", "Ann Other", "Long Ways");
        ASSERT_FALSE(clip.empty());
        MediaHeaderFacts facts;
        ASSERT_TRUE(MediaHeaderProbe::Probe(clip, facts));
        EXPECT_EQ(facts.lengthSeconds.value_or(-1), 1);
        ASSERT_TRUE(facts.bitrateKbps);
        // The file's size over its length, never a rate measured while playing.
        const double fileKbps = static_cast<double>(readAll(clip).size()) * 8 / 1000;
        EXPECT_NEAR(*facts.bitrateKbps, fileKbps, fileKbps * 0.25);
        // Tags are not checked for these four extensions; the length and bit rate checks above
        // still apply to them.
        const bool untagged = ext == ".aac" || ext == ".ts" || ext == ".m2ts" || ext == ".3gp";
        if (untagged) continue;
        EXPECT_EQ(facts.title.value_or(""), "Night Song");
        EXPECT_EQ(facts.author.value_or(""), "Ann Other");
        EXPECT_EQ(facts.album.value_or(""), "Long Ways");
    }
    const std::string mp3 =
        media.Encode("titled.mp3", "-f lavfi -i sine=duration=1",
                     "-c:a libmp3lame -b:a 64k -metadata title=Dawn -metadata album=First");
    ASSERT_FALSE(mp3.empty());
    MediaHeaderFacts facts;
    ASSERT_TRUE(MediaHeaderProbe::Probe(mp3, facts));
    EXPECT_EQ(facts.title.value_or(""), "Dawn");
    EXPECT_EQ(facts.album.value_or(""), "First");
    // The encode asked for 64k, and 4 kbps either side is allowed.
    EXPECT_NEAR(facts.bitrateKbps.value_or(0), 64, 4);

    // A tag of any length is cut to what the library keeps.
    const std::string longTitle(5000, 'w');
    const std::string flac =
        media.Encode("long.flac", "-f lavfi -i sine=duration=1",
                     "-c:a flac -metadata title=" + longTitle + " -metadata album=" + longTitle);
    ASSERT_FALSE(flac.empty());
    MediaHeaderFacts cut;
    ASSERT_TRUE(MediaHeaderProbe::Probe(flac, cut));
    // Both 5000-byte texts must come back as their first kMaxTextBytes bytes.
    EXPECT_EQ(cut.title.value_or(""), longTitle.substr(0, MediaHeaderProbe::kMaxTextBytes));
    EXPECT_EQ(cut.album.value_or(""), longTitle.substr(0, MediaHeaderProbe::kMaxTextBytes));
}

TEST_F(ProbeFixture, UntaggedWavLeavesTheTextsAlone) {
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    MediaHeaderFacts facts;
    // The WAV has no tags, so this preset author must survive the probe untouched.
    facts.author = "kept";
    ASSERT_TRUE(MediaHeaderProbe::Probe(wav, facts));
    EXPECT_EQ(facts.lengthSeconds.value_or(-1), 2);
    // 22050 samples a second × 16 bits × 1 channel is 352800 bit/s, about 352.8 kbps.
    EXPECT_NEAR(facts.bitrateKbps.value_or(-1), 352, 2);  // 22050 Hz, 16 bits, mono
    EXPECT_EQ(facts.author.value_or(""), "kept");
    EXPECT_FALSE(facts.copyright);
    EXPECT_FALSE(facts.title);
    EXPECT_FALSE(facts.album);
}

TEST_F(ProbeFixture, BadFilesFailCleanly) {
    const std::string mp3 = media.TaggedMp3("whole.mp3", 2.0, "A", "C");
    const std::string wav = media.SineWav("whole.wav", 2.0);
    ASSERT_FALSE(mp3.empty());
    ASSERT_FALSE(wav.empty());
    const std::string mp3Bytes = readAll(mp3);
    const std::string wavBytes = readAll(wav);

    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    // A header that promises far more than the file holds.
    std::string lyingWav = wavBytes.substr(0, 44);
    // Offsets 4–7 hold the RIFF chunk size; all four bytes set to 0xff claim 0xFFFFFFFF bytes.
    lyingWav[4] = lyingWav[5] = lyingWav[6] = lyingWav[7] = '\xff';
    // Offsets 40–43 hold the data chunk size, claimed the same way.
    lyingWav[40] = lyingWav[41] = lyingWav[42] = lyingWav[43] = '\xff';

    // Only the half file opens, and it tells its true length: 44078 of the
    // 88200 bytes of samples are there, just under one second.
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    const Case cases[] = {
        {"empty.mp3", "", false},
        {"garbage.wav", garbage, false},
        {"head.mp3", mp3Bytes.substr(0, 100), false},
        {"half.wav", wavBytes.substr(0, wavBytes.size() / 2), true},
        {"lying.wav", lyingWav, false},
        {"riff-only.wav", "RIFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaHeaderFacts facts;
        facts.author = "kept";
        // The bytes are written under the case's name, and the returned path is probed.
        EXPECT_EQ(MediaHeaderProbe::Probe(media.WriteBytes(c.name, c.bytes), facts), c.opens);
        if (c.opens) {
            // The whole file is 44 + 88200 = 88244 bytes, so half is 44122. At 44100 bytes a
            // second, 44078 bytes of samples round down to 0 s, while the rate from the header
            // stays 352.
            EXPECT_EQ(facts.lengthSeconds.value_or(-1), 0);
            EXPECT_NEAR(facts.bitrateKbps.value_or(-1), 352, 2);
        } else {
            EXPECT_FALSE(facts.lengthSeconds);
            EXPECT_FALSE(facts.bitrateKbps);
        }
        // Whether or not the probe opened the file, the preset author must remain.
        EXPECT_EQ(facts.author.value_or(""), "kept");
        EXPECT_FALSE(facts.copyright);
    }
    MediaHeaderFacts facts;
    EXPECT_FALSE(MediaHeaderProbe::Probe(media.WriteBytes("empty2.wav", ""), facts));
    // garbage.wav was written in the loop above; probing it again must fail or at least give no
    // length.
    EXPECT_FALSE(MediaHeaderProbe::Probe(media.Path("garbage.wav"), facts) && facts.lengthSeconds);
    EXPECT_FALSE(MediaHeaderProbe::Probe(media.Path("missing.wav"), facts));
    EXPECT_FALSE(MediaHeaderProbe::Probe("", facts));
}

TEST_F(ProbeFixture, NamesThatLookLikeProtocolsAreOnlyFiles) {
    const std::string wav = media.SineWav("tone.wav", 1.0);
    ASSERT_FALSE(wav.empty());
    // A server that would hand the probe a playable clip if it were asked.
    FakeHttpServer server(QByteArray::fromStdString(readAll(wav)));
    MediaHeaderFacts facts;
    // None may reach another protocol: each names a file that does not exist,
    // and each protocol would have found a clip.
    EXPECT_FALSE(MediaHeaderProbe::Probe("concat:" + wav + "|" + wav, facts));
    EXPECT_FALSE(MediaHeaderProbe::Probe(server.baseUrl() + "/a.wav", facts));
    // No request reached the server, so the probe never fetched the URL.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(MediaHeaderProbe::Probe("subfile,,start,0,end,10,,:" + wav, facts));
    EXPECT_FALSE(facts.lengthSeconds);
}

TEST_F(ProbeFixture, MidiFilesGiveTheirLengthAndCopyrightFromOurReader) {
    // Four beats at 60 bpm: four seconds.
    myravia::test::MidiWriter w(96, 0);
    w.Track().Tempo(0, 1000000).Meta(0, 0x02, "(c) Midi Makers").Note(0, 0, 60, 384).End();
    const std::string mid = media.WriteBytes("song.mid", w.Bytes());
    const std::string rmi = media.WriteBytes("song.rmi", w.RiffBytes());
    for (const std::string& path : {mid, rmi}) {
        MediaHeaderFacts facts;
        ASSERT_TRUE(MediaHeaderProbe::Probe(path, facts)) << path;
        EXPECT_EQ(facts.lengthSeconds.value_or(-1), 4) << path;
        EXPECT_EQ(facts.copyright.value_or(""), "(c) Midi Makers") << path;
        // A MIDI file has no encoded audio, so no bit rate is set.
        EXPECT_FALSE(facts.bitrateKbps);
    }
    MediaHeaderFacts damaged;
    // Twenty bytes are the 14-byte header plus six bytes of the track chunk, so the track is
    // incomplete.
    EXPECT_FALSE(MediaHeaderProbe::Probe(media.WriteBytes("bad.mid", w.Bytes().substr(0, 20)), damaged));
    EXPECT_FALSE(damaged.lengthSeconds);
}

/*
 * Tests the timeline reader, which takes a movie's bytes in chunks of any size and parses the
 * header and tags as they arrive. The cases cover header fields, bad headers that leave it failed,
 * frame counts that advance only at complete ShowFrame records, and a tag header split across
 * chunks being re-read whole. They also cover label lookup, and playback through the movie player
 * that does not depend on how the bytes were delivered. ThreeFrames builds the shared movie and
 * Feed splits it into chunks.
 */
#include "swf/timeline.h"

#include <gtest/gtest.h>

#include "support/fake_movie_player_link.h"
#include "swf/movie_player.h"
#include "swf_author/swf_writer.h"

using swf::Timeline;
using swf_author::SwfWriter;

namespace {

// Frame 0 shows the rectangle under label "Intro", frame 1 removes it, and frame 2 carries label
// "end".
std::vector<uint8_t> ThreeFrames() {
    SwfWriter w(200, 100);
    w.Background(10, 20, 30);
    w.DefineRect(1, 0, 0, 400, 400, 255, 0, 0);
    w.PlaceObject(1, 1);
    w.FrameLabel("Intro");
    w.ShowFrame();
    w.RemoveObject2(1);
    w.ShowFrame();
    w.FrameLabel("end");
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

// The last chunk is cut short by min, so 10 bytes in chunks of 3 arrive as 3, 3, 3 and 1.
void Feed(Timeline& t, const std::vector<uint8_t>& b, size_t chunk) {
    for (size_t i = 0; i < b.size(); i += chunk) t.Append(b.data() + i, std::min(chunk, b.size() - i));
}

}  // namespace

TEST(Timeline, HeaderByHand) {
    // "FWS", version 4, length 21, rectangle 0..2000 x 0..2000 (n = 12), 12 fps, 1 frame, End.
    std::vector<uint8_t> b{'F',  'W',  'S',  4,    21,   0,    0,    0,    0x60, 0x00, 0x3E,
                           0x80, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x01, 0x00, 0x00, 0x00};
    Timeline t(nullptr, Timeline::kLevel);
    t.Append(b.data(), b.size());
    ASSERT_TRUE(t.headerParsed);
    EXPECT_EQ(t.version, 4);
    EXPECT_EQ(t.frameRect.xmax, 2000);
    EXPECT_EQ(t.frameRect.ymax, 2000);
    // The header carries the rate as 8.8 (0x0C00), and the timeline keeps it as 16.16, so 12
    // becomes 12 << 16; the interval 83 is 1000 / 12 rounded down.
    EXPECT_EQ(t.frameRate, 12 << 16);
    EXPECT_EQ(t.frameInterval, 83);
    EXPECT_EQ(t.frameCount, 1);
    // The whole declared length of 21 bytes has arrived, so the count is marked complete rather
    // than left as a frame index.
    EXPECT_EQ(t.framesLoaded, Timeline::kAllFramesLoaded);
}

TEST(Timeline, BadHeaders) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t error;
    } cases[] = {
        {{'C', 'W', 'S', 6, 100, 0, 0, 0}, -1},      // compressed files are not understood
        {{'F', 'W', 'S', 4, 7, 0, 0, 0}, -1},        // length below 8
        {{'F', 'W', 'S', 4, 9, 0, 0, 0, 0xFF}, -1},  // complete but the rectangle is cut off
    };
    for (const auto& k : cases) {
        Timeline t(nullptr, Timeline::kLevel);
        t.Append(k.bytes.data(), k.bytes.size());
        EXPECT_EQ(t.error, k.error);
        // A failed header keeps the timeline failed: tags are not run, and a second Append does
        // not reset the error.
        EXPECT_EQ(t.ExecuteTag(), Timeline::Progress::Failed);
        t.Append(k.bytes.data(), k.bytes.size());  // later data is ignored
        EXPECT_EQ(t.error, k.error);
    }
}

TEST(Timeline, SurplusBeyondDeclaredLengthIsDropped) {
    auto b = ThreeFrames();
    size_t real = b.size();
    b.resize(real + 50, 0xEE);
    Timeline t(nullptr, Timeline::kLevel);
    t.Append(b.data(), b.size());
    // The length in the header bounds parsing, so the 50 surplus 0xEE bytes are never read as
    // tags.
    EXPECT_EQ(t.Limit(), int64_t(real));
    EXPECT_EQ(t.framesLoaded, Timeline::kAllFramesLoaded);
}

TEST(Timeline, OneByteChunksCountLikeWhole) {
    auto b = ThreeFrames();
    // Everything but the last byte: counts stop at complete ShowFrame records.
    for (size_t chunk : {size_t(1), size_t(3), size_t(7), size_t(256)}) {
        Timeline t(nullptr, Timeline::kLevel);
        std::vector<uint8_t> part(b.begin(), b.end() - 1);
        Feed(t, part, chunk);
        // Only the End record's last byte is missing, so all three ShowFrame records are complete,
        // and the count is the same for every chunk size.
        EXPECT_EQ(t.framesLoaded, 2) << chunk;  // index of the last arrived frame
        EXPECT_TRUE(t.headerParsed);
        t.Append(&b.back(), 1);
        EXPECT_EQ(t.framesLoaded, Timeline::kAllFramesLoaded);
    }
}

TEST(Timeline, FrameWithIncompleteLastRecordIsNotCounted) {
    SwfWriter w;
    w.ShowFrame();
    w.Tag(swf::TagCode::DoAction, std::vector<uint8_t>(80, 0));  // long-form DoAction
    w.ShowFrame();
    w.End();
    auto b = w.Bytes();
    Timeline t(nullptr, Timeline::kLevel);
    // This drops End (2 bytes), the last ShowFrame (2) and 40 bytes of the 80-byte body, so frame
    // 1 never completes and only frame 0 counts.
    size_t cut = b.size() - 2 - 2 - 40;  // inside the DoAction body
    Feed(t, std::vector<uint8_t>(b.begin(), b.begin() + long(cut)), 5);
    EXPECT_EQ(t.framesLoaded, 0);
}

TEST(Timeline, LongHeaderSplitAcrossChunksIsRetriedWhole) {
    SwfWriter w;
    w.Tag(swf::TagCode::FrameLabel, {'a', 0}, true);  // long-form FrameLabel
    w.ShowFrame();
    w.End();
    auto b = w.Bytes();
    Timeline t(nullptr, Timeline::kLevel);
    // Header is 8 + 9 (rect n=12? ) ... find the tag start: the label record is the first tag.
    t.Append(b.data(), 21);
    ASSERT_TRUE(t.headerParsed);
    int64_t tagStart = t.firstTagPosition;
    std::vector<uint8_t> rest(b.begin() + 21, b.end());
    // With three bytes of the six-byte long header present, the tag cannot be read.
    size_t split = size_t(tagStart + 3 - 21);  // inside the 6-byte header
    t.Append(rest.data(), split);
    EXPECT_EQ(t.ExecuteTag(), Timeline::Progress::WaitingForData);
    // The reader rewinds to the tag's start instead of keeping the partial header, so the next
    // ExecuteTag reads all six bytes together.
    EXPECT_EQ(t.position, tagStart);
    t.Append(rest.data() + split, rest.size() - split);
    EXPECT_EQ(t.ExecuteTag(), Timeline::Progress::Done);
    EXPECT_EQ(t.currentLabel, "a");
}

TEST(Timeline, FindLabelIgnoresAsciiCaseOnly) {
    auto b = ThreeFrames();
    Timeline t(nullptr, Timeline::kLevel);
    t.Append(b.data(), b.size());
    EXPECT_EQ(t.FindLabel("intro"), 0);
    EXPECT_EQ(t.FindLabel("END"), 2);
    EXPECT_EQ(t.FindLabel("missing"), -1);
    // A non-ASCII byte in place of 'E' does not match "end"; only ASCII letters fold.
    EXPECT_EQ(t.FindLabel("\xC9nd"), -1);
    // Looking up labels leaves the read position where it was after the header.
    EXPECT_EQ(t.position, t.firstTagPosition);
}

TEST(Timeline, ZeroFrameRateGetsAUsableInterval) {
    // The third argument is a frame rate of 0, which must not give a zero interval.
    SwfWriter w(100, 100, 0);
    w.ShowFrame();
    w.End();
    auto b = w.Bytes();
    Timeline t(nullptr, Timeline::kLevel);
    t.Append(b.data(), b.size());
    EXPECT_GT(t.frameInterval, 0);
}

TEST(Timeline, WideRectangleWaitsForRateAndCount) {
    // n = 31 bits per field: the rectangle alone takes 17 bytes, past byte 20.
    std::vector<uint8_t> b{'F', 'W', 'S', 4, 40, 0, 0, 0};
    swf_author::BitWriter bw;
    bw.UBits(31, 5);
    bw.SBits(0, 31);
    bw.SBits(20000, 31);
    bw.SBits(0, 31);
    bw.SBits(20000, 31);
    bw.Align();
    bw.U16(12 << 8);
    bw.U16(1);
    auto h = bw.Data();
    b.insert(b.end(), h.begin(), h.end());
    b.push_back(0);
    b.push_back(0);
    // The declared length is patched to the real size: 8 + 17 + 4 + 2 = 31.
    b[4] = uint8_t(b.size());
    Timeline t(nullptr, Timeline::kLevel);
    // The rectangle ends at byte 25, so 22 bytes hold no rate or count, and the header is not
    // parsed yet.
    t.Append(b.data(), 22);
    EXPECT_FALSE(t.headerParsed);
    t.Append(b.data() + 22, b.size() - 22);
    ASSERT_TRUE(t.headerParsed);
    EXPECT_EQ(t.frameRect.xmax, 20000);
    EXPECT_EQ(t.frameCount, 1);
}

TEST(Timeline, WholeAndOneByteDeliveryPlayTheSame) {
    auto movie = ThreeFrames();
    auto run = [&](size_t chunk) {
        myravia::test::FakeMoviePlayerLink host;
        host.chunk = chunk;
        swf::MoviePlayer p(&host);
        host.player = &p;
        host.files["m.swf"] = movie;
        p.LoadMovie("m.swf");
        std::vector<std::string> states;
        for (int i = 0; i < 4; ++i) {
            swf::Timeline* l0 = p.Level(0);
            // Each state is "frame:children:label", with 99 standing for a missing object. Frame 1
            // has no children after RemoveObject2 and keeps the label "Intro" because it has no
            // label of its own.
            states.push_back(std::to_string(l0->currentFrame) + ":" +
                             std::to_string(l0->object ? l0->object->children.size() : 99) + ":" +
                             l0->currentLabel);
            p.Tick();
        }
        return states;
    };
    auto whole = run(1 << 20);
    EXPECT_EQ(whole, run(1));
    EXPECT_EQ(whole[0], "0:1:Intro");
    EXPECT_EQ(whole[1], "1:0:Intro");
}

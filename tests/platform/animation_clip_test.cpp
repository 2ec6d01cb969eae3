// The buffering animation's AVI clip: its frames as drawn, and everything
// that is not such a clip refused without harm.
#include "platform/animation_clip.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <random>

using namespace myravia;
using myravia::test::TestMedia;

namespace {

// Red for the first half second, blue for the second, at 10 frames a second.
std::string TwoColourAvi(TestMedia& media, const std::string& name, const std::string& codec) {
    return media.Encode(name,
                        "-f lavfi -i color=c=0xFF0000:s=64x48:r=10:d=0.5 "
                        "-f lavfi -i color=c=0x0000FF:s=64x48:r=10:d=0.5",
                        "-filter_complex [0:v][1:v]concat=n=2:v=1 -c:v " + codec + " -f avi");
}

}  // namespace

TEST(AnimationClip, ReadsEveryFrameOfAnAviClip) {
    TestMedia media;
    // Uncompressed and palette pictures, as animation clips are made, and compressed ones.
    for (const std::string codec :
         {"rawvideo -pix_fmt bgr24", "rawvideo -pix_fmt pal8", "cinepak", "mpeg4 -q:v 2"}) {
        SCOPED_TRACE(codec);
        const std::string path = TwoColourAvi(media, "clip.avi", codec);
        ASSERT_FALSE(path.empty());
        std::string why;
        const std::optional<AnimationFrames> clip = AnimationClip::Read(path, &why);
        ASSERT_TRUE(clip) << why;
        EXPECT_EQ(clip->width, 64);
        EXPECT_EQ(clip->height, 48);
        EXPECT_EQ(clip->frameMs, 100);
        ASSERT_EQ(clip->frames.size(), 10u);
        // Red first, blue last (a palette picture keeps only a palette's blue), opaque.
        const std::uint32_t first = clip->frames.front()[64 * 24 + 32];
        const std::uint32_t last = clip->frames.back()[64 * 24 + 32];
        auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        EXPECT_EQ(first >> 24, 0xFFu);
        EXPECT_TRUE(channel(first, 16) > 200 && channel(first, 0) < 60) << std::hex << first;
        EXPECT_TRUE(channel(last, 0) > 150 && channel(last, 16) < 60) << std::hex << last;
    }
}

TEST(AnimationClip, RefusesWhatIsNoAnimationClip) {
    TestMedia media;
    const std::string good = TwoColourAvi(media, "good.avi", "rawvideo -pix_fmt bgr24");
    ASSERT_FALSE(good.empty());
    const std::string bytes = TestMedia::ReadBytes(good);
    std::mt19937 random(11);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    // The header of a clip whose picture claims to be huge.
    std::string huge = bytes;
    const std::size_t strf = huge.find("strf");
    ASSERT_NE(strf, std::string::npos);
    huge[strf + 12] = '\x00';
    huge[strf + 13] = '\x40';  // width 0x4000 + ...
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", media.Path("missing.avi")},
        {"a folder", media.dir()},
        {"empty", media.WriteBytes("empty.avi", "")},
        {"random bytes", media.WriteBytes("noise.avi", noise)},
        {"only the RIFF header", media.WriteBytes("head.avi", bytes.substr(0, 12))},
        {"cut inside the headers", media.WriteBytes("cut.avi", bytes.substr(0, 200))},
        {"a huge picture", media.WriteBytes("huge.avi", huge)},
        {"an MP4 named .avi", media.SolidVideo("clip.mp4", 32, 32, 0.3, "00FF00", false)},
        {"a sound without picture",
         media.Encode("sound.avi", "-f lavfi -i sine=d=0.3", "-c:a pcm_s16le -f avi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(AnimationClip::Read(c.path, &why));
        EXPECT_FALSE(why.empty());
    }
    // Cut short inside its frames: the frames before the cut remain.
    const std::string half = media.WriteBytes("half.avi", bytes.substr(0, bytes.size() / 2));
    const std::optional<AnimationFrames> part = AnimationClip::Read(half);
    ASSERT_TRUE(part);
    EXPECT_GE(part->frames.size(), 3u);
    EXPECT_LT(part->frames.size(), 10u);
}

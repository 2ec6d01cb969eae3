/*
 * Checks how MixerFader maps a mixer line's channel values onto slider steps and back, using a
 * fake mixer whose values and writes the tests read. Init binds the fader to one line and control;
 * a failed or unreadable binding leaves it disabled and writing nothing. A bound fader keeps the
 * stereo balance on main moves, writes one channel for left or right, and turns the scale over
 * when vertical.
 */
#include "engines/mixer_fader.h"

#include <gtest/gtest.h>

#include "support/fake_mixer.h"

using namespace myravia;
using myravia::test::FakeMixer;

namespace {

// Init takes the control type as a raw number.
constexpr auto kVolume = static_cast<std::uint32_t>(MixerControlType::Volume);

// Binds to the speakers' compact disc line, on the volume control unless another is given.
bool bind(MixerFader& fader, FakeMixer& mixer, MixerFader::Type type, std::uint32_t control = kVolume) {
    return fader.Init(&mixer, MixerDestination::Speakers, MixerSource::CompactDisc, control, type);
}

}  // namespace

// Each step is 65535 / stepCount units; the louder channel sets the position, and a move scales
// the quieter one to keep its share, here half.
TEST(MixerFader, MainFaderKeepsTheBalanceOfAStereoLine) {
    FakeMixer mixer;
    mixer.values = {40000, 20000};  // right at half the left
    MixerFader fader;
    ASSERT_TRUE(bind(fader, mixer, MixerFader::Type::Main));
    EXPECT_TRUE(fader.IsEnabled());
    const int units = 65535 / mixer.stepCount;
    EXPECT_EQ(fader.Position(), 40000 / units);
    fader.MoveSlider(30);
    ASSERT_FALSE(mixer.writes.empty());
    EXPECT_EQ(mixer.values[0], 30 * units);
    EXPECT_EQ(mixer.values[1], 30 * units / 2);
}

// The right leads, so it takes the new level and the left keeps its quarter share: 10000 / 40000 =
// 0.25, truncated after multiplying.
TEST(MixerFader, MainFaderLeaningRightWritesTheRightAtFull) {
    FakeMixer mixer;
    mixer.values = {10000, 40000};
    MixerFader fader;
    ASSERT_TRUE(bind(fader, mixer, MixerFader::Type::Main));
    fader.MoveSlider(20);
    const int units = 65535 / mixer.stepCount;
    EXPECT_EQ(mixer.values[1], 20 * units);
    EXPECT_EQ(mixer.values[0], static_cast<int>(0.25 * 20 * units));
}

TEST(MixerFader, OneChannelFadersWriteOnlyTheirChannel) {
    struct Case {
        MixerFader::Type type;
        int changed;
    };
    // Left writes channel 0 and Right writes channel 1; the other channel keeps its value.
    for (const Case c : {Case{MixerFader::Type::Left, 0}, Case{MixerFader::Type::Right, 1}}) {
        FakeMixer mixer;
        mixer.values = {1000, 2000};
        MixerFader fader;
        ASSERT_TRUE(bind(fader, mixer, c.type));
        fader.MoveSlider(10);
        const int units = 65535 / mixer.stepCount;
        EXPECT_EQ(mixer.values[static_cast<std::size_t>(c.changed)], 10 * units);
        EXPECT_EQ(mixer.values[static_cast<std::size_t>(1 - c.changed)], c.changed ? 1000 : 2000);
    }
}

// Each of these bindings fails, leaves the fader disabled and makes a slider move write nothing.
TEST(MixerFader, BindingsThatFail) {
    struct Case {
        const char* what;
        std::vector<int> values;
        MixerFader::Type type;
        std::uint32_t control;
        MixerSource source;
    };
    const Case cases[] = {
        {"balance on a mono line", {500}, MixerFader::Type::Balance, kVolume, MixerSource::CompactDisc},
        {"left on a mono line", {500}, MixerFader::Type::Left, kVolume, MixerSource::CompactDisc},
        {"a control outside the fader class",
         {1, 1},
         MixerFader::Type::Main,
         0x20010002u,
         MixerSource::CompactDisc},
        {"no such line", {1, 1}, MixerFader::Type::Main, kVolume, MixerSource::Microphone},
    };
    for (const Case& c : cases) {
        FakeMixer mixer;
        mixer.values = c.values;
        MixerFader fader;
        EXPECT_FALSE(fader.Init(&mixer, MixerDestination::Speakers, c.source, c.control, c.type)) << c.what;
        EXPECT_FALSE(fader.IsEnabled()) << c.what;
        fader.MoveSlider(3);
        EXPECT_TRUE(mixer.writes.empty()) << c.what;
    }
}

TEST(MixerFader, BalanceOnAMonoLineStaysAtItsMiddle) {
    FakeMixer mixer;
    mixer.values = {500};
    MixerFader fader;
    EXPECT_FALSE(bind(fader, mixer, MixerFader::Type::Balance));
    // A failed balance binding still parks the slider at the midpoint, stepCount / 2.
    EXPECT_EQ(fader.Position(), mixer.stepCount / 2);
}

TEST(MixerFader, BalanceFaderFollowsTheChannels) {
    FakeMixer mixer;
    mixer.values = {0, 40000};  // all right
    MixerFader fader;
    ASSERT_TRUE(bind(fader, mixer, MixerFader::Type::Balance));
    // All of the loudness on the right puts the slider at its far end, stepCount.
    EXPECT_EQ(fader.Position(), mixer.stepCount);
    // Far left: the left keeps the loudness, the right falls silent.
    fader.MoveSlider(0);
    EXPECT_EQ(mixer.values[0], 40000);
    EXPECT_EQ(mixer.values[1], 0);
}

// A vertical fader counts from the top, so full volume is position 0 and the maximum is silence.
TEST(MixerFader, VerticalFaderShowsTheLoudestAtTheTop) {
    FakeMixer mixer;
    mixer.values = {65535, 65535};
    MixerFader vertical(true);
    ASSERT_TRUE(bind(vertical, mixer, MixerFader::Type::Main));
    EXPECT_EQ(vertical.Position(), 0);
    vertical.MoveSlider(vertical.SliderMaximum());  // the bottom: silent
    EXPECT_EQ(mixer.values[0], 0);
}

TEST(MixerFader, AnUnreadableLineLeavesTheFaderDisabled) {
    FakeMixer mixer;
    mixer.readable = false;
    MixerFader fader;
    // Init succeeds, yet the fader stays disabled when the line can't be read.
    EXPECT_TRUE(bind(fader, mixer, MixerFader::Type::Main));
    EXPECT_FALSE(fader.IsEnabled());
}

TEST(MixerFader, MuteGoesToTheLine) {
    FakeMixer mixer;
    MixerFader fader;
    // Before binding, the mute reads 0.
    EXPECT_EQ(fader.GetMute(), 0);
    ASSERT_TRUE(bind(fader, mixer, MixerFader::Type::Main));
    fader.SetMute(1);
    EXPECT_EQ(mixer.muteValue, 1);
    EXPECT_EQ(fader.GetMute(), 1);
}

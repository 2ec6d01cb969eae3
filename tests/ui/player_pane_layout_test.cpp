#include "ui/player_pane_layout.h"

#include <gtest/gtest.h>

using namespace myravia;

namespace {
const SkinTears kTears{190, 154, 190, 154};
const SkinRect kPlay{90, 193, 118, 222};
const SkinRect kForward{177, 193, 205, 222};
}  // namespace

TEST(PlayerPaneLayout, TransportGroupCentredWhenTheLeftTearCutsIt) {
    // TearLeft 190 lies between Play (90) and Forward (205): half the growth.
    EXPECT_EQ(PlayerPaneLayout::Transport(kPlay, kPlay, kForward, kTears, 40, 10),
              (SkinRect{110, 203, 138, 232}));
    // A tear left of the group: only buttons right of TearRight move, by all of it.
    const SkinTears left{50, 154, 50, 154};
    EXPECT_EQ(PlayerPaneLayout::Transport(kPlay, kPlay, kForward, left, 40, 0),
              (SkinRect{130, 193, 158, 222}));
    const SkinTears right{300, 154, 300, 154};
    EXPECT_EQ(PlayerPaneLayout::Transport(kPlay, kPlay, kForward, right, 40, 0), kPlay);
}

TEST(PlayerPaneLayout, OtherElements) {
    struct Case {
        SkinRect got, want;
    };
    const Case cases[] = {
        // Media view grows at its bottom-right.
        {PlayerPaneLayout::MediaView({15, 6, 245, 176}, 40, 30), {15, 6, 285, 206}},
        // Mute: right of TearRight and below TearBottom.
        {PlayerPaneLayout::CornerButton({262, 195, 288, 221}, kTears, 40, 30), {302, 225, 328, 251}},
        {PlayerPaneLayout::CornerButton({20, 20, 40, 40}, kTears, 40, 30), {20, 20, 40, 40}},
        // Progress spans both tears: it widens and moves down.
        {PlayerPaneLayout::Progress({12, 182, 248, 190}, kTears, 40, 30), {12, 212, 288, 220}},
        // Displays move right only.
        {PlayerPaneLayout::Display({268, 6, 361, 24}, kTears, 40), {308, 6, 401, 24}},
        {PlayerPaneLayout::Volume({290, 192, 378, 223}, kTears, 40, 30, true, true), {330, 222, 418, 253}},
        {PlayerPaneLayout::Volume({290, 192, 378, 223}, kTears, 40, 30, false, false), {290, 192, 378, 223}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PlayerPaneLayout, FrameFitsThePicture) {
    int w = 0, h = 0;
    PlayerPaneLayout::FitFrame(379, 223, 640, 480, 230, 170, w, h);
    EXPECT_EQ(w - 379, 410);
    EXPECT_EQ(h - 223, 310);
    PlayerPaneLayout::FitFrame(379, 223, 160, 120, 230, 170, w, h);  // smaller: natural size
    EXPECT_EQ(w, 379);
    EXPECT_EQ(h, 223);
}

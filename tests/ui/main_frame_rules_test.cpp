/*
 * Unit tests for two window rules, neither needing a shown window. FramePlacement::Place turns a
 * stored rectangle, the natural size, an "another player open" flag and a cascade count into a
 * window rectangle, and FramePlacement::ClampMove limits a dragged one. PaneSwitch tracks the
 * visible pane through frame commands and playback events, and it holds a return command that
 * playback events can post and then reset.
 */
#include "ui/frame_placement.h"
#include "ui/pane_switch.h"

#include <gtest/gtest.h>

using namespace myravia;
using Rect = FramePlacement::Rect;

namespace {
// Every placement and clamp below is measured against this 1280 by 800 work area at the origin.
const FramePlacement::WorkArea kWork{0, 0, 1280, 800};
}

TEST(FramePlacement, CascadesTwentyPixelsPerOpenPlayer) {
    const Rect stored{100, 50, 481, 284};
    // Place's arguments are the stored rectangle, the natural width and height, whether a player
    // is already open, and the count of open ones. With the flag false the count of 5 is ignored
    // and openWindows stays 0.
    auto first = FramePlacement::Place(stored, 480, 283, false, 5, kWork);
    EXPECT_EQ(first.rect, (Rect{100, 50, 481, 284}));
    EXPECT_EQ(first.openWindows, 0);
    auto second = FramePlacement::Place(stored, 480, 283, true, 0, kWork);
    // With the flag set, the offset is (count + 1) * 20: 0 gives +20 (120, 70), and 1 gives +40
    // (140, 90).
    EXPECT_EQ(second.rect, (Rect{120, 70, 481, 284}));
    EXPECT_EQ(second.openWindows, 1);
    auto third = FramePlacement::Place(stored, 480, 283, true, 1, kWork);
    EXPECT_EQ(third.rect, (Rect{140, 90, 481, 284}));
    EXPECT_EQ(third.openWindows, 2);
    EXPECT_FALSE(third.resetStored);
}

TEST(FramePlacement, FarOffPositionsComeBack) {
    // Past the right or bottom edge: back to the corner, and the stored values are reset.
    auto right = FramePlacement::Place({5000, 40, 481, 284}, 480, 283, false, 0, kWork);
    EXPECT_EQ(right.rect, (Rect{0, 0, 481, 284}));
    EXPECT_TRUE(right.resetStored);
    // x 1000 plus width 481 already passes 1280, so the cascade count is dropped to 0 with the
    // rectangle.
    auto cascaded = FramePlacement::Place({1000, 40, 481, 284}, 480, 283, true, 3, kWork);
    EXPECT_EQ(cascaded.rect.x, 0);
    EXPECT_EQ(cascaded.openWindows, 0);
    // Off the left and top edges: three quarters may stay off.
    auto left = FramePlacement::Place({-5000, -3000, 400, 300}, 480, 283, false, 0, kWork);
    // The width first grows to the natural 480. Then at most three quarters may hang off: -480*3/4
    // = -360 and -300*3/4 = -225.
    EXPECT_EQ(left.rect, (Rect{-360, -225, 480, 300}));
    EXPECT_FALSE(left.resetStored);
    // The size is at least the natural size.
    EXPECT_EQ(FramePlacement::Place({0, 0, 10, 10}, 480, 283, false, 0, kWork).rect, (Rect{0, 0, 480, 283}));
}

TEST(FramePlacement, DraggingKeepsTwentyPixelsOnScreen) {
    // 20 pixels stay on screen: 1280-20 = 1260 and 800-20 = 780, while off the left -(400-20) =
    // -380 and off the top -(300-20) = -280.
    EXPECT_EQ(FramePlacement::ClampMove({2000, 2000, 400, 300}, kWork), (Rect{1260, 780, 400, 300}));
    EXPECT_EQ(FramePlacement::ClampMove({-2000, -2000, 400, 300}, kWork), (Rect{-380, -280, 400, 300}));
    EXPECT_EQ(FramePlacement::ClampMove({10, 10, 400, 300}, kWork), (Rect{10, 10, 400, 300}));
}

TEST(PaneSwitch, F6AndTheSwapCommands) {
    PaneSwitch s;
    EXPECT_EQ(s.Visible(), PaneSwitch::Pane::Guide);
    EXPECT_EQ(s.Apply(FrameCommand::GuidePlayer), PaneSwitch::Pane::Player);
    EXPECT_EQ(s.Apply(FrameCommand::GuidePlayer), PaneSwitch::Pane::Guide);
    s.Apply(FrameCommand::Library);
    EXPECT_EQ(s.Apply(FrameCommand::GuidePlayer), PaneSwitch::Pane::Library);  // F6 on the library: nothing

    EXPECT_EQ(s.Apply(FrameCommand::SwapPlayerLibrary), PaneSwitch::Pane::Player);
    EXPECT_EQ(s.Apply(FrameCommand::SwapPlayerLibrary), PaneSwitch::Pane::Library);
    s.Apply(FrameCommand::Guide);
    // Here the guide is visible, so the swap lands on the library.
    EXPECT_EQ(s.Apply(FrameCommand::SwapPlayerLibrary), PaneSwitch::Pane::Library);  // via the player
    s.Apply(FrameCommand::Player);
    // Favorites shows the library pane, so the command that names the visible pane is Library.
    EXPECT_EQ(s.Apply(FrameCommand::Favorites), PaneSwitch::Pane::Library);
    EXPECT_EQ(s.CommandForVisible(), FrameCommand::Library);
}

TEST(PaneSwitch, MediaEventsAndStayOnEnd) {
    PaneSwitch s;
    s.SetReturnCommand(FrameCommand::Library);  // a file opened while the library was shown
    auto none = s.OnMediaEvent(PlaybackEvent::PlayStateChanged, true, true);
    EXPECT_FALSE(none.any);
    EXPECT_EQ(s.ReturnCommand(), FrameCommand::Library);  // event 0 changes nothing

    // Both flags set: the end is counted, Library is posted, and the return command falls back to
    // Guide.
    auto end = s.OnMediaEvent(PlaybackEvent::EndOfMedia, true, false);
    EXPECT_TRUE(end.countPlay);
    EXPECT_TRUE(end.goBack);
    EXPECT_EQ(end.postCommand, FrameCommand::Library);  // the library comes back
    EXPECT_TRUE(end.toLibrary);
    EXPECT_EQ(s.ReturnCommand(), FrameCommand::Guide);

    using E = PlaybackEvent;
    struct Case {
        PlaybackEvent event;
        bool stayOnEnd, stayOnStop;
        bool count, back, library;
    };
    // The rows run in order on the same switch, so its state carries over from row to row. The
    // columns after the event are stayOnEnd, stayOnStop, then the expected countPlay, goBack and
    // toLibrary.
    const Case cases[] = {
        {E::EndOfMedia, false, false, true, false, true},
        {E::StoppedByUser, true, false, false, false, true},
        {E::StoppedByUser, false, true, false, true, true},
        {E::Failed, true, true, false, false, false},
        {E::Next, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        auto a = s.OnMediaEvent(c.event, c.stayOnEnd, c.stayOnStop);
        // The event's name goes into each failure message, so a failing row can be told apart.
        EXPECT_EQ(a.countPlay, c.count) << PlaybackEventName(c.event);
        EXPECT_EQ(a.goBack, c.back) << PlaybackEventName(c.event);
        EXPECT_EQ(a.toLibrary, c.library) << PlaybackEventName(c.event);
    }
}

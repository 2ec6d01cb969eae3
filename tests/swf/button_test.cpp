/*
 * Checks how buttons react to the mouse by writing small movies with SwfWriter, loading each into
 * a PlayerFixture and driving the player with MouseMove and MouseDown. Log, AddButton and
 * ButtonMovie build a button whose nine condition actions each append their own digit to the
 * variable "log", so a test can read which transitions fired and in what order. Other tests check
 * drawn pixels, the cursor, overlapping and clipped buttons, a first-version button with a colour
 * transform, the tracked state across a rewind, and dragging with a drop target.
 */
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf::ActionCode;
using swf_author::ActionWriter;
using swf_author::SwfWriter;

namespace {
// Appends the transition code to the variable "log".
ActionWriter Log(const std::string& what) {
    ActionWriter a;
    // "log" is pushed twice: GetVariable consumes the upper copy and leaves the lower one as the
    // name for the later SetVariable. StringAdd then joins the old value with `what`, so a log of
    // "02" and a `what` of "4" becomes "024".
    a.Push("log").Push("log").Op(ActionCode::GetVariable).Push(what).Op(ActionCode::StringAdd);
    a.Op(ActionCode::SetVariable);
    return a;
}

// Button id 10 at depth `depth`, covering x0..x1 px, with up red / over green / down blue layers.
void AddButton(SwfWriter& w, uint16_t id, uint16_t depth, int x0, int x1, bool menu, const std::string& tag) {
    // Each button's shapes get ids base+1..base+3, so button 10 uses 101..103 and button 20 uses
    // 201..203, and two buttons in one movie do not share shape ids.
    uint16_t base = uint16_t(id * 10);
    // Coordinates are twips, 20 per pixel: each rectangle spans x0..x1 pixels and is 10 pixels
    // high, and the three calls differ only in colour.
    w.DefineRect(base + 1, x0 * 20, 0, x1 * 20, 200, 255, 0, 0);
    w.DefineRect(base + 2, x0 * 20, 0, x1 * 20, 200, 0, 255, 0);
    w.DefineRect(base + 3, x0 * 20, 0, x1 * 20, 200, 0, 0, 255);
    std::vector<SwfWriter::ButtonCondition> conds;
    // Condition c has the single flag bit 1 << c and logs tag plus c, from "0" for bit 0 to "8"
    // for bit 8. The cases below show, for example, 0 on entering, 2 on pressing inside and 6 on
    // releasing outside.
    for (int c = 0; c <= 8; ++c) conds.push_back({uint16_t(1u << c), Log(tag + std::to_string(c))});
    // Records with state flags 1, 2 and 4 show the red, green and blue rectangles as the up, over
    // and down layers; flag 8 is the hit-test state and reuses the red rectangle, so the hit area
    // equals the drawn area.
    w.DefineButton2(id, menu,
                    {{1, uint16_t(base + 1), 1},
                     {2, uint16_t(base + 2), 1},
                     {4, uint16_t(base + 3), 1},
                     {8, uint16_t(base + 1), 1}},
                    conds);
    w.PlaceObject(id, depth);
}

// A 40 by 20 pixel stage with the button over x 0..10, so the steps below use x 5 or 6 for inside
// and x 30 for outside.
std::vector<uint8_t> ButtonMovie(bool menu) {
    SwfWriter w(40, 20);
    AddButton(w, 10, 1, 0, 10, menu, "");
    w.ShowFrame();
    w.End();
    return w.Bytes();
}
}  // namespace

// Mouse sequences over a push button and a menu button, and the transitions
// they fire (logged by their codes), checked after each step.
TEST(Buttons, MouseSequencesFireTheirTransitions) {
    struct Step {
        // There is no release step: a Move with pressed false after a Down is how a release is
        // expressed.
        enum { Move, Down } kind;
        int x;
        bool pressed;     // for a move: the button held down
        const char* log;  // the log after this step
    };
    struct Case {
        const char* what;
        bool menu;
        std::vector<Step> steps;
    };
    // Each log is the previous step's log plus the digit of the transition that step fires.
    // Pressing outside a push button does not start tracking, so moving over it logs nothing; a
    // menu button instead logs 7 on entering while pressed and 8 on leaving.
    const Case cases[] = {
        {"press, leave, return, release, leave",
         false,
         {{Step::Move, 5, false, "0"},
          {Step::Down, 5, true, "02"},
          {Step::Move, 30, true, "024"},
          {Step::Move, 6, true, "0245"},
          {Step::Move, 6, false, "02453"},
          {Step::Move, 30, false, "024531"}}},
        {"release outside gives no click",
         false,
         {{Step::Move, 5, false, "0"},
          {Step::Down, 5, true, "02"},
          {Step::Move, 30, true, "024"},
          {Step::Move, 30, false, "0246"}}},
        {"press outside, then in and out of a push button",
         false,
         {{Step::Down, 30, true, "<unset>"},
          {Step::Move, 5, true, "<unset>"},
          {Step::Move, 30, true, "<unset>"}}},
        {"press outside, then in and out of a menu button",
         true,
         {{Step::Down, 30, true, "<unset>"}, {Step::Move, 5, true, "7"}, {Step::Move, 30, true, "78"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case, so both "log" and the button state start from nothing.
        PlayerFixture f(ButtonMovie(c.menu), 40, 20);
        auto& p = *f.player;
        for (const Step& st : c.steps) {
            if (st.kind == Step::Down) p.MouseDown(st.x, 5);
            else
                p.MouseMove(st.x, 5, st.pressed);
            EXPECT_EQ(f.Var("log"), st.log) << "after the step to x " << st.x;
        }
        const std::string log = f.Var("log");
        std::vector<int> codes;
        // "<unset>" means no action ran, so it maps to no codes; otherwise each digit becomes one
        // code, "024" giving {0, 2, 4}, which must match the transitions the player recorded
        // itself.
        if (log != "<unset>")
            for (char code : log) codes.push_back(code - '0');
        EXPECT_EQ(p.buttons.Transitions(), codes);
    }
}

// The layers and the cursor follow the button's state.
TEST(Buttons, LayersAndCursorFollowTheState) {
    PlayerFixture f(ButtonMovie(false), 40, 20);
    auto& p = *f.player;
    p.MouseMove(5, 5, false);
    // 2 is the kind the test expects while over a button, and 0 after leaving it.
    EXPECT_EQ(p.CursorKind(), 2);
    EXPECT_EQ(f.Pixel(5, 5), 0x00FF00u);  // over layer
    p.MouseDown(5, 5);
    EXPECT_EQ(f.Pixel(5, 5), 0x0000FFu);  // down layer
    p.MouseMove(30, 5, true);
    // Leaving while pressed puts the button in the out-down state, which draws its over layer
    // rather than its down layer.
    EXPECT_EQ(f.Pixel(5, 5), 0x00FF00u);  // out-down shows the over layer
    // Return, release and leave bring the button back to idle through the same states as the first
    // case above.
    p.MouseMove(6, 5, true);
    p.MouseMove(6, 5, false);
    p.MouseMove(30, 5, false);
    EXPECT_EQ(p.CursorKind(), 0);
    EXPECT_EQ(f.Pixel(5, 5), 0xFF0000u);  // idle: up layer
}

TEST(Buttons, TopmostOfOverlappingButtonsWins) {
    SwfWriter w(40, 20);
    // Button a covers x 0..20 px at depth 1 and button b x 10..30 px at depth 5; x 15 lies in
    // both, and only b, the higher depth, logs its entry.
    AddButton(w, 10, 1, 0, 20, false, "a");
    AddButton(w, 20, 5, 10, 30, false, "b");
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 40, 20);
    f.player->MouseMove(15, 5, false);
    EXPECT_EQ(f.Var("log"), "b0");
    f.player->MouseMove(5, 5, false);  // leave b, enter a in one move
    // One move fires b's leave before a's entry.
    EXPECT_EQ(f.Var("log"), "b0b1a0");
}

TEST(Buttons, ClippedButtonInsideSpriteIsNotFound) {
    SwfWriter inner;
    // 200 twips wide, so the mask covers x 0..10 px; clipDepth 10 masks the objects up to depth 10
    // of the same timeline.
    inner.DefineRect(1, 0, 0, 200, 400, 0, 0, 0);  // clip covers x 0..10 px
    SwfWriter::Place clip;
    clip.id = 1;
    clip.depth = 1;
    clip.clipDepth = 10;
    inner.PlaceObject2(clip);
    inner.ShowFrame();
    inner.End();
    SwfWriter w(40, 20);
    // Placed at depth 9, the button covers the whole 40 px width and would be hit anywhere without
    // the clip.
    AddButton(w, 10, 9, 0, 40, false, "");
    // Move the button inside the sprite: re-place it there instead of at the root.
    w.RemoveObject2(9);
    SwfWriter sprite;
    sprite.DefineRect(1, 0, 0, 200, 400, 0, 0, 0);
    sprite.PlaceObject2(clip);
    // Depth 2 lies within the mask placed at depth 1 with clipDepth 10.
    sprite.PlaceObject(10, 2);
    sprite.ShowFrame();
    sprite.End();
    w.DefineSprite(50, sprite);
    w.PlaceObject(50, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 40, 20);
    // x 30 is on the button but outside the mask, so no transition runs.
    f.player->MouseMove(30, 5, false);
    EXPECT_EQ(f.Var("log"), "<unset>");
    f.player->MouseMove(5, 5, false);
    // At x 5, inside the mask, entry logs "0", and the log lands in the timeline of the sprite
    // holding the button, not in the root's.
    EXPECT_EQ(f.Var("log", f.At(1)->timeline), "0");
}

TEST(Buttons, FirstVersionButtonWithColourTransformClicksOnRelease) {
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 400, 400, 255, 0, 0);
    ActionWriter click;
    click.Push("clicked").Push("yes").Op(ActionCode::SetVariable);
    // One record shows rectangle 1 in all four states (up, over, down, hit), with a single action.
    w.DefineButton(2, {{1 | 2 | 4 | 8, 1, 1}}, click);
    // A red multiplier of 0 with the others at 256 (1.0) turns the red rectangle black, as the
    // first pixel check confirms.
    w.DefineButtonCxform(2, {{0, 256, 256, 0, 0, 0}});  // red removed
    w.PlaceObject(2, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_EQ(f.Pixel(5, 5), 0x000000u);
    f.player->MouseMove(5, 5, false);
    f.player->MouseDown(5, 5);
    // Pressing alone does not run the action; the following move with pressed false is the release
    // that runs it.
    EXPECT_EQ(f.Var("clicked"), "<unset>");
    f.player->MouseMove(5, 5, false);
    EXPECT_EQ(f.Var("clicked"), "yes");
}

TEST(Buttons, RewindKeepsTheTrackedButtonsState) {
    SwfWriter w(40, 20);
    AddButton(w, 10, 1, 0, 10, false, "");
    w.ShowFrame();
    // Frame 1 removes the button, so frame 0 is the only frame that has it.
    w.RemoveObject2(1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 40, 20);
    f.player->MouseMove(5, 5, false);
    // 2 is the tracked state after hovering, the value the later buttonState checks expect.
    ASSERT_EQ(f.player->tree.trackState, 2);
    swf::PlacedObject* before = f.At(1);
    // Rewind re-executes frame 0; the button at the same depth is kept over.
    f.Root()->Stop();
    // Going back to frame 0 while the button is still there keeps the same object, with its
    // buttonState and its place as trackedButton.
    f.Root()->GotoFrame(0);
    EXPECT_EQ(f.At(1), before);
    EXPECT_EQ(f.player->tree.trackedButton, before);
    EXPECT_EQ(before->buttonState, 2);
    // Re-created after removal: it takes over the tracked state by identity.
    f.Root()->Seek(1, true);
    EXPECT_FALSE(f.At(1));
    f.player->tree.trackState = 2;  // still hovering
    // The new object placed by frame 0 takes the tracked state 2 and becomes trackedButton.
    f.Root()->GotoFrame(0);
    ASSERT_TRUE(f.At(1));
    EXPECT_EQ(f.At(1)->buttonState, 2);
    EXPECT_EQ(f.player->tree.trackedButton, f.At(1));
}

TEST(Dragging, LockCentreConstraintAndDropTarget) {
    SwfWriter inner;
    // -40..40 twips centres the 4 px square on the sprite's origin.
    inner.DefineRect(1, -40, -40, 40, 40, 0, 0, 255);
    inner.PlaceObject(1, 1);
    inner.ShowFrame();
    inner.End();
    SwfWriter target;
    target.DefineRect(2, 0, 0, 400, 400, 0, 255, 0);
    target.PlaceObject(2, 1);
    target.ShowFrame();
    target.End();
    SwfWriter w(40, 20);
    w.DefineSprite(20, target);
    SwfWriter::Place t;
    t.id = 20;
    t.depth = 1;
    t.name = "bin";
    t.hasMatrix = true;
    // 400 twips moves the 20 px square "bin" to x 20..40 px.
    t.tx = 400;
    w.PlaceObject2(t);
    w.DefineSprite(10, inner);
    SwfWriter::Place d;
    d.id = 10;
    d.depth = 2;
    d.name = "ball";
    w.PlaceObject2(d);
    ActionWriter a;
    // constrain: left 0, top 0, right 30, bottom 10 (popped bottom, right, top, left)
    a.Push("0").Push("0").Push("30").Push("10").Push("1").Push("1").Push("ball").Op(ActionCode::StartDrag);
    w.DoAction(a);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 40, 20);
    swf::PlacedObject* ball = f.At(2);
    ASSERT_TRUE(ball);
    // The frame's StartDrag has already run while the fixture loaded the movie.
    EXPECT_EQ(f.player->dragObject, ball);
    f.player->MouseMove(5, 4, false);
    // Lock-centre puts the ball's origin under the mouse: 5 and 4 px are 100 and 80 twips.
    EXPECT_EQ(ball->matrix.tx, 100);
    EXPECT_EQ(ball->matrix.ty, 80);
    f.player->MouseMove(38, 18, false);  // clamped to 30, 10 px
    // x 38 and y 18 clamp to the right and bottom bounds, 30 and 10 px, which are 600 and 200
    // twips.
    EXPECT_EQ(ball->matrix.tx, 600);
    EXPECT_EQ(ball->matrix.ty, 200);
    // The ball's origin at x 30 px lies over bin's x 20..40 px, so bin, named by its path, is the
    // drop target.
    EXPECT_EQ(ball->dropTarget, "/bin");
    ActionWriter stop;
    stop.Op(ActionCode::EndDrag);
    // EndDrag is queued directly as a block of action bytes from offset 0 to its length, tagged
    // with the root timeline's serial, and RunActions executes it.
    f.player->tree.queue.Push({std::make_shared<swf::MovieData>(swf::MovieData{stop.Bytes()}), 0,
                               int64_t(stop.Bytes().size()), f.Root()->serial});
    f.player->RunActions();
    EXPECT_FALSE(f.player->dragObject);
    f.player->MouseMove(2, 2, false);
    // After EndDrag the mouse move leaves the ball where it was.
    EXPECT_EQ(ball->matrix.tx, 600);
}

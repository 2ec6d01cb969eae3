/*
 * Tests the display list and timelines: objects sharing a depth, how move records are applied,
 * what a rewind to frame 0 keeps and drops, looping and stopping, playback that waits for streamed
 * frames, sprite timelines, and movies loaded into levels or into a sprite. Most tests build a
 * movie with SwfWriter and drive it through PlayerFixture; the streaming and loading tests set up
 * a MoviePlayer by hand with a FakeMoviePlayerLink, whose files map serves the movies that
 * LoadMovie and GetURL ask for.
 */
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf::ActionCode;
using swf_author::ActionWriter;
using swf_author::SwfWriter;

TEST(DisplayTree, PlacingAtAnOccupiedDepthKeepsBothNewFirst) {
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 400, 400, 255, 0, 0);
    w.DefineRect(2, 0, 0, 400, 400, 0, 0, 255);
    w.PlaceObject(1, 1);
    // A second placement at the same depth does not replace the first.
    w.PlaceObject(2, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    auto& kids = f.RootObject()->children;
    ASSERT_EQ(kids.size(), 2u);
    // The newer object comes first among the children, yet the older red one is drawn on top.
    EXPECT_EQ(kids[0]->character->id, 2);
    EXPECT_EQ(kids[1]->character->id, 1);
    EXPECT_EQ(f.Pixel(10, 10), 0xFF0000u);  // the older object draws last
}

TEST(DisplayTree, MoveIgnoresEmptyDepthAndScriptControlledObjects) {
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 100, 100, 255, 0, 0);
    SwfWriter::Place p;
    p.id = 1;
    p.depth = 1;
    w.PlaceObject2(p);
    w.ShowFrame();
    SwfWriter::Place mv;
    mv.move = true;
    mv.depth = 1;
    mv.hasMatrix = true;
    mv.tx = 200;
    w.PlaceObject2(mv);
    // A move record for depth 7, where nothing was placed; the children count of 1 shows it
    // creates nothing.
    mv.depth = 7;  // nothing there
    w.PlaceObject2(mv);
    w.ShowFrame();
    w.End();
    for (bool scripted : {false, true}) {
        PlayerFixture f(w.Bytes(), 20, 20);
        // Stopped so that only Seek changes the frame.
        f.Root()->Stop();
        // An object flagged as scriptControlled ignores frame 1's move and keeps tx 0; otherwise
        // it takes tx 200.
        f.At(1)->scriptControlled = scripted;
        f.Root()->Seek(1, false);
        EXPECT_EQ(f.At(1)->matrix.tx, scripted ? 0 : 200);
        EXPECT_EQ(f.RootObject()->children.size(), 1u);
    }
}

namespace {
// Main timeline: frame 0 places sprite 10 at depth 1; frame 1 places a shape at depth 2.
std::vector<uint8_t> RewindMovie(bool changeSpriteMatrix) {
    // The sprite has three empty frames, enough for its own timeline to hold a frame of its own.
    SwfWriter inner;
    inner.ShowFrame();
    inner.ShowFrame();
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 100, 100, 255, 0, 0);
    w.DefineSprite(10, inner);
    SwfWriter::Place p;
    p.id = 10;
    p.depth = 1;
    p.name = "menu";
    w.PlaceObject2(p);
    w.ShowFrame();
    // Frame 1 adds a shape at depth 2 and, if asked, moves the sprite to tx 60.
    w.PlaceObject(1, 2);
    if (changeSpriteMatrix) {
        SwfWriter::Place mv;
        mv.move = true;
        mv.depth = 1;
        mv.hasMatrix = true;
        mv.tx = 60;
        w.PlaceObject2(mv);
    }
    w.ShowFrame();
    w.ShowFrame();
    w.End();
    return w.Bytes();
}
}  // namespace

TEST(Timeline, RewindKeepsSpritesOnBothFramesAndDropsLaterOnes) {
    PlayerFixture f(RewindMovie(false), 20, 20);
    // Two ticks take the root to frame 2, past the frame that added the depth-2 shape.
    f.Tick(2);
    ASSERT_EQ(f.Root()->currentFrame, 2);
    swf::PlacedObject* sprite = f.At(1);
    ASSERT_TRUE(sprite);
    int spriteFrame = sprite->timeline->currentFrame;
    ASSERT_TRUE(f.At(2));
    // Going back to frame 0 keeps the sprite, present in both frames, as the same object with its
    // own frame, removes the shape placed later, and leaves the root stopped.
    f.Root()->GotoFrame(0);
    EXPECT_EQ(f.Root()->currentFrame, 0);
    EXPECT_EQ(f.At(1), sprite);                              // same object, not re-created
    EXPECT_EQ(sprite->timeline->currentFrame, spriteFrame);  // its own timeline keeps its frame
    EXPECT_FALSE(f.At(2));
    EXPECT_FALSE(f.Root()->playing);
}

TEST(Timeline, RewindGivesAKeptSpriteTheEarlierTransform) {
    PlayerFixture f(RewindMovie(true), 20, 20);
    f.Tick(1);
    swf::PlacedObject* sprite = f.At(1);
    EXPECT_EQ(sprite->matrix.tx, 60);
    f.Root()->GotoFrame(0);
    EXPECT_EQ(f.At(1), sprite);
    // The kept sprite takes frame 0's transform again: tx 0 instead of the 60 that frame 1 gave
    // it.
    EXPECT_EQ(sprite->matrix.tx, 0);
}

TEST(Timeline, DuplicatedSpriteSurvivesRewind) {
    SwfWriter w(20, 20);
    w.PlaceNamedSprite(10, SwfWriter::EmptySprite(), "a");
    w.ShowFrame();
    ActionWriter a;
    // Clones "a" as "b" at depth 16385.
    a.Push("a").Push("b").Push("16385").Op(ActionCode::CloneSprite);
    w.DoAction(a);
    w.ShowFrame();
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    f.Tick(2);
    ASSERT_TRUE(f.At(16385));
    EXPECT_EQ(f.At(16385)->name, "b");
    f.Root()->GotoFrame(0);
    // The clone made by the action is still there after the rewind, next to the original at depth
    // 1.
    EXPECT_TRUE(f.At(16385));
    EXPECT_TRUE(f.At(1));
}

TEST(Timeline, OneFrameTimelineStopsAtItsEnd) {
    SwfWriter w(20, 20);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    // With a single frame the root stops at frame 0 instead of looping.
    f.Tick(3);
    EXPECT_FALSE(f.Root()->playing);
    EXPECT_EQ(f.Root()->currentFrame, 0);
}

TEST(Timeline, LoopsBackToFrameZero) {
    SwfWriter w(20, 20);
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        frames.push_back(f.Root()->currentFrame);
        f.Tick();
    }
    // Three frames loop: after frame 2 comes frame 0.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(Timeline, PlaybackWaitsForFramesThatHaveNotArrived) {
    SwfWriter w(20, 20);
    for (int i = 0; i < 4; ++i) {
        w.FrameLabel("f" + std::to_string(i));
        w.ShowFrame();
    }
    w.End();
    auto bytes = w.Bytes();
    myravia::test::FakeMoviePlayerLink host;
    swf::MoviePlayer p(&host);
    host.player = &p;
    // With firstMoviePending set and no request, the stream becomes the movie of level 0, which
    // Level(0) then returns.
    p.firstMoviePending = true;
    swf::LoadStream* s = p.StreamInNew("m.swf", nullptr);
    // Deliver up to the end of the second ShowFrame.
    swf::Timeline* l0 = p.Level(0);
    size_t cut = 0;
    int shows = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 0x40 0x00 is the little-endian short header of a ShowFrame tag (code 1, length 0); cut
        // ends just past the second match.
        if (bytes[i] == 0x40 && bytes[i + 1] == 0x00 && ++shows == 2) {
            cut = i + 2;
            break;
        }
    }
    p.StreamInWrite(s, bytes.data(), cut);
    EXPECT_TRUE(p.started);
    // Only part of the movie has arrived: the player has started, with one frame counted as
    // loaded.
    EXPECT_EQ(l0->framesLoaded, 1);
    // Five ticks do not move past frame 1, and the timeline keeps playing rather than stopping.
    for (int i = 0; i < 5; ++i) p.Tick();
    EXPECT_EQ(l0->currentFrame, 1);
    EXPECT_TRUE(l0->playing);
    p.StreamInWrite(s, bytes.data() + cut, bytes.size() - cut);
    p.StreamInDestroy(s);
    // Once the rest has arrived and the stream is closed, one tick reaches frame 2.
    p.Tick();
    EXPECT_EQ(l0->currentFrame, 2);
    // The host was asked to resize to the movie's 20 px width.
    EXPECT_EQ(host.resizedW, 20);
}

TEST(Timeline, SpritesPlayTheirOwnFrames) {
    SwfWriter inner;
    inner.DefineRect(1, 0, 0, 100, 100, 255, 0, 0);
    inner.PlaceObject(1, 1);
    inner.ShowFrame();
    inner.RemoveObject2(1);
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 100, 100, 255, 0, 0);
    w.DefineSprite(2, inner);
    w.PlaceObject(2, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    swf::PlacedObject* s = f.At(1);
    ASSERT_TRUE(s && s->timeline);
    // A sprite placed without a name gets "instance1".
    EXPECT_EQ(s->name, "instance1");
    // Frame 0 places the rectangle and frame 1 removes it, so the children count goes 1, 0, 1 as
    // the sprite loops on its own while the root has one frame.
    EXPECT_EQ(s->children.size(), 1u);
    f.Tick();
    EXPECT_EQ(s->timeline->currentFrame, 1);
    EXPECT_EQ(s->children.size(), 0u);
    f.Tick();
    EXPECT_EQ(s->timeline->currentFrame, 0);
    EXPECT_EQ(s->children.size(), 1u);
}

TEST(Timeline, LevelsLoadAndUnload) {
    SwfWriter sub(20, 20);
    sub.DefineRect(1, 0, 0, 100, 100, 0, 0, 255);
    sub.PlaceObject(1, 1);
    sub.ShowFrame();
    sub.End();
    SwfWriter w(20, 20);
    ActionWriter load;
    // A GetURL whose target is "_level3" loads sub.swf into level 3; the one with an empty URL two
    // frames later unloads it.
    load.GetURL("sub.swf", "_level3");
    w.DoAction(load);
    w.ShowFrame();
    w.ShowFrame();
    ActionWriter unload;
    unload.GetURL("", "_level3");
    w.DoAction(unload);
    w.ShowFrame();
    w.End();
    myravia::test::FakeMoviePlayerLink host;
    host.width = host.height = 20;
    swf::MoviePlayer p(&host);
    host.player = &p;
    host.files["m.swf"] = w.Bytes();
    host.files["sub.swf"] = sub.Bytes();
    p.LoadMovie("m.swf");
    // The level exists right after LoadMovie, which ran frame 0's load.
    ASSERT_TRUE(p.Level(3));
    p.Tick();  // level 3 shows its first frame
    // Only after a tick has the level shown its frame 0, with its object at depth 3 holding the
    // rectangle.
    ASSERT_TRUE(p.Level(3) && p.Level(3)->object);
    EXPECT_EQ(p.Level(3)->object->children.size(), 1u);
    EXPECT_EQ(p.Level(3)->object->depth, 3);
    // This tick reaches root frame 2, whose unload removes level 3.
    p.Tick();
    EXPECT_FALSE(p.Level(3));
}

TEST(Timeline, MovieLoadedIntoASpriteReplacesIt) {
    SwfWriter sub(20, 20);
    sub.DefineRect(1, 0, 0, 100, 100, 0, 0, 255);
    sub.PlaceObject(1, 1);
    sub.ShowFrame();
    sub.End();
    SwfWriter inner;
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.DefineSprite(5, inner);
    SwfWriter::Place p;
    p.id = 5;
    p.depth = 4;
    p.name = "slot";
    p.hasMatrix = true;
    p.tx = 40;
    w.PlaceObject2(p);
    ActionWriter a;
    // Flag 0x40 makes "/slot" a sprite path, so sub.swf is loaded into the sprite named slot.
    a.Push("sub.swf").Push("/slot").GetURL2(0x40);
    w.DoAction(a);
    w.ShowFrame();
    w.End();
    myravia::test::FakeMoviePlayerLink host;
    host.width = host.height = 20;
    swf::MoviePlayer pl(&host);
    host.player = &pl;
    host.files["m.swf"] = w.Bytes();
    host.files["sub.swf"] = sub.Bytes();
    pl.LoadMovie("m.swf");
    swf::PlacedObject* slot = pl.Level(0)->object->children.at(0).get();
    // The slot's character becomes a clone-kind character while the placement's name and tx 40
    // stay.
    EXPECT_EQ(slot->character->kind, swf::kCloneCharacter);
    EXPECT_EQ(slot->name, "slot");
    EXPECT_EQ(slot->matrix.tx, 40);
    pl.Tick();
    // After a tick the slot shows sub.swf's frame 0, and its timeline records the URL it came
    // from.
    EXPECT_EQ(slot->children.size(), 1u);
    EXPECT_EQ(slot->timeline->url, "sub.swf");
}

TEST(Timeline, LevelDoesNotShowAFrameThatHasNotFullyArrived) {
    SwfWriter base(20, 20);
    base.ShowFrame();
    base.ShowFrame();
    base.End();
    SwfWriter sub(20, 20);
    sub.DefineRect(1, 0, 0, 100, 100, 0, 0, 255);
    sub.PlaceObject(1, 1);
    sub.ShowFrame();
    sub.End();
    auto bytes = sub.Bytes();
    PlayerFixture f(base.Bytes());
    swf::LoadRequest req;
    req.level = 1;
    swf::LoadStream* s = f.player->StreamInNew("sub.swf", &req);
    // The last 4 bytes are the 2-byte ShowFrame and 2-byte End tags.
    size_t cut = bytes.size() - 4;  // everything but the ShowFrame and End records
    f.player->StreamInWrite(s, bytes.data(), cut);
    f.Tick(2);
    swf::Timeline* l1 = f.player->Level(1);
    ASSERT_TRUE(l1);
    // Level 1 exists but, with its first frame incomplete, shows no frame (currentFrame -1) and no
    // children.
    EXPECT_EQ(l1->currentFrame, -1);
    EXPECT_TRUE(!l1->object || l1->object->children.empty());
    f.player->StreamInWrite(s, bytes.data() + cut, bytes.size() - cut);
    f.player->StreamInDestroy(s);
    // Once the rest is delivered, one tick shows frame 0 with the rectangle.
    f.Tick();
    EXPECT_EQ(l1->currentFrame, 0);
    EXPECT_EQ(l1->object->children.size(), 1u);
}

/*
 * Tests the action interpreter with tiny movies. Each test writes actions with ActionWriter, wraps
 * them in a SwfWriter movie, and loads it into PlayerFixture, which runs the first frame's actions
 * right away. Results are read back as texts through f.Var, through timeline state from Root and
 * At, and through the host's log and traces. Tick advances one frame, for work that waits until
 * the next frame.
 */
#include "swf/action_interpreter.h"

#include <gtest/gtest.h>

#include "player_fixture.h"
#include "swf/swf_random.h"
#include "swf/url_encoding.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf::ActionCode;
using swf_author::ActionWriter;
using swf_author::SwfWriter;

namespace {
// A one-frame movie running `a` in its first frame (optionally a few frames more).
std::vector<uint8_t> Movie(const ActionWriter& a, int extraFrames = 0) {
    // A 20 by 20 stage; extra frames let later frames exist without adding actions.
    SwfWriter w(20, 20);
    w.DoAction(a);
    w.ShowFrame();
    for (int i = 0; i < extraFrames; ++i) w.ShowFrame();
    w.End();
    return w.Bytes();
}
}  // namespace

// Each case pushes "r", a, b, runs op and stores the result in r; texts that are not numbers count
// as 0, so "#ERROR#" + 2 is 2 and "abc" equals 0.
TEST(ActionInterpreter, ArithmeticOnTexts) {
    struct Case {
        const char* a;
        const char* b;
        ActionCode op;
        const char* result;
    } cases[] = {
        {"3", "4", ActionCode::Add, "7"},
        {"1", "3", ActionCode::Divide, "0.333333333333333"},
        {"1", "0", ActionCode::Divide, "#ERROR#"},
        {"#ERROR#", "2", ActionCode::Add, "2"},
        {"10", "4", ActionCode::Subtract, "6"},
        {"2.5", "4", ActionCode::Multiply, "10"},
        {"2", "2.0", ActionCode::Equals, "1"},
        {"abc", "0", ActionCode::Equals, "1"},
        {"1", "2", ActionCode::Less, "1"},
        {"0.9", "3", ActionCode::And, "0"},
        {"0.9", "3", ActionCode::Or, "1"},
        {"abc", "abd", ActionCode::StringLess, "1"},
        {"ab", "ab", ActionCode::StringEquals, "1"},
        {"2", "2.0", ActionCode::StringEquals, "0"},
        {"foo", "bar", ActionCode::StringAdd, "foobar"},
    };
    for (const auto& k : cases) {
        ActionWriter a;
        a.Push("r").Push(k.a).Push(k.b).Op(k.op).Op(ActionCode::SetVariable);
        PlayerFixture f(Movie(a));
        EXPECT_EQ(f.Var("r"), k.result) << k.a << " op " << int(k.op) << " " << k.b;
    }
}

// Pushes follow "r" in order, so StringExtract gets text, 1-based start and count: "hello", 2, 3
// gives "ell".
TEST(ActionInterpreter, UnaryAndStringActions) {
    struct Case {
        std::vector<std::string> pushes;
        ActionCode op;
        const char* result;
    } cases[] = {
        {{"0"}, ActionCode::Not, "1"},
        {{"-3.7"}, ActionCode::ToInteger, "-3"},
        {{"hello"}, ActionCode::StringLength, "5"},
        {{"hello", "2", "3"}, ActionCode::StringExtract, "ell"},
        {{"hello", "0", "-1"}, ActionCode::StringExtract, "hello"},
        {{"hello", "4", "10"}, ActionCode::MBStringExtract, "lo"},
        {{"A"}, ActionCode::CharToAscii, "65"},
        {{""}, ActionCode::CharToAscii, "0"},
        {{"66"}, ActionCode::AsciiToChar, "B"},
        {{"16706"}, ActionCode::MBAsciiToChar, "AB"},
        {{"0"}, ActionCode::Random, "0"},
    };
    for (const auto& k : cases) {
        ActionWriter a;
        a.Push("r");
        for (const auto& p : k.pushes) a.Push(p);
        a.Op(k.op).Op(ActionCode::SetVariable);
        PlayerFixture f(Movie(a));
        EXPECT_EQ(f.Var("r"), k.result) << int(k.op);
    }
}

// The first Pop and the last two leave the stack empty, so each later pop yields "".
TEST(ActionInterpreter, EmptyStackPopsEmptyText) {
    ActionWriter a;
    a.Op(ActionCode::Pop).Push("r").Push("5").Op(ActionCode::Pop).Op(ActionCode::Pop);
    // Stack now empty: Add pops "" twice.
    a.Push("r");
    a.Op(ActionCode::StringAdd);  // "" + "r"
    a.Op(ActionCode::Add);        // "" + "r" -> 0 + 0
    // Add gave 0, StringAdd with "s" makes "0s", and SetVariable stores "x" under that name.
    a.Push("s").Op(ActionCode::StringAdd).Push("x").Op(ActionCode::SetVariable);
    PlayerFixture f(Movie(a));
    EXPECT_EQ(f.Var("0s"), "x");
}

TEST(ActionInterpreter, PushedFloatIsWidenedToDouble) {
    ActionWriter a;
    // 0.1f cannot hold 0.1 exactly, and its widened double prints with 15 significant digits.
    a.Push("r").PushFloat(0.1f).Op(ActionCode::SetVariable);
    PlayerFixture f(Movie(a));
    EXPECT_EQ(f.Var("r"), "0.100000001490116");
}

// "Count" and "count" are one variable, so the root holds count, copy and none; the path
// "/menu:inner" finds the sprite placed as "Menu".
TEST(ActionInterpreter, VariablesIgnoreAsciiCaseAndPathsReachSprites) {
    SwfWriter w(20, 20);
    w.PlaceNamedSprite(3, SwfWriter::EmptySprite(), "Menu");
    ActionWriter a;
    a.Push("Count").Push("1").Op(ActionCode::SetVariable);
    a.Push("count").Push("2").Op(ActionCode::SetVariable);
    a.Push("/menu:inner").Push("deep").Op(ActionCode::SetVariable);
    a.Push("copy").Push("/Menu:INNER").Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    // A path to a missing sprite reads as "", and storing that still creates "none".
    a.Push("none").Push("/nothing:x").Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    w.DoAction(a);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_EQ(f.Var("COUNT"), "2");
    EXPECT_EQ(f.Root()->variables.size(), 3u);
    EXPECT_EQ(f.Var("inner", f.At(1)->timeline), "deep");
    EXPECT_EQ(f.Var("copy"), "deep");
    EXPECT_EQ(f.Var("none"), "");
}

TEST(ActionInterpreter, FrameSpecificationWithPathAndLabel) {
    SwfWriter inner;
    inner.ShowFrame();
    inner.FrameLabel("intro");
    inner.ShowFrame();
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.PlaceNamedSprite(3, inner, "menu");
    ActionWriter a;
    // The flag 0 goes to label "intro" in menu, which is frame index 1, and stops it there.
    a.Push("/menu:intro").GotoFrame2(0);
    // Flag 1 plays on after the jump; frame number 5 counts from 1, so the root's 0-based
    // currentFrame is 4.
    a.Push("5").GotoFrame2(1);
    w.DoAction(a);
    for (int i = 0; i < 6; ++i) w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_EQ(f.At(1)->timeline->currentFrame, 1);
    EXPECT_FALSE(f.At(1)->timeline->playing);
    EXPECT_EQ(f.Root()->currentFrame, 4);
    EXPECT_TRUE(f.Root()->playing);
}

TEST(ActionInterpreter, TimelineActionsFollowTheTarget) {
    SwfWriter w(20, 20);
    w.PlaceNamedSprite(3, SwfWriter::EmptySprite(3), "s");
    ActionWriter a;
    // SetTarget("") returns control to the root, so Stop halts the root while s stays at frame 2.
    a.SetTarget("s").GotoFrame(2).SetTarget("").Op(ActionCode::Stop);
    // Actions under a missing target do nothing, so the root stays stopped at frame 0.
    a.SetTarget("missing").Op(ActionCode::Play).Op(ActionCode::NextFrame);
    w.DoAction(a);
    w.ShowFrame();
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_EQ(f.At(1)->timeline->currentFrame, 2);
    EXPECT_FALSE(f.Root()->playing);
    EXPECT_EQ(f.Root()->currentFrame, 0);
}

TEST(ActionInterpreter, GetUrlTargetsAndHostMessages) {
    ActionWriter a;
    a.GetURL("http://x/a.wmv", "video");
    a.GetURL("page.htm", "guide");
    a.GetURL("FSCommand:allowscale", "false");
    a.GetURL("http://x/b", "_blank");
    a.GetURL("ignored", "");
    PlayerFixture f(Movie(a));
    // Targets "video" and "guide" also send a host message, FSCommand: URLs become fscommand
    // entries, and an empty target adds nothing.
    std::vector<std::string> want{
        "getURL movie.swf _self", "getURL http://x/a.wmv video", "message Video http://x/a.wmv",
        "message Guide page.htm", "fscommand allowscale false",  "getURL http://x/b _blank",
    };
    EXPECT_EQ(f.host.log, want);
}

TEST(ActionInterpreter, GetUrl2SendsVariables) {
    ActionWriter a;
    a.Push("name").Push("a b&c").Op(ActionCode::SetVariable);
    // Method 1 appends the variables as a query; the bare host gets a "/" before the "?".
    a.Push("http://host").Push("_blank").GetURL2(1);
    a.Push("http://host/post").Push("_blank").GetURL2(2);
    PlayerFixture f(Movie(a));
    ASSERT_EQ(f.host.log.size(), 3u);
    EXPECT_EQ(f.host.log[1], "getURL http://host/?name=a+b%26c _blank");
    EXPECT_EQ(f.host.log[2],
              "postURL http://host/post _blank Content-type: application/x-www-form-urlencoded\n"
              "Content-length: 12\n\nname=a+b%26c\n");
}

TEST(ActionInterpreter, LoadVariablesIntoLevelAndSprite) {
    SwfWriter w(20, 20);
    w.PlaceNamedSprite(3, SwfWriter::EmptySprite(), "box");
    w.ShowFrame();
    ActionWriter a;
    // The first call loads into the root level; the second adds 0x40 and names the sprite path
    // /box.
    a.Push("vars.txt").Push("_level0").GetURL2(0x80 | 1);
    a.Push("vars.txt").Push("/box").GetURL2(0xC0 | 1);
    w.DoAction(a);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    std::string text = "x=1&y=two+w%41&=z&novalue";
    // The file is put in place only after loading, so nothing arrives until the Tick below.
    f.host.files["vars.txt"] = std::vector<uint8_t>(text.begin(), text.end());
    f.Tick();
    EXPECT_EQ(f.Var("x"), "1");
    // "+" decodes to a space and %41 to 'A'; the pair with an empty name is dropped.
    EXPECT_EQ(f.Var("y"), "two wA");
    EXPECT_EQ(f.Var("novalue"), "");
    ASSERT_TRUE(f.At(1));
    EXPECT_EQ(f.At(1)->character->kind, swf::kSpriteCharacter);  // a variables load keeps the sprite
    EXPECT_EQ(f.Var("x", f.At(1)->timeline), "1");
}

TEST(UrlEncoding, EncodesAndDecodes) {
    EXPECT_EQ(swf::UrlEncoding::Encode("a b/c~"), "a+b%2Fc%7E");
    EXPECT_EQ(swf::UrlEncoding::Decode("a+b%2fc%zz%4"), "a b/c\x04");  // an invalid first digit drops three
    swf::Timeline t(nullptr, swf::Timeline::kLevel);
    // The pair with an empty name is dropped and x appears twice, so three variables remain and
    // the later x=3 wins.
    swf::UrlEncoding::DecodeInto("x=1&y=two+w%41&=z&novalue&x=3", t);
    ASSERT_EQ(t.variables.size(), 3u);
    EXPECT_EQ(*t.FindVariable("x"), "3");
    EXPECT_EQ(*t.FindVariable("y"), "two wA");
    EXPECT_EQ(*t.FindVariable("novalue"), "");
}

TEST(ActionInterpreter, RunawayLoopStopsAndActionsStayOff) {
    ActionWriter a;
    a.Push("n")
        .Push("n")
        .Op(ActionCode::GetVariable)
        .Push("1")
        .Op(ActionCode::Add)
        .Op(ActionCode::SetVariable);
    // The jump's own 5 bytes are added so the offset lands on the start of the block and makes an
    // endless loop.
    a.Jump(int16_t(-int16_t(a.Size() + 5)));
    SwfWriter w(20, 20);
    w.DoAction(a);
    w.ShowFrame();
    ActionWriter later;
    later.Push("later").Push("1").Op(ActionCode::SetVariable);
    w.DoAction(later);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_TRUE(f.player->actions.Aborted());
    // 200000 actions of a 7-action loop body.
    EXPECT_EQ(f.Var("n"), std::to_string(200000 / 7));
    f.Tick();
    // Once aborted, actions stay off, so the second frame's block never sets "later".
    EXPECT_EQ(f.Var("later"), "<unset>");
}

TEST(ActionInterpreter, JumpsOutOfTheBlockEndIt) {
    for (int16_t off : {int16_t(-2000), int16_t(3000)}) {
        ActionWriter a;
        // Both offsets leave the block, so the block ends before the SetVariable.
        a.Jump(off).Push("r").Push("1").Op(ActionCode::SetVariable);
        PlayerFixture f(Movie(a));
        EXPECT_EQ(f.Var("r"), "<unset>");
    }
}

TEST(ActionInterpreter, IfAndWaitForFrameSkip) {
    ActionWriter a;
    ActionWriter skipped;
    skipped.Push("bad").Push("1").Op(ActionCode::SetVariable);
    size_t skippedLen = skipped.Size();
    // "1" is true, so If jumps over exactly the bytes of the following "bad" assignment.
    a.Push("1").If(int16_t(skippedLen));
    a.Push("bad").Push("1").Op(ActionCode::SetVariable);
    a.WaitForFrame(5, 1).Push("w").Push("2").Op(ActionCode::SetVariable);
    PlayerFixture f(Movie(a));
    EXPECT_EQ(f.Var("bad"), "<unset>");
    // The movie has arrived completely, so frame 5 counts as loaded.
    EXPECT_EQ(f.Var("w"), "2");
}

TEST(ActionInterpreter, CallFrameRunsThatFramesActionsAndRecursionIsBounded) {
    SwfWriter w(20, 20);
    ActionWriter first;
    // CallFrame returns to the caller, so "after" is still set; Stop then keeps the root on frame
    // 0.
    first.Push("sub").Op(ActionCode::CallFrame).Push("after").Push("1").Op(ActionCode::SetVariable);
    first.Op(ActionCode::Stop);
    w.DoAction(first);
    w.ShowFrame();
    w.FrameLabel("sub");
    ActionWriter sub;
    sub.Push("depth")
        .Push("depth")
        .Op(ActionCode::GetVariable)
        .Push("1")
        .Op(ActionCode::Add)
        .Op(ActionCode::SetVariable);
    sub.Push("sub").Op(ActionCode::CallFrame);  // calls itself
    w.DoAction(sub);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_EQ(f.Var("depth"), "254");  // nested queues stop below 256
    EXPECT_EQ(f.Var("after"), "1");
    EXPECT_EQ(f.Root()->currentFrame, 0);
}

TEST(ActionInterpreter, PropertiesGetAndSet) {
    SwfWriter inner;
    inner.DefineRect(1, 0, 0, 400, 200, 255, 0, 0);
    inner.PlaceObject(1, 1);
    inner.ShowFrame();
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.DefineSprite(3, inner);
    SwfWriter::Place p;
    p.id = 3;
    p.name = "s";
    p.hasMatrix = true;
    // tx and ty are in twentieths of a pixel, so x reads 5 and y reads 3; the 400 by 200 rectangle
    // reads as width 20 and height 10.
    p.tx = 100;
    p.ty = 60;
    w.PlaceObject2(p);
    ActionWriter a;
    auto get = [&](const char* var, int idx) {
        a.Push(var)
            .Push("s")
            .Push(std::to_string(idx))
            .Op(ActionCode::GetProperty)
            .Op(ActionCode::SetVariable);
    };
    get("x", 0);
    get("y", 1);
    get("xs", 2);
    get("cf", 4);
    get("tf", 5);
    get("al", 6);
    get("vis", 7);
    get("wd", 8);
    get("ht", 9);
    get("tg", 11);
    get("fl", 12);
    get("nm", 13);
    get("hq", 16);
    get("sb", 18);
    get("odd", 99);
    // x 12.5 is stored as tx 250, alpha 50 as aMul 128 (half of 256), and xscale 200 as matrix.a
    // 131072 (twice 65536).
    a.Push("s").Push("0").Push("12.5").Op(ActionCode::SetProperty);
    a.Push("s").Push("6").Push("50").Op(ActionCode::SetProperty);
    a.Push("s").Push("2").Push("200").Op(ActionCode::SetProperty);
    a.Push("s").Push("1").Push("oops").Op(ActionCode::SetProperty);  // not a number: ignored
    a.Push("s").Push("13").Push("t").Op(ActionCode::SetProperty);
    a.Push("miss").Push("/nothing").Push("0").Op(ActionCode::GetProperty).Op(ActionCode::SetVariable);
    w.DoAction(a);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    struct Case {
        const char* var;
        const char* value;
    } cases[] = {
        {"x", "5"},   {"y", "3"},   {"xs", "100"}, {"cf", "1"},  {"tf", "2"}, {"al", "100"},
        {"vis", "1"}, {"wd", "20"}, {"ht", "10"},  {"tg", "/s"}, {"fl", "2"}, {"nm", "s"},
        {"hq", "0"},  {"sb", "5"},  {"odd", "0"},  {"miss", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(f.Var(k.var), k.value) << k.var;
    swf::PlacedObject* s = f.At(1);
    EXPECT_EQ(s->matrix.tx, 250);
    EXPECT_EQ(s->matrix.ty, 60);
    EXPECT_EQ(s->colorTransform.aMul, 128);
    EXPECT_EQ(s->matrix.a, 131072);
    EXPECT_EQ(s->name, "t");
    // Setting properties marks the sprite as script-controlled.
    EXPECT_TRUE(s->scriptControlled);
}

TEST(SwfRandom, FollowsTheGeneratorFormula) {
    swf::SwfRandom::Seed(12345);
    // Worked by hand: state 12345 is odd, so it becomes 6172 ^ 0xA3000000 =
    // 0xA300181C; mixing 0xA300181C * 71 gives 0x500C276E, and 0x500C276E % 1000 = 806.
    EXPECT_EQ(swf::SwfRandom::Next(1000, 1), 806);
    // A range of nothing gives 0 but still moves the state on (to 0x51800C0E),
    // so the next draw comes from 0x28C00607: mixed 0x40CA9FD2, % 1000 = 10.
    EXPECT_EQ(swf::SwfRandom::Next(-5, 1), 0);
    EXPECT_EQ(swf::SwfRandom::Next(1000, 1), 10);
    for (int i = 0; i < 100; ++i) {
        int32_t v = swf::SwfRandom::Next(7, 1);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

TEST(ActionInterpreter, TraceReachesTheHost) {
    ActionWriter a;
    a.Push("hello").Op(ActionCode::Trace).Push("1").Push("2").Op(ActionCode::Add).Op(ActionCode::Trace);
    PlayerFixture f(Movie(a));
    EXPECT_EQ(f.host.traces, (std::vector<std::string>{"hello", "3"}));
}

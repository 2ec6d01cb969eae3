// Movies built to break the engine: each must load, play, take mouse events and draw
// without crashing, hanging or growing without bound.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf::ActionCode;
using swf::TagCode;
using swf_author::ActionWriter;
using swf_author::BitWriter;
using swf_author::ShapeBuilder;
using swf_author::SwfWriter;

namespace {

// Twenty ticks, each 100 later on the fixture's clock. The mouse crosses the 20 by 20 stage with
// its button flag alternating and presses at (5, 5) on ticks 0, 5, 10 and 15. It ends with one
// render and a check that the display tree stayed within its object cap.
void PlayHard(PlayerFixture& f) {
    for (int i = 0; i < 20; ++i) {
        f.player->MouseMove(i % 20, (i * 3) % 20, i % 2 == 0);
        if (i % 5 == 0) f.player->MouseDown(5, 5);
        f.now += 100;
        f.Tick();
    }
    f.player->Render();
    EXPECT_LE(f.player->tree.objectCount, swf::DisplayTree::kMaxObjects);
}

// The inner timeline places character 7 at depths 1 and 2 while 7 is still being defined, so each
// instance holds two copies of itself and the tree would double at every level if nesting were not
// capped.
std::vector<uint8_t> SelfContainingSprite() {
    SwfWriter inner;
    inner.PlaceObject(7, 1);  // places the sprite being defined
    inner.PlaceObject(7, 2);
    inner.ShowFrame();
    inner.End();
    SwfWriter w(20, 20);
    w.DefineSprite(7, inner);
    w.PlaceObject(7, 1);
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

// The same rectangle is placed 2999 times at depths 1 to 2999, each with a clip depth of 65535, so
// every placement masks all the ones above it and the masks nest 2999 deep.
std::vector<uint8_t> DeepClipNesting() {
    SwfWriter w(20, 20);
    w.DefineRect(1, 0, 0, 400, 400, 255, 0, 0);
    for (int i = 1; i < 3000; ++i) {
        SwfWriter::Place p;
        p.id = 1;
        p.depth = uint16_t(i);
        p.clipDepth = 65535;
        w.PlaceObject2(p);
    }
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

std::vector<uint8_t> HugeBitmapAndCounts() {
    SwfWriter w(20, 20);
    // 65535 x 65535 pixels in a few bytes.
    w.DefineBitsLossless(3, 5, 65535, 65535, 0, std::vector<uint8_t>(64, 0xAB), true);
    // The shape fills its 400 by 400 rectangle with the bitmap declared above. Its 64 bytes of
    // data stand against a declared 65535 by 65535 pixels, so the size in the header must not
    // decide an allocation.
    ShapeBuilder s;
    int b = s.Bitmap(3, 0x40, 20 << 16, 0, 0);
    s.Rect(0, 0, 400, 400, b);
    w.DefineShape(1, 0, 400, 0, 400, s);
    // A fill-style count of 65535 with no styles behind it.
    w.Tag(TagCode::DefineShape, {2, 0, 0, 255, 255, 255});
    w.PlaceObject(1, 1);
    w.PlaceObject(2, 2);
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

// Corners sit at plus and minus 2^20 and the line is 65535 wide. Scaled by 0x7FFFFFF, about 1.3e8,
// a coordinate of 2^20 becomes about 1.4e14, far beyond 32 bits.
std::vector<uint8_t> AbsurdGeometry() {
    SwfWriter w(20, 20);
    ShapeBuilder s;
    int f = s.Solid(0, 0, 255);
    int l = s.Line(65535, 0, 0, 0);
    s.MoveTo(-(1 << 20), -(1 << 20)).Change(0, f, l).CurveTo(1 << 20, -(1 << 20), (1 << 20) - 1, 1 << 20);
    s.LineTo(-(1 << 20), (1 << 20) - 1).LineTo(-(1 << 20), -(1 << 20));
    w.DefineShape(1, -(1 << 20), 1 << 20, -(1 << 20), 1 << 20, s);
    SwfWriter::Place p;
    p.id = 1;
    p.hasMatrix = true;
    p.a = p.d = 0x7FFFFFF;  // huge scale
    p.b = -0x4000000;
    p.tx = 0x3FFFFFF;
    w.PlaceObject2(p);
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

// Button 4's records name character 4, itself, twice, so building its states would recurse without
// end unless the engine stops it.
std::vector<uint8_t> SelfReferencingButton() {
    SwfWriter w(20, 20);
    w.DefineButton2(4, true, {{15, 4, 1}, {15, 4, 2}}, {});
    w.PlaceObject(4, 1);
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

std::vector<uint8_t> ActionAbuse() {
    SwfWriter w(20, 20);
    ActionWriter a;
    // Clone far too many sprites, deep paths, properties on nothing, jumps beyond the block.
    SwfWriter inner;
    inner.ShowFrame();
    inner.End();
    w.PlaceNamedSprite(2, inner, "s");
    // Forty clones of "s" go to depths 16384 to 16423. The SetProperty calls use values near the
    // double range, property 99 and the path "../../..", which has no target. StringExtract gets
    // an index of 1e10 and a count of -5.
    for (int i = 0; i < 40; ++i)
        a.Push("s").Push("c" + std::to_string(i)).Push(std::to_string(16384 + i)).Op(ActionCode::CloneSprite);
    a.Push(std::string(5000, '/') + "x").Op(ActionCode::SetTarget2);
    a.Push("../../..").Push("99").Push("1e308").Op(ActionCode::SetProperty);
    a.Push("s").Push("0").Push("1e308").Op(ActionCode::SetProperty);
    a.Push("s").Push("2").Push("-1e308").Op(ActionCode::SetProperty);
    a.Push("s").Push("10").Push("1e300").Op(ActionCode::SetProperty);
    a.Push("_level99999").Push("").GetURL2(0);
    a.Push("").Push("_level65535").GetURL2(0x80);
    a.Push("x").Push("1e10").Push("-5").Op(ActionCode::StringExtract);
    a.Push("99999999").Op(ActionCode::MBAsciiToChar);
    a.Op(ActionCode::GetURL2, {});    // GetURL2 without its byte
    a.Op(ActionCode::Push, {7, 1});   // Push of an unknown type
    a.Op(ActionCode::GotoFrame, {});  // GotoFrame without its frame
    w.DoAction(a);
    w.ShowFrame();
    w.Tag(TagCode::DoAction, {0x99, 0x02, 0x00, 0xFF});  // Jump whose argument is cut off by the record
    w.Tag(TagCode::DoAction, {0x96, 0xFF, 0xFF});        // Push longer than its record
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

std::vector<uint8_t> TruncatedEverything() {
    // Every record of a rich movie cut to its first half.
    SwfWriter w(20, 20);
    // Each body keeps only its first half, so every tag parser runs out of data partway through a
    // record. The 0xFF fill sets each flag, and each count it reaches, to its largest value.
    auto cut = [&](TagCode code, std::vector<uint8_t> body) {
        body.resize(body.size() / 2);
        w.Tag(code, body);
    };
    ShapeBuilder s;
    s.Rect(0, 0, 100, 100, s.Gradient(0x12, 65536, 0, 0, {{0, 1, 2, 3, 4}, {255, 5, 6, 7, 8}}));
    BitWriter shape;
    shape.U16(1);
    shape.Rect(0, 100, 0, 100);
    shape.Bytes(s.Body());
    cut(TagCode::DefineShape3, shape.Data());
    cut(TagCode::DefineMorphShape, std::vector<uint8_t>(40, 0xFF));
    cut(TagCode::DefineFont2, std::vector<uint8_t>(40, 0xFF));
    cut(TagCode::DefineFont, std::vector<uint8_t>(40, 0xFF));
    cut(TagCode::DefineText, std::vector<uint8_t>(60, 0xFF));
    cut(TagCode::DefineButton2, std::vector<uint8_t>(60, 0xFF));
    cut(TagCode::DefineSprite, std::vector<uint8_t>(60, 0xFF));
    cut(TagCode::PlaceObject2, {0xFF, 1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    cut(TagCode::DefineBitsLossless2, std::vector<uint8_t>(60, 0xFF));
    w.PlaceObject(1, 1);
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

// Bytes 4 to 7 of an SWF header hold the file length, little-endian. All 0xFF gives 0xFFFFFFFF,
// the value checked in DeclaredLengthBeyondTheDataIsNotAllocated.
std::vector<uint8_t> LyingHeader() {
    SwfWriter w(20, 20);
    w.ShowFrame();
    w.End();
    auto b = w.Bytes();
    b[4] = b[5] = b[6] = b[7] = 0xFF;  // declares 4 GB
    return b;
}

}  // namespace

// Each movie gets a fresh fixture three times: with the high-quality flag off, then on, then with
// the fixture's extra argument 8. No state from one run reaches the next.
TEST(HostileInput, NeverCrashesOrHangs) {
    struct Case {
        const char* name;
        std::vector<uint8_t> movie;
    } cases[] = {
        {"self-containing sprite", SelfContainingSprite()},   {"deep clip nesting", DeepClipNesting()},
        {"huge bitmap and counts", HugeBitmapAndCounts()},    {"absurd geometry", AbsurdGeometry()},
        {"self-referencing button", SelfReferencingButton()}, {"action abuse", ActionAbuse()},
        {"truncated records", TruncatedEverything()},         {"declared length of 4 GB", LyingHeader()},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (bool hq : {false, true}) {
            PlayerFixture f(k.movie, 20, 20, hq);
            PlayHard(f);
        }
        PlayerFixture eight(k.movie, 20, 20, false, 8);
        PlayHard(eight);
    }
}

TEST(HostileInput, SelfContainingSpriteStopsAtTheNestingCap) {
    PlayerFixture f(SelfContainingSprite());
    int depth = 0;
    // This follows only the first child at each level, from the object at depth 1. More than 10
    // levels shows the nesting really happened, and at most kMaxNesting shows where it stopped.
    for (swf::PlacedObject* o = f.At(1); o; o = o->children.empty() ? nullptr : o->children.front().get())
        ++depth;
    EXPECT_GT(depth, 10);
    EXPECT_LE(depth, swf::DisplayTree::kMaxNesting);
}

// Append is given only the bytes that exist. The buffer's size then shows that the 0xFFFFFFFF
// length is kept as a number, while error 0 shows that a length beyond the data is not treated as
// an error.
TEST(HostileInput, DeclaredLengthBeyondTheDataIsNotAllocated) {
    auto b = LyingHeader();
    swf::Timeline t(nullptr, swf::Timeline::kLevel);
    t.Append(b.data(), b.size());
    EXPECT_EQ(t.error, 0);
    EXPECT_EQ(t.declaredLength, 0xFFFFFFFFLL);
    EXPECT_EQ(t.data->bytes.size(), b.size());
    EXPECT_EQ(t.framesLoaded, 0);  // the movie is still arriving
}

TEST(HostileInput, RewindingInALoopIsStopped) {
    // 3000 frames of labels, and a loop that jumps to the last and back to the first:
    // each jump back replays every frame.
    SwfWriter w(20, 20);
    ActionWriter a;
    a.Push("2999").GotoFrame2(0).Push("1").GotoFrame2(0);
    // The Jump record is 5 bytes and its offset counts from the record's end. If the block is N
    // bytes before the Jump, the record ends at N + 5, and an offset of -(N + 5) lands on byte 0,
    // the start of the loop.
    a.Jump(int16_t(-int16_t(a.Size() + 5)));
    w.DoAction(a);
    for (int i = 0; i < 3000; ++i) {
        w.FrameLabel("f");
        w.ShowFrame();
    }
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_TRUE(f.player->actions.Aborted());
    // The bound is twice the per-run record cap rather than once.
    EXPECT_LE(f.player->tagsExecuted, 2 * swf::ActionInterpreter::kMaxRecordsPerRun);
}

TEST(HostileInput, DoublingTextsAndVariablesStayBounded) {
    // s = s + s forty times, stored under many names.
    ActionWriter a;
    a.Push("s").Push("abcdefgh").Op(ActionCode::SetVariable);
    ActionWriter body;
    body.Push("s")
        .Push("s")
        .Op(ActionCode::GetVariable)
        .Push("s")
        .Op(ActionCode::GetVariable)
        .Op(ActionCode::StringAdd)
        .Op(ActionCode::SetVariable);
    body.Push("n")
        .Push("n")
        .Op(ActionCode::GetVariable)
        .Push("1")
        .Op(ActionCode::Add)
        .Op(ActionCode::SetVariable);
    body.Push("n")
        .Op(ActionCode::GetVariable)
        .Push("s")
        .Op(ActionCode::GetVariable)
        .Op(ActionCode::SetVariable);
    // The set-up, then the body with a jump back to its start.
    std::vector<uint8_t> code = a.Bytes();
    // The set-up ends with the 0 that closes an action block. Dropping it lets the body follow,
    // and the body's own closing 0 is dropped the same way.
    code.pop_back();  // the ending 0
    auto b = body.Bytes();
    b.pop_back();
    code.insert(code.end(), b.begin(), b.end());
    // The jump is appended after the body, so it ends b.size() + 5 bytes past the body's start.
    // This negative offset therefore lands on the body's first byte and skips the set-up.
    int16_t back = int16_t(-int16_t(b.size() + 5));
    // This is a Jump opcode with a 2-byte argument, its offset low byte first, and then a new
    // closing 0.
    code.insert(code.end(), {0x99, 2, 0, uint8_t(back), uint8_t(uint16_t(back) >> 8), 0});
    SwfWriter w(20, 20);
    w.Tag(TagCode::DoAction, code);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes());
    EXPECT_TRUE(f.player->actions.Aborted());
    EXPECT_LE(f.Var("s").size(), swf::ActionInterpreter::kMaxText);
    EXPECT_LE(f.player->variableBytes, swf::MoviePlayer::kMaxVariableBytes);
    // Each pass stores s under the name held in the counter n, so more than 100 variables shows
    // that many passes ran under the two byte caps.
    EXPECT_GT(f.Root()->variables.size(), 100u);
}

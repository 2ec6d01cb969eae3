/*
 * Builds two synthetic movies in memory with SwfWriter. Movie defines hundreds of rotated petal
 * shapes with solid or gradient fills, a sprite of six of them, a two-glyph text line, and then 36
 * frames that turn the sprite. LargeMovie keeps appending shape definitions, placements and
 * occasional actions until the written tags reach a requested size. Each writer is finished with
 * End before its bytes are returned.
 */
#include "busy_scene.h"

#include <cmath>
#include <string>

#include "swf_author/swf_writer.h"

using swf::ActionCode;
using swf_author::ActionWriter;
using swf_author::ShapeBuilder;
using swf_author::SwfWriter;

namespace {
// A closed petal of four quadratic curves around (0, 0) with radius r twips.
void Petal(ShapeBuilder& s, int fill, int line, int r) {
    // The style change right after the move applies this shape's fill and line to the four curves
    // that follow; the last curve ends back at (-r, 0), closing the outline.
    s.MoveTo(-r, 0).Change(0, fill, line);
    s.CurveTo(-r, -r, 0, -r).CurveTo(r / 3, 0, r, 0).CurveTo(r, r, 0, r).CurveTo(-r / 3, 0, -r, 0);
}
}  // namespace

std::vector<uint8_t> BusyScene::Movie() {
    SwfWriter w(640, 480, 24 << 8);
    w.Background(240, 240, 230);
    const int kShapes = 300;
    for (int i = 0; i < kShapes; ++i) {
        ShapeBuilder s(swf::TagCode::DefineShape3);
        // (i * 37) % 136 lies in 0..135, so alpha runs from 120 to 255; for i = 4 it is 148 % 136
        // = 12, giving 132.
        uint8_t a = uint8_t(120 + (i * 37) % 136);
        int fill;
        // Radius lies in 400..1199 twips; for i = 2 it is 400 + 106 = 506.
        int r = 400 + (i * 53) % 800;
        // A 16.16 scale of 2r / 32768 stretches the 32768-twip gradient square to the petal's 2r
        // width; for r = 400 that is 1600, and 1600 / 65536 * 32768 = 800.
        int32_t scale = int32_t(int64_t(r) * 2 * 65536 / 32768);
        // Every third shape is solid; of the rest, i % 3 == 1 gives type 0x10 and i % 3 == 2 gives
        // 0x12, each with stops at ratios 0, 128 and 255.
        if (i % 3 == 0) {
            fill = s.Solid(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), a);
        } else {
            fill = s.Gradient(i % 3 == 1 ? 0x10 : 0x12, scale, 0, 0,
                              {{0, uint8_t(i * 11), 40, 200, a},
                               {128, 250, uint8_t(i * 3), 30, 255},
                               {255, 10, 120, uint8_t(i * 5), a}});
        }
        // Only every fourth shape gets a line style, 20 to 79 wide; the others pass 0.
        int line = i % 4 == 0 ? s.Line(uint16_t(20 + i % 60), 0, 0, 0, 200) : 0;
        Petal(s, fill, line, r);
        // The bounds reach 100 twips past the radius on every side.
        w.DefineShape(uint16_t(1 + i), -r - 100, r + 100, -r - 100, r + 100, s, swf::TagCode::DefineShape3);
        SwfWriter::Place p;
        p.id = 1 + i;
        p.depth = uint16_t(1 + i);
        p.hasMatrix = true;
        // Each shape is turned 0.37 rad more than the one before, as a 16.16 rotation, and wrapped
        // into 12800 by 9600 twips; for i = 3 the offset is (1851, 993).
        double ang = i * 0.37;
        p.a = int32_t(std::cos(ang) * 65536);
        p.b = int32_t(std::sin(ang) * 65536);
        p.c = -p.b;
        p.d = p.a;
        p.tx = (i * 617) % 12800;
        p.ty = (i * 331) % 9600;
        w.PlaceObject2(p);
    }
    // A sprite of a few petals, turned a little every frame.
    SwfWriter sprite;
    for (int k = 0; k < 6; ++k) {
        SwfWriter::Place p;
        // Ids 1, 8, 15, 22, 29 and 36 reuse petals defined above, set 1200 twips from the sprite's
        // origin at angle k radians.
        p.id = 1 + k * 7;
        p.depth = uint16_t(1 + k);
        p.hasMatrix = true;
        p.tx = int32_t(1200 * std::cos(k));
        p.ty = int32_t(1200 * std::sin(k));
        sprite.PlaceObject2(p);
    }
    sprite.ShowFrame();
    sprite.End();
    w.DefineSprite(1000, sprite);
    // Text: a font of two glyphs.
    ShapeBuilder g0, g1;
    g0.MoveTo(0, -1024).Change(-1, 1, -1).LineTo(700, -1024).LineTo(700, 0).LineTo(0, 0).LineTo(0, -1024);
    g1.MoveTo(0, 0).Change(-1, 1, -1).CurveTo(350, -1400, 700, 0).LineTo(0, 0);
    w.DefineFont(1001, {g0, g1});
    std::vector<SwfWriter::Glyph> glyphs;
    // 40 glyphs alternate between the two shapes, each advancing 300.
    for (int k = 0; k < 40; ++k) glyphs.push_back({uint32_t(k % 2), 300});
    w.DefineText(1002, 1001, 360, 20, 20, 120, 200, 9000, glyphs);
    w.PlaceObject(1002, 2000);
    // Frame 0 places the sprite at depth 1500; later frames move what is at that depth, 10 degrees
    // per frame, so 36 frames make a full turn about (6400, 4800).
    for (int f = 0; f < 36; ++f) {
        SwfWriter::Place p;
        p.id = f == 0 ? 1000 : -1;
        p.move = f != 0;
        p.depth = 1500;
        p.hasMatrix = true;
        double ang = f * 10 * 3.14159265 / 180;
        p.a = int32_t(std::cos(ang) * 65536);
        p.b = int32_t(std::sin(ang) * 65536);
        p.c = -p.b;
        p.d = p.a;
        p.tx = 6400;
        p.ty = 4800;
        w.PlaceObject2(p);
        w.ShowFrame();
    }
    w.End();
    return w.Bytes();
}

std::vector<uint8_t> BusyScene::LargeMovie(size_t bytes) {
    SwfWriter w(640, 480);
    uint16_t id = 1;
    int frame = 0;
    // Size is checked only between shapes, so the movie can run past `bytes` by one round of tags.
    while (w.TagBytes().size() < bytes) {
        ShapeBuilder s(swf::TagCode::DefineShape2);
        int f = s.Solid(uint8_t(id), 20, 30);
        s.MoveTo(0, 0).Change(0, f, -1).CurveTo(300, 0, 300, 300).LineTo(0, 300).LineTo(0, 0);
        w.DefineShape(id, 0, 300, 0, 300, s, swf::TagCode::DefineShape2);
        // Removing the depth first leaves one object on each of depths 1 to 50; early removals hit
        // empty depths.
        w.RemoveObject2(uint16_t(1 + id % 50));
        w.PlaceObject(id, uint16_t(1 + id % 50), (id * 37) % 12000, (id * 91) % 9000);
        // Every eighth shape sets variable "n" and ends a frame, so a frame holds eight shapes.
        if (id % 8 == 0) {
            ActionWriter a;
            a.Push("n").Push(std::to_string(id)).Op(ActionCode::SetVariable);
            w.DoAction(a);
            w.ShowFrame();
            ++frame;
        }
        // Ids wrap from 65000 back to 1, so large movies define ids again.
        id = uint16_t(id == 65000 ? 1 : id + 1);
    }
    // Closes the shapes added after the last eighth one.
    w.ShowFrame();
    w.End();
    return w.Bytes();
}

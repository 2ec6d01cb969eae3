/*
 * Tests TagCursor: bit fields read from the most significant bit, hand-encoded rectangle and
 * matrix records, reads past the limit that return zero and set Overrun, and record headers. A
 * header is accepted only when its whole body is present, and a failed read leaves the position at
 * 0.
 */
#include "swf/tag_cursor.h"

#include <gtest/gtest.h>

#include <vector>

using swf::TagCode;
using swf::TagCursor;

TEST(TagCursor, ReadsBitFieldsFromTheHighEnd) {
    // 1011 0011 1111 0000: unsigned 3 bits = 5, signed 5 bits = 0b10011 = -13
    std::vector<uint8_t> b{0xB3, 0xF0};
    TagCursor c(b.data(), 0, 2);
    EXPECT_EQ(c.UBits(3), 5u);
    EXPECT_EQ(c.SBits(5), -13);
    EXPECT_EQ(c.UBits(4), 15u);
    EXPECT_FALSE(c.Overrun());
}

TEST(TagCursor, RectangleWrittenByHand) {
    // n = 15: 0 .. 11000 twips (550 px) x 0 .. 8000 twips, the usual header rectangle.
    std::vector<uint8_t> b{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};
    TagCursor c(b.data(), 0, int64_t(b.size()));
    swf::Rect r = c.ReadRect();
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.xmax, 11000);
    EXPECT_EQ(r.ymin, 0);
    EXPECT_EQ(r.ymax, 8000);
    EXPECT_EQ(c.Position(), 9);
}

TEST(TagCursor, MatrixWrittenByHand) {
    // has-scale 1, n=18: a = d = 0x10000 (1.0 needs 18 bits signed), no rotate, n=0 translation.
    // bits: 1 10010 010000000000000000 010000000000000000 0 00000
    std::vector<uint8_t> b{0xC9, 0x00, 0x00, 0x40, 0x00, 0x00};
    TagCursor c(b.data(), 0, int64_t(b.size()));
    swf::Matrix m = c.ReadMatrix();
    EXPECT_EQ(m.a, 65536);
    EXPECT_EQ(m.d, 65536);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.tx, 0);
    EXPECT_EQ(c.Position(), 6);
}

TEST(TagCursor, ReadsPastTheLimitYieldZerosAndFlag) {
    std::vector<uint8_t> b{0x01};
    TagCursor c(b.data(), 0, 1);
    // Only the low byte exists, so U16 yields 1, reading the missing byte as zero, and sets
    // Overrun.
    EXPECT_EQ(c.U16(), 1u);
    EXPECT_TRUE(c.Overrun());
    EXPECT_EQ(c.U32(), 0u);
    EXPECT_EQ(c.String(), "");
}

TEST(TagCursor, RecordHeaders) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        TagCode code;
        int64_t end;
    } cases[] = {
        {{0x40, 0x00}, true, TagCode::ShowFrame, 2},                     // no body
        {{0x43, 0x02, 1, 2, 3}, true, TagCode::SetBackgroundColor, 5},   // 3 bytes
        {{0x43, 0x02, 1, 2}, false, TagCode::End, 0},                    // body not fully arrived
        {{0x3F, 0x03, 2, 0, 0, 0, 7, 8}, true, TagCode::DoAction, 8},    // long form, 2-byte body
        {{0x3F, 0x03, 2, 0, 0}, false, TagCode::End, 0},                 // long length split
        {{0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0x7F}, false, TagCode::End, 0},  // absurd length
        {{0x40}, false, TagCode::End, 0},
    };
    // Each header is two little-endian bytes: the upper ten bits give the tag code and the low six
    // the length, with 0x3F meaning a 32-bit length follows. For example, 0x43 0x02 reads as
    // 0x0243, which is code 9 with 3 bytes. end is the offset just past the body.
    for (const auto& k : cases) {
        TagCursor c(k.bytes.data(), 0, int64_t(k.bytes.size()));
        TagCode code = TagCode::End;
        int64_t end = 0;
        bool ok = c.ReadRecordHeader(code, end);
        EXPECT_EQ(ok, k.ok);
        if (ok) {
            EXPECT_EQ(code, k.code);
            EXPECT_EQ(end, k.end);
        } else {
            // A rejected header leaves the cursor where it started.
            EXPECT_EQ(c.Position(), 0);
        }
    }
}

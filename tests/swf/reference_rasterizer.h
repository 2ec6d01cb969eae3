#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "swf/pixel_buffer.h"
#include "swf/edge_record.h"
#include "swf/fill.h"
#include "swf/rasterizer.h"
#include "swf/rect.h"

namespace myravia::test {

// The rasterizer as it was before its rewrite for speed, so that tests can require
// the engine's rasterizer to draw exactly the same pixels. It changes only where the
// engine's input or sampling does: it reads each edge's x and slope as built, and
// samples where Rasterizer::SampleShift says.
class ReferenceRasterizer {
public:
    using Layer = swf::Rasterizer::Layer;
    using ClipGroup = swf::Rasterizer::ClipGroup;
    using PixelBuffer = swf::PixelBuffer;
    using Rect = swf::Rect;

    // pixelRect in buffer pixels; device units are pixels times unitsPerPixel.
    void Fill(PixelBuffer& buffer, const Rect& pixelRect, int unitsPerPixel, uint32_t background,
              const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);

    static uint32_t Over(uint32_t top, uint32_t below);

private:
    struct GlobalFill {
        const swf::Fill* fill = nullptr;  // null for a clip fill
        int32_t clipParent = -1;          // global index of a clip fill
    };
    struct ActiveEdge {
        int32_t y0, y1;
        int64_t x, slope;
        int8_t dir;
        uint8_t rule;
        int32_t g0, g1;
    };
    // A visible stack of fills met on the sub-scanlines of one pixel row.
    struct Stack {
        uint32_t begin, count;
        bool solid;
        uint32_t color;
        uint64_t hash;
    };
    struct Run {
        int32_t xa, xb;  // sub-pixel columns
        int32_t stack;
    };
    void Toggle(int32_t g, int delta, bool parity);
    bool ClipVisible(int32_t c) const;
    void ResolveSpan();
    uint32_t StackColor(const Stack& s, int px, int py);
    uint32_t FillColor(const swf::Fill& f, int px, int py);
    // Colours of one fill for `count` pixels from (px, py), stepping incrementally.
    void FillSpan(const swf::Fill& f, int px, int py, int count, uint32_t* out);
    // The composite of a stack (or of the current span's fills) over count pixels.
    void StackSpan(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out);
    int32_t InternStack();
    void ResolveRow(std::vector<uint32_t>& row, int32_t px0, int32_t px1, int py, int u, int rows);

    std::vector<GlobalFill> fills_;
    std::vector<int32_t> counts_;
    std::vector<int32_t> active_;   // fills inside, ascending
    std::vector<int32_t> visible_;  // top-down list for the current span
    std::vector<int32_t> prevVisible_;
    bool spanSolid_ = true;
    uint32_t spanColor_ = 0;
    uint32_t background_ = 0xFFFFFFFF;
    // Anti-aliasing: runs of the sub-scanlines of the current pixel row.
    std::vector<Stack> stacks_;
    std::vector<int32_t> stackFills_;
    std::vector<std::pair<uint64_t, int32_t>> stackIndex_;  // open-addressed by hash
    std::vector<Run> runs_[4];
    int32_t spanStack_ = -1;
    std::vector<uint32_t> scratch_;
    std::vector<ActiveEdge> pending_, act_, bucketed_;
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> row_;
    static constexpr int kPixelCache = 16;
    int32_t pixelCacheFill_[kPixelCache];
    uint32_t pixelCacheColor_[kPixelCache];
    int pixelCacheSize_ = 0;
};

}  // namespace myravia::test

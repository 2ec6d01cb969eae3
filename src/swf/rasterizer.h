#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "c_bit_buffer.h"
#include "edge_record.h"
#include "fill.h"
#include "rect.h"

namespace swf {

// Scanline fill of layered edge lists into a CBitBuffer, with the three fill
// rules, clipping layers and optional 4x4 anti-aliasing.
class Rasterizer {
public:
    struct Layer {
        const std::vector<EdgeRecord>* edges = nullptr;
        const std::vector<Fill>* fills = nullptr;
        int32_t clipGroup = -1;   // >= 0: this layer is (part of) that clipping shape
        int32_t clippedBy = -1;   // innermost clipping group that must be inside
    };
    struct ClipGroup {
        int32_t parent = -1;      // enclosing clipping group
    };

    // pixelRect in buffer pixels; device units are pixels times unitsPerPixel (1 to 4).
    void Fill(CBitBuffer& buffer, const Rect& pixelRect, int unitsPerPixel, uint32_t background,
              const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);

    static uint32_t Over(uint32_t top, uint32_t below);

private:
    static constexpr int kMaxUnits = 4;
    static constexpr size_t kMaxVisible = 255;  // fills composited at one point, top down

    // A fill of one call: the clipping groups first, then every drawn layer's fills.
    struct Slot {
        const swf::Fill* fill = nullptr;  // null for a clipping group
        int32_t clipParent = -1;          // clipping group that must be inside
        uint32_t color = 0;               // premultiplied, for solid fills
        uint8_t kind = 0;
        bool transparent = false;
        uint64_t key = 0;                 // random bits: the inside set's key is their xor
    };
    // An edge crossing the drawn rectangle, stepped one (sub-)scanline at a time.
    struct Edge {
        int64_t x, slope;  // 16.16 at the centre of the current scanline
        int32_t y0, y1;
        int32_t g0, g1;    // slots toggled, -1 none
        int8_t dir;
        uint8_t rule;
    };
    // The visible fills of one stretch of a sub-scanline, shared within a pixel row.
    struct Stack {
        uint32_t begin, count;  // in stackFills_, top down
        bool solid;
        uint32_t color;         // when solid
        uint64_t hash;
    };
    struct Run {
        int32_t xa, xb;  // sub-pixel columns
        int32_t stack;
    };
    // A set of slots met inside within the current pixel row, and the stack it shows.
    struct InsideSet {
        uint64_t key;
        uint32_t begin, count;  // in insideSlots_
        int32_t stack;
    };

    // The steps of Fill.
    void PrepareSlots(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);
    void BuildEdges(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);
    void SortEdgesByStart();
    void AdvanceEdges(int32_t sy);
    void StepEdges(int32_t sy);
    void DrawPlainRow(int32_t sy, uint32_t* row);
    void ScanSubrow(int32_t sy, int sub);
    void ResolvePixelRow(int py, uint32_t* row);

    // Crossing the edges of the current scanline: the sink receives every non-empty
    // stretch [xa, xb) and whether the fills inside changed since the previous one.
    template <class Sink> void WalkCrossings(Sink&& sink);
    bool Cross(const Edge& e);
    bool Toggle(int32_t g, int delta, bool parity);
    bool ClipVisible(int32_t c) const;
    // The fills seen at the current point, top down, into out; returns how many.
    uint32_t Visible(int32_t* out) const;
    bool AllSolid(const int32_t* fills, uint32_t n) const;
    uint32_t SolidColor(const int32_t* fills, uint32_t n) const;
    int32_t InternStack(const int32_t* fills, uint32_t n);
    // The stack shown by the current inside set, from the sets met before in this row.
    int32_t StackOfInside();
    void ClearStacks();

    // Colours. A stack painted over whole pixels keeps the old rule for its bottom fill
    // (over the background only when marked transparent); edge pixels always
    // composite over the background.
    void PaintStack(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out);
    void PaintSolid(uint32_t color, int count, uint32_t* out);
    uint32_t EdgePixel(int px, int py, int32_t q0, int32_t q1, const Run* const* cur, const Run* const* end);
    // Colours at (px, py) of the stacks met in an edge pixel.
    void StackColorsAt(const int32_t* ids, int n, int px, int py, uint32_t* colors);
    uint32_t FillColorAt(int32_t g, int px, int py);
    static uint32_t FillColor(const swf::Fill& f, int px, int py);

    // Per call.
    int u_ = 1;
    int32_t dx0_ = 0, dx1_ = 0, dy0_ = 0, dy1_ = 0;
    int32_t px0_ = 0, px1_ = 0;
    uint32_t background_ = 0xFFFFFFFF;
    std::vector<Slot> slots_;
    std::vector<int32_t> clipSlot_;  // clipping group -> slot
    std::vector<Edge> pending_, sorted_;  // by first scanline, then x
    std::vector<uint32_t> bucketStart_;
    size_t next_ = 0;                  // first pending edge not yet active
    std::vector<Edge> active_;         // crossing the current scanline, by x
    // Fill state along the current scanline.
    std::vector<int32_t> counts_;
    std::vector<int32_t> inside_;      // slots with a non-zero count, ascending
    uint64_t insideKey_ = 0;
    // Plain drawing: the stretch waiting to be painted and the fills of the next.
    std::vector<int32_t> pendingFills_, nextFills_;
    // Anti-aliasing: the runs of the sub-scanlines of one pixel row and their stacks.
    std::array<std::vector<Run>, kMaxUnits> runs_;
    std::vector<Stack> stacks_;
    std::vector<int32_t> stackFills_;
    std::vector<std::pair<uint64_t, int32_t>> stackIndex_;  // open-addressed by hash
    std::vector<int32_t> visible_;
    std::vector<InsideSet> insideSets_;
    std::vector<int32_t> insideSlots_;
    std::vector<int32_t> insideIndex_;  // open-addressed by key, -1 empty
    // Fill colours of the edge pixel being resolved, valid while the stamp matches.
    std::vector<uint32_t> colorStamp_, colorAt_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> row_;
};

}  // namespace swf

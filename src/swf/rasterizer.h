#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixel_buffer.h"
#include "edge_record.h"
#include "fill.h"
#include "rect.h"

namespace swf {

// Scanline fill of layered edge lists into a PixelBuffer, with the three fill
// rules, clipping layers and optional 4x4 anti-aliasing.
class Rasterizer {
public:
    struct Layer {
        const std::vector<EdgeRecord>* edges = nullptr;
        const std::vector<Fill>* fills = nullptr;
        int32_t clipGroup = -1;  // >= 0: this layer is (part of) that clipping shape
        int32_t clippedBy = -1;  // innermost clipping group that must be inside
    };
    struct ClipGroup {
        int32_t parent = -1;  // enclosing clipping group
    };

    // pixelRect in buffer pixels; device units are pixels times unitsPerPixel (1 to 4).
    void Fill(PixelBuffer& buffer, const Rect& pixelRect, int unitsPerPixel, uint32_t background,
              const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);

    static uint32_t Over(uint32_t top, uint32_t below);
    // Where the samples of sub-scanline `row` lie across a device unit, 16.16 from its
    // centre (0 without anti-aliasing).
    static int32_t SampleShift(int unitsPerPixel, int row);

private:
    static constexpr int kMaxUnits = 4;
    static constexpr uint32_t kMaxVisible = 255;  // fills composited at one point, top down

    // A fill of one call: the clipping groups first, then every drawn layer's fills,
    // with what colouring needs copied out of the fill.
    struct Slot {
        const swf::Fill* fill = nullptr;  // null for a clipping group
        const uint32_t* ramp = nullptr;   // gradients
        int64_t ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
        int32_t clipParent = -1;  // clipping group that must be inside
        uint32_t color = 0;       // premultiplied, for solid fills
        uint8_t kind = 0;
        bool transparent = false;
        bool radial = false;
    };
    // Per slot: its count on each sub-scanline of the pixel row, the mask of those
    // where it is non-zero, and the samples inside of the pixel being crossed (valid
    // while the stamp matches).
    struct State {
        int32_t count[kMaxUnits] = {};
        uint32_t coverStamp = 0, cover = 0;
        uint32_t mask = 0;
        uint32_t startMask = 0;  // the mask before the pixel being crossed
        uint32_t insideAt = 0;   // its place in inside_ while the mask is not 0
        int32_t openAt = 0;      // painting by layers: where its stretch inside began
    };
    // Painting in layers: a run of pixels of one slot's fill. Anti-aliased rows hold
    // two words a pixel, for pixels split in two classes by one fill (painted on the
    // low word only); the other pixels whose samples differ are made one by one.
    struct Layered {
        int32_t g, x0, x1;
        bool lowOnly;
    };
    struct Split {
        int32_t px;
        uint32_t samples;  // those of the low word's class
    };
    struct Mixed {
        int32_t px;
        uint32_t color;
    };
    // An edge crossing the drawn rectangle, stepped one (sub-)scanline at a time.
    // Crossing it makes the count of slot ga (count ^ flip) + add, and flips the
    // parity of slot gb; -1 for none. (So parity and winding rules need no branch.)
    struct Edge {
        int64_t x, slope;  // 16.16 at the centre of the current scanline
        int32_t y1;
        int32_t ga, gb;
        int8_t add;
        uint8_t flip;
    };
    // A toggle where an edge crosses one sub-scanline of the current pixel row: the
    // slot's count becomes (count ^ flip) + add.
    struct Crossing {
        int32_t x;  // first sub-pixel column on the far side
        int32_t g;
        int8_t add;
        uint8_t flip;
    };

    // The steps of Fill.
    void Prepare(const Rect& pixelRect, int unitsPerPixel, uint32_t background);
    void PrepareSlots(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);
    void BuildEdges(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips);
    void SortEdgesByStart();
    // Per (sub-)scanline: edges sorted by x with the new ones merged in, then stepped.
    void AdvanceEdges(int32_t sy);
    void StepEdges(int32_t sy);
    static void KeepStepped(Edge* act, size_t& keep, const Edge& e);
    // Plain rows: painted fill by fill when that gives the same pixels (see
    // layersExact_), else stretch by stretch of the same visible fills.
    bool DrawPlainRowInLayers(int32_t y, uint32_t* row);
    void DrawPlainRow(int32_t y, uint32_t* row);
    // Anti-aliased rows: the crossings of each sub-scanline, then one sweep over the
    // pixels, in layers or in runs like the plain rows.
    void DrawAntialiasedRow(int32_t py, uint32_t* row);
    void CrossAndStep(int32_t sy, int sub);
    int32_t NextBusyPixel() const;  // the next pixel with crossings, or px1_
    bool SweepInLayers(int32_t py);
    void PaintWideRow(int py, uint32_t* row);
    void SweepInRuns(int32_t py, uint32_t* row);

    // Fill state: per slot a count for each sub-scanline of the pixel row, and a mask
    // of the sub-scanlines where it is non-zero. Returns whether the mask changed.
    bool Toggle(int32_t g, int row, int32_t flip, int32_t add);
    void FlipInside(int32_t g);
    const int32_t* SortedInside();
    template <class Visit>
    void ForInsideUp(Visit&& visit) const;
    void ClearInside();
    bool ClipVisible(int32_t c) const;
    // The fills seen where every slot inside is inside, top down; returns how many.
    uint32_t Visible(int32_t* out);
    bool AllSolid(const int32_t* fills, uint32_t n) const;
    uint32_t SolidColor(const int32_t* fills, uint32_t n) const;

    // Anti-aliased pixels. A pixel whose samples all have the same slots inside
    // takes the colour of its visible fills; one whose samples differ is the average
    // of its classes of samples (the samples with the same slots inside).
    // Applies a pixel's crossings, noting the samples of the slots they change;
    // returns whether all its samples still have the same slots inside.
    bool CrossPixel(int32_t px);
    uint32_t Coverage(int32_t g) const;     // samples of the pixel where g is inside
    uint32_t ClipSamples(int32_t c) const;  // samples inside every group of the chain
    uint32_t MixedPixel(int px, int py);
    // In layers: the runs of pixels each fill covers whole, and pixels of two classes.
    void NoteWholePixels(int32_t px);
    int32_t SplittingSlot(uint32_t& cover) const;
    void SplitOrMix(int32_t from, int32_t to, int py);
    // In runs: alike pixels gathered into runs of the same visible fills.
    void AlikePixels(int32_t from, int32_t to, int py, uint32_t* row);
    void EndRun(int32_t px, int py, uint32_t* row);

    // Colours. A list painted over whole pixels keeps the old rule for its bottom fill
    // (over the background only when marked transparent); mixed pixels always
    // composite over the background.
    void PaintList(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out);
    void PaintStack(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out);
    // Paints the collected runs of fills, bottom fill first, over the background.
    void PaintLayers(int py, uint32_t* row);
    void SortLayers();
    template <class Pixel, class Op>
    void PaintFill(const Slot& s, int px, int py, int count, Pixel* out, Op op) const;
    static uint32_t ColorAt(const Slot& s, int px, int py);
    static uint32_t FillColor(const swf::Fill& f, int px, int py);

    // Per call.
    int u_ = 1;
    int32_t dx0_ = 0, dx1_ = 0, dy0_ = 0, dy1_ = 0;
    int32_t px0_ = 0, px1_ = 0;
    uint32_t background_ = 0xFFFFFFFF;
    std::array<int32_t, kMaxUnits> sampleShift_{};       // per sub-scanline, see SampleShift
    uint32_t allRows_ = 1;                               // mask of every sub-scanline
    uint32_t allSamples_ = 1;                            // bits of every sample of a pixel, row by row
    std::array<uint32_t, 1 << kMaxUnits> rowSamples_{};  // sub-scanline mask -> sample bits
    std::array<int, 1 << kMaxUnits> partialMask_{};      // 1 for a mask of some sub-scanlines only
    std::vector<Slot> slots_;
    std::vector<int32_t> clipSlot_;       // clipping group -> slot
    std::vector<Edge> pending_, sorted_;  // by first scanline, then x
    std::vector<int32_t> pendingY0_;
    std::vector<uint32_t> bucketStart_;  // after sorting, the end of each scanline's edges
    size_t next_ = 0;                    // first pending edge not yet active
    std::vector<Edge> active_;           // crossing the current scanline, by x
    std::array<std::vector<Crossing>, kMaxUnits> crossings_;
    // The next crossing of each sub-scanline not yet applied.
    std::array<const Crossing*, kMaxUnits> at_{};
    std::vector<State> state_;
    std::vector<int32_t> inside_;  // slots with a non-zero mask, in no order
    std::vector<int32_t> sortedInside_;
    uint32_t insideCount_ = 0;
    int partial_ = 0;          // slots inside on some sub-scanlines only
    uint32_t partialXor_ = 0;  // their numbers xor'ed: the one when there is one
    uint64_t version_ = 0;     // counts changes of the masks
    // The run of alike pixels waiting to be painted, and the visible fills of the next.
    bool running_ = false;
    int32_t runStart_ = 0;
    uint32_t runCount_ = 0;
    uint64_t runVersion_ = 0;
    std::vector<int32_t> runFills_, nextFills_;
    // The mixed pixel being resolved.
    uint32_t stamp_ = 0;
    std::vector<int32_t> touched_, leftSlots_;  // slots the pixel's crossings changed
    uint32_t touchedCount_ = 0;
    std::vector<int32_t> pixelFills_;     // the fills seen in a mixed pixel, top down
    std::vector<uint32_t> pixelSamples_;  // and the samples that see each
    std::vector<uint32_t> row_;
    bool layersExact_ = false;  // see PrepareSlots
    std::vector<Layered> layers_, layerScratch_;
    std::vector<Mixed> mixed_;
    std::vector<Split> split_;
    std::vector<uint64_t> wideRow_;
};

}  // namespace swf

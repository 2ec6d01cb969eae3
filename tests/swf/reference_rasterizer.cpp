/*
 * Scan-converts layers of edge records into premultiplied ARGB pixels, as a reference for tests of
 * the engine's rasterizer. Fill gives every clip group and every layer fill a global index,
 * buckets the edges by first sub-scanline and sorts them by x, then walks the sub-scanlines. At
 * each edge crossing, Toggle updates counts_ and the sorted active_ set, and emit turns the span
 * before the crossing into a top-down visible list through ResolveSpan. With one unit per pixel,
 * spans are painted straight into the row by StackSpan. Otherwise each span becomes a Run naming
 * an interned Stack, and ResolveRow averages the runs of a pixel row's sub-scanlines.
 */
#include "reference_rasterizer.h"

#include <algorithm>

namespace myravia::test {

using swf::EdgeRecord;
using swf::NativeBitmap;
using swf::PixelBuffer;
using swf::Rect;

namespace {

// Kept in this file so the per-pixel loops inline it.
inline uint32_t Composite(uint32_t top, uint32_t below) {
    // Premultiplied source-over with alpha in 256ths: below is weighted by 256 minus top's alpha.
    // For example, an alpha of 0x80 gives inv 128, so a below channel of 200 becomes 100 before
    // top is added. inv is 1 only when top is fully opaque.
    uint32_t inv = 256 - (top >> 24);
    if (inv == 1) return top;  // opaque
    // Two channels per word: alpha/green and red/blue. Colours are premultiplied
    // (no channel above its alpha), so no sum can pass 255.
    uint32_t rb = (((below & 0x00FF00FF) * inv) >> 8) & 0x00FF00FF;
    // Multiplying the shifted alpha/green pair and masking the high bytes equals shifting right by
    // 8 and back left, which leaves alpha and green in their own positions.
    uint32_t ag = ((below >> 8) & 0x00FF00FF) * inv & 0xFF00FF00;
    return top + rb + ag;
}

}  // namespace

// Exposes the same blend to callers outside this file.
uint32_t ReferenceRasterizer::Over(uint32_t top, uint32_t below) { return Composite(top, below); }

// Updates fill g's winding count at one edge crossing. With parity the low bit flips (even-odd);
// otherwise delta, the edge direction, is added (nonzero). active_ stays ascending and changes
// only when the count moves between zero and nonzero, so a count of 1 plus a delta of -1 removes
// g. Indices outside counts_, including -1 for no fill, are ignored.
void ReferenceRasterizer::Toggle(int32_t g, int delta, bool parity) {
    if (g < 0 || size_t(g) >= counts_.size()) return;
    int32_t before = counts_[size_t(g)];
    int32_t after = parity ? (before ^ 1) : before + delta;
    counts_[size_t(g)] = after;
    if ((before == 0) == (after == 0)) return;
    auto it = std::lower_bound(active_.begin(), active_.end(), g);
    if (after != 0) active_.insert(it, g);
    else if (it != active_.end() && *it == g)
        active_.erase(it);
}

// A clipped fill shows only while every clip slot up its parent chain has a nonzero count. The
// walk stops at a negative parent, or after 256 steps, and returns true in both cases.
bool ReferenceRasterizer::ClipVisible(int32_t c) const {
    for (int guard = 0; c >= 0 && guard < 256; ++guard) {
        if (counts_[size_t(c)] == 0) return false;
        c = fills_[size_t(c)].clipParent;
    }
    return true;
}

// Builds visible_ top-down by reading active_ from its highest global index, so later layers and
// fills cover earlier ones. Clip slots (null fill) and fills whose clip chain is hidden are
// skipped. The walk stops at the first opaque fill or at 255 entries. When every visible fill is
// solid, the span's colour is composited once into spanColor_.
void ReferenceRasterizer::ResolveSpan() {
    spanSolid_ = true;
    bool opaque = false;
    // Written through a pointer: this runs for every span of every sub-scanline.
    visible_.resize(std::min<size_t>(active_.size(), 255));
    int32_t* out = visible_.data();
    size_t n = 0;
    const int32_t* act = active_.data();
    for (size_t i = active_.size(); i-- > 0 && n < 255;) {
        const GlobalFill& gf = fills_[size_t(act[i])];
        if (!gf.fill) continue;
        if (gf.clipParent >= 0 && !ClipVisible(gf.clipParent)) continue;
        out[n++] = act[i];
        if (gf.fill->kind != swf::Fill::kSolid) spanSolid_ = false;
        if (!gf.fill->transparent) {
            opaque = true;
            break;
        }
    }
    visible_.resize(n);
    if (spanSolid_) {
        // Compositing runs bottom-up. An opaque bottom fill replaces whatever lies under it, so
        // the background start value matters only when no opaque fill ends the list.
        uint32_t c = opaque ? 0 : background_;
        for (size_t i = visible_.size(); i-- > 0;) c = Composite(fills_[size_t(visible_[i])].fill->color, c);
        spanColor_ = c;
    }
    (void)opaque;
}

// Colour of fill f at pixel (px, py). Gradient and bitmap fills map the pixel through the inverse
// matrix ia..ity in 16.16 fixed point, and adding half of (ia + ic) moves the point from the pixel
// corner to its centre. Other kinds return the flat colour.
uint32_t ReferenceRasterizer::FillColor(const swf::Fill& f, int px, int py) {
    switch (f.kind) {
    case swf::Fill::kGradient: {
        int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
        int idx;
        if (!f.radial) {
            // Linear case: gradient x spans -16384..16384. Adding 16384 and shifting by 23 (16
            // fraction bits plus 7) maps it to 0..256 in steps of 128, so u = 0 gives index 128.
            // The ramp is read at up to index 256 and so must hold 257 colours.
            idx = int(std::clamp<int64_t>((u + (int64_t(16384) << 16)) >> 23, 0, 256));
        } else {
            int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
            // Clamping to ±2^20 keeps the sum of squares within int64.
            int64_t ux = std::clamp<int64_t>(u >> 16, -(1 << 20), 1 << 20);
            int64_t vy = std::clamp<int64_t>(v >> 16, -(1 << 20), 1 << 20);
            int64_t d2 = ux * ux + vy * vy;
            // Squares of index * 64 twips, searched by halving (pixels drawn
            // one at a time have no previous index to start from).
            int lo = 0, hi = 256;
            // Finds the largest idx in 0..256 with (64·idx)² ≤ d2. For example, d2 = 409600 (a
            // distance of 640) gives 10.
            while (lo < hi) {
                int mid = (lo + hi + 1) / 2;
                if (int64_t(mid) * mid * 4096 <= d2) lo = mid;
                else
                    hi = mid - 1;
            }
            idx = lo;
        }
        return (*f.ramp)[size_t(idx)];
    }
    case swf::Fill::kBitmap: {
        const NativeBitmap& bm = *f.bitmap;
        int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
        int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
        // Maps a texel coordinate into 0..n-1. With repeat it takes a non-negative modulo, so -1
        // becomes n-1; without repeat it clamps to the edge texel.
        auto wrap = [&](int64_t c, int n) -> int {
            if (f.repeat) {
                int64_t m = c % n;
                return int(m < 0 ? m + n : m);
            }
            return int(std::clamp<int64_t>(c, 0, n - 1));
        };
        uint32_t c;
        if (!f.smooth) {
            c = bm.pixels[size_t(wrap(v >> 16, bm.height)) * size_t(bm.width) +
                          size_t(wrap(u >> 16, bm.width))];
        } else {
            int64_t us = u - 32768, vs = v - 32768;  // sample between pixel centres
            // fx and fy are the top three fraction bits: the position between texels, in eighths.
            int fx = int((us >> 13) & 7), fy = int((vs >> 13) & 7);
            int x0 = wrap(us >> 16, bm.width), x1 = wrap((us >> 16) + 1, bm.width);
            int y0 = wrap(vs >> 16, bm.height), y1 = wrap((vs >> 16) + 1, bm.height);
            // Rounded bilinear weights in eighths. Rounding can miss a total of 8, so the
            // difference is added to the largest weight. For fx = fy = 2 the weights come out 5,
            // 2, 2, 1 (sum 10) and become 3, 2, 2, 1.
            int w[4] = {((8 - fx) * (8 - fy) + 4) / 8, (fx * (8 - fy) + 4) / 8, ((8 - fx) * fy + 4) / 8,
                        (fx * fy + 4) / 8};
            int sum = w[0] + w[1] + w[2] + w[3];
            int big = int(std::max_element(w, w + 4) - w);
            w[big] += 8 - sum;
            uint32_t p[4] = {bm.pixels[size_t(y0) * size_t(bm.width) + size_t(x0)],
                             bm.pixels[size_t(y0) * size_t(bm.width) + size_t(x1)],
                             bm.pixels[size_t(y1) * size_t(bm.width) + size_t(x0)],
                             bm.pixels[size_t(y1) * size_t(bm.width) + size_t(x1)]};
            // The weights sum to 8, so each channel field peaks at 2040 and never carries into its
            // neighbour. Shifting by 3 then divides by 8.
            uint32_t rb = 0, ag = 0;
            for (int k = 0; k < 4; ++k) {
                rb += (p[k] & 0x00FF00FF) * uint32_t(w[k]);
                ag += ((p[k] >> 8) & 0x00FF00FF) * uint32_t(w[k]);
            }
            c = ((rb >> 3) & 0x00FF00FF) | (((ag >> 3) & 0x00FF00FF) << 8);
        }
        if (f.hasCxform) {
            const auto& t = *f.cxTables;
            // The tables act on straight colour. Channels are first un-premultiplied (a = 128, r =
            // 64 gives 127), then clamped to 255 for the lookup. They are then premultiplied again
            // by the new alpha as (a + 1)·r >> 8.
            uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            if (a && a < 255) {
                r = r * 255 / a;
                g = g * 255 / a;
                b = b * 255 / a;
            }
            // A fully transparent texel has no recoverable colour, so it enters the tables as
            // black.
            if (a == 0) r = g = b = 0;
            a = t[0][a];
            r = t[1][std::min(r, 255u)];
            g = t[2][std::min(g, 255u)];
            b = t[3][std::min(b, 255u)];
            if (a != 255) {
                r = ((a + 1) * r) >> 8;
                g = ((a + 1) * g) >> 8;
                b = ((a + 1) * b) >> 8;
            }
            c = (a << 24) | (r << 16) | (g << 8) | b;
        }
        return c;
    }
    default: return f.color;
    }
}

// Gives the same colours as FillColor pixel by pixel, but steps u and v by the matrix's x
// coefficients instead of recomputing them.
void ReferenceRasterizer::FillSpan(const swf::Fill& f, int px, int py, int count, uint32_t* out) {
    if (f.kind == swf::Fill::kGradient) {
        const uint32_t* ramp = f.ramp->data();
        int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
        if (!f.radial) {
            for (int i = 0; i < count; ++i, u += f.ia)
                out[i] = ramp[std::clamp<int64_t>((u + (int64_t(16384) << 16)) >> 23, 0, 256)];
            return;
        }
        int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
        // Distance from the centre in steps of 64 twips: a local search from the
        // previous pixel's index over the squares of 0..256.
        int idx = -1;
        // The distance changes little between neighbouring pixels, so idx is walked up or down
        // from the previous pixel's value. The binary search seeds the first pixel. The two while
        // loops then settle on the same largest index the search would return.
        for (int i = 0; i < count; ++i, u += f.ia, v += f.ib) {
            int64_t ux = std::clamp<int64_t>(u >> 16, -(1 << 20), 1 << 20);
            int64_t vy = std::clamp<int64_t>(v >> 16, -(1 << 20), 1 << 20);
            int64_t d2 = ux * ux + vy * vy;
            if (idx < 0) {
                // Seed the search with a binary search over the squares.
                int lo = 0, hi = 256;
                while (lo < hi) {
                    int mid = (lo + hi + 1) / 2;
                    if (int64_t(mid) * mid * 4096 <= d2) lo = mid;
                    else
                        hi = mid - 1;
                }
                idx = lo;
            }
            while (idx < 256 && int64_t(idx + 1) * (idx + 1) * 4096 <= d2) ++idx;
            while (idx > 0 && int64_t(idx) * idx * 4096 > d2) --idx;
            out[i] = ramp[idx];
        }
        return;
    }
    if (f.kind == swf::Fill::kBitmap) {
        for (int i = 0; i < count; ++i) out[i] = FillColor(f, px + i, py);
        return;
    }
    std::fill(out, out + count, f.color);
}

// fills is top-down, so the loop runs from the bottom entry upward. The bottom fill is written
// straight to out and laid over the background only if it is transparent. Each higher fill is
// drawn into scratch_ and composited over out. With no fills, the span is background.
void ReferenceRasterizer::StackSpan(const int32_t* fills, uint32_t n, int px, int py, int count,
                                    uint32_t* out) {
    if (scratch_.size() < size_t(count)) scratch_.resize(size_t(count));
    uint32_t* tmp = scratch_.data();
    bool started = false;
    for (uint32_t k = n; k-- > 0;) {
        const swf::Fill& f = *fills_[size_t(fills[k])].fill;
        if (!started) {
            started = true;
            FillSpan(f, px, py, count, out);
            if (f.transparent)
                for (int i = 0; i < count; ++i) out[i] = Composite(out[i], background_);
            continue;
        }
        FillSpan(f, px, py, count, tmp);
        for (int i = 0; i < count; ++i) out[i] = Composite(tmp[i], out[i]);
    }
    if (!started) std::fill(out, out + count, background_);
}

// Per-pixel colour of an interned stack, composited bottom-up from the background. Non-solid fill
// colours are cached by fill index alone, so the cache holds for one pixel only, and ResolveRow
// empties it before each pixel. Once 16 entries are held, further colours are computed without
// being cached.
uint32_t ReferenceRasterizer::StackColor(const Stack& st, int px, int py) {
    if (st.solid) return st.color;
    uint32_t c = background_;
    for (uint32_t i = st.count; i-- > 0;) {
        int32_t g = stackFills_[st.begin + i];
        const swf::Fill& f = *fills_[size_t(g)].fill;
        uint32_t fc;
        if (f.kind == swf::Fill::kSolid) {
            fc = f.color;
        } else {
            // Stacks met in one edge pixel share most of their fills.
            int hit = -1;
            for (int k = 0; k < pixelCacheSize_; ++k)
                if (pixelCacheFill_[k] == g) {
                    hit = k;
                    break;
                }
            if (hit >= 0) {
                fc = pixelCacheColor_[hit];
            } else {
                fc = FillColor(f, px, py);
                if (pixelCacheSize_ < kPixelCache) {
                    pixelCacheFill_[pixelCacheSize_] = g;
                    pixelCacheColor_[pixelCacheSize_++] = fc;
                }
            }
        }
        c = Composite(fc, c);
    }
    return c;
}

// Returns the index of the stack equal to visible_, adding the stack if it is new. The key is a
// xor-multiply hash of the fill indices. stackIndex_ is a power-of-two table probed linearly, and
// a slot whose second is negative is empty. A match needs the same hash, the same count and the
// same fill list.
int32_t ReferenceRasterizer::InternStack() {
    uint64_t h = 1469598103934665603ull;
    for (int32_t g : visible_) h = (h ^ uint64_t(g + 1)) * 1099511628211ull;
    size_t mask = stackIndex_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        auto& slot = stackIndex_[i];
        if (slot.second < 0) {
            Stack st{uint32_t(stackFills_.size()), uint32_t(visible_.size()), spanSolid_, spanColor_, h};
            stackFills_.insert(stackFills_.end(), visible_.begin(), visible_.end());
            slot = {h, int32_t(stacks_.size())};
            stacks_.push_back(st);
            // The table doubles once stacks fill more than half its slots, so a probe always
            // reaches an empty slot. Every stack is re-placed from its stored hash.
            if (stacks_.size() * 2 > stackIndex_.size()) {
                // Grow the index and re-insert.
                std::vector<std::pair<uint64_t, int32_t>> grown(stackIndex_.size() * 2, {0, -1});
                size_t m = grown.size() - 1;
                for (size_t k = 0; k < stacks_.size(); ++k) {
                    size_t j = stacks_[k].hash & m;
                    while (grown[j].second >= 0) j = (j + 1) & m;
                    grown[j] = {stacks_[k].hash, int32_t(k)};
                }
                stackIndex_.swap(grown);
            }
            return int32_t(stacks_.size() - 1);
        }
        if (slot.first == h) {
            const Stack& st = stacks_[size_t(slot.second)];
            if (st.count == visible_.size() &&
                std::equal(visible_.begin(), visible_.end(), stackFills_.begin() + st.begin))
                return slot.second;
        }
    }
}

// Writes one pixel row from the runs of its first `rows` sub-scanlines. Run bounds are sub-pixel
// columns, and pixel px covers [px·u, px·u + u). runs_ has four entries, so u is at most 4.
void ReferenceRasterizer::ResolveRow(std::vector<uint32_t>& row, int32_t px0, int32_t px1, int py, int u,
                                     int rows) {
    // Pixels whose sub-samples all see the same stack are evaluated once; the others
    // average their 16 samples.
    size_t cur[4] = {0, 0, 0, 0};
    // Raw views of the runs: this loop visits every pixel.
    const Run* rr[4];
    size_t rn[4];
    for (int r = 0; r < 4; ++r) rr[r] = runs_[r].data(), rn[r] = runs_[r].size();
    uint32_t* out = row.data();
    for (int32_t px = px0; px < px1;) {
        int32_t q0 = px * u, q1 = q0 + u;
        for (int r = 0; r < rows; ++r)
            while (cur[r] < rn[r] && rr[r][cur[r]].xb <= q0) ++cur[r];
        bool uniform = true;
        int32_t end = INT32_MAX;
        int32_t st = cur[0] < rn[0] ? rr[0][cur[0]].stack : -1;
        for (int r = 0; r < rows && uniform; ++r) {
            if (cur[r] >= rn[r]) {
                uniform = false;
                break;
            }
            const Run& run = rr[r][cur[r]];
            // A pixel is uniform only if every sub-row's current run carries the same stack and
            // covers the whole pixel.
            if (run.stack != st || run.xa > q0 || run.xb < q1) uniform = false;
            end = std::min(end, run.xb);
        }
        // A uniform, fully covered pixel extends to the smallest run end, and end / u rounds down
        // to whole pixels. With u = 4 and runs ending at column 37, pixels up to 8 are filled at
        // once, while pixel 9 (columns 36..39) is averaged. A final partial row (rows < u) always
        // takes the averaging path.
        if (uniform && rows == u) {
            int32_t pend = std::min(px1, end / u);
            const Stack& s = stacks_[size_t(st)];
            if (s.solid) std::fill(out + (px - px0), out + (pend - px0), s.color | 0xFF000000u);
            else
                StackSpan(stackFills_.data() + s.begin, s.count, px, py, pend - px, out + (px - px0));
            px = pend;
            continue;
        }
        uint32_t rb = 0, ag = 0, samples = 0;
        // The sub-rows of an edge pixel mostly share stacks: each is evaluated once.
        int32_t seenStack[8];
        uint32_t seenColor[8];
        int seen = 0;
        // StackColor's cache is keyed by fill alone, so it is emptied for each pixel.
        pixelCacheSize_ = 0;
        for (int r = 0; r < rows; ++r) {
            for (size_t k = cur[r]; k < rn[r] && rr[r][k].xa < q1; ++k) {
                const Run& run = rr[r][k];
                int32_t a = std::max(run.xa, q0), b = std::min(run.xb, q1);
                if (b <= a) continue;
                // n counts the sub-columns this run covers inside the pixel and weights the run's
                // colour.
                uint32_t n = uint32_t(b - a);
                uint32_t c = 0;
                int hit = -1;
                for (int i = 0; i < seen; ++i)
                    if (seenStack[i] == run.stack) {
                        hit = i;
                        break;
                    }
                if (hit >= 0) {
                    c = seenColor[hit];
                } else {
                    c = StackColor(stacks_.data()[run.stack], px, py);
                    if (seen < 8) {
                        seenStack[seen] = run.stack;
                        seenColor[seen++] = c;
                    }
                }
                rb += (c & 0x00FF00FF) * n;
                ag += ((c >> 8) & 0x00FF00FF) * n;
                samples += n;
            }
        }
        // Every sub-row's runs cover the whole span from dx0 to dx1, so samples is rows·u: 16 for
        // a full 4×4 pixel, which is divided by a shift. Otherwise each 16-bit channel field is
        // divided on its own, so the upper field's remainder cannot spill into the lower field.
        if (samples == 16) {
            rb = (rb >> 4) & 0x00FF00FF;
            ag = (ag >> 4) & 0x00FF00FF;
        } else if (samples) {
            rb = ((((rb >> 16) / samples) << 16) | ((rb & 0xFFFF) / samples)) & 0x00FF00FF;
            ag = ((((ag >> 16) / samples) << 16) | ((ag & 0xFFFF) / samples)) & 0x00FF00FF;
        }
        // Output pixels are always opaque.
        out[px - px0] = rb | (ag << 8) | 0xFF000000u;
        ++px;
    }
}

// Draws the layers into rectangle P of buf. Device coordinates are P scaled by u, and edge x
// values are 16.16 fixed point in those units.
void ReferenceRasterizer::Fill(PixelBuffer& buf, const Rect& P, int u, uint32_t background,
                               const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    if (P.IsEmpty() || P.Width() <= 0 || P.Height() <= 0) return;
    // The background is forced opaque, so every pixel composited onto it ends opaque.
    background_ = background | 0xFF000000;
    fills_.clear();
    std::vector<int32_t> clipGlobal(clips.size(), -1);
    // Clip groups take the first global slots with a null fill, so their counts track inside and
    // outside but they are never drawn. A parent outside the clip list leaves clipParent at -1.
    for (size_t c = 0; c < clips.size(); ++c) {
        clipGlobal[c] = int32_t(fills_.size());
        fills_.push_back({nullptr, -1});
    }
    for (size_t c = 0; c < clips.size(); ++c)
        if (clips[c].parent >= 0 && size_t(clips[c].parent) < clips.size())
            fills_[size_t(clipGlobal[c])].clipParent = clipGlobal[size_t(clips[c].parent)];

    const int32_t dy0 = P.ymin * u, dy1 = P.ymax * u, dx0 = P.xmin * u, dx1 = P.xmax * u;
    std::vector<ActiveEdge>& pending = pending_;
    pending.clear();
    for (const Layer& L : layers) {
        // base is the global index of this layer's first fill, and the edges' fill indices are
        // offset by it.
        int32_t base = int32_t(fills_.size());
        int32_t clippedBy =
            (L.clippedBy >= 0 && size_t(L.clippedBy) < clips.size()) ? clipGlobal[size_t(L.clippedBy)] : -1;
        // A clip layer adds no drawable fills; its edges toggle the clip group's slot instead.
        bool isClip = L.clipGroup >= 0 && size_t(L.clipGroup) < clips.size();
        if (!isClip)
            for (const auto& f : *L.fills) fills_.push_back({&f, clippedBy});
        for (const EdgeRecord& e : *L.edges) {
            // Edges lying wholly above or below the device rows are dropped.
            if (e.y1 <= dy0 || e.y0 >= dy1) continue;
            int32_t g0, g1 = -1;
            uint8_t rule = e.rule;
            if (isClip) {
                // An edge whose fill0 is a line fill contributes nothing to the clip.
                if (e.fill0 >= 0 && size_t(e.fill0) < L.fills->size() && (*L.fills)[size_t(e.fill0)].isLine)
                    continue;
                g0 = clipGlobal[size_t(L.clipGroup)];
                if (rule == 0)
                    rule = 1, g1 = -1;  // both sides are the clip fill: toggling twice is no change
                // A two-sided edge with fill1 set is dropped. One with only fill0 toggles the clip
                // slot once, by parity.
                if (e.rule == 0 && e.fill1 >= 0) continue;
            } else {
                g0 = e.fill0 >= 0 ? base + e.fill0 : -1;
                g1 = e.fill1 >= 0 ? base + e.fill1 : -1;
            }
            ActiveEdge a;
            a.y0 = std::max(e.y0, dy0);
            a.y1 = std::min(e.y1, dy1);
            a.slope = e.slope;
            // x at the centre of the first scanline.
            a.x = e.x + a.slope * (a.y0 - e.y0);
            a.dir = e.direction;
            a.rule = rule;
            a.g0 = g0;
            a.g1 = g1;
            pending.push_back(a);
        }
    }
    // Bucketed by first scanline, ordered by x within each (edges crossing at one
    // x toggle in either order to the same fill states).
    {
        std::vector<uint32_t>& start = bucketStart_;
        // Counting sort by first sub-scanline. start[i + 1] counts bucket i, the prefix sum turns
        // the counts into start offsets, and the scatter advances start[i] to the end of bucket i.
        start.assign(size_t(dy1 - dy0) + 1, 0);
        for (const ActiveEdge& a : pending) ++start[size_t(a.y0 - dy0) + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<ActiveEdge>& sorted = bucketed_;
        sorted.resize(pending.size());
        for (const ActiveEdge& a : pending) sorted[start[size_t(a.y0 - dy0)]++] = a;
        auto byX = [](const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x; };
        size_t b = 0;
        // b steps from bucket to bucket, and each bucket holding more than one edge is sorted by
        // x.
        for (size_t i = 0; i + 1 < start.size(); ++i) {
            size_t e = start[i];  // the end of bucket i after the scatter
            if (e - b > 1) std::sort(sorted.begin() + ptrdiff_t(b), sorted.begin() + ptrdiff_t(e), byX);
            b = e;
        }
        pending.swap(sorted);
    }
    counts_.assign(fills_.size(), 0);
    active_.clear();

    const int width = int(P.xmax - P.xmin);
    std::vector<uint32_t>& row = row_;
    row.assign(static_cast<size_t>(width), 0);
    std::vector<ActiveEdge>& act = act_;
    act.clear();
    size_t next = 0;
    // sy is a sub-scanline in device units and py is its pixel row; u sub-scanlines make one pixel
    // row.
    for (int32_t sy = dy0; sy < dy1; ++sy) {
        int py = sy / u;
        // Drop finished edges, add the ones starting here.
        {
            size_t keep = 0;
            for (size_t i = 0; i < act.size(); ++i)
                if (act[i].y1 > sy) act[keep++] = act[i];
            act.resize(keep);
        }
        // Insertion sort by x: the order of running edges changes little between
        // scanlines. Edges starting here are merged in after it.
        for (size_t i = 1; i < act.size(); ++i) {
            if (!(act[i - 1].x > act[i].x)) continue;
            ActiveEdge e = act[i];
            size_t j = i;
            while (j > 0 && act[j - 1].x > e.x) {
                act[j] = act[j - 1];
                --j;
            }
            act[j] = e;
        }
        if (next < pending.size() && pending[next].y0 <= sy) {
            // pending is ordered by x within each first scanline: merge from the back.
            size_t first = next;
            while (next < pending.size() && pending[next].y0 <= sy) ++next;
            // Merges in place from the back. act grows by the number of new edges, and at each
            // step the larger x of the two tails moves to position k, so no edge is overwritten
            // before it has been moved.
            size_t i = act.size(), j = next, k = act.size() + (next - first);
            act.resize(k);
            while (j > first) {
                if (i > 0 && act[i - 1].x > pending[j - 1].x) act[--k] = act[--i];
                else
                    act[--k] = pending[--j];
            }
        }
        // Each sub-scanline is scanned from the left with no fill inside, so the counts left by
        // the previous scanline are cleared.
        for (int32_t g : active_) counts_[size_t(g)] = 0;
        active_.clear();
        int32_t cur = dx0;
        bool dirtySpan = true;  // resolved lazily: several edges often cross at one x
        spanStack_ = -1;
        int sub = sy % u;
        // Runs, stacks and the stack index belong to one pixel row and are reset on its first
        // sub-scanline. Stack ids stored in runs index stacks_ only within that row.
        if (u > 1 && (sub == 0 || sy == dy0)) {
            for (auto& r : runs_) r.clear();
            stacks_.clear();
            stackFills_.clear();
            stackIndex_.assign(256, {0, -1});
        }
        auto emit = [&](int32_t xa, int32_t xb) {
            // Clipping xa to cur and xb to dx1 keeps the spans contiguous from dx0, with no column
            // drawn twice.
            xa = std::max(xa, cur);
            xb = std::min(xb, dx1);
            if (xb <= xa) return;
            if (dirtySpan) {
                // Crossings of hidden fills leave the visible stack as it was.
                prevVisible_.swap(visible_);
                bool wasSolid = spanSolid_;
                ResolveSpan();
                // If the visible list and its solidity are unchanged, the stack interned for the
                // previous span is reused.
                if (!(visible_ == prevVisible_ && wasSolid == spanSolid_)) spanStack_ = -1;
                dirtySpan = false;
            }
            if (u == 1) {
                if (spanSolid_) std::fill(row.begin() + (xa - dx0), row.begin() + (xb - dx0), spanColor_);
                else
                    StackSpan(visible_.data(), uint32_t(visible_.size()), xa, py, xb - xa,
                              row.data() + (xa - dx0));
            } else {
                if (spanStack_ < 0) spanStack_ = InternStack();
                auto& runs = runs_[sub];
                // A span that continues the previous run with the same stack extends that run
                // rather than adding a new one.
                if (!runs.empty() && runs.back().stack == spanStack_ && runs.back().xb == xa)
                    runs.back().xb = xb;
                else
                    runs.push_back({xa, xb, spanStack_});
            }
            cur = xb;
        };
        // Rounding offset for this sub-scanline: 0x7FFF rounds to the nearest column, shifted by
        // the sample offset Rasterizer::SampleShift gives for u and sub.
        const int64_t round = 0x7FFF - swf::Rasterizer::SampleShift(u, sub);
        for (const ActiveEdge& e : act) {
            // The crossing column, clamped to the device span. The span before it takes the fill
            // state left of this edge.
            int32_t xc = int32_t(std::clamp<int64_t>((e.x + round) >> 16, dx0, dx1));
            if (xc > cur) emit(cur, xc);
            // Rule 0 flips both side fills by parity, and rule 1 flips g0 by parity. Any other
            // rule adds the edge direction to g0's winding count.
            if (e.rule == 0) {
                Toggle(e.g0, 0, true);
                Toggle(e.g1, 0, true);
            } else if (e.rule == 1)
                Toggle(e.g0, 0, true);
            else
                Toggle(e.g0, e.dir, false);
            dirtySpan = true;
        }
        emit(cur, dx1);
        // Each edge's x advances by one slope per sub-scanline.
        for (ActiveEdge& e : act) e.x += e.slope;
        if (u == 1) {
            buf.WriteSpan(P.xmin, py, width, row.data());
        } else if ((sy + 1) % u == 0 || sy + 1 == dy1) {
            ResolveRow(row, P.xmin, P.xmax, py, u, sub + 1);
            buf.WriteSpan(P.xmin, py, width, row.data());
        }
    }
}

}  // namespace myravia::test

#include "rasterizer.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

// Kept in this file so the per-pixel loops inline it.
inline uint32_t Composite(uint32_t top, uint32_t below) {
    // Two channels per word: alpha/green and red/blue. Colours are premultiplied
    // (no channel above its alpha), so no sum can pass 255. An opaque top (inv 1)
    // leaves nothing of below, so it needs no branch.
    uint32_t inv = 256 - (top >> 24);
    uint32_t rb = (((below & 0x00FF00FF) * inv) >> 8) & 0x00FF00FF;
    uint32_t ag = ((below >> 8) & 0x00FF00FF) * inv & 0xFF00FF00;
    return top + rb + ag;
}

// Ramp entry of a linear gradient at u (16.16 twips along the gradient square).
inline size_t LinearIndex(int64_t u) {
    return size_t(std::clamp<int64_t>((u + (int64_t(16384) << 16)) >> 23, 0, 256));
}

// Ramp entry of a radial gradient: the largest i <= 256 with (64 i)^2 <= ux^2 + vy^2,
// distances in twips. The square root of a number below 2^16 is exact in float;
// the integer checks keep the result exact regardless.
inline size_t RadialIndex(int64_t u, int64_t v) {
    int64_t ux = std::clamp<int64_t>(u >> 16, -(1 << 20), 1 << 20);
    int64_t vy = std::clamp<int64_t>(v >> 16, -(1 << 20), 1 << 20);
    int64_t n = (ux * ux + vy * vy) >> 12;
    if (n >= 65536) return 256;
    int64_t i = int64_t(std::sqrt(float(n)));
    if ((i + 1) * (i + 1) <= n) ++i;
    else if (i * i > n) --i;
    return size_t(i);
}

// How a fill's colour meets what is already in the span.
struct Replace {
    uint32_t operator()(uint32_t c, uint32_t) const { return c; }
};
struct OverBackground {
    uint32_t background;
    uint32_t operator()(uint32_t c, uint32_t) const { return Composite(c, background); }
};
struct OverBelow {
    uint32_t operator()(uint32_t c, uint32_t below) const { return Composite(c, below); }
};

}  // namespace

uint32_t Rasterizer::Over(uint32_t top, uint32_t below) { return Composite(top, below); }

// ---- Colours ----

uint32_t Rasterizer::FillColor(const swf::Fill& f, int px, int py) {
    switch (f.kind) {
        case swf::Fill::kGradient: {
            int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
            if (!f.radial) return (*f.ramp)[LinearIndex(u)];
            int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
            return (*f.ramp)[RadialIndex(u, v)];
        }
        case swf::Fill::kBitmap: {
            const NativeBitmap& bm = *f.bitmap;
            int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
            int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
            auto wrap = [&](int64_t c, int n) -> int {
                if (f.repeat) {
                    int64_t m = c % n;
                    return int(m < 0 ? m + n : m);
                }
                return int(std::clamp<int64_t>(c, 0, n - 1));
            };
            uint32_t c;
            if (!f.smooth) {
                c = bm.pixels[size_t(wrap(v >> 16, bm.height)) * size_t(bm.width) + size_t(wrap(u >> 16, bm.width))];
            } else {
                int64_t us = u - 32768, vs = v - 32768;  // sample between pixel centres
                int fx = int((us >> 13) & 7), fy = int((vs >> 13) & 7);
                int x0 = wrap(us >> 16, bm.width), x1 = wrap((us >> 16) + 1, bm.width);
                int y0 = wrap(vs >> 16, bm.height), y1 = wrap((vs >> 16) + 1, bm.height);
                int w[4] = {((8 - fx) * (8 - fy) + 4) / 8, (fx * (8 - fy) + 4) / 8, ((8 - fx) * fy + 4) / 8,
                            (fx * fy + 4) / 8};
                int sum = w[0] + w[1] + w[2] + w[3];
                int big = int(std::max_element(w, w + 4) - w);
                w[big] += 8 - sum;
                uint32_t p[4] = {bm.pixels[size_t(y0) * size_t(bm.width) + size_t(x0)],
                                 bm.pixels[size_t(y0) * size_t(bm.width) + size_t(x1)],
                                 bm.pixels[size_t(y1) * size_t(bm.width) + size_t(x0)],
                                 bm.pixels[size_t(y1) * size_t(bm.width) + size_t(x1)]};
                uint32_t rb = 0, ag = 0;
                for (int k = 0; k < 4; ++k) {
                    rb += (p[k] & 0x00FF00FF) * uint32_t(w[k]);
                    ag += ((p[k] >> 8) & 0x00FF00FF) * uint32_t(w[k]);
                }
                c = ((rb >> 3) & 0x00FF00FF) | (((ag >> 3) & 0x00FF00FF) << 8);
            }
            if (f.hasCxform) {
                const auto& t = *f.cxTables;
                uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                if (a && a < 255) { r = r * 255 / a; g = g * 255 / a; b = b * 255 / a; }
                if (a == 0) r = g = b = 0;
                a = t[0][a]; r = t[1][std::min(r, 255u)]; g = t[2][std::min(g, 255u)]; b = t[3][std::min(b, 255u)];
                if (a != 255) { r = ((a + 1) * r) >> 8; g = ((a + 1) * g) >> 8; b = ((a + 1) * b) >> 8; }
                c = (a << 24) | (r << 16) | (g << 8) | b;
            }
            return c;
        }
        default: return f.color;
    }
}

namespace {

// One fill over count pixels from (px, py), met with what out holds by op. Gradients
// step their coordinates pixel by pixel.
template <class Op>
void ApplyFill(const swf::Fill& f, uint32_t (*fillColor)(const swf::Fill&, int, int), int px, int py, int count,
               uint32_t* out, Op op) {
    if (f.kind == swf::Fill::kGradient) {
        const uint32_t* ramp = f.ramp->data();
        int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
        if (!f.radial) {
            for (int i = 0; i < count; ++i, u += f.ia) out[i] = op(ramp[LinearIndex(u)], out[i]);
            return;
        }
        int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
        for (int i = 0; i < count; ++i, u += f.ia, v += f.ib) out[i] = op(ramp[RadialIndex(u, v)], out[i]);
        return;
    }
    if (f.kind == swf::Fill::kBitmap) {
        for (int i = 0; i < count; ++i) out[i] = op(fillColor(f, px + i, py), out[i]);
        return;
    }
    uint32_t c = f.color;
    for (int i = 0; i < count; ++i) out[i] = op(c, out[i]);
}

}  // namespace

void Rasterizer::PaintSolid(uint32_t color, int count, uint32_t* out) { std::fill(out, out + count, color); }

void Rasterizer::PaintStack(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out) {
    if (n == 0) {
        PaintSolid(background_, count, out);
        return;
    }
    const Slot& bottom = slots_[size_t(fills[n - 1])];
    if (bottom.transparent) ApplyFill(*bottom.fill, &FillColor, px, py, count, out, OverBackground{background_});
    else ApplyFill(*bottom.fill, &FillColor, px, py, count, out, Replace{});
    for (uint32_t k = n - 1; k-- > 0;) ApplyFill(*slots_[size_t(fills[k])].fill, &FillColor, px, py, count, out, OverBelow{});
}

uint32_t Rasterizer::FillColorAt(int32_t g, int px, int py) {
    const Slot& s = slots_[size_t(g)];
    if (s.kind == swf::Fill::kSolid) return s.color;
    // The stacks met in one edge pixel share most of their fills.
    if (colorStamp_[size_t(g)] == stamp_) return colorAt_[size_t(g)];
    colorStamp_[size_t(g)] = stamp_;
    const swf::Fill& f = *s.fill;
    uint32_t c;
    if (s.kind == swf::Fill::kGradient) {
        int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
        if (!f.radial) {
            c = (*f.ramp)[LinearIndex(u)];
        } else {
            int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
            c = (*f.ramp)[RadialIndex(u, v)];
        }
    } else {
        c = FillColor(f, px, py);
    }
    colorAt_[size_t(g)] = c;
    return c;
}

void Rasterizer::StackColorsAt(const int32_t* ids, int n, int px, int py, uint32_t* colors) {
    // The stacks of one pixel mostly differ near the top: the composites of the
    // first non-solid stack's bottom fills are kept for the others to start from.
    uint32_t partial[kMaxVisible + 1];
    const int32_t* ref = nullptr;
    uint32_t refCount = 0;
    for (int i = 0; i < n; ++i) {
        const Stack& s = stacks_[size_t(ids[i])];
        if (s.solid) {
            colors[i] = s.color;
            continue;
        }
        const int32_t* fills = stackFills_.data() + s.begin;
        uint32_t count = s.count;
        uint32_t c;
        if (!ref) {
            ref = fills;
            refCount = count;
            c = partial[0] = background_;
            for (uint32_t j = 0; j < count; ++j) partial[j + 1] = c = Composite(FillColorAt(fills[count - 1 - j], px, py), c);
        } else {
            uint32_t k = 0;
            while (k < count && k < refCount && fills[count - 1 - k] == ref[refCount - 1 - k]) ++k;
            c = partial[k];
            for (uint32_t j = k; j < count; ++j) c = Composite(FillColorAt(fills[count - 1 - j], px, py), c);
        }
        colors[i] = c;
    }
}

uint32_t Rasterizer::EdgePixel(int px, int py, int32_t q0, int32_t q1, const Run* const* cur,
                               const Run* const* end) {
    // Samples per distinct stack: at most one run per sub-pixel column and row.
    int32_t ids[kMaxUnits * kMaxUnits];
    uint32_t counts[kMaxUnits * kMaxUnits];
    int distinct = 0;
    for (int r = 0; r < u_; ++r) {
        for (const Run* k = cur[r]; k < end[r] && k->xa < q1; ++k) {
            int32_t a = std::max(k->xa, q0), b = std::min(k->xb, q1);
            if (b <= a) continue;
            int i = 0;
            while (i < distinct && ids[i] != k->stack) ++i;
            if (i == distinct) ids[distinct] = k->stack, counts[distinct++] = 0;
            counts[i] += uint32_t(b - a);
        }
    }
    ++stamp_;
    uint32_t colors[kMaxUnits * kMaxUnits];
    StackColorsAt(ids, distinct, px, py, colors);
    uint32_t rb = 0, ag = 0, samples = 0;
    for (int i = 0; i < distinct; ++i) {
        uint32_t c = colors[i];
        rb += (c & 0x00FF00FF) * counts[i];
        ag += ((c >> 8) & 0x00FF00FF) * counts[i];
        samples += counts[i];
    }
    if (samples == 16) {
        rb = (rb >> 4) & 0x00FF00FF;
        ag = (ag >> 4) & 0x00FF00FF;
    } else if (samples) {
        rb = ((((rb >> 16) / samples) << 16) | ((rb & 0xFFFF) / samples)) & 0x00FF00FF;
        ag = ((((ag >> 16) / samples) << 16) | ((ag & 0xFFFF) / samples)) & 0x00FF00FF;
    }
    return rb | (ag << 8) | 0xFF000000u;
}

// ---- Fill state along a scanline ----

bool Rasterizer::Toggle(int32_t g, int delta, bool parity) {
    if (g < 0 || size_t(g) >= counts_.size()) return false;
    int32_t before = counts_[size_t(g)];
    int32_t after = parity ? (before ^ 1) : before + delta;
    counts_[size_t(g)] = after;
    if ((before == 0) == (after == 0)) return false;
    insideKey_ ^= slots_[size_t(g)].key;
    // inside_ stays ascending; it is short, so it is searched from the top.
    size_t i = inside_.size();
    while (i > 0 && inside_[i - 1] > g) --i;
    if (after != 0) inside_.insert(inside_.begin() + ptrdiff_t(i), g);
    else if (i > 0 && inside_[i - 1] == g) inside_.erase(inside_.begin() + ptrdiff_t(i - 1));
    return true;
}

bool Rasterizer::Cross(const Edge& e) {
    if (e.rule == 0) {
        bool a = Toggle(e.g0, 0, true);
        bool b = Toggle(e.g1, 0, true);
        return a || b;
    }
    if (e.rule == 1) return Toggle(e.g0, 0, true);
    return Toggle(e.g0, e.dir, false);
}

bool Rasterizer::ClipVisible(int32_t c) const {
    for (int guard = 0; c >= 0 && guard < 256; ++guard) {
        if (counts_[size_t(c)] == 0) return false;
        c = slots_[size_t(c)].clipParent;
    }
    return true;
}

uint32_t Rasterizer::Visible(int32_t* out) const {
    uint32_t n = 0;
    const int32_t* in = inside_.data();
    for (size_t i = inside_.size(); i-- > 0 && n < kMaxVisible;) {
        const Slot& s = slots_[size_t(in[i])];
        if (!s.fill) continue;
        if (s.clipParent >= 0 && !ClipVisible(s.clipParent)) continue;
        out[n++] = in[i];
        if (!s.transparent) break;
    }
    return n;
}

bool Rasterizer::AllSolid(const int32_t* fills, uint32_t n) const {
    for (uint32_t i = 0; i < n; ++i)
        if (slots_[size_t(fills[i])].kind != swf::Fill::kSolid) return false;
    return true;
}

uint32_t Rasterizer::SolidColor(const int32_t* fills, uint32_t n) const {
    // A list ends with an opaque fill or runs out over the background.
    bool opaque = n > 0 && !slots_[size_t(fills[n - 1])].transparent;
    uint32_t c = opaque ? 0 : background_;
    for (uint32_t i = n; i-- > 0;) c = Composite(slots_[size_t(fills[i])].color, c);
    return c;
}

template <class Sink>
void Rasterizer::WalkCrossings(Sink&& sink) {
    for (int32_t g : inside_) counts_[size_t(g)] = 0;
    inside_.clear();
    insideKey_ = 0;
    int32_t cur = dx0_;
    bool changed = true;
    for (const Edge& e : active_) {
        int32_t xc = int32_t(std::clamp<int64_t>((e.x + 0x7FFF) >> 16, dx0_, dx1_));
        if (xc > cur) {
            sink(cur, xc, changed);
            changed = false;
            cur = xc;
            if (cur == dx1_) return;  // later crossings change nothing drawn
        }
        if (Cross(e)) changed = true;
    }
    if (cur < dx1_) sink(cur, dx1_, changed);
}

// ---- Stacks of one pixel row ----

void Rasterizer::ClearStacks() {
    stacks_.clear();
    stackFills_.clear();
    stackIndex_.assign(256, {0, -1});
    insideSets_.clear();
    insideSlots_.clear();
    insideIndex_.assign(256, -1);
}

int32_t Rasterizer::StackOfInside() {
    size_t mask = insideIndex_.size() - 1;
    size_t i = insideKey_ & mask;
    for (; insideIndex_[i] >= 0; i = (i + 1) & mask) {
        const InsideSet& set = insideSets_[size_t(insideIndex_[i])];
        if (set.key == insideKey_ && set.count == inside_.size() &&
            std::equal(inside_.begin(), inside_.end(), insideSlots_.begin() + set.begin))
            return set.stack;
    }
    uint32_t n = Visible(visible_.data());
    int32_t stack = InternStack(visible_.data(), n);
    insideIndex_[i] = int32_t(insideSets_.size());
    insideSets_.push_back({insideKey_, uint32_t(insideSlots_.size()), uint32_t(inside_.size()), stack});
    insideSlots_.insert(insideSlots_.end(), inside_.begin(), inside_.end());
    if (insideSets_.size() * 2 > insideIndex_.size()) {
        insideIndex_.assign(insideIndex_.size() * 2, -1);
        size_t m = insideIndex_.size() - 1;
        for (size_t k = 0; k < insideSets_.size(); ++k) {
            size_t j = insideSets_[k].key & m;
            while (insideIndex_[j] >= 0) j = (j + 1) & m;
            insideIndex_[j] = int32_t(k);
        }
    }
    return stack;
}

int32_t Rasterizer::InternStack(const int32_t* fills, uint32_t n) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t i = 0; i < n; ++i) h = (h ^ uint64_t(fills[i] + 1)) * 1099511628211ull;
    size_t mask = stackIndex_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        auto& slot = stackIndex_[i];
        if (slot.second < 0) break;
        if (slot.first != h) continue;
        const Stack& st = stacks_[size_t(slot.second)];
        if (st.count == n && std::equal(fills, fills + n, stackFills_.begin() + st.begin)) return slot.second;
    }
    bool solid = AllSolid(fills, n);
    stacks_.push_back({uint32_t(stackFills_.size()), n, solid, solid ? SolidColor(fills, n) : 0, h});
    stackFills_.insert(stackFills_.end(), fills, fills + n);
    int32_t id = int32_t(stacks_.size() - 1);
    if (stacks_.size() * 2 > stackIndex_.size()) {
        std::vector<std::pair<uint64_t, int32_t>> grown(stackIndex_.size() * 2, {0, -1});
        size_t m = grown.size() - 1;
        for (size_t k = 0; k < stacks_.size(); ++k) {
            size_t j = stacks_[k].hash & m;
            while (grown[j].second >= 0) j = (j + 1) & m;
            grown[j] = {stacks_[k].hash, int32_t(k)};
        }
        stackIndex_.swap(grown);
    } else {
        size_t i = h & mask;
        while (stackIndex_[i].second >= 0) i = (i + 1) & mask;
        stackIndex_[i] = {h, id};
    }
    return id;
}

// ---- The steps of Fill ----

void Rasterizer::PrepareSlots(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    slots_.clear();
    clipSlot_.assign(clips.size(), -1);
    for (size_t c = 0; c < clips.size(); ++c) {
        clipSlot_[c] = int32_t(slots_.size());
        slots_.push_back(Slot{});
    }
    for (size_t c = 0; c < clips.size(); ++c)
        if (clips[c].parent >= 0 && size_t(clips[c].parent) < clips.size())
            slots_[size_t(clipSlot_[c])].clipParent = clipSlot_[size_t(clips[c].parent)];
    for (const Layer& L : layers) {
        if (L.clipGroup >= 0 && size_t(L.clipGroup) < clips.size()) continue;
        int32_t clippedBy = (L.clippedBy >= 0 && size_t(L.clippedBy) < clips.size()) ? clipSlot_[size_t(L.clippedBy)] : -1;
        for (const swf::Fill& f : *L.fills) slots_.push_back({&f, clippedBy, f.color, uint8_t(f.kind), f.transparent, 0});
    }
    // Keys mixed from the slot number (splitmix64).
    for (size_t g = 0; g < slots_.size(); ++g) {
        uint64_t z = (uint64_t(g) + 1) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        slots_[g].key = z ^ (z >> 31);
    }
}

void Rasterizer::BuildEdges(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    pending_.clear();
    int32_t base = int32_t(clips.size());
    for (const Layer& L : layers) {
        bool isClip = L.clipGroup >= 0 && size_t(L.clipGroup) < clips.size();
        for (const EdgeRecord& e : *L.edges) {
            if (e.y1 <= dy0_ || e.y0 >= dy1_) continue;
            // Right of the area an edge crosses every scanline at its end, after the
            // last stretch: it changes nothing drawn.
            if (std::min(e.x0, e.x1) >= dx1_) continue;
            int32_t g0, g1 = -1;
            uint8_t rule = e.rule;
            if (isClip) {
                if (e.fill0 >= 0 && size_t(e.fill0) < L.fills->size() && (*L.fills)[size_t(e.fill0)].isLine) continue;
                if (e.rule == 0 && e.fill1 >= 0) continue;  // both sides are the clip fill: no change
                g0 = clipSlot_[size_t(L.clipGroup)];
                if (rule == 0) rule = 1;
            } else {
                g0 = e.fill0 >= 0 ? base + e.fill0 : -1;
                g1 = e.fill1 >= 0 ? base + e.fill1 : -1;
            }
            Edge a;
            a.y0 = std::max(e.y0, dy0_);
            a.y1 = std::min(e.y1, dy1_);
            a.slope = ((int64_t(e.x1) - e.x0) << 16) / (int64_t(e.y1) - e.y0);
            // x at the centre of the first scanline.
            a.x = (int64_t(e.x0) << 16) + a.slope * (a.y0 - e.y0) + a.slope / 2;
            a.dir = e.direction;
            a.rule = rule;
            a.g0 = g0;
            a.g1 = g1;
            pending_.push_back(a);
        }
        if (!isClip) base += int32_t(L.fills->size());
    }
}

void Rasterizer::SortEdgesByStart() {
    // Bucketed by first scanline, ordered by x within each (edges crossing at one
    // x toggle in either order to the same fill states).
    std::vector<uint32_t>& start = bucketStart_;
    start.assign(size_t(dy1_ - dy0_) + 1, 0);
    for (const Edge& a : pending_) ++start[size_t(a.y0 - dy0_) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    sorted_.resize(pending_.size());
    for (const Edge& a : pending_) sorted_[start[size_t(a.y0 - dy0_)]++] = a;
    auto byX = [](const Edge& a, const Edge& b) { return a.x < b.x; };
    size_t b = 0;
    for (size_t i = 0; i + 1 < start.size(); ++i) {
        size_t e = start[i];  // the end of bucket i after the scatter
        if (e - b > 1) std::sort(sorted_.begin() + ptrdiff_t(b), sorted_.begin() + ptrdiff_t(e), byX);
        b = e;
    }
    pending_.swap(sorted_);
    next_ = 0;
}

void Rasterizer::AdvanceEdges(int32_t sy) {
    // Insertion sort by x: the order of running edges changes little between
    // scanlines. Edges starting here are merged in after it.
    std::vector<Edge>& act = active_;
    for (size_t i = 1; i < act.size(); ++i) {
        if (!(act[i - 1].x > act[i].x)) continue;
        Edge e = act[i];
        size_t j = i;
        while (j > 0 && act[j - 1].x > e.x) { act[j] = act[j - 1]; --j; }
        act[j] = e;
    }
    if (next_ < pending_.size() && pending_[next_].y0 <= sy) {
        // pending_ is ordered by x within each first scanline: merge from the back.
        size_t first = next_;
        while (next_ < pending_.size() && pending_[next_].y0 <= sy) ++next_;
        size_t i = act.size(), j = next_, k = act.size() + (next_ - first);
        act.resize(k);
        while (j > first) {
            if (i > 0 && act[i - 1].x > pending_[j - 1].x) act[--k] = act[--i];
            else act[--k] = pending_[--j];
        }
    }
}

void Rasterizer::StepEdges(int32_t sy) {
    size_t keep = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Edge& e = active_[i];
        if (e.y1 <= sy + 1) continue;
        e.x += e.slope;
        active_[keep++] = e;
    }
    active_.resize(keep);
}

void Rasterizer::DrawPlainRow(int32_t sy, uint32_t* row) {
    // Neighbouring stretches with the same visible fills are painted as one.
    bool pending = false;
    uint32_t pn = 0;
    int32_t pa = 0, pb = 0;
    auto flush = [&] {
        if (!pending) return;
        const int32_t* fills = pendingFills_.data();
        if (AllSolid(fills, pn)) PaintSolid(SolidColor(fills, pn), pb - pa, row + (pa - dx0_));
        else PaintStack(fills, pn, pa, sy, pb - pa, row + (pa - dx0_));
    };
    WalkCrossings([&](int32_t xa, int32_t xb, bool changed) {
        if (changed) {
            uint32_t n = Visible(nextFills_.data());
            if (!pending || n != pn || !std::equal(nextFills_.begin(), nextFills_.begin() + n, pendingFills_.begin())) {
                flush();
                pendingFills_.swap(nextFills_);
                pn = n;
                pa = xa;
                pending = true;
            }
        }
        pb = xb;
    });
    flush();
}

void Rasterizer::ScanSubrow(int32_t sy, int sub) {
    (void)sy;
    std::vector<Run>& runs = runs_[size_t(sub)];
    runs.clear();
    int32_t stack = -1;
    WalkCrossings([&](int32_t xa, int32_t xb, bool changed) {
        if (changed) stack = StackOfInside();
        if (!runs.empty() && runs.back().stack == stack) runs.back().xb = xb;
        else runs.push_back({xa, xb, stack});
    });
}

void Rasterizer::ResolvePixelRow(int py, uint32_t* row) {
    // Pixels whose samples all see one stack are painted as runs; the others sum
    // the colours of their stacks weighted by samples.
    const Run* cur[kMaxUnits];
    const Run* end[kMaxUnits];
    for (int r = 0; r < u_; ++r) cur[r] = runs_[size_t(r)].data(), end[r] = cur[r] + runs_[size_t(r)].size();
    for (int32_t px = px0_; px < px1_;) {
        int32_t q0 = px * u_, q1 = q0 + u_;
        for (int r = 0; r < u_; ++r)
            while (cur[r] + 1 < end[r] && cur[r]->xb <= q0) ++cur[r];
        int32_t st = cur[0]->stack, reach = cur[0]->xb;
        bool uniform = true;
        for (int r = 1; r < u_; ++r) {
            uniform &= cur[r]->stack == st;
            reach = std::min(reach, cur[r]->xb);
        }
        if (uniform && reach >= q1) {
            int32_t pend = std::min(px1_, reach / u_);
            const Stack& s = stacks_[size_t(st)];
            if (s.solid) PaintSolid(s.color | 0xFF000000u, pend - px, row + (px - px0_));
            else PaintStack(stackFills_.data() + s.begin, s.count, px, py, pend - px, row + (px - px0_));
            px = pend;
            continue;
        }
        row[px - px0_] = EdgePixel(px, py, q0, q1, cur, end);
        ++px;
    }
}

void Rasterizer::Fill(CBitBuffer& buf, const Rect& P, int u, uint32_t background,
                      const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    if (P.IsEmpty() || P.Width() <= 0 || P.Height() <= 0 || u < 1 || u > kMaxUnits) return;
    u_ = u;
    background_ = background | 0xFF000000;
    px0_ = P.xmin;
    px1_ = P.xmax;
    dx0_ = P.xmin * u;
    dx1_ = P.xmax * u;
    dy0_ = P.ymin * u;
    dy1_ = P.ymax * u;
    PrepareSlots(layers, clips);
    BuildEdges(layers, clips);
    SortEdgesByStart();
    active_.clear();
    counts_.assign(slots_.size(), 0);
    inside_.clear();
    colorStamp_.assign(slots_.size(), 0);
    colorAt_.resize(slots_.size());
    stamp_ = 0;
    visible_.resize(kMaxVisible);
    pendingFills_.resize(kMaxVisible);
    nextFills_.resize(kMaxVisible);
    const int width = int(P.xmax - P.xmin);
    row_.assign(size_t(width), 0);
    for (int32_t py = P.ymin; py < P.ymax; ++py) {
        if (u == 1) {
            AdvanceEdges(py);
            DrawPlainRow(py, row_.data());
            StepEdges(py);
        } else {
            ClearStacks();
            for (int sub = 0; sub < u; ++sub) {
                int32_t sy = py * u + sub;
                AdvanceEdges(sy);
                ScanSubrow(sy, sub);
                StepEdges(sy);
            }
            ResolvePixelRow(py, row_.data());
        }
        buf.WriteSpan(P.xmin, py, width, row_.data());
    }
}

}  // namespace swf

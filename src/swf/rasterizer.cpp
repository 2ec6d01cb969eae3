#include "rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Composite of one colour over two at once, packed in the words of a 64-bit value:
// each 16-bit lane holds one channel times at most 256, so lanes never meet.
inline uint64_t Composite2(uint32_t top, uint64_t below) {
    uint64_t inv = 256 - (top >> 24);
    uint64_t rb = (((below & 0x00FF00FF00FF00FFull) * inv) >> 8) & 0x00FF00FF00FF00FFull;
    uint64_t ag = ((below >> 8) & 0x00FF00FF00FF00FFull) * inv & 0xFF00FF00FF00FF00ull;
    return (uint64_t(top) << 32 | top) + rb + ag;
}

// Ramp entry of a linear gradient at u (16.16 twips along the gradient square).
inline size_t LinearIndex(int64_t u) {
    return size_t(std::clamp<int64_t>((u + (int64_t(16384) << 16)) >> 23, 0, 256));
}

// Ramp entry of a radial gradient: the largest i <= 256 with (64 i)^2 <= ux^2 + vy^2,
// distances in twips, that is the square root of n = (ux^2 + vy^2) / 4096 rounded
// down. Below 2^16 a float holds n exactly and its square root rounded to nearest
// lies at least 1/512 away from the next integer, more than a float's step there,
// so truncating it is exact.
inline int32_t RadialSquare(int64_t u, int64_t v) {
    int64_t ux = std::clamp<int64_t>(u >> 16, -(1 << 20), 1 << 20);
    int64_t vy = std::clamp<int64_t>(v >> 16, -(1 << 20), 1 << 20);
    return int32_t(std::min<int64_t>((ux * ux + vy * vy) >> 12, 65536));  // the root of 65536 is 256
}
inline size_t RadialIndex(int64_t u, int64_t v) {
    return size_t(int32_t(std::sqrt(float(RadialSquare(u, v)))));
}

// The mean of sums of colours over samples, channel by channel (red/blue and
// alpha/green in two words), rounded down.
inline uint32_t Average(uint32_t rb, uint32_t ag, uint32_t samples) {
    if (samples == 16) {
        rb = (rb >> 4) & 0x00FF00FF;
        ag = (ag >> 4) & 0x00FF00FF;
    } else {
        rb = ((((rb >> 16) / samples) << 16) | ((rb & 0xFFFF) / samples)) & 0x00FF00FF;
        ag = ((((ag >> 16) / samples) << 16) | ((ag & 0xFFFF) / samples)) & 0x00FF00FF;
    }
    return rb | (ag << 8) | 0xFF000000u;
}

inline uint32_t SampleCount(uint32_t bits) {
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return (bits * 0x01010101u) >> 24;
}

inline uint64_t Composite2(uint32_t top, uint64_t below);

#if defined(__SSE2__)
// The composite of four colours over four, as Composite does it channel by channel
// ((below * inv) >> 8 fits 16 bits), before the top is added.
inline __m128i ScaledBelow4(__m128i top, __m128i below) {
    const __m128i zero = _mm_setzero_si128();
    __m128i inv = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(top, 24));
    inv = _mm_packs_epi32(inv, inv);
    inv = _mm_unpacklo_epi16(inv, inv);
    __m128i lo =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), _mm_unpacklo_epi32(inv, inv)), 8);
    __m128i hi =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), _mm_unpackhi_epi32(inv, inv)), 8);
    return _mm_packus_epi16(lo, hi);
}
#endif

// How a fill's colour meets what is already in the span: Span for a colour per
// pixel, Solid for one colour.
struct Replace {
    void Span(const uint32_t* c, uint32_t* out, int n) const { std::copy(c, c + n, out); }
    void Solid(uint32_t c, uint32_t* out, int n) const { std::fill(out, out + n, c); }
};
struct OverBackground {
    uint32_t background;
    void Span(const uint32_t* c, uint32_t* out, int n) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i below = _mm_set1_epi32(int(background));
        for (; i + 4 <= n; i += 4) {
            __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_add_epi32(ScaledBelow4(top, below), top));
        }
#endif
        for (; i < n; ++i) out[i] = Composite(c[i], background);
    }
    void Solid(uint32_t c, uint32_t* out, int n) const { std::fill(out, out + n, Composite(c, background)); }
};
struct OverBelow {
    void Span(const uint32_t* c, uint32_t* out, int n) const {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_add_epi32(ScaledBelow4(top, below), top));
        }
#endif
        for (; i < n; ++i) out[i] = Composite(c[i], out[i]);
    }
    void Solid(uint32_t c, uint32_t* out, int n) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i top = _mm_set1_epi32(int(c));
        for (; i + 4 <= n; i += 4) {
            __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_add_epi32(ScaledBelow4(top, below), top));
        }
#endif
        for (; i < n; ++i) out[i] = Composite(c, out[i]);
    }
};
// On rows of two words, for pixels split in two classes: over both, or only over
// the low word (the class that sees a fill the other does not).
struct OverWords {
    uint64_t kept;  // the high word for a fill over the low word only
    uint64_t One(uint32_t c, uint64_t below) const { return (below & kept) | (Composite2(c, below) & ~kept); }
    void Span(const uint32_t* c, uint64_t* out, int n) const {
        int i = 0;
#if defined(__SSE2__)
        // Two pixels at a time, each colour over both its words; the sums carry
        // across a pixel's two words as Composite2's do.
        const __m128i keep = _mm_set1_epi64x(int64_t(kept));
        for (; i + 2 <= n; i += 2) {
            __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c + i));
            __m128i top = _mm_unpacklo_epi32(two, two);
            __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            __m128i over = _mm_add_epi64(ScaledBelow4(top, below), top);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_and_si128(below, keep), _mm_andnot_si128(keep, over)));
        }
#endif
        for (; i < n; ++i) out[i] = One(c[i], out[i]);
    }
    void Solid(uint32_t c, uint64_t* out, int n) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi64x(int64_t(kept));
        const __m128i top = _mm_set1_epi32(int(c));
        for (; i + 2 <= n; i += 2) {
            __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            __m128i over = _mm_add_epi64(ScaledBelow4(top, below), top);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_and_si128(below, keep), _mm_andnot_si128(keep, over)));
        }
#endif
        for (; i < n; ++i) out[i] = One(c, out[i]);
    }
};

}  // namespace

uint32_t Rasterizer::Over(uint32_t top, uint32_t below) { return Composite(top, below); }

int32_t Rasterizer::SampleShift(int unitsPerPixel, int row) {
    // Sub-scanline r samples at (k + 1/2 + shift) units, k whole: shifts of
    // (perm(r) + 1/2) / u - 1/2 unit, in an order that no straight edge follows, so
    // the pixel's samples fall on u * u different columns and no slope locks onto them.
    static const int kPerm[kMaxUnits + 1][kMaxUnits] = {{0}, {0}, {0, 1}, {0, 2, 1}, {1, 3, 0, 2}};
    int u = std::clamp(unitsPerPixel, 1, kMaxUnits);
    if (u == 1) return 0;
    return int32_t((2 * kPerm[u][std::clamp(row, 0, u - 1)] + 1) * 32768 / u) - 32768;
}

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
            c = bm.pixels[size_t(wrap(v >> 16, bm.height)) * size_t(bm.width) +
                          size_t(wrap(u >> 16, bm.width))];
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
            if (a && a < 255) {
                r = r * 255 / a;
                g = g * 255 / a;
                b = b * 255 / a;
            }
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

template <class Pixel, class Op>
void Rasterizer::PaintFill(const Slot& s, int px, int py, int count, Pixel* out, Op op) const {
    if (s.kind == swf::Fill::kSolid || s.kind == swf::Fill::kClip) {
        op.Solid(s.color, out, count);
        return;
    }
    // Colours made a batch at a time, then put over what is there; gradients step
    // their coordinates pixel by pixel.
    constexpr int kBatch = 64;
    uint32_t colors[kBatch];
    const uint32_t* ramp = s.ramp;
    int64_t u = s.ia * px + s.ic * py + s.itx + (s.ia + s.ic) / 2;
    int64_t v = s.ib * px + s.id * py + s.ity + (s.ib + s.id) / 2;
    for (int done = 0; done < count; done += kBatch) {
        const int n = std::min(kBatch, count - done);
        if (s.kind == swf::Fill::kGradient && !s.radial) {
            for (int i = 0; i < n; ++i, u += s.ia) colors[i] = ramp[LinearIndex(u)];
        } else if (s.kind == swf::Fill::kGradient) {
            alignas(16) int32_t index[kBatch];
            for (int i = 0; i < n; ++i, u += s.ia, v += s.ib) index[i] = RadialSquare(u, v);
            int i = 0;
#if defined(__SSE2__)
            // The same single-precision roots as RadialIndex, four at once.
            for (; i + 4 <= n; i += 4) {
                __m128i* at = reinterpret_cast<__m128i*>(index + i);
                _mm_store_si128(at, _mm_cvttps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(_mm_load_si128(at)))));
            }
#endif
            for (; i < n; ++i) index[i] = int32_t(std::sqrt(float(index[i])));
            for (i = 0; i < n; ++i) colors[i] = ramp[size_t(index[i])];
        } else {
            for (int i = 0; i < n; ++i) colors[i] = FillColor(*s.fill, px + done + i, py);
        }
        op.Span(colors, out + done, n);
    }
}

void Rasterizer::PaintStack(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out) {
    if (n == 0) {
        std::fill(out, out + count, background_);
        return;
    }
    const Slot& bottom = slots_[size_t(fills[n - 1])];
    if (bottom.transparent) PaintFill(bottom, px, py, count, out, OverBackground{background_});
    else
        PaintFill(bottom, px, py, count, out, Replace{});
    for (uint32_t k = n - 1; k-- > 0;) PaintFill(slots_[size_t(fills[k])], px, py, count, out, OverBelow{});
}

void Rasterizer::PaintList(const int32_t* fills, uint32_t n, int px, int py, int count, uint32_t* out) {
    if (AllSolid(fills, n)) std::fill(out, out + count, SolidColor(fills, n) | 0xFF000000u);
    else
        PaintStack(fills, n, px, py, count, out);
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

// ---- Fill state ----

inline void Rasterizer::FlipInside(int32_t g) {
    // In no order: entered at the end, left by moving the last into the gap.
    State& st = state_[size_t(g)];
    int32_t* in = inside_.data();
    if (st.mask != 0) {
        st.insideAt = insideCount_;
        in[insideCount_++] = g;
    } else {
        int32_t last = in[--insideCount_];
        in[st.insideAt] = last;
        state_[size_t(last)].insideAt = st.insideAt;
    }
}

const int32_t* Rasterizer::SortedInside() {
    // Ascending, for the walks from the top fill down; the set is short.
    int32_t* out = sortedInside_.data();
    for (uint32_t i = 0; i < insideCount_; ++i) {
        int32_t g = inside_[i];
        uint32_t j = i;
        for (; j > 0 && out[j - 1] > g; --j) out[j] = out[j - 1];
        out[j] = g;
    }
    return out;
}

template <class Visit>
inline void Rasterizer::ForInsideUp(Visit&& visit) const {
    for (uint32_t i = 0; i < insideCount_; ++i) visit(inside_[i]);
}

inline bool Rasterizer::Toggle(int32_t g, int row, int32_t flip, int32_t add) {
    State& st = state_[size_t(g)];
    int32_t& count = st.count[row];
    int32_t before = count;
    int32_t after = (before ^ flip) + add;
    count = after;
    if ((before == 0) == (after == 0)) return false;
    uint32_t m0 = st.mask, m1 = m0 ^ (1u << row);
    st.mask = m1;
    ++version_;
    int p0 = partialMask_[m0], p1 = partialMask_[m1];
    partial_ += p1 - p0;
    partialXor_ ^= uint32_t(g) & (0u - uint32_t(p0 != p1));
    if ((m0 == 0) != (m1 == 0)) FlipInside(g);
    return true;
}

void Rasterizer::ClearInside() {
    ForInsideUp([&](int32_t g) {
        State& st = state_[size_t(g)];
        std::fill(std::begin(st.count), std::end(st.count), 0);
        st.mask = 0;
    });
    insideCount_ = 0;
    partial_ = 0;
    partialXor_ = 0;
}

bool Rasterizer::ClipVisible(int32_t c) const {
    for (int guard = 0; c >= 0 && guard < 256; ++guard) {
        if (state_[size_t(c)].mask == 0) return false;
        c = slots_[size_t(c)].clipParent;
    }
    return true;
}

uint32_t Rasterizer::Visible(int32_t* out) {
    uint32_t n = 0;
    const int32_t* in = SortedInside();
    for (uint32_t i = insideCount_; i-- > 0 && n < kMaxVisible;) {
        const Slot& s = slots_[size_t(in[i])];
        if (!s.fill) continue;
        if (s.clipParent >= 0 && !ClipVisible(s.clipParent)) continue;
        out[n++] = in[i];
        if (!s.transparent) break;
    }
    return n;
}

// ---- Anti-aliased pixels ----

inline uint32_t Rasterizer::Coverage(int32_t g) const {
    const State& st = state_[size_t(g)];
    return st.coverStamp == stamp_ ? st.cover : rowSamples_[st.mask];
}

bool Rasterizer::CrossPixel(int32_t px) {
    ++stamp_;
    touchedCount_ = 0;
    int32_t* touched = touched_.data();
    const int32_t q0 = px * u_, q1 = q0 + u_;
    for (int row = 0; row < u_; ++row) {
        const Crossing*& at = at_[row];
        for (; at->x < q1; ++at) {  // each list ends far right
            const Crossing& c = *at;
            if (!Toggle(c.g, row, c.flip, c.add)) continue;
            // The samples of the crossing's sub-scanline from its column on change.
            int shift = c.x - q0;
            uint32_t cols = ((allRows_ >> shift) << shift) << (row * u_);
            State& st = state_[size_t(c.g)];
            if (st.coverStamp != stamp_) {
                st.coverStamp = stamp_;
                st.startMask = st.mask ^ (1u << row);
                st.cover = rowSamples_[st.startMask];
                touched[touchedCount_++] = c.g;
            }
            st.cover ^= cols;
        }
    }
    if (partial_ != 0) return false;
    for (uint32_t i = 0; i < touchedCount_; ++i) {
        uint32_t c = state_[size_t(touched[i])].cover;
        if (c != 0 && c != allSamples_) return false;
    }
    return true;
}

void Rasterizer::EndRun(int32_t px, int py, uint32_t* row) {
    if (running_ && px > runStart_)
        PaintList(runFills_.data(), runCount_, runStart_, py, px - runStart_, row + (runStart_ - px0_));
    running_ = false;
}

void Rasterizer::AlikePixels(int32_t from, int32_t to, int py, uint32_t* row) {
    if (partial_ != 0) {
        // Inside on some sub-scanlines only: every pixel is mixed.
        EndRun(from, py, row);
        for (int32_t px = from; px < to; ++px) {
            ++stamp_;
            touchedCount_ = 0;
            row[px - px0_] = MixedPixel(px, py);
        }
        return;
    }
    if (running_ && version_ == runVersion_) return;  // the run goes on
    uint32_t n = Visible(nextFills_.data());
    if (!running_ || n != runCount_ ||
        !std::equal(nextFills_.begin(), nextFills_.begin() + n, runFills_.begin())) {
        EndRun(from, py, row);
        runFills_.swap(nextFills_);
        runCount_ = n;
        runStart_ = from;
        running_ = true;
    }
    runVersion_ = version_;
}

uint32_t Rasterizer::ClipSamples(int32_t c) const {
    uint32_t samples = allSamples_;
    for (int guard = 0; c >= 0 && guard < 256 && samples; ++guard) {
        samples &= Coverage(c);
        c = slots_[size_t(c)].clipParent;
    }
    return samples;
}

inline uint32_t Rasterizer::ColorAt(const Slot& s, int px, int py) {
    if (s.kind == swf::Fill::kGradient) {
        int64_t u = s.ia * px + s.ic * py + s.itx + (s.ia + s.ic) / 2;
        if (!s.radial) return s.ramp[LinearIndex(u)];
        int64_t v = s.ib * px + s.id * py + s.ity + (s.ib + s.id) / 2;
        return s.ramp[RadialIndex(u, v)];
    }
    if (s.kind == swf::Fill::kBitmap) return FillColor(*s.fill, px, py);
    return s.color;
}

uint32_t Rasterizer::MixedPixel(int px, int py) {
    // Slots that left within the pixel are inside for some samples only; they join
    // the slots inside now, walked top down.
    const Slot* slots = slots_.data();
    const State* state = state_.data();
    int32_t* left = leftSlots_.data();
    int nl = 0;
    for (uint32_t t = 0; t < touchedCount_; ++t) {
        int32_t g = touched_[t];
        if (state[g].mask != 0 || state[g].cover == 0) continue;
        int i = nl++;
        for (; i > 0 && left[i - 1] > g; --i) left[i] = left[i - 1];
        left[i] = g;
    }
    // Top down, the samples that see each fill: a sample sees at most kMaxVisible
    // fills and none under its first opaque one.
    int32_t* fills = pixelFills_.data();
    uint32_t* seenBy = pixelSamples_.data();
    uint32_t ne = 0, open = allSamples_, notSolid = 0, same = allSamples_;
    uint32_t partials = 0, partialAt = 0;  // entries not seen by every sample, the last
    const bool capped = insideCount_ + uint32_t(nl) > kMaxVisible;
    uint8_t seen[kMaxUnits * kMaxUnits] = {};
    const int32_t* in = SortedInside();
    const uint32_t stamp = stamp_;
    // Branch-free where the outcome is data: what a slot covers, and whether it is
    // solid, opaque or a clipping group (no fill).
    for (uint32_t i = insideCount_; open && (i > 0 || nl > 0);) {
        int32_t g = nl > 0 && (i == 0 || left[nl - 1] > in[i - 1]) ? left[--nl] : in[--i];
        const Slot& s = slots[g];
        const State& st = state[g];
        uint32_t cover = st.coverStamp == stamp ? st.cover : rowSamples_[st.mask];
        uint32_t vis = cover & open & (0u - uint32_t(s.fill != nullptr));
        if (s.clipParent >= 0 && vis) vis &= ClipSamples(s.clipParent);
        fills[ne] = g;
        seenBy[ne] = vis;
        ne += vis != 0;
        same &= vis | (0u - uint32_t(vis == 0));
        partialAt = vis != allSamples_ && vis ? ne - 1 : partialAt;
        partials += vis != allSamples_ && vis;
        notSolid |= vis & (0u - uint32_t(s.kind != swf::Fill::kSolid));
        open &= ~(vis & (0u - uint32_t(!s.transparent)));
        if (capped)
            for (uint32_t m = vis; m; m &= m - 1) {
                int k = std::countr_zero(m);
                if (++seen[k] == kMaxVisible) open &= ~(1u << k);
            }
    }
    if (same == allSamples_) {
        // Every sample sees the same fills: painted as a whole pixel.
        uint32_t out;
        PaintList(fills, ne, px, py, 1, &out);
        return out;
    }
    if (partials == 1) {
        // Most often one fill is seen by some samples only, the others by all: two
        // classes, with that fill (low word) and without it (high word), composited
        // together. Each list's bottom fill goes over the background, or stays as it
        // is when the list is solid and the fill opaque.
        uint32_t hitSamples = seenBy[partialAt], out = allSamples_ & ~hitSamples;
        const bool solidIn = !(notSolid & hitSamples), solidOut = !(notSolid & out);
        const uint64_t bg = uint64_t(background_) << 32 | background_;
        uint64_t c = bg;
        uint32_t e = ne - 1;
        if (e > partialAt) {
            // The bottom fill, seen by both.
            const Slot& s = slots[fills[e]];
            uint32_t fc = ColorAt(s, px, py);
            uint64_t over = Composite2(fc, bg);
            uint64_t asIs = uint64_t(fc) << 32 | fc;
            uint64_t keep = (!s.transparent && solidOut ? 0xFFFFFFFF00000000ull : 0) |
                            (!s.transparent && solidIn ? 0xFFFFFFFFull : 0);
            c = (asIs & keep) | (over & ~keep);
            while (--e > partialAt) c = Composite2(ColorAt(slots[fills[e]], px, py), c);
        }
        {
            // The fill seen by some: only the low word takes it.
            const Slot& s = slots[fills[partialAt]];
            uint32_t fc = ColorAt(s, px, py);
            uint32_t low = uint32_t(c);
            low = ne - 1 == partialAt && solidIn && !s.transparent ? fc : Composite(fc, low);
            c = (c & 0xFFFFFFFF00000000ull) | low;
        }
        bool outStarted = ne - 1 > partialAt;
        for (e = partialAt; e-- > 0;) {
            const Slot& s = slots[fills[e]];
            uint32_t fc = ColorAt(s, px, py);
            uint64_t next = Composite2(fc, c);
            if (!outStarted) {
                // The first fill of the list without the partial one.
                outStarted = true;
                uint32_t high = solidOut && !s.transparent ? fc : uint32_t(next >> 32);
                next = (next & 0xFFFFFFFFull) | uint64_t(high) << 32;
            }
            c = next;
        }
        uint32_t cIn = uint32_t(c), cOut = uint32_t(c >> 32);
        uint32_t nIn = SampleCount(hitSamples), nOut = SampleCount(out);
        uint32_t rb = (cIn & 0x00FF00FF) * nIn + (cOut & 0x00FF00FF) * nOut;
        uint32_t ag = ((cIn >> 8) & 0x00FF00FF) * nIn + ((cOut >> 8) & 0x00FF00FF) * nOut;
        return Average(rb, ag, nIn + nOut);
    }
    // Bottom up, the samples split into classes that see the same fills, each with
    // its composite. A list of solid fills ending opaque starts from its bottom
    // colour, the others over the background.
    uint32_t classSamples[kMaxUnits * kMaxUnits + 1], classColor[kMaxUnits * kMaxUnits + 1];
    uint32_t started = 0;  // samples with a fill composited
    int classes = 1;
    classSamples[0] = allSamples_;
    classColor[0] = background_;
    for (uint32_t e = ne; e-- > 0;) {
        const Slot& s = slots_[size_t(fills[e])];
        uint32_t fc = ColorAt(s, px, py);
        uint32_t vis = seenBy[e];
        // The bottom fill of a class's list: over the background (the class's colour
        // so far), or as it is when the list is solid and this fill opaque.
        uint32_t asIs = !s.transparent ? vis & ~notSolid & ~started : 0;
        for (int k = 0, n = classes; k < n; ++k) {
            // Without branches: the samples of the class not seeing this fill become a
            // class of their own, the others take the fill.
            uint32_t hit = classSamples[k] & vis, out = classSamples[k] & ~vis;
            uint32_t below = classColor[k];
            uint32_t over = (hit & asIs) ? fc : Composite(fc, below);
            classSamples[classes] = out;
            classColor[classes] = below;
            classes += (hit != 0) & (out != 0);
            classSamples[k] = hit ? hit : out;
            classColor[k] = hit ? over : below;
        }
        started |= vis;
    }
    uint32_t rb = 0, ag = 0, samples = 0;
    for (int k = 0; k < classes; ++k) {
        uint32_t c = classColor[k];
        uint32_t n = SampleCount(classSamples[k]);
        rb += (c & 0x00FF00FF) * n;
        ag += ((c >> 8) & 0x00FF00FF) * n;
        samples += n;
    }
    return Average(rb, ag, samples);
}

// ---- The steps of Fill ----

void Rasterizer::Prepare(const Rect& P, int u, uint32_t background) {
    u_ = u;
    background_ = background | 0xFF000000;
    px0_ = P.xmin;
    px1_ = P.xmax;
    dx0_ = P.xmin * u;
    dx1_ = P.xmax * u;
    dy0_ = P.ymin * u;
    dy1_ = P.ymax * u;
    for (int r = 0; r < u; ++r) sampleShift_[size_t(r)] = SampleShift(u, r);
    allRows_ = (1u << u) - 1;
    allSamples_ = u == kMaxUnits ? 0xFFFFu : (1u << (u * u)) - 1;
    for (uint32_t m = 0; m < rowSamples_.size(); ++m) {
        partialMask_[m] = m != 0 && m != allRows_;
        rowSamples_[m] = 0;
        for (int r = 0; r < u; ++r)
            if (m & (1u << r)) rowSamples_[m] |= allRows_ << (r * u);
    }
}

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
        int32_t clippedBy =
            (L.clippedBy >= 0 && size_t(L.clippedBy) < clips.size()) ? clipSlot_[size_t(L.clippedBy)] : -1;
        for (const swf::Fill& f : *L.fills) {
            Slot s;
            s.fill = &f;
            s.ramp = f.kind == swf::Fill::kGradient ? f.ramp->data() : nullptr;
            s.ia = f.ia, s.ib = f.ib, s.ic = f.ic, s.id = f.id, s.itx = f.itx, s.ity = f.ity;
            s.clipParent = clippedBy;
            s.color = f.color;
            s.kind = uint8_t(f.kind);
            s.transparent = f.transparent;
            s.radial = f.radial;
            slots_.push_back(s);
        }
    }
    // Painting fill by fill, bottom first, gives each point the composite of its visible
    // fills when no clipping hides any, and an opaque fill's colours are opaque
    // everywhere, hiding what is below exactly as a list that ends there. Bitmaps
    // marked opaque may still hold transparent pixels.
    layersExact_ = clips.empty();
    for (const Slot& s : slots_) {
        if (!layersExact_) break;
        if (s.transparent) continue;
        if (s.kind == swf::Fill::kBitmap) layersExact_ = false;
        else if (s.kind == swf::Fill::kGradient)
            layersExact_ = std::all_of(s.ramp, s.ramp + 257, [](uint32_t c) { return c >> 24 == 255; });
        else
            layersExact_ = s.color >> 24 == 255;
    }
    // Per slot scratch and state, sized once per call.
    state_.assign(slots_.size(), State{});
    inside_.resize(slots_.size());
    sortedInside_.resize(slots_.size());
    insideCount_ = 0;
    partial_ = 0;
    stamp_ = 0;
    pixelFills_.resize(slots_.size());
    leftSlots_.resize(slots_.size());
    touched_.resize(slots_.size());
    pixelSamples_.resize(slots_.size());
}

void Rasterizer::BuildEdges(const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    pending_.clear();
    pendingY0_.clear();
    const int32_t slots = int32_t(slots_.size());
    auto slot = [slots](int32_t g) { return g >= 0 && g < slots ? g : -1; };
    int32_t base = int32_t(clips.size());
    for (const Layer& L : layers) {
        bool isClip = L.clipGroup >= 0 && size_t(L.clipGroup) < clips.size();
        for (const EdgeRecord& e : *L.edges) {
            if (e.y1 <= dy0_ || e.y0 >= dy1_) continue;
            // Right of the area an edge crosses every scanline at its end, after the
            // last stretch: it changes nothing drawn.
            if (std::min(e.x0, e.x1) >= dx1_) continue;
            Edge a;
            // Two fills each flip parity; one fill flips parity, or with the winding
            // rule adds the direction.
            uint8_t rule = e.rule;
            if (isClip) {
                if (e.fill0 >= 0 && size_t(e.fill0) < L.fills->size() && (*L.fills)[size_t(e.fill0)].isLine)
                    continue;
                if (e.rule == 0 && e.fill1 >= 0) continue;  // both sides are the clip fill: no change
                a.ga = slot(clipSlot_[size_t(L.clipGroup)]);
                a.gb = -1;
                if (rule == 0) rule = 1;
            } else {
                a.ga = slot(e.fill0 >= 0 ? base + e.fill0 : -1);
                a.gb = rule == 0 ? slot(e.fill1 >= 0 ? base + e.fill1 : -1) : -1;
            }
            a.flip = rule <= 1 ? 1 : 0;
            a.add = rule <= 1 ? 0 : e.direction;
            int32_t y0 = std::max(e.y0, dy0_);
            a.y1 = std::min(e.y1, dy1_);
            a.slope = e.slope;
            // x at the centre of the first scanline drawn.
            a.x = e.x + a.slope * (y0 - e.y0);
            pending_.push_back(a);
            pendingY0_.push_back(y0);
        }
        if (!isClip) base += int32_t(L.fills->size());
    }
}
void Rasterizer::SortEdgesByStart() {
    // Bucketed by first scanline, ordered by x within each (edges crossing at one
    // x toggle in either order to the same fill states).
    std::vector<uint32_t>& start = bucketStart_;
    start.assign(size_t(dy1_ - dy0_) + 1, 0);
    for (int32_t y0 : pendingY0_) ++start[size_t(y0 - dy0_) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    sorted_.resize(pending_.size());
    for (size_t i = 0; i < pending_.size(); ++i) sorted_[start[size_t(pendingY0_[i] - dy0_)]++] = pending_[i];
    // Now start[i] is the end of bucket i.
    auto byX = [](const Edge& a, const Edge& b) { return a.x < b.x; };
    size_t b = 0;
    for (size_t i = 0; i + 1 < start.size(); ++i) {
        size_t e = start[i];
        if (e - b > 1) std::sort(sorted_.begin() + ptrdiff_t(b), sorted_.begin() + ptrdiff_t(e), byX);
        b = e;
    }
    pending_.swap(sorted_);
    next_ = 0;
}
inline void Rasterizer::KeepStepped(Edge* act, size_t& keep, const Edge& e) {
    // Insertion sort by x while the stepped edges are kept: their order changes
    // little between scanlines.
    size_t j = keep++;
    if (j > 0 && act[j - 1].x > e.x) {
        Edge moved = e;
        while (j > 0 && act[j - 1].x > moved.x) {
            act[j] = act[j - 1];
            --j;
        }
        act[j] = moved;
    } else if (&act[j] != &e) {
        act[j] = e;
    }
}

void Rasterizer::AdvanceEdges(int32_t sy) {
    // The running edges are in order of x (see KeepStepped); edges starting here
    // are merged in.
    Edge* act = active_.data();
    size_t n = active_.size();
    size_t first = next_, last = bucketStart_[size_t(sy - dy0_)];
    if (last > first) {
        // pending_ is ordered by x within each first scanline: merge from the back.
        next_ = last;
        size_t i = n, j = last, k = n + (last - first);
        active_.resize(k);
        act = active_.data();
        const Edge* in = pending_.data();
        while (j > first) {
            if (i > 0 && act[i - 1].x > in[j - 1].x) act[--k] = act[--i];
            else
                act[--k] = in[--j];
        }
    }
}
void Rasterizer::StepEdges(int32_t sy) {
    size_t keep = 0;
    Edge* act = active_.data();
    for (size_t i = 0; i < active_.size(); ++i) {
        if (act[i].y1 <= sy + 1) continue;
        act[i].x += act[i].slope;
        KeepStepped(act, keep, act[i]);
    }
    active_.resize(keep);
}

bool Rasterizer::DrawPlainRowInLayers(int32_t y, uint32_t* row) {
    // Each fill's stretches inside, then painted bottom fill first over the background:
    // the same pixels as compositing each point's visible fills (see layersExact_),
    // as long as no point has more fills inside than a list holds.
    ClearInside();
    layers_.clear();
    State* state = state_.data();
    auto toggle = [&](int32_t g, int32_t flip, int32_t add, int32_t x) {
        if (!Toggle(g, 0, flip, add)) return;
        State& st = state[g];
        if (st.mask) st.openAt = x;
        else if (x > st.openAt)
            layers_.push_back({g, st.openAt, x, false});
    };
    for (const Edge& e : active_) {
        int32_t xc = int32_t(std::clamp<int64_t>((e.x + 0x7FFF) >> 16, dx0_, dx1_));
        if (xc >= dx1_) break;  // later crossings change nothing drawn
        if (e.ga >= 0) toggle(e.ga, e.flip, e.add, xc);
        if (e.gb >= 0) toggle(e.gb, 1, 0, xc);
        if (insideCount_ > kMaxVisible) return false;
    }
    ForInsideUp([&](int32_t g) { layers_.push_back({g, state[g].openAt, dx1_, false}); });
    PaintLayers(y, row);
    return true;
}

void Rasterizer::SortLayers() {
    // By slot, stable. A few by insertion; more a byte at a time from the lowest
    // (without comparisons whose outcome the processor cannot guess).
    if (layers_.size() <= 32) {
        Layered* l = layers_.data();
        for (size_t i = 1; i < layers_.size(); ++i) {
            if (l[i - 1].g <= l[i].g) continue;
            Layered e = l[i];
            size_t j = i;
            for (; j > 0 && l[j - 1].g > e.g; --j) l[j] = l[j - 1];
            l[j] = e;
        }
        return;
    }
    uint32_t top = 0;
    for (const Layered& l : layers_) top |= uint32_t(l.g);
    layerScratch_.resize(layers_.size());
    for (int shift = 0; shift == 0 || (top >> shift) != 0; shift += 8) {
        uint32_t start[257] = {};
        for (const Layered& l : layers_) ++start[((uint32_t(l.g) >> shift) & 255) + 1];
        for (int k = 1; k <= 256; ++k) start[k] += start[k - 1];
        for (const Layered& l : layers_) layerScratch_[start[(uint32_t(l.g) >> shift) & 255]++] = l;
        layers_.swap(layerScratch_);
    }
}

void Rasterizer::PaintLayers(int py, uint32_t* row) {
    SortLayers();
    std::fill(row, row + (px1_ - px0_), background_);
    for (const Layered& l : layers_)
        if (l.x1 > l.x0)
            PaintFill(slots_[size_t(l.g)], l.x0, py, l.x1 - l.x0, row + (l.x0 - px0_), OverBelow{});
}

void Rasterizer::DrawPlainRow(int32_t y, uint32_t* row) {
    ClearInside();
    // Neighbouring stretches with the same visible fills are painted as one.
    running_ = false;
    auto stretch = [&](int32_t xa, bool changed) {
        if (!changed && running_) return;
        uint32_t n = Visible(nextFills_.data());
        if (running_ && n == runCount_ &&
            std::equal(nextFills_.begin(), nextFills_.begin() + n, runFills_.begin()))
            return;
        EndRun(xa, y, row);
        runFills_.swap(nextFills_);
        runCount_ = n;
        runStart_ = xa;
        running_ = true;
    };
    int32_t cur = dx0_;
    bool changed = true;
    for (const Edge& e : active_) {
        int32_t xc = int32_t(std::clamp<int64_t>((e.x + 0x7FFF) >> 16, dx0_, dx1_));
        if (xc > cur) {
            stretch(cur, changed);
            changed = false;
            cur = xc;
            if (cur == dx1_) break;  // later crossings change nothing drawn
        }
        if (e.ga >= 0) changed |= Toggle(e.ga, 0, e.flip, e.add);
        if (e.gb >= 0) changed |= Toggle(e.gb, 0, 1, 0);
    }
    if (cur < dx1_) stretch(cur, changed);
    EndRun(dx1_, y, row);
}

void Rasterizer::CrossAndStep(int32_t sy, int sub) {
    // The toggles of this sub-scanline, then every edge one step down.
    std::vector<Crossing>& crossings = crossings_[size_t(sub)];
    if (crossings.size() < 2 * active_.size() + 1) crossings.resize(2 * active_.size() + 1);
    Crossing* out = crossings.data();
    size_t n = 0, keep = 0;
    bool right = false;
    Edge* act = active_.data();
    const int64_t xmin = dx0_, xmax = dx1_;
    const int64_t round = 0x7FFF - sampleShift_[size_t(sub)];
    for (size_t i = 0; i < active_.size(); ++i) {
        Edge& e = act[i];
        if (!right) {
            int32_t x = int32_t(std::clamp<int64_t>((e.x + round) >> 16, xmin, xmax));
            right = x >= dx1_;  // at the right end: changes nothing drawn
            if (!right) {
                if (e.ga >= 0) out[n++] = {x, e.ga, e.add, e.flip};
                if (e.gb >= 0) out[n++] = {x, e.gb, 0, 1};
            }
        }
        if (e.y1 <= sy + 1) continue;
        e.x += e.slope;
        KeepStepped(act, keep, e);
    }
    active_.resize(keep);
    out[n] = {INT32_MAX, 0, 0, 0};  // ends the list: no pixel is that far right
    at_[size_t(sub)] = out;
}

int32_t Rasterizer::SplittingSlot(uint32_t& cover) const {
    // The one slot inside some samples of the pixel only, or -1 (also when there are more).
    if (partial_ > 1) return -1;
    int32_t found = -1;
    int n = 0;
    for (uint32_t t = 0; t < touchedCount_; ++t) {
        uint32_t c = state_[size_t(touched_[t])].cover;
        if (c != 0 && c != allSamples_) found = touched_[t], cover = c, ++n;
    }
    // The slot inside on some sub-scanlines only, when it was not crossed here.
    int32_t g = int32_t(partialXor_);
    if (partial_ == 1 && state_[size_t(g)].coverStamp != stamp_)
        found = g, cover = rowSamples_[state_[size_t(g)].mask], ++n;
    return n == 1 ? found : -1;
}

void Rasterizer::NoteWholePixels(int32_t px) {
    // The runs of pixels the slots crossed in px cover whole: one ends before px
    // or after it, one starts at px or after it.
    for (uint32_t t = 0; t < touchedCount_; ++t) {
        int32_t g = touched_[t];
        State& st = state_[size_t(g)];
        bool before = st.startMask == allRows_, here = st.cover == allSamples_, after = st.mask == allRows_;
        if (before && !here) layers_.push_back({g, st.openAt, px, false});
        if (!before && here) st.openAt = px;
        if (!here && after) st.openAt = px + 1;
    }
}

void Rasterizer::SplitOrMix(int32_t from, int32_t to, int py) {
    // Pixels whose samples differ. With a single slot inside some samples only, that
    // fill is painted on the low word only; otherwise the pixel is made here.
    uint32_t cover = 0;
    int32_t g = SplittingSlot(cover);
    if (g >= 0) {
        layers_.push_back({g, from, to, true});
        for (int32_t px = from; px < to; ++px) split_.push_back({px, cover});
        return;
    }
    for (int32_t px = from; px < to; ++px) mixed_.push_back({px, MixedPixel(px, py)});
}

bool Rasterizer::SweepInLayers(int32_t py) {
    // Left to right over the pixels with crossings, noting each fill's runs of pixels
    // it covers whole, and the pixels whose samples differ.
    ClearInside();
    layers_.clear();
    mixed_.clear();
    split_.clear();
    int32_t px = px0_;
    for (;;) {
        int32_t busy = NextBusyPixel();
        if (partial_ != 0 && busy > px) {
            // Inside on some sub-scanlines only: all the pixels up to busy alike, mixed.
            ++stamp_;
            touchedCount_ = 0;
            SplitOrMix(px, busy, py);
        }
        if (busy == px1_) break;
        bool alike = CrossPixel(busy);
        // Painting by layers composites every fill inside: not when a list would
        // have been cut short.
        if (insideCount_ > kMaxVisible) return false;
        NoteWholePixels(busy);
        if (!alike) SplitOrMix(busy, busy + 1, py);
        px = busy + 1;
    }
    ForInsideUp([&](int32_t g) {
        if (state_[size_t(g)].mask == allRows_) layers_.push_back({g, state_[size_t(g)].openAt, px1_, false});
    });
    return true;
}

void Rasterizer::PaintWideRow(int py, uint32_t* row) {
    // Bottom fill first, over the background in both words; then the split pixels
    // average their two words and the mixed ones are put in.
    SortLayers();
    uint64_t* wide = wideRow_.data();
    const int width = px1_ - px0_;
    std::fill(wide, wide + width, uint64_t(background_) << 32 | background_);
    for (const Layered& l : layers_) {
        if (l.x1 <= l.x0) continue;
        uint64_t kept = l.lowOnly ? 0xFFFFFFFF00000000ull : 0;
        PaintFill(slots_[size_t(l.g)], l.x0, py, l.x1 - l.x0, wide + (l.x0 - px0_), OverWords{kept});
    }
    for (int i = 0; i < width; ++i) row[i] = uint32_t(wide[i]);
    for (const Split& sp : split_) {
        uint64_t w = wide[sp.px - px0_];
        uint32_t in = uint32_t(w), out = uint32_t(w >> 32);
        uint32_t nIn = SampleCount(sp.samples), nOut = uint32_t(u_ * u_) - nIn;
        uint32_t rb = (in & 0x00FF00FF) * nIn + (out & 0x00FF00FF) * nOut;
        uint32_t ag = ((in >> 8) & 0x00FF00FF) * nIn + ((out >> 8) & 0x00FF00FF) * nOut;
        row[sp.px - px0_] = Average(rb, ag, nIn + nOut);
    }
    for (const Mixed& m : mixed_) row[m.px - px0_] = m.color;
}

int32_t Rasterizer::NextBusyPixel() const {
    int32_t next = at_[0]->x;
    for (int r = 1; r < u_; ++r) next = std::min(next, at_[size_t(r)]->x);
    if (next >= dx1_) return px1_;
    return px0_ + (u_ == 4 ? (next - dx0_) >> 2 : (next - dx0_) / u_);
}

void Rasterizer::SweepInRuns(int32_t py, uint32_t* row) {
    // Left to right over the pixels with crossings, painting runs of pixels with the
    // same visible fills and making the mixed pixels one by one.
    ClearInside();
    running_ = false;
    int32_t px = px0_;
    for (;;) {
        int32_t busy = NextBusyPixel();
        if (busy > px) AlikePixels(px, busy, py, row);
        if (busy == px1_) break;
        if (CrossPixel(busy)) {
            AlikePixels(busy, busy + 1, py, row);
        } else {
            EndRun(busy, py, row);
            row[busy - px0_] = MixedPixel(busy, py);
        }
        px = busy + 1;
    }
    EndRun(px1_, py, row);
}

void Rasterizer::DrawAntialiasedRow(int32_t py, uint32_t* row) {
    for (int sub = 0; sub < u_; ++sub) {
        int32_t sy = py * u_ + sub;
        AdvanceEdges(sy);
        CrossAndStep(sy, sub);
    }
    if (layersExact_) {
        std::array<const Crossing*, kMaxUnits> at = at_;
        if (SweepInLayers(py)) {
            PaintWideRow(py, row);
            return;
        }
        at_ = at;  // too many fills at one point: again, in runs
    }
    SweepInRuns(py, row);
}

void Rasterizer::Fill(PixelBuffer& buf, const Rect& P, int u, uint32_t background,
                      const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    if (P.IsEmpty() || P.Width() <= 0 || P.Height() <= 0 || u < 1 || u > kMaxUnits) return;
    Prepare(P, u, background);
    PrepareSlots(layers, clips);
    BuildEdges(layers, clips);
    SortEdgesByStart();
    active_.clear();
    runFills_.resize(kMaxVisible);
    nextFills_.resize(kMaxVisible);

    const int width = int(P.xmax - P.xmin);
    row_.assign(size_t(width), 0);
    wideRow_.resize(size_t(width));
    for (int32_t py = P.ymin; py < P.ymax; ++py) {
        if (u == 1) {
            AdvanceEdges(py);
            if (!layersExact_ || !DrawPlainRowInLayers(py, row_.data())) DrawPlainRow(py, row_.data());
            StepEdges(py);
        } else {
            DrawAntialiasedRow(py, row_.data());
        }
        buf.WriteSpan(P.xmin, py, width, row_.data());
    }
}

}  // namespace swf

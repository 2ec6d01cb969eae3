#include "rasterizer.h"

#include <algorithm>

namespace swf {

uint32_t Rasterizer::Over(uint32_t top, uint32_t below) {
    uint32_t inv = 256 - (top >> 24);
    if (inv == 1) return top;  // opaque
    // Two channels per word: alpha/green and red/blue.
    uint32_t rb = ((((below & 0x00FF00FF) * inv) >> 8) & 0x00FF00FF);
    uint32_t ag = ((((below >> 8) & 0x00FF00FF) * inv) & 0xFF00FF00);
    uint32_t sum_rb = (top & 0x00FF00FF) + rb;
    uint32_t sum_ag = ((top >> 8) & 0x00FF00FF) + (ag >> 8);
    // Clamp each channel at 255.
    if (sum_rb & 0x01000000) sum_rb = (sum_rb & 0x0000FFFF) | 0x00FF0000;
    if (sum_rb & 0x00000100) sum_rb = (sum_rb & 0xFFFF0000) | 0x000000FF;
    if (sum_ag & 0x01000000) sum_ag = (sum_ag & 0x0000FFFF) | 0x00FF0000;
    if (sum_ag & 0x00000100) sum_ag = (sum_ag & 0xFFFF0000) | 0x000000FF;
    return (sum_rb & 0x00FF00FF) | ((sum_ag & 0x00FF00FF) << 8);
}

void Rasterizer::Toggle(int32_t g, int delta, bool parity) {
    if (g < 0 || size_t(g) >= counts_.size()) return;
    int32_t before = counts_[size_t(g)];
    int32_t after = parity ? (before ^ 1) : before + delta;
    counts_[size_t(g)] = after;
    if ((before == 0) == (after == 0)) return;
    auto it = std::lower_bound(active_.begin(), active_.end(), g);
    if (after != 0) active_.insert(it, g);
    else if (it != active_.end() && *it == g) active_.erase(it);
}

bool Rasterizer::ClipVisible(int32_t c) const {
    for (int guard = 0; c >= 0 && guard < 256; ++guard) {
        if (counts_[size_t(c)] == 0) return false;
        c = fills_[size_t(c)].clipParent;
    }
    return true;
}

void Rasterizer::ResolveSpan() {
    visible_.clear();
    spanSolid_ = true;
    bool opaque = false;
    for (size_t i = active_.size(); i-- > 0 && visible_.size() < 255;) {
        const GlobalFill& gf = fills_[size_t(active_[i])];
        if (!gf.fill) continue;
        if (!ClipVisible(gf.clipParent)) continue;
        visible_.push_back(active_[i]);
        if (gf.fill->kind != swf::Fill::kSolid) spanSolid_ = false;
        if (!gf.fill->transparent) { opaque = true; break; }
    }
    if (spanSolid_) {
        uint32_t c = opaque ? 0 : background_;
        for (size_t i = visible_.size(); i-- > 0;) c = Over(fills_[size_t(visible_[i])].fill->color, c);
        spanColor_ = c;
    }
    (void)opaque;
}

uint32_t Rasterizer::FillColor(const swf::Fill& f, int px, int py) {
    switch (f.kind) {
        case swf::Fill::kGradient: {
            int64_t u = f.ia * px + f.ic * py + f.itx + (f.ia + f.ic) / 2;
            int idx;
            if (!f.radial) {
                idx = int(std::clamp<int64_t>((u + (int64_t(16384) << 16)) >> 23, 0, 256));
            } else {
                int64_t v = f.ib * px + f.id * py + f.ity + (f.ib + f.id) / 2;
                int64_t ux = std::clamp<int64_t>(u >> 16, -(1 << 20), 1 << 20);
                int64_t vy = std::clamp<int64_t>(v >> 16, -(1 << 20), 1 << 20);
                int64_t d2 = ux * ux + vy * vy;
                // Squares of index * 64 twips; walk from the previous pixel's index.
                idx = std::clamp(lastRadial_, 0, 256);
                while (idx < 256 && int64_t(idx + 1) * (idx + 1) * 4096 <= d2) ++idx;
                while (idx > 0 && int64_t(idx) * idx * 4096 > d2) --idx;
                lastRadial_ = idx;
            }
            return (*f.ramp)[size_t(idx)];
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

uint32_t Rasterizer::ColorAt(int px, int py) {
    if (spanSolid_) return spanColor_;
    uint32_t c = background_;
    for (size_t i = visible_.size(); i-- > 0;) c = Over(FillColor(*fills_[size_t(visible_[i])].fill, px, py), c);
    return c;
}

void Rasterizer::Fill(CBitBuffer& buf, const Rect& P, int u, uint32_t background,
                      const std::vector<Layer>& layers, const std::vector<ClipGroup>& clips) {
    if (P.IsEmpty() || P.Width() <= 0 || P.Height() <= 0) return;
    background_ = background | 0xFF000000;
    fills_.clear();
    std::vector<int32_t> clipGlobal(clips.size(), -1);
    for (size_t c = 0; c < clips.size(); ++c) {
        clipGlobal[c] = int32_t(fills_.size());
        fills_.push_back({nullptr, -1});
    }
    for (size_t c = 0; c < clips.size(); ++c)
        if (clips[c].parent >= 0 && size_t(clips[c].parent) < clips.size())
            fills_[size_t(clipGlobal[c])].clipParent = clipGlobal[size_t(clips[c].parent)];

    const int32_t dy0 = P.ymin * u, dy1 = P.ymax * u, dx0 = P.xmin * u, dx1 = P.xmax * u;
    std::vector<ActiveEdge> pending;
    for (const Layer& L : layers) {
        int32_t base = int32_t(fills_.size());
        int32_t clippedBy = (L.clippedBy >= 0 && size_t(L.clippedBy) < clips.size()) ? clipGlobal[size_t(L.clippedBy)] : -1;
        bool isClip = L.clipGroup >= 0 && size_t(L.clipGroup) < clips.size();
        if (!isClip)
            for (const auto& f : *L.fills) fills_.push_back({&f, clippedBy});
        for (const EdgeRecord& e : *L.edges) {
            if (e.y1 <= dy0 || e.y0 >= dy1) continue;
            int32_t g0, g1 = -1;
            uint8_t rule = e.rule;
            if (isClip) {
                if (e.fill0 >= 0 && size_t(e.fill0) < L.fills->size() && (*L.fills)[size_t(e.fill0)].isLine) continue;
                g0 = clipGlobal[size_t(L.clipGroup)];
                if (rule == 0) rule = 1, g1 = -1;  // both sides are the clip fill: toggling twice is no change
                if (e.rule == 0 && e.fill1 >= 0) continue;
            } else {
                g0 = e.fill0 >= 0 ? base + e.fill0 : -1;
                g1 = e.fill1 >= 0 ? base + e.fill1 : -1;
            }
            ActiveEdge a;
            a.y0 = std::max(e.y0, dy0);
            a.y1 = std::min(e.y1, dy1);
            a.slope = ((int64_t(e.x1) - e.x0) << 16) / (int64_t(e.y1) - e.y0);
            // x at the centre of the first scanline.
            a.x = (int64_t(e.x0) << 16) + a.slope * (a.y0 - e.y0) + a.slope / 2;
            a.dir = e.direction;
            a.rule = rule;
            a.g0 = g0;
            a.g1 = g1;
            pending.push_back(a);
        }
    }
    std::sort(pending.begin(), pending.end(), [](const ActiveEdge& a, const ActiveEdge& b) { return a.y0 < b.y0; });
    counts_.assign(fills_.size(), 0);
    active_.clear();

    const int width = int(P.xmax - P.xmin);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    std::vector<uint32_t> accRB, accAG;
    if (u > 1) { accRB.assign(size_t(width), 0); accAG.assign(size_t(width), 0); }
    std::vector<ActiveEdge> act;
    size_t next = 0;
    for (int32_t sy = dy0; sy < dy1; ++sy) {
        int py = sy / u;
        // Drop finished edges, add the ones starting here.
        act.erase(std::remove_if(act.begin(), act.end(), [&](const ActiveEdge& e) { return e.y1 <= sy; }), act.end());
        while (next < pending.size() && pending[next].y0 <= sy) act.push_back(pending[next++]);
        // Insertion sort by x: the order changes little between scanlines.
        for (size_t i = 1; i < act.size(); ++i) {
            ActiveEdge e = act[i];
            size_t j = i;
            while (j > 0 && act[j - 1].x > e.x) { act[j] = act[j - 1]; --j; }
            act[j] = e;
        }
        for (int32_t g : active_) counts_[size_t(g)] = 0;
        active_.clear();
        int32_t cur = dx0;
        ResolveSpan();
        auto emit = [&](int32_t xa, int32_t xb) {
            xa = std::max(xa, cur);
            xb = std::min(xb, dx1);
            if (xb <= xa) return;
            if (u == 1) {
                if (spanSolid_) std::fill(row.begin() + (xa - dx0), row.begin() + (xb - dx0), spanColor_);
                else for (int32_t x = xa; x < xb; ++x) row[size_t(x - dx0)] = ColorAt(x, py);
            } else {
                int32_t q = xa;
                while (q < xb) {
                    int px = q / u;
                    int32_t pend = std::min(xb, (px + 1) * u);
                    uint32_t n = uint32_t(pend - q);
                    uint32_t c = ColorAt(px, py);
                    size_t i = size_t(px - P.xmin);
                    if (n == uint32_t(u) && spanSolid_) {
                        // Whole pixels of one colour.
                        int32_t full = (xb - q) / u;
                        uint32_t rb = (c & 0x00FF00FF) * uint32_t(u), ag = ((c >> 8) & 0x00FF00FF) * uint32_t(u);
                        for (int32_t k = 0; k < full; ++k) { accRB[i + size_t(k)] += rb; accAG[i + size_t(k)] += ag; }
                        q += full * u;
                        continue;
                    }
                    accRB[i] += (c & 0x00FF00FF) * n;
                    accAG[i] += ((c >> 8) & 0x00FF00FF) * n;
                    q = pend;
                }
            }
            cur = xb;
        };
        for (const ActiveEdge& e : act) {
            int32_t xc = int32_t(std::clamp<int64_t>((e.x + 0x7FFF) >> 16, dx0, dx1));
            if (xc > cur) emit(cur, xc);
            if (e.rule == 0) { Toggle(e.g0, 0, true); Toggle(e.g1, 0, true); }
            else if (e.rule == 1) Toggle(e.g0, 0, true);
            else Toggle(e.g0, e.dir, false);
            ResolveSpan();
        }
        emit(cur, dx1);
        for (ActiveEdge& e : act) e.x += e.slope;
        if (u == 1) {
            buf.WriteSpan(P.xmin, py, width, row.data());
        } else if ((sy + 1) % u == 0 || sy + 1 == dy1) {
            uint32_t shift = u == 4 ? 4 : 0;
            for (int i = 0; i < width; ++i) {
                uint32_t rb = accRB[size_t(i)], ag = accAG[size_t(i)];
                if (shift) { rb = (rb >> shift) & 0x00FF00FF; ag = (ag >> shift) & 0x00FF00FF; }
                row[size_t(i)] = rb | (ag << 8) | 0xFF000000;
            }
            buf.WriteSpan(P.xmin, py, width, row.data());
            std::fill(accRB.begin(), accRB.end(), 0);
            std::fill(accAG.begin(), accAG.end(), 0);
        }
    }
}

}  // namespace swf

/*
 * Compare fills four rectangles of the client area, the whole stage, an off-centre part, one row
 * and one column, each drawn twice from one gathered set of layers: once by swf::Rasterizer and
 * once by ReferenceRasterizer, into separate 32-bit buffers. It reports the first pixel that
 * differs. Collect walks the display tree to gather those layers and clip groups. A visible
 * clipping child opens a group that clips its later siblings up to its clipDepth.
 */
#include "reference_comparison.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "reference_rasterizer.h"
#include "swf/pixel_buffer.h"

namespace myravia::test {

namespace {
bool Drawable(const swf::PlacedObject* o) {
    uint8_t k = o->Kind();
    return k == swf::kShapeCharacter || k == swf::kMorphCharacter || k == swf::kTextCharacter;
}
}  // namespace

void ReferenceComparison::Collect(swf::PlacedObject* parent, const swf::Rect& area, int32_t clippedBy,
                                  int clipNesting, int32_t clipGroup, int depth) {
    // A bound on recursion depth for deep or cyclic trees.
    if (depth > swf::DisplayTree::kMaxNesting + 8) return;
    struct ActiveClip {
        uint16_t until;
        int32_t group;
    };
    std::vector<ActiveClip> active;
    for (auto& child : parent->children) {
        swf::PlacedObject* c = child.get();
        // Drops the clips whose range ended before this child. For example, a clip at depth 1 with
        // clipDepth 5 still clips siblings at depths 2 to 5 but not 6.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const ActiveClip& a) { return a.until < c->depth; }),
                     active.end());
        // Inside an active clip, the innermost one clips this child; otherwise the clip inherited
        // from the parent applies.
        int32_t by = active.empty() ? clippedBy : active.back().group;
        if (!c->visible) continue;
        // A clip starts a new group only outside another clip shape's subtree and within the
        // nesting limit; otherwise it is drawn as an ordinary object.
        if (clipGroup < 0 && c->clipDepth != 0 && clipNesting < swf::Renderer::kMaxClipNesting) {
            int32_t g = int32_t(clips_.size());
            clips_.push_back({by});
            if (Drawable(c) && c->wasDrawn) layers_.push_back({&c->edges, &c->fills, g, -1});
            Collect(c, area, by, clipNesting + 1, g, depth + 1);
            active.push_back({c->clipDepth, g});
            continue;
        }
        if (Drawable(c) && c->wasDrawn && c->deviceBounds.Overlaps(area))
            layers_.push_back({&c->edges, &c->fills, clipGroup, clipGroup >= 0 ? -1 : by});
        Collect(c, area, by, clipNesting, clipGroup, depth + 1);
    }
}

std::string ReferenceComparison::CompareRect(const swf::Rect& p, int width, int height) {
    const swf::DisplayTree& tree = player_.tree;
    // Device units are quarter pixels in high quality, so pixel rect 0..20 is gathered as 0..80.
    int u = tree.highQuality ? 4 : 1;
    uint32_t bg = tree.hasBackground ? (0xFF000000u | (uint32_t(tree.background.r) << 16) |
                                        (uint32_t(tree.background.g) << 8) | tree.background.b)
                                     : 0xFFFFFFFFu;
    layers_.clear();
    clips_.clear();
    Collect(&player_.tree.root, swf::Rect::Make(p.xmin * u, p.xmax * u, p.ymin * u, p.ymax * u), -1, 0, -1,
            0);
    swf::PixelBuffer ours, old;
    ours.Create(width, height, 32);
    old.Create(width, height, 32);
    swf::Rasterizer().Fill(ours, p, u, bg, layers_, clips_);
    ReferenceRasterizer().Fill(old, p, u, bg, layers_, clips_);
    for (int y = 0; y < height; ++y) {
        // Equal rows are skipped with one memcmp; only a row that differs is searched pixel by
        // pixel.
        if (std::memcmp(ours.Row(y), old.Row(y), size_t(ours.Stride())) == 0) continue;
        for (int x = 0; x < ours.Width(); ++x) {
            if (ours.PixelRgb(x, y) == old.PixelRgb(x, y)) continue;
            char msg[200];
            std::snprintf(msg, sizeof msg,
                          "%s: pixel (%d, %d) of rect x %d..%d y %d..%d is %06x, the reference %06x",
                          u == 1 ? "plain" : "anti-aliased", x, y, p.xmin, p.xmax, p.ymin, p.ymax,
                          ours.PixelRgb(x, y), old.PixelRgb(x, y));
            return msg;
        }
    }
    return "";
}

std::string ReferenceComparison::Compare(swf::MoviePlayer& player) {
    if (!player.host) return "";
    swf::Rect client = player.host->GetClientRect();
    int w = int(client.Width()), h = int(client.Height());
    // Stages that are empty or wider or taller than 4096 pixels are not compared.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return "";
    player.renderer.UpdateObjects();
    ReferenceComparison c(player);
    // The whole stage, an off-centre part, one row and one column.
    const swf::Rect rects[] = {
        swf::Rect::Make(0, w, 0, h),
        swf::Rect::Make(w / 3, w - w / 5, h / 4 + 1, h - h / 3),
        swf::Rect::Make(0, w, h / 2, h / 2 + 1),
        swf::Rect::Make(w / 2, w / 2 + 1, 0, h),
    };
    for (const swf::Rect& r : rects) {
        // Skips rectangles that come out empty on tiny stages. With h = 1, the off-centre part
        // spans y 1..1.
        if (r.xmin >= r.xmax || r.ymin >= r.ymax) continue;
        std::string diff = c.CompareRect(r, w, h);
        if (!diff.empty()) return diff;
    }
    return "";
}

}  // namespace myravia::test

/*
 * Turns the display tree into pixels in two passes. Update walks the tree depth-first, composing
 * each child's matrix and colour transform onto its parent's. It rebuilds the edges of drawable
 * objects whose inputs changed and invalidates their old and new device bounds. Render runs that
 * pass first, then for each dirty rectangle refills layers_ and clips_ with what touches it and
 * hands them to the rasterizer.
 */
#include "renderer.h"

#include <algorithm>

#include "edge_builder.h"
#include "movie_player.h"

namespace swf {

// Only shapes, morph shapes and text own edges; other kinds are walked only for their children.
static bool Drawable(const PlacedObject* o) {
    uint8_t k = o->Kind();
    return k == kShapeCharacter || k == kMorphCharacter || k == kTextCharacter;
}

Matrix Renderer::DeviceMatrix(const PlacedObject* o) const {
    Matrix m = Matrix::Identity();
    // Stops below the root, so the root's own matrix is left out, as in Update, which starts from
    // the view matrix.
    for (const PlacedObject* p = o; p && p != &player_->tree.root; p = p->parent) m = m.Concat(p->matrix);
    return m.Concat(player_->tree.view);
}

void Renderer::Update(PlacedObject* o, const Matrix& m, const ColorTransform& cx, bool hidden, int depth) {
    DisplayTree& tree = player_->tree;
    for (auto& child : o->children) {
        PlacedObject* c = child.get();
        // Hiding passes down: a child of a hidden object is hidden too.
        bool hide = hidden || !c->visible;
        Matrix cm = c->matrix.Concat(m);
        ColorTransform ccx = cx.Compose(c->colorTransform);
        if (Drawable(c)) {
            if (hide) {
                // A hidden object that was drawn has the area it last covered repainted.
                if (c->wasDrawn) tree.Invalidate(c->deviceBounds);
                c->wasDrawn = false;
            } else if (c->needsRebuild || !c->wasDrawn || !(c->builtMatrix == cm) ||
                       !(c->builtCxform == ccx) || c->builtView != tree.viewGeneration) {
                // The old bounds are invalidated here and the new ones after the build, so both
                // the spot it left and the spot it reached are repainted.
                if (c->wasDrawn) tree.Invalidate(c->deviceBounds);
                c->edges.clear();
                c->fills.clear();
                EdgeBuilder::Options opt;
                opt.highQuality = tree.highQuality;
                opt.smoothBitmaps = tree.smoothBitmaps;
                // Matches the u used in Render, so device bounds are four times the pixel size in
                // high quality.
                opt.unitsPerPixel = tree.highQuality ? 4 : 1;
                const CharacterDictionary* dict = c->timeline ? c->timeline->dictionary.get() : nullptr;
                EdgeBuilder builder(dict, opt);
                c->deviceBounds = builder.Build(*c->character, c->ratio, cm, ccx, c->edges, c->fills);
                c->builtMatrix = cm;
                c->builtCxform = ccx;
                c->builtView = tree.viewGeneration;
                c->wasDrawn = true;
                tree.Invalidate(c->deviceBounds);
            }
        }
        // Cleared for every child, drawable or not, hidden or not.
        c->needsRebuild = false;
        // Collect stops at the same depth limit.
        if (depth < DisplayTree::kMaxNesting + 8) Update(c, cm, ccx, hide, depth + 1);
    }
}

void Renderer::UpdateObjects() {
    Update(&player_->tree.root, player_->tree.view, ColorTransform::Identity(), false, 0);
}

void Renderer::Collect(PlacedObject* parent, const Rect& area, int32_t clippedBy, int clipNesting,
                       int32_t clipGroup, int depth) {
    if (depth > DisplayTree::kMaxNesting + 8) return;
    struct ActiveClip {
        uint16_t until;
        int32_t group;
    };
    std::vector<ActiveClip> active;
    for (auto& child : parent->children) {
        PlacedObject* c = child.get();
        while (!active.empty() && active.back().until < c->depth) active.pop_back();
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const ActiveClip& a) { return a.until < c->depth; }),
                     active.end());
        int32_t by = active.empty() ? clippedBy : active.back().group;
        if (!c->visible) continue;
        // Inside a clipping layer's own subtree, or past kMaxClipNesting, a clip depth is ignored
        // and the object is handled as an ordinary layer.
        if (clipGroup < 0 && c->clipDepth != 0 && clipNesting < kMaxClipNesting) {
            // A clipping layer draws nothing; its shape gates the siblings up to its clip depth.
            int32_t g = int32_t(clips_.size());
            clips_.push_back({by});
            // The mask layer is added without testing its bounds against the area.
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

Rect Renderer::Render(PixelBuffer& buf) {
    DisplayTree& tree = player_->tree;
    UpdateObjects();
    int u = tree.highQuality ? 4 : 1;
    std::vector<Rect> rects = tree.dirty.TakeForRender();
    Rect drawn;
    // Opaque background packed as 0xAARRGGBB, or opaque white when the movie sets none.
    uint32_t bg = tree.hasBackground ? (0xFF000000u | (uint32_t(tree.background.r) << 16) |
                                        (uint32_t(tree.background.g) << 8) | tree.background.b)
                                     : 0xFFFFFFFFu;
    for (const Rect& r : rects) {
        // Device units to pixels, rounding min down and max up: with u = 4, xmin -5 gives -2 and
        // xmax 9 gives 3.
        int32_t x0 = r.xmin >= 0 ? r.xmin / u : -((-r.xmin + u - 1) / u);
        int32_t y0 = r.ymin >= 0 ? r.ymin / u : -((-r.ymin + u - 1) / u);
        int32_t x1 = (r.xmax + u - 1) / u, y1 = (r.ymax + u - 1) / u;
        Rect p = Rect::Make(std::max(0, x0), std::min(buf.Width(), x1), std::max(0, y0),
                            std::min(buf.Height(), y1));
        if (p.xmin >= p.xmax || p.ymin >= p.ymax) continue;
        // The area is widened back to whole pixels so Collect sees every object touching those
        // pixels.
        Rect area = Rect::Make(p.xmin * u, p.xmax * u, p.ymin * u, p.ymax * u);
        layers_.clear();
        clips_.clear();
        Collect(&tree.root, area, -1, 0, -1, 0);
        rasterizer_.Fill(buf, p, u, bg, layers_, clips_);
        drawn.Union(p);
    }
    return drawn;
}

}  // namespace swf

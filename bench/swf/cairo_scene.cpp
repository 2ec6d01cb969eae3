/*
 * Turns a MoviePlayer's current stage into cairo paths. Capture walks the visible display tree
 * depth first, rebuilds each shape, morph or text geometry through EdgeBuilder and stores it with
 * a twips-to-pixels matrix taken from the renderer's DeviceMatrix. Draw replays the stored items:
 * for each fill style it gathers the segments bordering that fill, turns each quadratic curve into
 * a cubic and fills with a colour or gradient pattern; then it strokes each line style. Capture
 * has to run before Draw, which only reads the stored items.
 */
#include "cairo_scene.h"

#include <cmath>

#include "swf/edge_builder.h"
#include "swf/movie_player.h"

namespace {
// An invisible object is skipped with all its descendants, as the continue comes before the
// recursion; parents are collected before their children.
void Collect(swf::MoviePlayer& p, swf::PlacedObject* o, std::vector<swf::PlacedObject*>& out) {
    for (auto& c : o->children) {
        if (!c->visible) continue;
        uint8_t k = c->Kind();
        if (k == swf::kShapeCharacter || k == swf::kMorphCharacter || k == swf::kTextCharacter)
            out.push_back(c.get());
        Collect(p, c.get(), out);
    }
}

// Types without bit 0x10 are solid; 0x12 is radial and any other type with 0x10 is linear, over
// the gradient square -16384..16384. The caller destroys the returned pattern.
cairo_pattern_t* Pattern(const swf::ShapeGeometry::FillStyle& f, const double* m) {
    if (!(f.type & 0x10)) {
        return cairo_pattern_create_rgba(f.color.r / 255.0, f.color.g / 255.0, f.color.b / 255.0,
                                         f.color.a / 255.0);
    }
    cairo_pattern_t* pat = f.type == 0x12 ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 16384)
                                          : cairo_pattern_create_linear(-16384, 0, 16384, 0);
    for (const auto& s : f.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.ratio / 255.0, s.color.r / 255.0, s.color.g / 255.0,
                                          s.color.b / 255.0, s.color.a / 255.0);
    // Gradient space -> twips -> pixels, inverted for cairo (user space -> pattern space).
    const swf::Matrix& g = f.matrix;
    cairo_matrix_t gm, om, full;
    cairo_matrix_init(&gm, g.a / 65536.0, g.b / 65536.0, g.c / 65536.0, g.d / 65536.0, g.tx, g.ty);
    cairo_matrix_init(&om, m[0], m[1], m[2], m[3], m[4], m[5]);
    // Multiplying gm by om applies the gradient matrix first, then twips to pixels; a singular
    // result leaves the pattern's identity matrix in place.
    cairo_matrix_multiply(&full, &gm, &om);
    if (cairo_matrix_invert(&full) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(pat, &full);
    return pat;
}
}  // namespace

void CairoScene::Capture(swf::MoviePlayer& p) {
    items_.clear();
    std::vector<swf::PlacedObject*> objs;
    Collect(p, &p.tree.root, objs);
    // In high quality the device matrix is divided by 4 to bring it back to plain pixels.
    double unit = p.tree.highQuality ? 4.0 : 1.0;
    for (swf::PlacedObject* o : objs) {
        Item it;
        swf::EdgeBuilder b(o->timeline ? o->timeline->dictionary.get() : nullptr, {});
        // An object whose geometry cannot be built gets no item.
        if (!b.Geometry(*o->character, o->ratio, it.geometry)) continue;
        swf::Matrix dm = p.renderer.DeviceMatrix(o);
        it.m[0] = dm.a / 65536.0 / unit;
        it.m[1] = dm.b / 65536.0 / unit;
        it.m[2] = dm.c / 65536.0 / unit;
        it.m[3] = dm.d / 65536.0 / unit;
        it.m[4] = dm.tx / unit;
        it.m[5] = dm.ty / unit;
        items_.push_back(std::move(it));
    }
}

void CairoScene::Draw(cairo_t* cr) const {
    for (const Item& it : items_) {
        const auto& g = it.geometry;
        auto map = [&](double x, double y, double& ox, double& oy) {
            ox = it.m[0] * x + it.m[2] * y + it.m[4];
            oy = it.m[1] * x + it.m[3] * y + it.m[5];
        };
        auto path = [&](auto want) {
            cairo_new_path(cr);
            // The far-off sentinel forces a move on the first segment; afterwards a move is only
            // emitted when a segment does not start where the previous one ended, so joined
            // segments stay one subpath.
            double lx = 1e300, ly = 1e300;
            for (const auto& s : g.segments) {
                if (!want(s)) continue;
                double x0, y0, cx, cy, x1, y1;
                map(s.x0, s.y0, x0, y0);
                map(s.cx, s.cy, cx, cy);
                map(s.x1, s.y1, x1, y1);
                if (x0 != lx || y0 != ly) cairo_move_to(cr, x0, y0);
                // A quadratic becomes a cubic by putting each cubic control point two thirds of
                // the way from an end to the quadratic control; x0 = 0, cx = 3, x1 = 6 gives 2 and
                // 4.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0),
                               x1 + 2.0 / 3 * (cx - x1), y1 + 2.0 / 3 * (cy - y1), x1, y1);
                lx = x1;
                ly = y1;
            }
        };
        // Glyph outlines fill by winding; other shapes by even-odd.
        cairo_set_fill_rule(cr, g.glyph ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        // Style indices are 1-based; a segment joins the path if either of its sides uses fill f.
        for (size_t f = 1; f <= g.fills.size(); ++f) {
            path([&](const swf::ShapeGeometry::Segment& s) { return s.fill0 == f || s.fill1 == f; });
            cairo_pattern_t* pat = Pattern(g.fills[f - 1], it.m);
            cairo_set_source(cr, pat);
            cairo_fill(cr);
            cairo_pattern_destroy(pat);
        }
        for (size_t l = 1; l <= g.lines.size(); ++l) {
            path([&](const swf::ShapeGeometry::Segment& s) { return s.line == l; });
            const auto& ls = g.lines[l - 1];
            // The width is scaled by the root mean square of the matrix's linear part, which
            // equals s for a rotation with uniform scale s; width 20 at scale 0.05 gives 1, and
            // anything thinner is raised to one pixel.
            double w =
                ls.width *
                std::sqrt((it.m[0] * it.m[0] + it.m[1] * it.m[1] + it.m[2] * it.m[2] + it.m[3] * it.m[3]) /
                          2);
            cairo_set_line_width(cr, std::max(1.0, w));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgba(cr, ls.color.r / 255.0, ls.color.g / 255.0, ls.color.b / 255.0,
                                  ls.color.a / 255.0);
            cairo_stroke(cr);
        }
    }
}

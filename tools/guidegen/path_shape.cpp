/*
 * Converts a QPainterPath into ShapeBuilder edges in scaled integer units. Append walks the path's
 * elements and keeps the unscaled pen position for cubic segments, handing each step to an
 * Emitter. The Emitter rounds points, skips zero-length edges and splits cubics until a single
 * quadratic fits within the tolerance. The fill is set once, before the first subpath, and every
 * subpath is closed back to its start.
 */
#include "path_shape.h"

#include <QPointF>

#include <cmath>

namespace {

struct Emitter {
    swf_author::ShapeBuilder& shape;
    double scale;
    double tolerance;
    QPoint last;
    QPoint start;

    QPoint Units(QPointF p) const {
        return {int(std::lround(p.x() * scale)), int(std::lround(p.y() * scale))};
    }

    void MoveTo(QPointF p) {
        last = start = Units(p);
        shape.MoveTo(last.x(), last.y());
    }
    void LineTo(QPointF p) {
        const QPoint q = Units(p);
        // After rounding, a point equal to the last one would make a zero-length edge, so it is
        // dropped.
        if (q == last) return;
        shape.LineTo(q.x(), q.y());
        last = q;
    }
    void QuadTo(QPointF c, QPointF p) {
        const QPoint qc = Units(c), qp = Units(p);
        if (qp == last && qc == last) return;
        // A control point lying on either end makes the curve straight, so a line edge is written
        // instead.
        if (qc == last || qc == qp) {
            LineTo(p);
            return;
        }
        shape.CurveTo(qc.x(), qc.y(), qp.x(), qp.y());
        last = qp;
    }
    // The quadratic through the cubic's ends whose control point is the mean of
    // the two tangent intersections; its distance from the cubic is at most
    // sqrt(3)/36 |p3 - 3 c2 + 3 c1 - p0|, so halving until that is small enough.
    void CubicTo(QPointF p0, QPointF c1, QPointF c2, QPointF p3, int depth = 0) {
        const QPointF d = p3 - 3 * c2 + 3 * c1 - p0;
        const double error = std::sqrt(3.0) / 36.0 * std::hypot(d.x(), d.y()) * scale;
        // There are at most eight halvings, so one cubic yields at most 256 quadratics. A cubic
        // that is an exactly raised quadratic has d = 0 and gives back that quadratic's control
        // point.
        if (error <= tolerance || depth >= 8) {
            QuadTo((3 * (c1 + c2) - p0 - p3) / 4, p3);
            return;
        }
        const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, m = (ab + bc) / 2;
        CubicTo(p0, a, ab, m, depth + 1);
        CubicTo(m, bc, c, p3, depth + 1);
    }
    void Close() {
        // closeSubpath already adds the closing edge; in that case last equals start and nothing
        // more is written.
        if (last != start) {
            shape.LineTo(start.x(), start.y());
            last = start;
        }
    }
};

}  // namespace

void PathShape::Append(swf_author::ShapeBuilder& shape, const QPainterPath& path, double scale, int fill,
                       double tolerance) {
    Emitter e{shape, scale, tolerance, {}, {}};
    bool styled = false;
    bool open = false;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element el = path.elementAt(i);
        switch (el.type) {
        case QPainterPath::MoveToElement:
            if (open) e.Close();
            e.MoveTo(el);
            if (!styled) {
                shape.Change(0, fill, -1);
                styled = true;
            }
            open = true;
            break;
        case QPainterPath::LineToElement: e.LineTo(el); break;
        case QPainterPath::CurveToElement: {
            // A CurveToElement is followed by two data elements. i skips past them, and current
            // becomes the end point that the next cubic starts from.
            const QPointF c1 = el, c2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
            e.CubicTo(current, c1, c2, p3);
            i += 2;
            current = p3;
            continue;
        }
        case QPainterPath::CurveToDataElement: break;
        }
        current = el;
    }
    if (open) e.Close();
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "character.h"
#include "color_transform.h"
#include "edge_record.h"
#include "fill.h"
#include "matrix.h"
#include "rect.h"
#include "shape_geometry.h"

namespace swf {

class CharacterDictionary;

// Turns a character under a transform into y-monotonic straight edges and
// prepared fills, in device units.
class EdgeBuilder {
public:
    static constexpr int32_t kCoordLimit = 1 << 24;
    static constexpr size_t kMaxEdges = 400000;

    struct Options {
        bool highQuality = true;
        bool smoothBitmaps = false;
        int unitsPerPixel = 1;  // 4 with high quality
    };

    EdgeBuilder(const CharacterDictionary* dictionary, Options options)
        : dictionary_(dictionary), options_(options) {}

    // Returns the device bounds of the edges built.
    Rect Build(const Character& character, uint16_t ratio, const Matrix& m, const ColorTransform& cx,
               std::vector<EdgeRecord>& edges, std::vector<Fill>& fills);
    // Geometry of a character in twips (shapes, morph shapes, texts).
    bool Geometry(const Character& character, uint16_t ratio, ShapeGeometry& out) const;

private:
    void AddGeometry(const ShapeGeometry& g, const Matrix& m, const ColorTransform& cx,
                     std::vector<EdgeRecord>& edges, std::vector<Fill>& fills);
    Fill PrepareFill(const ShapeGeometry::FillStyle& style, const Matrix& m, const ColorTransform& cx) const;
    void TextGeometry(const Character& text, ShapeGeometry& out) const;
    // Points in 1/256 of a device unit.
    void AddLine(std::vector<EdgeRecord>& edges, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t rule,
                 int32_t f0, int32_t f1);
    void AddPolygon(std::vector<EdgeRecord>& edges, const int64_t* pts, int n, int32_t fill);
    // width in whole units (plain thin lines), fineWidth the exact one.
    void Stroke(std::vector<EdgeRecord>& edges, const std::vector<int64_t>& poly, int32_t width,
                double fineWidth, bool startCap, int32_t fill);
    bool StrokeStrip(std::vector<EdgeRecord>& edges, const std::vector<int64_t>& poly, double half,
                     int32_t fill);

    const CharacterDictionary* dictionary_;
    Options options_;
    Rect bounds_;
    std::vector<double> normals_;  // scratch of StrokeStrip
    std::vector<int64_t> strip_;
};

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color_transform.h"
#include "matrix.h"
#include "pixel_buffer.h"
#include "rasterizer.h"
#include "rect.h"

namespace swf {

class MoviePlayer;
struct PlacedObject;

// Keeps each object's edges current and draws the dirty rectangles.
class Renderer {
public:
    static constexpr int kMaxClipNesting = 64;

    explicit Renderer(MoviePlayer* player) : player_(player) {}
    // Returns the union of the drawn areas in buffer pixels.
    Rect Render(PixelBuffer& buffer);
    // Rebuilds changed objects' edges and invalidates what moved.
    void UpdateObjects();
    // Accumulated object-to-device transform of an object.
    Matrix DeviceMatrix(const PlacedObject* object) const;

private:
    void Update(PlacedObject* o, const Matrix& m, const ColorTransform& cx, bool hidden, int depth);
    void Collect(PlacedObject* parent, const Rect& area, int32_t clippedBy, int clipNesting,
                 int32_t clipGroup, int depth);

    MoviePlayer* player_;
    Rasterizer rasterizer_;
    std::vector<Rasterizer::Layer> layers_;
    std::vector<Rasterizer::ClipGroup> clips_;
};

}  // namespace swf

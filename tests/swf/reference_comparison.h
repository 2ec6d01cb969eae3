#pragma once
#include <string>
#include <vector>

#include "swf/rasterizer.h"
#include "swf/movie_player.h"

namespace myravia::test {

// Draws an engine's current stage with the engine's rasterizer and with the
// reference copy of the old one, from the same layers, and compares the pixels.
class ReferenceComparison {
public:
    // Rebuilds the objects' edges, then draws the whole stage and a few partial
    // rectangles (as dirty areas are drawn). Returns "" when every pixel agrees,
    // otherwise where the first difference is.
    static std::string Compare(swf::MoviePlayer& player);

private:
    explicit ReferenceComparison(swf::MoviePlayer& player) : player_(player) {}
    // The layers and clipping groups of an area, gathered as the renderer gathers them.
    void Collect(swf::PlacedObject* parent, const swf::Rect& area, int32_t clippedBy, int clipNesting,
                 int32_t clipGroup, int depth);
    std::string CompareRect(const swf::Rect& pixels, int width, int height);

    swf::MoviePlayer& player_;
    std::vector<swf::Rasterizer::Layer> layers_;
    std::vector<swf::Rasterizer::ClipGroup> clips_;
};

}  // namespace myravia::test

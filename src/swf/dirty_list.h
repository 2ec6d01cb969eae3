#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rect.h"

namespace swf {

// Up to three dirty rectangles, merged where merging wastes least area.
class DirtyList {
public:
    static constexpr size_t kMaxRects = 3;

    // Adds an already grown and clipped rectangle.
    void Add(const Rect& r);
    // Merges wasteful pairs and splits overlaps so that no pixel is drawn twice.
    std::vector<Rect> TakeForRender();
    const std::vector<Rect>& Rects() const { return rects_; }
    const Rect& Union() const { return union_; }
    bool Empty() const { return rects_.empty(); }
    void Clear();

    static int64_t MergeCost(const Rect& a, const Rect& b);

private:
    void MergeAt(size_t i, size_t j);
    std::vector<Rect> rects_;
    Rect union_;
};

}  // namespace swf

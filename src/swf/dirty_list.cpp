/*
 * Keeps a short list of dirty rectangles. Add merges the pair that wastes least area when the list
 * would exceed three or when a merge saves area. TakeForRender merges further, cuts overlaps away
 * and then empties the list.
 */
#include "dirty_list.h"

namespace swf {

// The cost is negative when the rectangles overlap enough: 0..10 by 0..10 and 5..15 by 0..10 give
// 150 - 100 - 100 = -50.
int64_t DirtyList::MergeCost(const Rect& a, const Rect& b) {
    Rect u = a;
    u.Union(b);
    return u.Area() - a.Area() - b.Area();
}

void DirtyList::MergeAt(size_t i, size_t j) {
    rects_[i].Union(rects_[j]);
    rects_.erase(rects_.begin() + long(j));
}

void DirtyList::Add(const Rect& r) {
    if (r.IsEmpty()) return;
    union_.Union(r);
    bool full = rects_.size() >= kMaxRects;
    rects_.push_back(r);
    size_t bi = 0, bj = 0;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < rects_.size(); ++i)
        for (size_t j = i + 1; j < rects_.size(); ++j) {
            int64_t c = MergeCost(rects_[i], rects_[j]);
            if (c < best) {
                best = c;
                bi = i;
                bj = j;
            }
        }
    // Each call makes at most one merge, which is enough to bring four rectangles back to three.
    if (rects_.size() > 1 && (full || best < 0)) MergeAt(bi, bj);
}

// Cuts b so that it no longer overlaps a; returns the pieces of b outside a.
static std::vector<Rect> Subtract(const Rect& b, const Rect& a) {
    Rect i = b.Intersect(a);
    if (i.IsEmpty()) return {b};
    std::vector<Rect> out;
    // The top and bottom bands take b's full width, while the side pieces cover only the
    // intersection's rows, so the up to four pieces never overlap.
    if (b.ymin < i.ymin) out.push_back(Rect::Make(b.xmin, b.xmax, b.ymin, i.ymin));
    if (i.ymax < b.ymax) out.push_back(Rect::Make(b.xmin, b.xmax, i.ymax, b.ymax));
    if (b.xmin < i.xmin) out.push_back(Rect::Make(b.xmin, i.xmin, i.ymin, i.ymax));
    if (i.xmax < b.xmax) out.push_back(Rect::Make(i.xmax, b.xmax, i.ymin, i.ymax));
    return out;
}

std::vector<Rect> DirtyList::TakeForRender() {
    bool merged = true;
    while (merged && rects_.size() > 1) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size() && !merged; ++j)
                if (MergeCost(rects_[i], rects_[j]) < 0) {
                    MergeAt(i, j);
                    merged = true;
                }
    }
    std::vector<Rect> out;
    for (const Rect& r : rects_) {
        std::vector<Rect> pieces{r};
        // Each rectangle loses the parts already emitted, so the output pieces are disjoint.
        for (const Rect& done : out) {
            std::vector<Rect> next;
            for (const Rect& p : pieces)
                for (const Rect& q : Subtract(p, done)) next.push_back(q);
            pieces.swap(next);
        }
        for (const Rect& p : pieces) out.push_back(p);
    }
    Clear();
    return out;
}

void DirtyList::Clear() {
    rects_.clear();
    union_ = Rect::Empty();
}

}  // namespace swf

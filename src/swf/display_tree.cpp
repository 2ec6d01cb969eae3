/*
 * Owns the tree of placed objects under root, with each parent holding its children in depth
 * order. Place, Move and Remove edit the tree for timelines; placing a sprite or duplicated clone
 * starts its own timeline on the frame clock, and placing a button hands it to the button tracker.
 * Destruction runs OnDestroy over a subtree to invalidate drawn areas, drop a tracked button and
 * notify the player. SetView sets the stage matrix, and Invalidate feeds grown, stage-clipped
 * rectangles to the dirty list.
 */
#include "display_tree.h"

#include <algorithm>

#include "movie_player.h"
#include "timeline.h"

namespace swf {

DisplayTree::DisplayTree(MoviePlayer* owner) : player(owner) {}

DisplayTree::~DisplayTree() {
    // Cleared first so that no pointer into the children outlives them; clearing the children here
    // frees them without running OnDestroy.
    trackedButton = nullptr;
    root.children.clear();
}

PlacedObject* DisplayTree::ChildAt(PlacedObject* parent, uint16_t depth) const {
    for (auto& c : parent->children)
        if (c->depth == depth) return c.get();
    return nullptr;
}

// Counts the object and all its ancestors, so a child of root gives 2.
int DisplayTree::NestingOf(const PlacedObject* o) const {
    int n = 0;
    for (; o; o = o->parent) ++n;
    return n;
}

PlacedObject* DisplayTree::Insert(PlacedObject* parent, std::unique_ptr<PlacedObject> o) {
    auto& kids = parent->children;
    // Inserting before the first child of equal or greater depth puts a new object ahead of an
    // existing one at the same depth, so ChildAt finds the new one first.
    auto it = std::find_if(kids.begin(), kids.end(), [&](auto& c) { return c->depth >= o->depth; });
    o->parent = parent;
    PlacedObject* raw = o.get();
    kids.insert(it, std::move(o));
    return raw;
}

PlacedObject* DisplayTree::Place(PlacedObject* parent, const PlaceRequest& req) {
    if (!parent || !req.character) return nullptr;
    // Placement fails on a null parent or character, when kMaxObjects objects exist, or when the
    // parent is already kMaxNesting deep.
    if (objectCount >= kMaxObjects || NestingOf(parent) >= kMaxNesting) return nullptr;
    auto o = std::make_unique<PlacedObject>();
    o->character = req.character;
    o->depth = req.depth;
    o->ratio = req.ratio;
    if (req.flags & PlaceRequest::kMatrix) o->matrix = req.matrix;
    if (req.flags & PlaceRequest::kCxform) o->colorTransform = req.colorTransform;
    if (req.flags & PlaceRequest::kClipDepth) o->clipDepth = req.clipDepth;
    o->name = req.name;
    // The object inherits the parent's timeline; a sprite or clone then gets its own.
    o->timeline = parent->timeline;
    uint8_t kind = req.character->kind;
    // Unnamed sprites get "instance1", "instance2" and so on, from a counter shared by the whole
    // tree.
    if (kind == kSpriteCharacter && o->name.empty()) o->name = "instance" + std::to_string(++instanceCounter);
    PlacedObject* raw = Insert(parent, std::move(o));
    ++objectCount;
    Timeline* parentTimeline = parent->timeline;
    // A sprite or clone runs its own timeline, on the frame clock from its first frame.
    auto startOwnTimeline = [&](std::unique_ptr<Timeline> t) {
        t->level = raw->depth;
        t->object = raw;
        raw->timeline = t.get();
        Timeline* tp = t.get();
        raw->ownTimeline = std::move(t);
        // The newest timelines go at the front of the clock.
        clock.insert(clock.begin(), tp);
        tp->Seek(0, false);
    };

    if (kind == kButtonCharacter) {
        // Runs after insertion so that the button's parent is set for the identity match in
        // PlaceButton.
        player->buttons.PlaceButton(raw);
    } else if (kind == kSpriteCharacter && parentTimeline) {
        auto t = std::make_unique<Timeline>(player, Timeline::kSprite);
        const Character& ch = *req.character;
        t->data = ch.movie;
        t->blockStart = t->position = t->firstTagPosition = ch.data;
        // The sprite plays its own record's byte range, and max keeps the end from falling before
        // the start.
        t->blockEnd = std::max(ch.data, ch.dataEnd);
        t->headerParsed = true;
        t->frameCount = t->framesLoaded = ch.frameCount;
        t->dictionary = parentTimeline->dictionary;
        t->url = parentTimeline->url;
        startOwnTimeline(std::move(t));
    } else if (kind == kCloneCharacter && (req.flags & PlaceRequest::kDuplicate)) {
        Timeline* src = req.character->cloneSource;
        // A clone is started only for a duplicate request whose source has all its frames loaded.
        if (src && src->framesLoaded == Timeline::kAllFramesLoaded) {
            auto t = std::make_unique<Timeline>(player, Timeline::kClone);
            t->data = src->data;
            t->declaredLength = src->declaredLength;
            t->headerCount = 8;
            t->headerParsed = true;
            t->frameRect = src->frameRect;
            t->frameRate = src->frameRate;
            t->frameInterval = src->frameInterval;
            t->frameCount = src->frameCount;
            t->framesLoaded = src->framesLoaded;
            t->position = t->firstTagPosition = src->firstTagPosition;
            t->dictionary = src->dictionary;
            t->url = src->url;
            startOwnTimeline(std::move(t));
        }
    }
    return raw;
}

void DisplayTree::Move(PlacedObject* parent, const PlaceRequest& req) {
    PlacedObject* o = ChildAt(parent, req.depth);
    if (!o || o->scriptControlled) return;
    o->needsRebuild = true;
    if ((req.flags & PlaceRequest::kCharacter) && req.character && o->character) {
        uint8_t a = o->character->kind, b = req.character->kind;
        auto special = [](uint8_t k) { return k == kSpriteCharacter || k == kButtonCharacter; };
        // A kind change is accepted only between kinds other than sprite and button, so a shape
        // may become text but a sprite stays a sprite.
        if (a == b || (!special(a) && !special(b))) o->character = req.character;
    }
    if (req.flags & PlaceRequest::kMatrix) o->matrix = req.matrix;
    if (req.flags & PlaceRequest::kCxform) o->colorTransform = req.colorTransform;
    if (req.flags & PlaceRequest::kRatio) o->ratio = req.ratio;
}

void DisplayTree::Remove(PlacedObject* parent, uint16_t depth) {
    if (PlacedObject* o = ChildAt(parent, depth)) Destroy(o);
}

std::unique_ptr<PlacedObject> DisplayTree::Detach(PlacedObject* o) {
    if (!o || !o->parent) return nullptr;
    auto& kids = o->parent->children;
    for (auto it = kids.begin(); it != kids.end(); ++it)
        if (it->get() == o) {
            std::unique_ptr<PlacedObject> owned = std::move(*it);
            kids.erase(it);
            return owned;
        }
    return nullptr;
}

void DisplayTree::Destroy(PlacedObject* o) { Release(Detach(o)); }

void DisplayTree::OnDestroy(PlacedObject* o) {
    // Handles the children first, then the object itself.
    for (auto& c : o->children) OnDestroy(c.get());
    if (o->wasDrawn) Invalidate(o->deviceBounds);
    if (trackedButton == o) {
        trackedButton = nullptr;
        // Dropping the tracked button resets tracking to state 1.
        trackState = 1;
    }
    if (objectCount) --objectCount;
    if (player) player->OnObjectDestroyed(o);
}

void DisplayTree::Release(std::unique_ptr<PlacedObject> o) {
    if (!o) return;
    // Runs while the object is still alive, before its memory is freed.
    OnDestroy(o.get());
    o.reset();
}

void DisplayTree::SetView(const Rect& f, const Rect& cl, bool hq, ScaleMode mode, int align) {
    highQuality = hq;
    scaleMode = mode;
    int mul = hq ? 4 : 1;
    Rect c = Rect::Make(cl.xmin * mul, cl.xmax * mul, cl.ymin * mul, cl.ymax * mul);
    stage = c;
    int64_t fw = std::max<int64_t>(1, f.Width()), fh = std::max<int64_t>(1, f.Height());
    // Scales are 16.16 fixed point: a stage 550 units wide over a frame 11000 wide gives
    // 550·65536/11000 = 3276.
    int64_t sx = c.Width() * 65536 / fw, sy = c.Height() * 65536 / fh;
    switch (mode) {
    case ScaleMode::ShowAll: sx = sy = std::min(sx, sy); break;
    case ScaleMode::NoBorder: sx = sy = std::max(sx, sy); break;
    case ScaleMode::ExactFit: break;
    // Any other mode uses the fixed scale 3276, or 13107 in high quality, which is about 65536/20
    // and four times that.
    default: sx = sy = hq ? 13107 : 3276; break;
    }
    sx = std::clamp<int64_t>(sx, 1, INT32_MAX);
    sy = std::clamp<int64_t>(sy, 1, INT32_MAX);
    auto anchor = [](int64_t lo, int64_t hi, int flagsLow, int flagsHigh, int a) {
        if (a & flagsLow) return lo;
        if (a & flagsHigh) return hi;
        return (lo + hi) / 2;
    };
    // Bits 16 and 32 anchor x at the left or right edge and bits 64 and 128 anchor y at the top or
    // bottom, otherwise the centre is used. The translation maps the frame's anchor onto the
    // stage's, rounding by 0x8000.
    int64_t ax = anchor(c.xmin, c.xmax, 16, 32, align), ay = anchor(c.ymin, c.ymax, 64, 128, align);
    int64_t fx = anchor(f.xmin, f.xmax, 16, 32, align), fy = anchor(f.ymin, f.ymax, 64, 128, align);
    view = Matrix{};
    view.a = int32_t(sx);
    view.d = int32_t(sy);
    view.tx = SaturateToInt32(ax - ((fx * sx + 0x8000) >> 16));
    view.ty = SaturateToInt32(ay - ((fy * sy + 0x8000) >> 16));
    ++viewGeneration;
    // A new view discards pending rectangles and repaints the whole stage.
    dirty.Clear();
    InvalidateAll();
}

void DisplayTree::Invalidate(const Rect& r) {
    if (r.IsEmpty()) return;
    Rect g = r;
    // Grows the rectangle by two pixels on each side, which is 8 units in high quality, where one
    // pixel is 4 units.
    g.Inset(highQuality ? -8 : -2);
    Rect clipped = g.Intersect(stage);
    if (clipped.IsEmpty()) return;
    dirty.Add(clipped);
}

void DisplayTree::InvalidateAll() { dirty.Add(stage); }

void DisplayTree::SetBackground(Rgba color, int priority) {
    // Only a strictly higher priority replaces the background, so the first setter at a given
    // priority wins.
    if (priority <= backgroundPriority) return;
    background = color;
    hasBackground = true;
    backgroundPriority = priority;
    InvalidateAll();
}

void DisplayTree::ResetBackground() {
    background = Rgba{255, 255, 255, 255};
    hasBackground = false;
    backgroundPriority = 0;
    InvalidateAll();
}

}  // namespace swf

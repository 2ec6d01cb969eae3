/*
 * Tracks which button is under the pointer and drives each button's state machine. ButtonUnder
 * hit-tests the display tree and Step picks a transition. Apply then swaps the button's visible
 * layers, queues the matching action blocks, and records the tracked button and its identity on
 * the tree; PlaceButton uses that identity so that a newly placed button matching it resumes the
 * tracked state. Dragging moves the drag object through the inverse of its parent's device matrix
 * and recomputes the drop target with the same walk.
 */
#include "button_tracker.h"

#include "edge_builder.h"
#include "movie_player.h"
#include "tag_cursor.h"

namespace swf {

// States 2 and 4 share mask 2 and state 3 uses mask 4; state 1 and any other value use mask 1.
// These masks are tested against the record flag bits.
uint8_t ButtonTracker::MaskFor(int state) {
    switch (state) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 2;
    default: return 1;
    }
}

// Reads the button's layer records until a zero flags byte, an overrun or 1024 records. *actionsAt
// receives the position just past the terminating byte, or -1 on overrun.
std::vector<ButtonTracker::Record> ButtonTracker::Records(const Character& b, int64_t* actionsAt) const {
    std::vector<Record> out;
    if (!b.movie || b.dataEnd > int64_t(b.movie->bytes.size())) return out;
    TagCursor c(b.Bytes(), b.data, b.dataEnd);
    bool v2 = b.tagCode == TagCode::DefineButton2;
    // This leading 16-bit value is the action offset that QueueActions reads.
    if (v2) c.U16();
    TagCursor cx(b.Bytes(), b.cxformData, b.cxformEnd);
    while (!c.Overrun() && out.size() < 1024) {
        uint8_t flags = c.U8();
        if (flags == 0 || c.Overrun()) break;
        Record r;
        r.flags = flags;
        r.id = c.U16();
        r.layer = c.U16();
        r.matrix = c.ReadMatrix();
        if (v2) r.cxform = c.ReadColorTransform(true);
        else if (b.cxformData >= 0 && cx.Remaining() > 0)
            r.cxform = cx.ReadColorTransform(false);
        if (c.Overrun()) break;
        out.push_back(r);
    }
    if (actionsAt) *actionsAt = c.Overrun() ? -1 : c.Position();
    return out;
}

// Removals come first, so a layer shown under both masks is left untouched. Each layer's depth is
// its layer plus the button's depth, wrapping in 16 bits.
void ButtonTracker::SetVisible(PlacedObject* button, uint8_t oldMask, uint8_t newMask) {
    DisplayTree& tree = player_->tree;
    std::vector<Record> recs = Records(*button->character, nullptr);
    for (const Record& r : recs)
        if ((r.flags & oldMask) && !(r.flags & newMask))
            tree.Remove(button, uint16_t(r.layer + button->depth));
    for (const Record& r : recs) {
        if (!(r.flags & newMask) || (r.flags & oldMask)) continue;
        PlaceRequest req;
        req.flags = PlaceRequest::kCharacter | PlaceRequest::kMatrix | PlaceRequest::kCxform;
        req.depth = uint16_t(r.layer + button->depth);
        req.character = button->timeline ? button->timeline->dictionary->Find(r.id) : nullptr;
        // Skips any record naming the button itself, because placing a button calls PlaceButton,
        // which would place it again without end.
        if (!req.character || req.character.get() == button->character.get()) continue;
        req.matrix = r.matrix;
        req.colorTransform = r.cxform;
        tree.Place(button, req);
    }
}

void ButtonTracker::PlaceButton(PlacedObject* b) {
    DisplayTree& tree = player_->tree;
    b->buttonState = 1;
    const auto& id = tree.trackedIdentity;
    // While tracking is active, a button with the same parent, character, depth and ratio as the
    // tracked one takes over its state and becomes the tracked button.
    bool takeOver = tree.trackState != 1 && id.parent == b->parent && id.character == b->character.get() &&
                    id.depth == b->depth && id.ratio == b->ratio;
    if (takeOver) {
        b->buttonState = uint8_t(tree.trackState);
        tree.trackedButton = b;
    }
    SetVisible(b, 0, MaskFor(b->buttonState));
}

void ButtonTracker::QueueActions(PlacedObject* b, int t) {
    const Character& ch = *b->character;
    if (!ch.movie || !b->timeline) return;
    ActionQueue& q = player_->tree.queue;
    uint32_t serial = b->timeline->serial;
    if (ch.tagCode == TagCode::DefineButton2) {
        TagCursor c(ch.Bytes(), ch.data, ch.dataEnd);
        int64_t at = c.Position();
        // The first value is an offset from its own position to the first condition record; zero
        // means there are no actions.
        uint16_t off = c.U16();
        if (off == 0 || c.Overrun()) return;
        int64_t pos = at + off;
        for (int guard = 0; guard < 1024 && pos < ch.dataEnd; ++guard) {
            TagCursor r(ch.Bytes(), pos, ch.dataEnd);
            uint16_t next = r.U16();
            uint16_t cond = r.U16();
            if (r.Overrun()) return;
            // Each record holds a next offset (0 for the last record) and condition bits, where
            // bit t selects transition t. The block runs from after these two fields to the next
            // record or the end.
            int64_t end = next ? std::min(pos + next, ch.dataEnd) : ch.dataEnd;
            if (cond & (1u << t)) q.Push({ch.movie, r.Position(), end, serial});
            if (!next) break;
            pos += next;
        }
    } else if (t == 3) {
        int64_t at = -1;
        Records(ch, &at);
        // The older form has a single action block after the records, which runs only on
        // transition 3.
        if (at >= 0 && at < ch.dataEnd) q.Push({ch.movie, at, ch.dataEnd, serial});
    }
}

void ButtonTracker::Apply(int t, PlacedObject* x) {
    // The index is the transition and the value is the resulting state, e.g. transition 0 gives
    // state 2 and transition 6 gives state 1.
    static const int kNewState[9] = {2, 1, 3, 2, 4, 3, 1, 3, 1};
    DisplayTree& tree = player_->tree;
    int ns = kNewState[t];
    transitions_.push_back(t);
    uint8_t oldMask = MaskFor(x->buttonState);
    x->buttonState = uint8_t(ns);
    SetVisible(x, oldMask, MaskFor(ns));
    QueueActions(x, t);
    tree.trackState = ns;
    // Returning to state 1 forgets the tracked button; otherwise its identity is kept so that
    // PlaceButton can match a replacement.
    if (ns == 1) {
        tree.trackedButton = nullptr;
        tree.trackedIdentity = {};
    } else {
        tree.trackedButton = x;
        tree.trackedIdentity = {x->parent, x->character.get(), x->depth, x->ratio};
    }
}

void ButtonTracker::Step(PlacedObject* b, bool down) {
    DisplayTree& tree = player_->tree;
    PlacedObject* t = tree.trackedButton;
    int state = t ? tree.trackState : 1;
    bool same = b == t;
    bool menu = t && t->character && t->character->trackAsMenu;
    switch (state) {
    case 1:
        // When idle, a button under a released pointer gets transition 0. While the pointer is
        // pressed, only a menu-tracking button is entered, by transition 7.
        if (b && (!down || b->character->trackAsMenu)) Apply(down ? 7 : 0, b);
        break;
    case 2:
        if (!same || down) Apply(!same ? 1 : 2, t);
        break;
    case 3:
        // In state 3, leaving gives transition 8 for a menu-tracking button and 4 otherwise, while
        // releasing inside gives 3.
        if (!same) Apply(menu ? 8 : 4, t);
        else if (!down)
            Apply(3, t);
        break;
    case 4:
        // In state 4, nothing happens while the pointer stays outside and pressed; otherwise being
        // outside gives 6 and being back inside gives 5.
        if (!same && down) break;
        Apply(!same ? 6 : 5, t);
        break;
    }
}

// Counts, per fill, the edges that cross the point's row to its right. Rule 0 toggles parity for
// both side fills, rule 1 toggles it for fill0 only, and other rules sum directions for nonzero
// winding. The point is inside when any count is nonzero, and negative fill ids are ignored.
bool ButtonTracker::PointInEdges(const std::vector<EdgeRecord>& edges, int32_t px, int32_t py) {
    std::vector<std::pair<int32_t, int32_t>> counts;  // (fill, count)
    auto flip = [&](int32_t f, int d, bool parity) {
        if (f < 0) return;
        for (auto& c : counts)
            if (c.first == f) {
                c.second = parity ? (c.second ^ 1) : c.second + d;
                return;
            }
        counts.push_back({f, parity ? 1 : d});
    };
    for (const EdgeRecord& e : edges) {
        // The half-open range keeps a shared vertex from being counted twice and ensures y1 - y0
        // is positive for the comparison below.
        if (py < e.y0 || py >= e.y1) continue;
        // x of the edge at the point's height, compared without rounding.
        int64_t num = int64_t(e.x0) * (e.y1 - e.y0) + (int64_t(e.x1) - e.x0) * (int64_t(py) - e.y0);
        // Example: an edge from (10,0) to (10,10) with the point (5,5) gives 100 > 50, so the edge
        // counts as crossing.
        if (num <= int64_t(px) * (e.y1 - e.y0)) continue;
        if (e.rule == 0) {
            flip(e.fill0, 0, true);
            flip(e.fill1, 0, true);
        } else if (e.rule == 1)
            flip(e.fill0, 0, true);
        else
            flip(e.fill0, e.direction, false);
    }
    for (auto& c : counts)
        if (c.second) return true;
    return false;
}

bool ButtonTracker::HitObject(PlacedObject* o, const Matrix& m, int32_t px, int32_t py) const {
    if (!o->character) return false;
    uint8_t k = o->character->kind;
    // Only shapes, morphs and text are hit directly; other kinds are reached through their
    // children.
    if (k != kShapeCharacter && k != kMorphCharacter && k != kTextCharacter) return false;
    EdgeBuilder::Options opt;
    opt.highQuality = player_->tree.highQuality;
    opt.unitsPerPixel = opt.highQuality ? 4 : 1;
    EdgeBuilder builder(o->timeline ? o->timeline->dictionary.get() : nullptr, opt);
    std::vector<EdgeRecord> edges;
    std::vector<Fill> fills;
    Rect b = builder.Build(*o->character, o->ratio, m, o->colorTransform, edges, fills);
    // The bounds check rejects most misses before the edge test runs.
    if (!b.Contains(px, py)) return false;
    return PointInEdges(edges, px, py);
}

void ButtonTracker::Walk(PlacedObject* parent, const Matrix& m, int32_t px, int32_t py, bool buttonsOnly,
                         PlacedObject*& found, int depth) {
    // Stops the recursion a little past the tree's nesting limit.
    if (depth > DisplayTree::kMaxNesting + 8) return;
    uint16_t skipUntil = 0;
    bool skipping = false;
    for (auto& child : parent->children) {
        PlacedObject* c = child.get();
        // Children are in depth order, so the objects up to the clip depth follow the clipping
        // layer and are skipped when the point misses it.
        if (skipping && c->depth <= skipUntil) continue;
        skipping = false;
        if (!c->visible || c == hidden_) continue;
        Matrix cm = c->matrix.Concat(m);
        if (c->clipDepth) {
            // Only the parts under a clipping layer's shape can be hit.
            bool inside = HitObject(c, cm, px, py);
            if (!inside && c->IsSpriteLike()) {
                PlacedObject* any = nullptr;
                Walk(c, cm, px, py, false, any, depth + 1);
                inside = any != nullptr;
            }
            if (!inside) {
                skipping = true;
                skipUntil = c->clipDepth;
            }
            continue;
        }
        // A button is hit through its records flagged 8, each placed with its record matrix inside
        // the button's own.
        if (c->Kind() == kButtonCharacter) {
            int64_t at;
            for (const Record& r : Records(*c->character, &at)) {
                if (!(r.flags & 8)) continue;
                auto ch = c->timeline ? c->timeline->dictionary->Find(r.id) : nullptr;
                if (!ch || ch.get() == c->character.get()) continue;
                PlacedObject tmp;
                tmp.character = ch;
                tmp.timeline = c->timeline;
                if (HitObject(&tmp, r.matrix.Concat(cm), px, py)) {
                    found = c;
                    break;
                }
            }
        } else if (!buttonsOnly && HitObject(c, cm, px, py)) {
            found = c;
        }
        // Later hits overwrite found, so the last hit in drawing order, the topmost, wins.
        // Children are walked after their parent, so a hit child beats it.
        Walk(c, cm, px, py, buttonsOnly, found, depth + 1);
    }
}

PlacedObject* ButtonTracker::ButtonUnder(int x, int y) {
    DisplayTree& tree = player_->tree;
    // Pixel coordinates become stage units, four per pixel in high quality.
    int u = tree.highQuality ? 4 : 1;
    int32_t px = x * u, py = y * u;
    if (!tree.stage.Contains(px, py)) return nullptr;
    PlacedObject* found = nullptr;
    Walk(&tree.root, tree.view, px, py, true, found, 0);
    return found;
}

void ButtonTracker::Evaluate(int x, int y, bool down, bool repaint) {
    DisplayTree& tree = player_->tree;
    PlacedObject* b = ButtonUnder(x, y);
    size_t before = transitions_.size();
    Step(b, down);
    // If the first step ended tracking (e.g. transition 1 on leaving one button) and another
    // button is under the pointer, a second step lets that button be entered at once.
    if (!tree.trackedButton && b && transitions_.size() > before) Step(b, down);
    // Actions, repainting and the cursor update run only when some transition was applied.
    if (transitions_.size() > before) {
        player_->RunActions();
        if (repaint) player_->Render();
        if (player_->host) player_->host->SetCursor();
    }
    int u = tree.highQuality ? 4 : 1;
    // The mouse position is recorded only while it lies inside the stage.
    if (tree.stage.Contains(x * u, y * u)) {
        player_->haveMouse = true;
        player_->mouseX = x;
        player_->mouseY = y;
        player_->mouseDown = down;
    } else {
        player_->haveMouse = false;
    }
}

void ButtonTracker::DragStep(int x, int y) {
    PlacedObject* o = player_->dragObject;
    if (!o || !o->parent) return;
    int u = player_->tree.highQuality ? 4 : 1;
    Matrix toDevice = player_->renderer.DeviceMatrix(o->parent);
    Matrix inv = toDevice.Invert();
    // With the centre locked, the object's origin goes under the pointer. Otherwise the pointer's
    // movement since the previous step is mapped and added with saturation.
    if (player_->dragLockCentre) {
        int32_t tx, ty;
        inv.Map(x * u, y * u, tx, ty);
        o->matrix.tx = tx;
        o->matrix.ty = ty;
    } else {
        int32_t dx, dy;
        inv.MapVector((x - player_->dragPrevX) * u, (y - player_->dragPrevY) * u, dx, dy);
        o->matrix.tx = SaturateToInt32(int64_t(o->matrix.tx) + dx);
        o->matrix.ty = SaturateToInt32(int64_t(o->matrix.ty) + dy);
    }
    const Rect& c = player_->dragConstraint;
    // The constraint clamps the translation, which is in the parent's coordinates.
    if (!c.IsEmpty()) {
        o->matrix.tx = std::clamp(o->matrix.tx, c.xmin, c.xmax);
        o->matrix.ty = std::clamp(o->matrix.ty, c.ymin, c.ymax);
    }
    o->needsRebuild = true;
    player_->dragPrevX = x;
    player_->dragPrevY = y;
    player_->mouseX = x;
    player_->mouseY = y;
    UpdateDropTarget();
}

void ButtonTracker::UpdateDropTarget() {
    PlacedObject* o = player_->dragObject;
    if (!o) return;
    DisplayTree& tree = player_->tree;
    int u = tree.highQuality ? 4 : 1;
    // Hiding the dragged object lets the walk find what lies beneath it.
    hidden_ = o;
    PlacedObject* found = nullptr;
    Walk(&tree.root, tree.view, player_->mouseX * u, player_->mouseY * u, false, found, 0);
    hidden_ = nullptr;
    o->dropTarget.clear();
    if (found && found->timeline && found->timeline->object && found->timeline->object->parent != &tree.root)
        o->dropTarget = player_->actions.PathOf(found->timeline->object);
    else if (found && found->timeline && found->timeline->object)
        o->dropTarget = player_->actions.PathOf(found->timeline->object);
}

}  // namespace swf

/*
 * Runs the movie engine, which owns the level timelines keyed by level number, an index from
 * serial to timeline, the open load streams, the pending variables loads and the pixel buffer. A
 * load goes through StreamInNew, which picks the receiving timeline from the request, then
 * StreamInWrite for each chunk, which appends bytes, starts level 0 once its first frame is ready
 * and reports the frame size, then StreamInDestroy, which delivers variables and frees the stream.
 * Streams hold a timeline serial rather than a pointer, and serial 0 means no receiver. Tick
 * advances the clocked timelines, runs actions, re-evaluates buttons and renders.
 */
#include "movie_player.h"

#include <algorithm>
#include <chrono>

#include "url_encoding.h"

namespace swf {

MoviePlayer::MoviePlayer(MoviePlayerLink* h)
    : host(h), tree(this), actions(this), buttons(this), renderer(this) {
    // Steady-clock milliseconds truncated to 32 bits; NowMs masks them further.
    clock = [] {
        using namespace std::chrono;
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    creationTime = NowMs();
    rootCharacter = std::make_shared<Character>();
    rootCharacter->id = 0xFFFE;
    rootCharacter->kind = kRootCharacter;
    // Level 0 is created here, and UnloadLevel never erases it; the unchecked Level(0)
    // dereferences in the other methods depend on this.
    GetLevel(0, true);
}

MoviePlayer::~MoviePlayer() {
    if (timersRunning && host) host->StopTimers();
    dragObject = nullptr;
    tree.trackedButton = nullptr;
    // The tree's children are cleared before the levels, whose timelines those objects point to.
    tree.root.children.clear();
    levels.clear();
    streams.clear();
    buffer.reset();
}

// Masking to 31 bits keeps the time non-negative as int32; Tick compares times by their signed
// difference.
uint32_t MoviePlayer::NowMs() const { return clock() & 0x7FFFFFFF; }

uint32_t MoviePlayer::RegisterTimeline(Timeline* t) {
    // Serials start at 1 and only increase, so 0 never names a timeline and FindTimeline(0)
    // returns null.
    uint32_t s = nextSerial++;
    timelines[s] = t;
    return s;
}

void MoviePlayer::UnregisterTimeline(Timeline* t) {
    // Every reference to t is removed, whether held by serial or by pointer: the index entry, the
    // clock entry, queued actions, and any stream, which is detached to serial 0.
    timelines.erase(t->serial);
    auto& c = tree.clock;
    c.erase(std::remove(c.begin(), c.end(), t), c.end());
    tree.queue.CancelTimeline(t->serial);
    for (auto& s : streams)
        if (s->timeline == t->serial) s->timeline = 0;
}

Timeline* MoviePlayer::FindTimeline(uint32_t serial) const {
    auto it = timelines.find(serial);
    return it == timelines.end() ? nullptr : it->second;
}

Timeline* MoviePlayer::Level(int32_t n) const {
    auto it = levels.find(n);
    return it == levels.end() ? nullptr : it->second.get();
}

void MoviePlayer::EnsureLevelRoot(Timeline* level) {
    if (level->object) return;
    auto o = std::make_unique<PlacedObject>();
    o->character = rootCharacter;
    // The placeholder's depth is the level number clamped to 0..65535.
    o->depth = uint16_t(std::clamp(level->level, 0, 65535));
    o->level = level->level;
    o->timeline = level;
    level->object = tree.Insert(&tree.root, std::move(o));
}

static void ResetLevel(MoviePlayer& p, Timeline* t) {
    if (t->object) {
        PlacedObject* o = t->object;
        t->object = nullptr;
        p.tree.Destroy(o);
    }
    t->Reset();
}

// Returns level n, emptying it unless keepExisting is set; a missing level is created and put at
// the front of the clock list, so Tick advances it before older timelines.
Timeline* MoviePlayer::GetLevel(int32_t n, bool keepExisting) {
    if (Timeline* t = Level(n)) {
        if (keepExisting) return t;
        // Level 0 with data gets the full UnloadLevel(0), which also drops every other level;
        // level 0 with no data yet is returned untouched.
        if (n == 0 && t->data) {
            UnloadLevel(0);
        } else if (t->data || n != 0) {
            // Streams still feeding this level are cancelled with the host and detached, so their
            // later bytes do not land in the reset timeline.
            for (auto& s : streams)
                if (s->timeline == t->serial) {
                    if (host) host->CancelStream(s.get());
                    s->timeline = 0;
                }
            ResetLevel(*this, t);
        }
        return t;
    }
    auto t = std::make_unique<Timeline>(this, Timeline::kLevel);
    t->level = n;
    Timeline* raw = t.get();
    levels[n] = std::move(t);
    tree.clock.insert(tree.clock.begin(), raw);
    return raw;
}

void MoviePlayer::UnloadLevel(int32_t n) {
    // Unloading level 0 stops the clock, clears started so that StartLevel0IfReady can fire again,
    // erases every other level, and resets the level 0 Timeline in place.
    if (n == 0) {
        if (timersRunning && host) host->StopTimers();
        timersRunning = false;
        started = false;
        StopDrag();
        for (auto it = levels.begin(); it != levels.end();) {
            if (it->first == 0) {
                ++it;
                continue;
            }
            if (it->second->object) tree.Destroy(it->second->object);
            it->second->object = nullptr;
            it = levels.erase(it);
        }
        Timeline* l0 = Level(0);
        for (auto& s : streams)
            if (s->timeline == l0->serial) s->timeline = 0;
        ResetLevel(*this, l0);
        // Queued actions are dropped and the whole tree is invalidated, so the next Render
        // repaints everything.
        tree.queue.Clear();
        tree.InvalidateAll();
        return;
    }
    auto it = levels.find(n);
    if (it == levels.end()) return;
    if (it->second->object) tree.Destroy(it->second->object);
    it->second->object = nullptr;
    levels.erase(it);
}

Timeline* MoviePlayer::LoadIntoSprite(PlacedObject* sprite) {
    // Returns null for a null object, one without a parent, or one that is not sprite-like.
    if (!sprite || !sprite->parent || !sprite->IsSpriteLike()) return nullptr;
    auto t = std::make_unique<Timeline>(this, Timeline::kClone);
    auto ch = std::make_shared<Character>();
    ch->id = 0xFFFD;  // -3
    ch->kind = kCloneCharacter;
    ch->bounds = sprite->character ? sprite->character->bounds : Rect::Empty();
    ch->cloneSource = t.get();
    auto o = std::make_unique<PlacedObject>();
    o->character = ch;
    o->depth = sprite->depth;
    o->matrix = sprite->matrix;
    o->colorTransform = sprite->colorTransform;
    o->ratio = sprite->ratio;
    o->name = sprite->name;
    o->clipDepth = sprite->clipDepth;
    // The parent is read before Destroy, because the sprite cannot be used after it.
    PlacedObject* parent = sprite->parent;
    tree.Destroy(sprite);
    // A clone timeline's level field holds the depth of the object it replaced.
    t->level = o->depth;
    t->object = o.get();
    o->timeline = t.get();
    Timeline* raw = t.get();
    o->ownTimeline = std::move(t);
    tree.Insert(parent, std::move(o));
    ++tree.objectCount;
    tree.clock.insert(tree.clock.begin(), raw);
    return raw;
}

// Receiver selection, checked in order: the first movie after LoadMovie always takes level 0;
// otherwise a variables request gets its own variables timeline, a target path gets a clone of the
// resolved sprite, a level of 0 or more gets that level, and anything else gets level 0. An
// unresolved target leaves serial 0, but the stream is still created and returned.
LoadStream* MoviePlayer::StreamInNew(const std::string& url, const LoadRequest* request) {
    auto s = std::make_unique<LoadStream>();
    s->url = url;
    Timeline* t = nullptr;
    bool first = firstMoviePending;
    if (first) {
        t = GetLevel(0, false);
        s->resizePending = true;
    } else if (request && request->variables) {
        auto v = std::make_unique<Timeline>(this, Timeline::kVariables);
        v->variablesLevel = request->level;
        v->variablesTarget = request->target;
        t = v.get();
        variablesLoads.push_back(std::move(v));
    } else if (request && !request->target.empty()) {
        PlacedObject* o = actions.ResolveObject(request->target, Level(0));
        if (o && o->IsSpriteLike()) t = LoadIntoSprite(o);
    } else if (request && request->level >= 0) {
        t = GetLevel(request->level, false);
    } else {
        t = GetLevel(0, false);
    }
    if (t) {
        s->timeline = t->serial;
        if (t->kind != Timeline::kVariables) {
            // For a movie load, the part after '?' in the URL is decoded into the receiving
            // timeline; variables loads are decoded later, in DeliverVariables.
            size_t q = url.find('?');
            if (q != std::string::npos) UrlEncoding::DecodeInto(url.substr(q + 1), *t);
        }
        t->url = url;
    }
    if (first) firstMoviePending = false;
    streams.push_back(std::move(s));
    return streams.back().get();
}

int MoviePlayer::StreamInWrite(LoadStream* s, const uint8_t* bytes, size_t count) {
    Timeline* t = s ? FindTimeline(s->timeline) : nullptr;
    // Returns -1 when the stream has no live timeline; otherwise it reports all count bytes as
    // taken.
    if (!t) return -1;
    t->Append(bytes, count);
    if (t->kind == Timeline::kLevel && t->level == 0) StartLevel0IfReady();
    // The frame size is reported once, as soon as the header is parsed: a frame rect 11000 by 8000
    // gives Resize(550, 400).
    if (s->resizePending && t->headerParsed) {
        s->resizePending = false;
        if (host) host->Resize(int(t->frameRect.Width() / 20), int(t->frameRect.Height() / 20));
    }
    return int(count);
}

void MoviePlayer::FreeStream(LoadStream* s) {
    streams.erase(std::remove_if(streams.begin(), streams.end(), [&](auto& p) { return p.get() == s; }),
                  streams.end());
}

void MoviePlayer::StreamInDestroy(LoadStream* s) {
    if (!s) return;
    Timeline* t = FindTimeline(s->timeline);
    // A first movie whose header parsed only with its final bytes still gets its Resize here.
    if (s->resizePending && t && t->headerParsed && host)
        host->Resize(int(t->frameRect.Width() / 20), int(t->frameRect.Height() / 20));
    if (t && t->kind == Timeline::kVariables) DeliverVariables(t);
    FreeStream(s);
}

// A target path resolves to an object's timeline, or else to a level number parsed from the path,
// and text for an unresolvable target is dropped. With no target, the level is fetched or created
// and given its root object. In every case, erasing v from variablesLoads destroys it.
void MoviePlayer::DeliverVariables(Timeline* v) {
    Timeline* dest = nullptr;
    if (!v->variablesTarget.empty()) {
        PlacedObject* o = actions.ResolveObject(v->variablesTarget, Level(0));
        if (o && o->timeline) dest = o->timeline;
        int32_t n = ActionInterpreter::LevelNumber(v->variablesTarget);
        if (!dest && n >= 0) dest = Level(n);
    } else {
        dest = GetLevel(v->variablesLevel < 0 ? 0 : v->variablesLevel, true);
        EnsureLevelRoot(dest);
    }
    if (dest) UrlEncoding::DecodeInto(v->variablesText, *dest);
    variablesLoads.erase(
        std::remove_if(variablesLoads.begin(), variablesLoads.end(), [&](auto& p) { return p.get() == v; }),
        variablesLoads.end());
}

// firstMoviePending is set after UnloadLevel(0), so the stream that GetURL opens is routed to
// level 0. If the header is already parsed by the time GetURL returns, the size is reported
// immediately.
void MoviePlayer::LoadMovie(const std::string& path) {
    if (path.empty()) return;
    tree.ResetBackground();
    UnloadLevel(0);
    firstMoviePending = true;
    actions.GetURL(path, "", "", 0);
    Timeline* l0 = Level(0);
    if (l0->headerParsed && !l0->error && host)
        host->Resize(int(l0->frameRect.Width() / 20), int(l0->frameRect.Height() / 20));
}

// Runs once per load: it needs a parsed, error-free header and frame 0 reached (the Seek finishes
// or all frames are loaded).
void MoviePlayer::StartLevel0IfReady() {
    if (started) return;
    Timeline* l0 = Level(0);
    if (!l0->headerParsed || l0->error) return;
    Timeline::Progress r = l0->Seek(0, true);
    if (r != Timeline::Progress::Done && l0->framesLoaded != Timeline::kAllFramesLoaded) return;
    started = true;
    // The timer ticks at a tenth of the frame interval, with a minimum of 1: an 83 ms interval
    // ticks every 8 ms, and Tick waits for nextFrameTime.
    if (host) timersRunning = host->StartTimers(std::max(1, l0->frameInterval / 10), 400);
    nextFrameTime = NowMs() + uint32_t(l0->frameInterval);
    RunActions();
    RecomputeView();
    Render();
}

void MoviePlayer::RunActions() { actions.Run(); }

void MoviePlayer::Tick(bool fromTimer) {
    // Does nothing before start or while actions are running, so a step never nests inside an
    // action run.
    if (!started || actions.Running()) return;
    uint32_t now = NowMs();
    // The signed difference stays correct when the clock wraps; now = 1000 with nextFrameTime =
    // 1040 gives -40, so this timer tick is skipped, while a forced step always runs.
    if (fromTimer && int32_t(now - nextFrameTime) < 0) return;
    Timeline* l0 = Level(0);
    nextFrameTime = now + uint32_t(l0->frameInterval);
    // Serials are copied first, and each timeline is looked up again, so one removed during the
    // loop is skipped instead of being advanced through a stale pointer.
    std::vector<uint32_t> serials;
    serials.reserve(tree.clock.size());
    for (Timeline* t : tree.clock) serials.push_back(t->serial);
    for (uint32_t s : serials)
        if (Timeline* t = FindTimeline(s)) t->Advance();
    RunActions();
    if (haveMouse) buttons.Evaluate(mouseX, mouseY, mouseDown, false);
    Render();
}

void MoviePlayer::MouseMove(int x, int y, bool leftDown) {
    if (!started) return;
    if (dragObject) buttons.DragStep(x, y);
    buttons.Evaluate(x, y, leftDown, true);
}

void MoviePlayer::MouseDown(int x, int y) {
    if (!started) return;
    buttons.Evaluate(x, y, true, true);
}

// Returns 2 while a button is tracked, otherwise 0.
int MoviePlayer::CursorKind() const { return tree.trackedButton ? 2 : 0; }

void MoviePlayer::RecomputeView() {
    Timeline* l0 = Level(0);
    Rect client = host ? host->GetClientRect() : Rect::Make(0, 0, 0, 0);
    // Without a parsed header, a fixed 40000 by 40000 frame is assumed.
    Rect frame = l0->headerParsed ? l0->frameRect : Rect::Make(0, 2000 * 20, 0, 2000 * 20);
    tree.SetView(frame, client, tree.highQuality, tree.scaleMode);
    // Bitmap smoothing needs high quality, plus either a movie of fewer than two frames or best
    // quality.
    tree.smoothBitmaps = tree.highQuality && (l0->frameCount < 2 || bestQuality);
}

void MoviePlayer::SetQuality(bool high, bool best) {
    tree.highQuality = high;
    bestQuality = best;
    RecomputeView();
}

void MoviePlayer::SetScaleMode(ScaleMode mode) {
    tree.scaleMode = mode;
    RecomputeView();
}

void MoviePlayer::ReleaseBuffer() {
    buffer.reset();
    tree.InvalidateAll();
}

void MoviePlayer::Render() {
    Rect client = host ? host->GetClientRect() : Rect::Make(0, 0, 0, 0);
    // An empty client area draws nothing and keeps the old buffer.
    if (client.Width() <= 0 || client.Height() <= 0) return;
    // A buffer that is wider than the client is kept, but a narrower one, or one of a different
    // height or depth, is rebuilt, and the view is recomputed.
    if (!buffer || buffer->Width() < client.Width() || buffer->Height() != client.Height() ||
        buffer->Bits() != screenBits) {
        buffer = std::make_unique<PixelBuffer>();
        buffer->Create(int(client.Width()), int(client.Height()), screenBits);
        RecomputeView();
    }
    Rect drawn = renderer.Render(*buffer);
    if (!drawn.IsEmpty() && host) host->Invalidate(drawn);
}

void MoviePlayer::GetURL(const std::string& url, const std::string& target, const std::string& post,
                         int flags) {
    actions.GetURL(url, target, post, flags);
}

void MoviePlayer::OnObjectDestroyed(PlacedObject* o) {
    // Clearing the pointer ensures that a destroyed object is never dragged.
    if (dragObject == o) dragObject = nullptr;
}

void MoviePlayer::StartDrag(PlacedObject* o, bool lockCentre, const Rect* c) {
    if (!o) return;
    dragObject = o;
    dragLockCentre = lockCentre;
    o->scriptControlled = true;
    // The current mouse position is the starting point of the drag.
    dragPrevX = mouseX;
    dragPrevY = mouseY;
    dragConstraint = Rect::Empty();
    if (c) {
        // The constraint arrives in pixels; it is scaled by 20 and its corners are ordered, so x
        // bounds of 100 and 10 become xmin 200 and xmax 2000. Without a constraint, it stays
        // empty.
        int64_t x0 = int64_t(c->xmin) * 20, x1 = int64_t(c->xmax) * 20;
        int64_t y0 = int64_t(c->ymin) * 20, y1 = int64_t(c->ymax) * 20;
        dragConstraint = Rect::Make(SaturateToInt32(std::min(x0, x1)), SaturateToInt32(std::max(x0, x1)),
                                    SaturateToInt32(std::min(y0, y1)), SaturateToInt32(std::max(y0, y1)));
    }
}

void MoviePlayer::StopDrag() {
    if (!dragObject) return;
    // The drop target is updated while dragObject is still set.
    buttons.UpdateDropTarget();
    dragObject = nullptr;
}

}  // namespace swf

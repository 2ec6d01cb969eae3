/*
 * Interprets bytecode action blocks that the player queues for timelines, holding every value as a
 * string on one bounded stack and turning it into numbers only where an action needs one. Run
 * drains the player's queue: RunBlock decodes each action from the movie bytes and Dispatch passes
 * it to one of five handler groups. Those groups resolve slash paths to placed objects and
 * timelines, read and write clip properties, and move timelines between frames. URL requests are
 * only collected while blocks run, and ProcessDeferred sends them to the host once the outermost
 * run ends. Per-run counters and a sticky abort flag stop runaway scripts, and that includes
 * nested frame calls.
 */
#include "action_interpreter.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "action_code.h"
#include "action_number.h"
#include "movie_player.h"
#include "swf_random.h"
#include "tag_cursor.h"
#include "url_encoding.h"

namespace swf {

namespace {
constexpr double kPi = 3.14159265358979323846;

using myravia::equalsNoCase;

// Compares the prefix without regard to case, so "_LEVEL3" matches "_level"; a text shorter than
// the prefix never matches.
bool IStartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

// The empty text counts as not all digits, so an empty frame spec falls through to a label lookup
// rather than a frame number.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

ActionInterpreter::ActionInterpreter(MoviePlayer* p) : player_(p) {}

// Caps each text at kMaxText bytes and the whole stack at kMaxStackBytes. A text that would pass
// the byte cap is pushed as empty so the stack depth still changes. Once kMaxStack entries are
// held, further pushes are dropped.
void ActionInterpreter::Push(std::string v) {
    if (v.size() > kMaxText) v.resize(kMaxText);
    if (stackBytes_ + v.size() > kMaxStackBytes) v.clear();
    if (stack_.size() >= kMaxStack) return;
    stackBytes_ += v.size();
    stack_.push_back(std::move(v));
}

// Popping an empty stack yields an empty text, so actions that find too few operands still run.
std::string ActionInterpreter::Pop() {
    if (stack_.empty()) return "";
    std::string v = std::move(stack_.back());
    stack_.pop_back();
    // The min keeps the byte count from wrapping below zero.
    stackBytes_ -= std::min(stackBytes_, v.size());
    return v;
}

double ActionInterpreter::PopNumber() { return ActionNumber::Parse(Pop()); }

// Both prefixes are six characters, so one substr serves both. "_level12" gives 12, while
// "_level", "_level-1" and "_level70000" give -1.
int32_t ActionInterpreter::LevelNumber(const std::string& name) {
    std::string digits;
    if (IStartsWith(name, "_level")) digits = name.substr(6);
    else if (IStartsWith(name, "_flash"))
        digits = name.substr(6);
    else
        return -1;
    // Allowing at most five digits keeps stoi within range before the check against 65535.
    if (!AllDigits(digits) || digits.size() > 5) return -1;
    int v = std::stoi(digits);
    return v > 65535 ? -1 : v;
}

// Climbs to the ancestor that sits directly under the tree root, which is a level's root object.
// It returns null when the parent chain never reaches that root.
PlacedObject* ActionInterpreter::LevelRootOf(const PlacedObject* o) const {
    while (o && o->parent && o->parent != &player_->tree.root) o = o->parent;
    return const_cast<PlacedObject*>(o && o->parent == &player_->tree.root ? o : nullptr);
}

// Walks a slash path one name at a time from the object of the starting timeline. The walk turns
// null as soon as a step finds nothing, and a null result is returned as it is.
PlacedObject* ActionInterpreter::ResolveObject(const std::string& path, Timeline* from) const {
    if (!from) from = player_->Level(0);
    if (!from) return nullptr;
    PlacedObject* o = from->object;
    if (!o) return nullptr;
    size_t i = 0;
    // A leading slash restarts from the root of the starting object's level, so "/a" names clip a
    // of that level's root.
    if (!path.empty() && path[0] == '/') {
        o = LevelRootOf(o);
        i = 1;
    }
    bool firstName = true;
    while (o && i < path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        std::string name = path.substr(i, slash - i);
        // A name is cut to 127 characters before matching. Empty names between doubled slashes are
        // skipped, so "a//b" resolves like "a/b".
        if (name.size() > 127) name.resize(127);
        i = slash + 1;
        if (name.empty()) continue;
        // Only the first name may switch level. "_level1/ball" starts at level 1, but
        // "ball/_level1" looks for a child of that name.
        int32_t lv = firstName ? LevelNumber(name) : -1;
        firstName = false;
        if (lv >= 0) {
            Timeline* l = player_->Level(lv);
            o = l ? l->object : nullptr;
        } else if (name == "..") {
            o = (o->parent && o->parent != &player_->tree.root) ? o->parent : nullptr;
            // Buttons are not path elements; step over them to the timeline owner.
            while (o && !o->IsSpriteLike() && o->Kind() != kRootCharacter) o = o->parent;
        } else {
            PlacedObject* found = nullptr;
            // Children are searched in order and the first sprite-like child whose name matches
            // without regard to case wins; other kinds of objects are never path steps.
            for (auto& c : o->children)
                if (c->IsSpriteLike() && equalsNoCase(c->name, name)) {
                    found = c.get();
                    break;
                }
            o = found;
        }
    }
    return o;
}

Timeline* ActionInterpreter::ResolvePath(const std::string& path, Timeline* from) const {
    PlacedObject* o = ResolveObject(path, from);
    return o ? o->timeline : nullptr;
}

// The spec is split at its last colon into a path and a frame part. "clip:5" targets frame index 4
// of clip, and a plain "intro" is looked up as a label on the starting timeline. It fails when the
// path resolves to nothing or the label is unknown.
bool ActionInterpreter::ResolveFrame(const std::string& spec, Timeline* from, Timeline*& t,
                                     int32_t& frame) const {
    if (!from) from = player_->Level(0);
    std::string f = spec;
    t = from;
    size_t colon = spec.rfind(':');
    if (colon != std::string::npos) {
        t = ResolvePath(spec.substr(0, colon), from);
        f = spec.substr(colon + 1);
    }
    if (!t) return false;
    // Digit specs are 1-based, so "1" becomes index 0.
    if (AllDigits(f)) {
        frame = ActionNumber::ToInt(ActionNumber::Parse(f)) - 1;
        return true;
    }
    frame = t->FindLabel(f);
    return frame >= 0;
}

// Builds the slash path that ResolveObject accepts, walking up to the level root and keeping only
// sprite-like ancestors. A clip b inside a on level 0 gives "/a/b"; on level 2 it gives
// "_level2/a/b". An unnamed step is written "?", and a level root alone gives "/".
std::string ActionInterpreter::PathOf(const PlacedObject* o) const {
    std::vector<const PlacedObject*> chain;
    const PlacedObject* root = nullptr;
    for (const PlacedObject* p = o; p && p != &player_->tree.root; p = p->parent) {
        if (p->parent == &player_->tree.root) {
            root = p;
            break;
        }
        if (p->IsSpriteLike()) chain.push_back(p);
    }
    std::string s;
    if (root && root->level != 0) s = "_level" + std::to_string(root->level);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s += "/" + ((*it)->name.empty() ? std::string("?") : (*it)->name);
    if (s.empty()) s = "/";
    return s;
}

// Climbs from a timeline through parent objects until it reaches one whose timeline holds a whole
// movie. That timeline's framesLoaded decides the frame waits.
Timeline* ActionInterpreter::MovieOf(Timeline* t) const {
    if (!t || t->WholeMovie()) return t;
    PlacedObject* o = t->object;
    while (o && o->timeline && !o->timeline->WholeMovie()) o = o->parent;
    return o ? o->timeline : nullptr;
}

// Unions the object's own character bounds, which container kinds do not supply, with the bounds
// of its children, each mapped into its parent by its matrix. Recursion stops after 64 levels so a
// deep tree cannot exhaust the stack.
Rect ActionInterpreter::BoundsInParent(const PlacedObject* o, int depth) const {
    Rect local;
    if (o->character && o->character->kind != kSpriteCharacter && o->character->kind != kRootCharacter &&
        o->character->kind != kCloneCharacter && o->character->kind != kButtonCharacter)
        local = o->character->bounds;
    if (depth < 64)
        for (auto& c : o->children) local.Union(BoundsInParent(c.get(), depth + 1));
    return o->matrix.MapRect(local);
}

// Formats one numbered property of an object as text; unknown indices read as "0".
std::string ActionInterpreter::GetProperty(PlacedObject* o, int index) const {
    const Matrix& m = o->matrix;
    Timeline* t = o->timeline;
    switch (index) {
    // Positions are kept in twips, twenty to a pixel, so tx 200 reads as 10.
    case 0: return ActionNumber::Format(m.tx / 20.0);
    case 1: return ActionNumber::Format(m.ty / 20.0);
    // Scale is the length of a matrix column in 16.16 fixed point as a percent: a=65536, b=0 gives
    // 100, and a=32768 gives 50.
    case 2: return ActionNumber::Format(std::hypot(double(m.a), double(m.b)) * 100 / 65536);
    case 3: return ActionNumber::Format(std::hypot(double(m.c), double(m.d)) * 100 / 65536);
    case 4: return ActionNumber::Format(t ? t->currentFrame + 1 : 0);
    case 5: return ActionNumber::Format(t ? t->frameCount : 0);
    // Alpha multiplier 256 reads as 100; 128 reads as 50.
    case 6: return ActionNumber::Format(o->colorTransform.aMul * 100.0 / 256);
    case 7: return o->visible ? "1" : "0";
    case 8:
    case 9: {
        Rect b = BoundsInParent(o, 0);
        return ActionNumber::Format((index == 8 ? b.Width() : b.Height()) / 20.0);
    }
    case 10: return ActionNumber::Format(std::atan2(double(m.b), double(m.a)) * 180 / kPi);
    case 11: return PathOf(o);
    case 12:
        // A whole-movie timeline reports its loaded frames, clamped to its frame count; any other
        // timeline reports all of its frames.
        if (t && t->WholeMovie()) return ActionNumber::Format(std::min(t->framesLoaded, t->frameCount));
        return ActionNumber::Format(t ? t->frameCount : 0);
    case 13: return o->name;
    case 14: return o->dropTarget;
    case 15: return o->character ? o->character->url : (t ? t->url : "");
    // Gives "0" for low quality and, in high quality, "2" for best or "1" otherwise.
    case 16: return !player_->tree.highQuality ? "0" : (player_->bestQuality ? "2" : "1");
    case 17: return player_->focusRect ? "1" : "0";
    case 18: return ActionNumber::Format(player_->soundBufTime);
    default: return "0";
    }
}

// Writes one numbered property; indices it does not handle are ignored. Any change that moves the
// object marks it script controlled and due for rebuild through touch.
void ActionInterpreter::SetProperty(PlacedObject* o, int index, const std::string& value) {
    // A non-numeric value is ignored for every index outside this list.
    if (index != 11 && index != 13 && index != 14 && index != 15 && !ActionNumber::IsNumber(value)) return;
    double v = ActionNumber::Parse(value);
    Matrix& m = o->matrix;
    auto touch = [&] {
        o->scriptControlled = true;
        o->needsRebuild = true;
    };
    // Rescales a matrix column to the wanted percent and keeps its direction. With v=50 and
    // a=65536, b=0, want is 32768, so a becomes 32768. A difference of 16 units or less counts as
    // no change and triggers no rebuild.
    auto setScale = [&](int32_t& p, int32_t& q) {
        double len = std::hypot(double(p), double(q));
        double want = v * 0.01 * 65536;
        if (std::fabs(want - len) <= 16) return;
        // A zero-length column has no direction, so the whole length goes to the first component.
        if (len == 0) {
            p = SaturateToInt32(int64_t(want));
            q = 0;
        } else {
            p = SaturateToInt32(int64_t(p * want / len));
            q = SaturateToInt32(int64_t(q * want / len));
        }
        touch();
    };
    switch (index) {
    case 0:
        // Clamping before the cast keeps huge or infinite values from overflowing the conversion.
        m.tx = SaturateToInt32(int64_t(std::clamp(v * 20, -2e9, 2e9)));
        touch();
        break;
    case 1:
        m.ty = SaturateToInt32(int64_t(std::clamp(v * 20, -2e9, 2e9)));
        touch();
        break;
    case 2: setScale(m.a, m.b); break;
    // The column is passed as (d, c), so a zero-length y column is rebuilt along d.
    case 3: setScale(m.d, m.c); break;
    case 6:
        // Percent back to the 256-based multiplier: 50 gives 128.
        o->colorTransform.aMul = int16_t(std::clamp(v * 2.56, -32768.0, 32767.0));
        o->colorTransform.RecomputeFlags();
        touch();
        break;
    case 7: {
        bool vis = v != 0;
        if (vis != o->visible) {
            o->visible = vis;
            // The old screen area is invalidated only when the object was actually drawn; a
            // hidden-to-visible change relies on the rebuild.
            if (o->wasDrawn) player_->tree.Invalidate(o->deviceBounds);
            o->needsRebuild = true;
        }
        break;
    }
    // Rotates both matrix columns by the difference between the wanted angle and the current one,
    // which keeps any scale. The result is applied only if some element moves by more than 16
    // units.
    case 10: {
        double cur = std::atan2(double(m.b), double(m.a));
        double delta = v * kPi / 180 - cur;
        double cs = std::cos(delta), sn = std::sin(delta);
        auto rot = [&](int32_t x, int32_t y, int32_t& ox, int32_t& oy) {
            ox = SaturateToInt32(int64_t(std::llround(x * cs - y * sn)));
            oy = SaturateToInt32(int64_t(std::llround(x * sn + y * cs)));
        };
        int32_t na, nb, nc, nd;
        rot(m.a, m.b, na, nb);
        rot(m.c, m.d, nc, nd);
        auto far = [](int32_t x, int32_t y) { return std::llabs(int64_t(x) - y) > 16; };
        if (far(na, m.a) || far(nb, m.b) || far(nc, m.c) || far(nd, m.d)) {
            m.a = na;
            m.b = nb;
            m.c = nc;
            m.d = nd;
            touch();
        }
        break;
    }
    case 13: o->name = value; break;
    case 16: player_->SetQuality(v != 0, v > 1.5); break;
    case 17: player_->focusRect = v != 0; break;
    case 18: player_->soundBufTime = ActionNumber::ToInt(v); break;
    default: break;
    }
}

// The running_ check makes nested calls return at once. Once aborted_ is set it stays set, and
// every later run just discards the queue.
void ActionInterpreter::Run() {
    if (!player_->started || running_) return;
    if (aborted_) {
        player_->tree.queue.Clear();
        return;
    }
    ++running_;
    executed_ = 0;
    // Both limits count from the start of this outermost run, so a nested CallFrame draws on the
    // same budget.
    recordsAtStart_ = player_->tagsExecuted;
    RunQueue(player_->tree.queue, 1);
    --running_;
    // Deferred requests go out only after running_ has dropped, so host calls made from here see
    // the interpreter as idle.
    ProcessDeferred();
}

// Runs entries in queue order until the queue is empty or a limit trips; the entries left after an
// abort are discarded.
void ActionInterpreter::RunQueue(ActionQueue& q, int depth) {
    ActionQueue::Entry e;
    while (!aborted_ && q.Pop(e)) RunBlock(e, depth);
    if (aborted_) q.Clear();
}

// Requests past kMaxDeferred in one run are dropped.
void ActionInterpreter::Defer(const std::string& url, const std::string& target, const std::string& post,
                              int flags) {
    if (deferred_.size() < kMaxDeferred) deferred_.push_back({url, target, post, flags});
}

// What a running block carries from one action to the next.
struct ActionInterpreter::Block {
    // A reference to the queue entry, so the entry must outlive the block.
    const ActionQueue::Entry& entry;
    int depth;
    // Byte offsets in the movie data; end is already clamped to the data size.
    int64_t start, end;
    int64_t pos;                 // the next action to read
    int64_t next = 0;            // the action after the current one
    uint32_t targetSerial;       // the timeline the frame actions address
    bool targetMissing = false;  // a target path that named nothing: frame actions do nothing
    int skip = 0;                // actions still to step over after a wait for a frame
    Timeline* own = nullptr;     // the block's timeline
    Timeline* target = nullptr;  // the target's timeline now, null while missing
    PlacedObject* targetObject = nullptr;
    TagCursor args;  // the current action's argument bytes

    // The target starts as the block's own timeline, through the entry's serial.
    Block(const ActionQueue::Entry& e, int d, int64_t blockEnd)
        : entry(e), depth(d), start(e.start), end(blockEnd), pos(e.start), targetSerial(e.timeline) {}
};

// Decodes one action at a time: a code byte and, for codes that take arguments, a two-byte
// little-endian length and that many bytes. Timelines are looked up by serial before each action
// because earlier actions may remove them.
void ActionInterpreter::RunBlock(const ActionQueue::Entry& entry, int depth) {
    // The shared pointer keeps the bytes valid even if the movie is unloaded mid-block.
    std::shared_ptr<MovieData> movie = entry.movie;  // keeps the bytes alive while running
    if (!movie) return;
    int64_t end = std::min<int64_t>(entry.end, int64_t(movie->bytes.size()));
    Block block(entry, depth, end);
    MoviePlayer& p = *player_;
    while (block.pos >= block.start && block.pos < block.end) {
        block.own = p.FindTimeline(entry.timeline);
        if (!block.own) return;  // the block's timeline went away
        const uint8_t* b = movie->bytes.data();
        ActionCode code = ActionCode(b[block.pos++]);
        if (code == ActionCode::End) break;
        int64_t args = block.pos, len = 0;
        // An action whose header or arguments run past the block end stops the block; it is never
        // partly decoded.
        if (HasArguments(code)) {
            if (block.pos + 2 > block.end) break;
            // Bytes 0x03 0x00 give a length of 3.
            len = b[block.pos] | (b[block.pos + 1] << 8);
            args = block.pos + 2;
            if (args + len > block.end) break;
        }
        block.next = args + len;
        block.pos = block.next;
        // Skipped actions are decoded fully, so the count steps over whole actions, and they do
        // not count against the limits.
        if (block.skip > 0) {
            --block.skip;
            continue;
        }
        // Passing either limit aborts this run and, through aborted_, every run after it.
        if (++executed_ > kMaxActionsPerRun || p.tagsExecuted - recordsAtStart_ > kMaxRecordsPerRun) {
            aborted_ = true;
            return;
        }
        block.args = TagCursor(b, args, block.next);
        // A missing target stays null, so frame actions do nothing until SetTarget changes it.
        block.target = block.targetMissing ? nullptr : p.FindTimeline(block.targetSerial);
        block.targetObject = block.target ? block.target->object : nullptr;
        Dispatch(code, block);
        if (aborted_) return;  // a called frame ran away
    }
}

// Hands an action to its handler group.
void ActionInterpreter::Dispatch(ActionCode code, Block& block) {
    switch (code) {
    case ActionCode::Push:
    case ActionCode::Pop:
    case ActionCode::Add:
    case ActionCode::Subtract:
    case ActionCode::Multiply:
    case ActionCode::Divide:
    case ActionCode::Equals:
    case ActionCode::Less:
    case ActionCode::And:
    case ActionCode::Or:
    case ActionCode::Not:
    case ActionCode::ToInteger:
    case ActionCode::Random:
    case ActionCode::GetTime:
    case ActionCode::StringEquals:
    case ActionCode::StringLess:
    case ActionCode::StringAdd:
    case ActionCode::StringLength:
    case ActionCode::MBStringLength:
    case ActionCode::StringExtract:
    case ActionCode::MBStringExtract:
    case ActionCode::CharToAscii:
    case ActionCode::MBCharToAscii:
    case ActionCode::AsciiToChar:
    case ActionCode::MBAsciiToChar: RunStackAction(code, block); break;
    case ActionCode::GetVariable:
    case ActionCode::SetVariable:
    case ActionCode::GetProperty:
    case ActionCode::SetProperty: RunVariableAction(code, block); break;
    case ActionCode::Jump:
    case ActionCode::If:
    case ActionCode::SetTarget:
    case ActionCode::SetTarget2:
    case ActionCode::WaitForFrame:
    case ActionCode::WaitForFrame2:
    case ActionCode::CallFrame: RunControlFlow(code, block); break;
    case ActionCode::NextFrame:
    case ActionCode::PreviousFrame:
    case ActionCode::Play:
    case ActionCode::Stop:
    case ActionCode::GotoFrame:
    case ActionCode::GoToLabel:
    case ActionCode::GotoFrame2:
    case ActionCode::ToggleQuality:
    case ActionCode::CloneSprite:
    case ActionCode::RemoveSprite:
    case ActionCode::StartDrag:
    case ActionCode::EndDrag: RunClipAction(code, block); break;
    case ActionCode::GetURL:
    case ActionCode::GetURL2:
    case ActionCode::Trace: RunRequest(code, block); break;
    default: break;  // unknown codes are skipped
    }
}

void ActionInterpreter::RunStackAction(ActionCode code, Block& block) {
    switch (code) {
    case ActionCode::Push:
        // Type 0 pushes a text and type 1 a 32-bit float formatted as a number. Any other type
        // stops reading the rest of the arguments.
        while (block.args.Remaining() > 0) {
            uint8_t type = block.args.U8();
            if (type == 0) Push(block.args.String());
            else if (type == 1)
                Push(ActionNumber::Format(double(block.args.F32())));
            else
                break;
        }
        break;
    case ActionCode::Pop: Pop(); break;
    case ActionCode::Add:
    case ActionCode::Subtract:
    case ActionCode::Multiply:
    case ActionCode::Divide:
    case ActionCode::Equals:
    case ActionCode::Less: {
        // The top of the stack is the right operand: pushing 7 then 2 and subtracting gives 5.
        double bv = PopNumber(), av = PopNumber();
        switch (code) {
        case ActionCode::Add: Push(ActionNumber::Format(av + bv)); break;
        case ActionCode::Subtract: Push(ActionNumber::Format(av - bv)); break;
        case ActionCode::Multiply: Push(ActionNumber::Format(av * bv)); break;
        // Division by zero pushes the "#ERROR#" text rather than a number.
        case ActionCode::Divide: Push(bv == 0 ? "#ERROR#" : ActionNumber::Format(av / bv)); break;
        case ActionCode::Equals: Push(av == bv ? "1" : "0"); break;
        default: Push(av < bv ? "1" : "0"); break;
        }
        break;
    }
    case ActionCode::And:
    case ActionCode::Or: {
        // Both operands are converted to integers first, so 0.5 counts as false.
        int32_t bv = ActionNumber::ToInt(PopNumber()), av = ActionNumber::ToInt(PopNumber());
        bool r = code == ActionCode::And ? (av && bv) : (av || bv);
        Push(r ? "1" : "0");
        break;
    }
    case ActionCode::Not: Push(PopNumber() == 0 ? "1" : "0"); break;
    case ActionCode::ToInteger: Push(ActionNumber::Format(std::trunc(PopNumber()))); break;
    case ActionCode::Random:
        Push(ActionNumber::Format(SwfRandom::Next(ActionNumber::ToInt(PopNumber()), player_->NowMs())));
        break;
    case ActionCode::GetTime:
        Push(ActionNumber::Format(double(player_->NowMs() - player_->creationTime)));
        break;
    case ActionCode::StringEquals: {
        std::string bv = Pop(), av = Pop();
        Push(av == bv ? "1" : "0");
        break;
    }
    case ActionCode::StringLess: {
        std::string bv = Pop(), av = Pop();
        Push(av < bv ? "1" : "0");
        break;
    }
    case ActionCode::StringAdd: {
        std::string bv = Pop(), av = Pop();
        Push(av + bv);
        break;
    }
    case ActionCode::StringLength:
    case ActionCode::MBStringLength: Push(ActionNumber::Format(double(Pop().size()))); break;
    case ActionCode::StringExtract:
    case ActionCode::MBStringExtract: {
        // Pops the count, then the index, then the text. The index is 1-based and clamped into the
        // text, and a negative or oversized count takes the rest. "hello" with index 2 and count 3
        // gives "ell", and index 0 acts like index 1.
        int64_t count = ActionNumber::ToInt(PopNumber());
        int64_t index = ActionNumber::ToInt(PopNumber());
        std::string s = Pop();
        int64_t from = std::clamp<int64_t>(index - 1, 0, int64_t(s.size()));
        int64_t avail = int64_t(s.size()) - from;
        if (count < 0 || count > avail) count = avail;
        Push(s.substr(size_t(from), size_t(count)));
        break;
    }
    case ActionCode::CharToAscii:
    case ActionCode::MBCharToAscii: {
        std::string s = Pop();
        Push(ActionNumber::Format(s.empty() ? 0 : (unsigned char)s[0]));
        break;
    }
    case ActionCode::AsciiToChar: Push(std::string(1, char(ActionNumber::ToInt(PopNumber())))); break;
    case ActionCode::MBAsciiToChar: {
        int32_t v = ActionNumber::ToInt(PopNumber());
        std::string s;
        // Values above 255 become two bytes, high byte first: 0x8140 gives bytes 0x81 and 0x40.
        if (v > 255) {
            s += char((v >> 8) & 0xFF);
            s += char(v & 0xFF);
        } else
            s += char(v);
        Push(s);
        break;
    }
    default: break;
    }
}

void ActionInterpreter::RunVariableAction(ActionCode code, Block& block) {
    Timeline* T = block.target;
    switch (code) {
    case ActionCode::GetVariable: {
        std::string name = Pop();
        Timeline* where = T;
        // A name such as "clip:score" reads score from the timeline at path clip, resolved from
        // the target, or from the block's own timeline while the target is missing.
        size_t colon = name.rfind(':');
        if (colon != std::string::npos) {
            where = ResolvePath(name.substr(0, colon), T ? T : block.own);
            name = name.substr(colon + 1);
        }
        const std::string* v = where ? where->FindVariable(name) : nullptr;
        Push(v ? *v : "");
        break;
    }
    case ActionCode::SetVariable: {
        // The value is on top, so the name is popped second; an empty name or an unresolved path
        // sets nothing.
        std::string value = Pop(), name = Pop();
        Timeline* where = T;
        size_t colon = name.rfind(':');
        if (colon != std::string::npos) {
            where = ResolvePath(name.substr(0, colon), T ? T : block.own);
            name = name.substr(colon + 1);
        }
        if (where && !name.empty()) where->SetVariable(name, value);
        break;
    }
    case ActionCode::GetProperty: {
        MoviePlayer& p = *player_;
        int index = ActionNumber::ToInt(PopNumber());
        std::string path = Pop();
        PlacedObject* here = block.targetObject;
        // An empty path reads the current target object, or level 0's object when there is no
        // target.
        PlacedObject* o = path.empty() ? (here ? here : (p.Level(0) ? p.Level(0)->object : nullptr))
                                       : ResolveObject(path, T ? T : p.Level(0));
        Push(o ? GetProperty(o, index) : "");
        break;
    }
    case ActionCode::SetProperty: {
        std::string value = Pop();
        int index = ActionNumber::ToInt(PopNumber());
        std::string path = Pop();
        PlacedObject* o = path.empty() ? block.targetObject : ResolveObject(path, T ? T : player_->Level(0));
        if (o) SetProperty(o, index, value);
        break;
    }
    default: break;
    }
}

void ActionInterpreter::RunControlFlow(ActionCode code, Block& block) {
    Timeline* T = block.target;
    switch (code) {
    case ActionCode::Jump:
    case ActionCode::If: {
        int16_t off = block.args.S16();
        bool jump = code == ActionCode::Jump || PopNumber() != 0;
        if (jump) {
            // The signed offset counts from the end of this action: with next at 100 and offset
            // -10, reading resumes at 90.
            block.pos = block.next + off;
            // A jump out of the block ends it.
            if (block.pos < block.start || block.pos > block.end) block.pos = block.end;
        }
        break;
    }
    case ActionCode::SetTarget:
    case ActionCode::SetTarget2: {
        // An empty path restores the block's own timeline. A path that resolves to nothing leaves
        // frame actions without a target until the next SetTarget.
        std::string path = code == ActionCode::SetTarget ? block.args.String() : Pop();
        if (path.empty()) {
            block.targetSerial = block.entry.timeline;
            block.targetMissing = false;
        } else {
            Timeline* t = ResolvePath(path, block.own);
            block.targetMissing = !t;
            block.targetSerial = t ? t->serial : 0;
        }
        break;
    }
    case ActionCode::WaitForFrame: {
        uint16_t f = block.args.U16();
        uint8_t n = block.args.U8();
        Timeline* m = MovieOf(T);
        // When frame f is not yet loaded in a whole movie, the next n actions are skipped;
        // otherwise they run normally.
        if (m && f > m->framesLoaded && m->WholeMovie()) block.skip = n;
        break;
    }
    case ActionCode::WaitForFrame2: {
        uint8_t n = block.args.U8();
        Timeline* t;
        int32_t f;
        if (ResolveFrame(Pop(), T ? T : block.own, t, f)) {
            Timeline* m = MovieOf(t);
            if (m && m->WholeMovie() && f > m->framesLoaded) block.skip = n;
        }
        break;
    }
    case ActionCode::CallFrame: {
        Timeline* t;
        int32_t f;
        // Nesting stops at kMaxNestedQueues, and the call also needs a resolved frame on a
        // timeline with data.
        if (block.depth < kMaxNestedQueues && ResolveFrame(Pop(), T ? T : block.own, t, f) && t->data) {
            ActionQueue nested;
            TagCursor s(t->Bytes(), t->firstTagPosition, t->Limit());
            TagCode tc;
            int64_t te;
            int frame = 0;
            // Scans the timeline's records from its first tag and counts ShowFrame records to find
            // frame f. The DoAction records of that frame are queued in order, and the scan stops
            // once it passes frame f.
            while (frame <= f && s.ReadRecordHeader(tc, te)) {
                if (tc == TagCode::ShowFrame) ++frame;
                else if (tc == TagCode::End)
                    break;
                else if (tc == TagCode::DoAction && frame == f)
                    nested.Push({t->data, s.Position(), te, t->serial});
                s.SetPosition(te);
            }
            // The called actions run at once on the shared stack, before the caller's next action.
            RunQueue(nested, block.depth + 1);
        }
        break;
    }
    default: break;
    }
}

void ActionInterpreter::RunClipAction(ActionCode code, Block& block) {
    MoviePlayer& p = *player_;
    Timeline* T = block.target;
    switch (code) {
    case ActionCode::NextFrame:
        if (T) T->GotoFrame(T->currentFrame + 1);
        break;
    case ActionCode::PreviousFrame:
        if (T) T->GotoFrame(T->currentFrame - 1);
        break;
    case ActionCode::Play:
        if (T) T->Play();
        break;
    case ActionCode::Stop:
        if (T) T->Stop();
        break;
    case ActionCode::GotoFrame: {
        uint16_t f = block.args.U16();
        if (T) T->GotoFrame(f);
        break;
    }
    case ActionCode::GoToLabel: {
        std::string label = block.args.String();
        if (T) {
            int f = T->FindLabel(label);
            if (f >= 0) T->GotoFrame(f);
        }
        break;
    }
    case ActionCode::GotoFrame2: {
        uint8_t play = block.args.U8();
        Timeline* t;
        int32_t f;
        if (ResolveFrame(Pop(), T ? T : block.own, t, f)) {
            // The serial is saved because the frame change may remove the timeline; Play is sent
            // only if the lookup still finds it.
            uint32_t ts = t->serial;
            t->GotoFrame(f);
            if (play)
                if (Timeline* again = p.FindTimeline(ts)) again->Play();
        }
        break;
    }
    case ActionCode::ToggleQuality:
        // Flips high quality, keeps the best-quality setting, and renders straight away.
        p.SetQuality(!p.tree.highQuality, p.bestQuality);
        p.Render();
        break;
    case ActionCode::CloneSprite: {
        double depth = PopNumber();
        std::string name = Pop(), path = Pop();
        PlacedObject* src = ResolveObject(path, T ? T : block.own);
        // Pops the depth, the new name and the source path. Level roots, objects without a
        // character and depths outside 0 to 65535 are refused.
        if (depth < 0 || depth > 65535 || !src || !src->parent || src->parent == &p.tree.root ||
            !src->character)
            break;
        PlaceRequest req;
        req.flags = PlaceRequest::kCharacter | PlaceRequest::kMatrix | PlaceRequest::kCxform |
                    PlaceRequest::kRatio | PlaceRequest::kName | PlaceRequest::kClipDepth |
                    PlaceRequest::kDuplicate;
        req.depth = uint16_t(depth);
        req.character = src->character;
        req.matrix = src->matrix;
        req.colorTransform = src->colorTransform;
        req.ratio = src->ratio;
        req.name = name;
        req.clipDepth = src->clipDepth;
        PlacedObject* parent = src->parent;
        // Any object already at that depth in the same parent is removed before the copy is
        // placed.
        p.tree.Remove(parent, req.depth);
        p.tree.Place(parent, req);
        break;
    }
    case ActionCode::RemoveSprite: {
        PlacedObject* o = ResolveObject(Pop(), T ? T : block.own);
        // Only objects at depth 16384 or above, and never a level root, are destroyed.
        if (o && o->parent && o->parent != &p.tree.root && o->depth >= 16384) p.tree.Destroy(o);
        break;
    }
    case ActionCode::StartDrag: {
        std::string path = Pop();
        bool lock = PopNumber() != 0;
        // Only a value of exactly 1 reads the four bounds, popped as bottom, right, top, left.
        bool constrain = ActionNumber::ToInt(PopNumber()) == 1;
        Rect r;
        if (constrain) {
            int32_t bottom = ActionNumber::ToInt(PopNumber()), right = ActionNumber::ToInt(PopNumber());
            int32_t top = ActionNumber::ToInt(PopNumber()), left = ActionNumber::ToInt(PopNumber());
            r = Rect::Make(left, right, top, bottom);
        }
        PlacedObject* o = path.empty() ? block.targetObject : ResolveObject(path, T ? T : block.own);
        // A level root cannot be dragged.
        if (o && o->parent != &p.tree.root) p.StartDrag(o, lock, constrain ? &r : nullptr);
        break;
    }
    case ActionCode::EndDrag: p.StopDrag(); break;
    default: break;
    }
}

void ActionInterpreter::RunRequest(ActionCode code, Block& block) {
    MoviePlayer& p = *player_;
    Timeline* T = block.target;
    switch (code) {
    case ActionCode::GetURL: {
        std::string url = block.args.String(), target = block.args.String();
        Defer(url, target, "", 0);
        break;
    }
    case ActionCode::GetURL2: {
        uint8_t method = block.args.U8();
        std::string target = Pop(), url = Pop();
        std::string post;
        if ((method & 3) == 1 && T && !T->variables.empty()) {
            size_t scheme = url.find("://");
            if (scheme != std::string::npos && url.find('/', scheme + 3) == std::string::npos) url += "/";
            url += "?" + UrlEncoding::EncodeVariables(*T);
        } else if ((method & 3) == 2 && T) {
            post = UrlEncoding::EncodeVariables(*T);
        }
        // Only bits 0x80 and 0x40 pass on; 0x40 means the target is a clip path.
        int flags = method & 0xC0;
        if (flags & 0x40) {
            PlacedObject* o = ResolveObject(target, T ? T : block.own);
            // A path naming a level root is rewritten to "_levelN" and handled as a level load.
            if (o && o->parent == &p.tree.root) {
                target = "_level" + std::to_string(o->level);
                flags &= ~0x40;
            }
        }
        Defer(url, target, post, flags);
        break;
    }
    // The value is popped even without a host so the stack stays balanced.
    case ActionCode::Trace: p.host ? p.host->Trace(Pop()) : void(Pop()); break;
    default: break;
    }
}

// Swapping empties deferred_ before any request is handled.
void ActionInterpreter::ProcessDeferred() {
    std::vector<Deferred> list;
    list.swap(deferred_);
    for (const Deferred& d : list) {
        // Requests with an empty target, or with "guide", skip GetURL; the special targets below
        // are also relayed to the host.
        if (!d.target.empty() && !equalsNoCase(d.target, "guide")) GetURL(d.url, d.target, d.post, d.flags);
        if (!player_->host) continue;
        std::optional<RelayTarget> relay;
        if (equalsNoCase(d.target, "video")) relay = RelayTarget::Video;
        else if (equalsNoCase(d.target, "minibrowser"))
            relay = RelayTarget::MiniBrowser;
        else if (equalsNoCase(d.target, "guide"))
            relay = RelayTarget::Guide;
        else if (equalsNoCase(d.target, "top"))
            relay = RelayTarget::Top;
        if (relay) player_->host->HostMessage(*relay, d.url);
    }
}

void ActionInterpreter::GetURL(const std::string& url, const std::string& target, const std::string& post,
                               int flags) {
    MoviePlayer& p = *player_;
    // "FSCommand:" is 10 characters, so "FSCommand:quit" passes "quit" to the host along with the
    // target.
    if (IStartsWith(url, "FSCommand:")) {
        if (p.host) p.host->FSCommand(url.substr(10), target);
        return;
    }
    int32_t n = LevelNumber(target);
    // Builds a form body with headers: post "a=1" gives a length of 3, a blank line, then "a=1".
    auto body = [&] {
        return "Content-type: application/x-www-form-urlencoded\nContent-length: " +
               std::to_string(post.size()) + "\n\n" + post + "\n";
    };
    // Any target that is neither a level nor a clip path goes to the host as a page request, with
    // "_self" when the target is empty.
    if (n < 0 && !(flags & 0x40)) {
        if (!p.host) return;
        std::string t = target.empty() ? "_self" : target;
        if (post.empty()) p.host->GetURL(url, t, nullptr);
        else
            p.host->PostURL(url, t, body(), nullptr);
        return;
    }
    LoadRequest req;
    req.variables = flags & 0x80;
    // A clip target must resolve, from level 0, to a sprite-like object.
    if (flags & 0x40) {
        PlacedObject* o = ResolveObject(target, p.Level(0));
        if (!o || !o->IsSpriteLike()) return;
        req.target = target;
    } else {
        // An empty URL aimed at a level with no flags only unloads that level.
        if (url.empty() && !(flags & 0xC0)) {
            p.UnloadLevel(n);
            return;
        }
        req.level = n;
        // A movie load empties the level first; a variables load keeps its contents.
        if (!req.variables) p.UnloadLevel(n);
    }
    if (!p.host) return;
    if (post.empty()) p.host->GetURL(url, "", &req);
    else
        p.host->PostURL(url, "", body(), &req);
}

}  // namespace swf

/*
 * Holds one timeline's movie bytes and runs their tag records. Append grows the byte buffer chunk
 * by chunk, checks the 8-byte header, parses the frame rectangle and rate once they arrive, and
 * counts frames whose records are complete. ExecuteTag runs one complete record at the read
 * position: definitions go into the character dictionary, placements and removals into the
 * player's display tree, and actions into the player's queue. Seek and Advance step frame by frame
 * on top of ExecuteTag, and a backward seek replays from the first tag, then merges the previous
 * children back in. Variables live in a list whose byte total is charged against a budget shared
 * through the player.
 */
#include "timeline.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <cstring>

#include "movie_player.h"
#include "placed_object.h"
#include "tag_cursor.h"

namespace swf {

namespace {
// Cap on collected variables text; Append drops any bytes beyond it without reporting.
constexpr size_t kMaxVariablesText = 16u * 1024 * 1024;

}  // namespace

Timeline::Timeline(MoviePlayer* p, Kind k)
    : serial(p ? p->RegisterTimeline(this) : 0), player(p), kind(k),
      dictionary(std::make_shared<CharacterDictionary>()) {}

Timeline::~Timeline() {
    // Returns this timeline's variable bytes to the player's budget before unregistering.
    ReleaseVariables();
    if (player) player->UnregisterTimeline(this);
}

void Timeline::ReleaseVariables() {
    size_t bytes = 0;
    for (const auto& v : variables) bytes += v.first.size() + v.second.size();
    // The min keeps the unsigned shared total from wrapping below zero when it is already smaller
    // than this timeline's share.
    if (player) player->variableBytes -= std::min(bytes, player->variableBytes);
    variables.clear();
}

int64_t Timeline::Limit() const {
    // A sprite runs only its own tag block, which ends at blockEnd. Other kinds read to the end of
    // the bytes received so far.
    if (kind == kSprite) return blockEnd;
    return data ? int64_t(data->bytes.size()) : 0;
}

void Timeline::Append(const uint8_t* bytes, size_t count) {
    if (kind == kVariables) {
        size_t room = kMaxVariablesText - std::min(kMaxVariablesText, variablesText.size());
        variablesText.append(reinterpret_cast<const char*>(bytes), std::min(room, count));
        return;
    }
    if (error || count == 0) return;
    size_t i = 0;
    // The 8 header bytes may be split across chunks, so they are collected in headerBytes until
    // all eight are present.
    if (declaredLength < 0) {
        while (headerCount < 8 && i < count) headerBytes[headerCount++] = bytes[i++];
        if (headerCount < 8) return;
        uint32_t len = uint32_t(headerBytes[4]) | (uint32_t(headerBytes[5]) << 8) |
                       (uint32_t(headerBytes[6]) << 16) | (uint32_t(headerBytes[7]) << 24);
        // Bytes 0 to 2 must be F, W, S, byte 3 is the version, and bytes 4 to 7 hold the
        // little-endian total length. That length includes these 8 header bytes, so it cannot be
        // below 8.
        if (headerBytes[0] != 'F' || headerBytes[1] != 'W' || headerBytes[2] != 'S' || len < 8) {
            error = -1;
            return;
        }
        version = headerBytes[3];
        declaredLength = len;
        // The buffer grows with the data instead of trusting the declared length.
        data = std::make_shared<MovieData>();
        data->bytes.assign(headerBytes, headerBytes + 8);
        position = 8;
    }
    int64_t room = declaredLength - int64_t(data->bytes.size());
    // Bytes past the declared length are dropped. With 100 declared, 90 held and a 30-byte chunk,
    // room is 10 and 10 bytes are added. i skips any header bytes already taken from this chunk.
    size_t n = size_t(std::clamp<int64_t>(room, 0, int64_t(count - i)));
    data->bytes.insert(data->bytes.end(), bytes + i, bytes + i + n);
    ParseHeaderIfReady();
    if (headerParsed) CountFrames();
}

void Timeline::ParseHeaderIfReady() {
    if (headerParsed || !data) return;
    int64_t received = int64_t(data->bytes.size());
    bool complete = received >= declaredLength;
    // Waits for more than 20 bytes unless the movie is complete. The overrun check below still
    // catches a rectangle whose bit fields run further.
    if (received <= 20 && !complete) return;
    TagCursor c(Bytes(), 8, received);
    Rect r = c.ReadRect();
    uint16_t rate = c.U16();
    uint16_t count = c.U16();
    if (c.Overrun()) {
        // The rectangle, rate and count have not all arrived yet.
        if (complete) error = -1;
        return;
    }
    frameRect = r;
    // The 16-bit rate field is scaled by 256, so shifting it by 8 gives a value scaled by 65536,
    // and 65536000 / frameRate is milliseconds per frame. A field of 0x0C00 gives 786432 and an
    // interval of 83.
    frameRate = int32_t(rate) << 8;
    // A zero rate would divide by zero; such movies run at 12 frames per second.
    frameInterval = frameRate ? 65536000 / frameRate : 83;
    // A very large rate would otherwise round the interval down to 0.
    if (frameInterval <= 0) frameInterval = 1;
    frameCount = count;
    // Tags begin right after the rate and count, and all three read positions start there.
    firstTagPosition = scanPosition = position = c.Position();
    currentFrame = -1;
    hasLabel = false;
    headerParsed = true;
}

void Timeline::CountFrames() {
    int64_t received = int64_t(data->bytes.size());
    // Once all bytes are in, every frame counts as loaded through the sentinel rather than a
    // scanned count.
    if (received >= declaredLength) {
        framesLoaded = kAllFramesLoaded;
        return;
    }
    TagCursor c(Bytes(), scanPosition, received);
    TagCode code;
    int64_t end;
    // Resumes at scanPosition, so each complete record is examined once across calls, and a partly
    // received record stops the loop until next time. framesLoaded starts at -1, so after the
    // first ShowFrame it is 0, the index of the last complete frame.
    while (c.ReadRecordHeader(code, end)) {
        c.SetPosition(end);
        scanPosition = end;
        if (code == TagCode::ShowFrame) ++framesLoaded;
    }
}

Timeline::Progress Timeline::ExecuteTag() {
    if (atEnd) return Progress::AtEnd;
    if (error) return Progress::Failed;
    if (!data) return Progress::WaitingForData;
    TagCursor c(Bytes(), position, Limit());
    TagCode code;
    int64_t end;
    if (!c.ReadRecordHeader(code, end)) {
        // A complete block without an End tag ends where its data ends.
        bool complete = kind == kSprite || (WholeMovie() && framesLoaded == kAllFramesLoaded);
        if (complete) {
            atEnd = true;
            return Progress::AtEnd;
        }
        return Progress::WaitingForData;
    }
    int64_t start = c.Position();
    // The position moves past the record before it runs and is stored again afterwards, so the
    // next call resumes at this record's end whatever position became in between.
    position = end;
    if (player) ++player->tagsExecuted;
    ExecuteRecord(code, start, end);
    position = end;
    return Progress::Done;
}

void Timeline::ExecuteRecord(TagCode code, int64_t start, int64_t end) {
    TagCursor c(Bytes(), start, end);
    switch (code) {
    case TagCode::End: atEnd = true; break;
    case TagCode::ShowFrame: ++currentFrame; break;
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineMorphShape:
    case TagCode::DefineBits:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsLossless2:
    case TagCode::DefineButton:
    case TagCode::DefineButton2:
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineSprite:
    case TagCode::DefineFontInfo:
    // Font info and button color transforms also go through DefineCharacter, where they attach to
    // a character that is already defined.
    case TagCode::DefineButtonCxform: DefineCharacter(code, start, end); break;
    case TagCode::FreeCharacter: dictionary->Free(c.U16()); break;
    case TagCode::PlaceObject:
    case TagCode::PlaceObject2: PlaceTag(code, start, end); break;
    case TagCode::RemoveObject:
    case TagCode::RemoveObject2: {
        // RemoveObject carries a character id before the depth, and that id is read and ignored.
        if (code == TagCode::RemoveObject) c.U16();
        uint16_t depth = c.U16();
        if (player && object && !c.Overrun()) player->tree.Remove(object, depth);
        break;
    }
    case TagCode::SetBackgroundColor: {
        Rgba col = c.ReadRgb();
        if (player && !c.Overrun()) player->tree.SetBackground(col, 1);
        break;
    }
    case TagCode::DoAction:
        // The action is queued with a reference to the movie bytes and its body range rather than
        // run here. Frames passed over silently by a seek queue nothing.
        if (!seeking && player) player->tree.queue.Push({data, start, end, serial});
        break;
    case TagCode::FrameLabel:
        currentLabel = c.String();
        hasLabel = true;
        break;
    default: break;
    }
}

void Timeline::DefineCharacter(TagCode code, int64_t start, int64_t end) {
    TagCursor c(Bytes(), start, end);
    uint16_t id = c.U16();
    if (c.Overrun()) return;
    // These two record kinds define nothing new. They record where their body starts in the
    // existing character, and only the first one counts, because the field must still be negative.
    if (code == TagCode::DefineFontInfo || code == TagCode::DefineButtonCxform) {
        auto target = dictionary->Find(id);
        if (!target) return;
        if (code == TagCode::DefineFontInfo && target->kind == kFontCharacter && target->fontInfo < 0)
            target->fontInfo = c.Position();
        if (code == TagCode::DefineButtonCxform && target->kind == kButtonCharacter &&
            target->cxformData < 0) {
            target->cxformData = c.Position();
            target->cxformEnd = end;
        }
        return;
    }
    uint8_t characterKind;
    switch (code) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3: characterKind = kShapeCharacter; break;
    case TagCode::DefineMorphShape: characterKind = kMorphCharacter; break;
    case TagCode::DefineBits:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsLossless2: characterKind = kBitmapCharacter; break;
    case TagCode::DefineButton:
    case TagCode::DefineButton2: characterKind = kButtonCharacter; break;
    case TagCode::DefineFont:
    case TagCode::DefineFont2: characterKind = kFontCharacter; break;
    case TagCode::DefineText:
    case TagCode::DefineText2: characterKind = kTextCharacter; break;
    default: characterKind = kSpriteCharacter; break;
    }
    auto ch = dictionary->Define(id, characterKind);
    if (!ch) return;  // the first definition wins
    ch->tagCode = code;
    ch->movie = data;
    ch->url = url;
    ch->dataEnd = end;
    switch (characterKind) {
    case kShapeCharacter:
    // Only the leading fields are read here. The rest of the body stays in the movie bytes from
    // ch->data onward.
    case kTextCharacter: ch->bounds = c.ReadRect(); break;
    case kMorphCharacter:
        ch->bounds = c.ReadRect();
        ch->endBounds = c.ReadRect();
        break;
    case kButtonCharacter:
        if (code == TagCode::DefineButton2) ch->trackAsMenu = c.U8() & 1;
        break;
    case kFontCharacter:
        if (code == TagCode::DefineFont2) {
            ch->fontFlags = c.U8();
            ch->language = c.U8();
            // Skips the length-prefixed font name.
            c.Skip(c.U8());
            ch->glyphCount = c.U16();
        }
        break;
    case kSpriteCharacter: ch->frameCount = c.U16(); break;
    default: break;
    }
    // ch->data is where the unread part of the body begins, bounded by the record end.
    ch->data = std::min(c.Position(), end);
}

void Timeline::PlaceTag(TagCode code, int64_t start, int64_t end) {
    if (!player || !object) return;
    TagCursor c(Bytes(), start, end);
    PlaceRequest req;
    if (code == TagCode::PlaceObject) {
        uint16_t id = c.U16();
        req.depth = c.U16();
        req.matrix = c.ReadMatrix();
        req.flags = PlaceRequest::kCharacter | PlaceRequest::kMatrix;
        // PlaceObject has no flags; a color transform is present only when bytes remain after the
        // matrix.
        if (c.Remaining() > 0) {
            req.colorTransform = c.ReadColorTransform(false);
            req.flags |= PlaceRequest::kCxform;
        }
        if (c.Overrun()) return;
        req.character = dictionary->Find(id);
        if (!req.character) return;
        player->tree.Place(object, req);
        return;
    }
    // PlaceObject2 starts with a flag byte whose top bit is dropped. Each set flag adds one field,
    // in the order read below.
    req.flags = c.U8() & 0x7F;
    req.depth = c.U16();
    if (req.flags & PlaceRequest::kCharacter) {
        req.character = dictionary->Find(c.U16());
        // An unknown character id drops the whole placement.
        if (!req.character) return;
    }
    if (req.flags & PlaceRequest::kMatrix) req.matrix = c.ReadMatrix();
    if (req.flags & PlaceRequest::kCxform) req.colorTransform = c.ReadColorTransform(true);
    if (req.flags & PlaceRequest::kRatio) req.ratio = c.U16();
    if (req.flags & PlaceRequest::kName) req.name = c.String();
    if (req.flags & PlaceRequest::kClipDepth) req.clipDepth = c.U16();
    if (c.Overrun()) return;
    // With the move flag, whatever sits at the depth is modified, with or without a new character.
    // Without it, a character is needed to place anything.
    if (req.flags & PlaceRequest::kMove) player->tree.Move(object, req);
    else if (req.character)
        player->tree.Place(object, req);
}

int Timeline::FindLabel(const std::string& name) const {
    if (!data || !headerParsed) return -1;
    TagCursor c(Bytes(), firstTagPosition, Limit());
    TagCode code;
    int64_t end;
    int frames = 0;
    // Counts ShowFrame records before each label, so a label in the first frame returns 0. Names
    // compare case-insensitively and the first match wins.
    while (c.ReadRecordHeader(code, end)) {
        if (code == TagCode::ShowFrame) ++frames;
        if (code == TagCode::FrameLabel) {
            TagCursor s(Bytes(), c.Position(), end);
            if (myravia::equalsNoCase(s.String(), name)) return frames;
        }
        if (code == TagCode::End) break;
        c.SetPosition(end);
    }
    return -1;
}

Timeline::Progress Timeline::ExecuteFrame(bool silent) {
    int32_t target = currentFrame + 1;
    // seeking stops actions from being queued for every tag of this frame.
    seeking = silent;
    Progress r = Progress::Done;
    // Runs tags until a ShowFrame moves currentFrame to the target, or until a tag reports
    // waiting, end or failure.
    while (currentFrame < target) {
        r = ExecuteTag();
        if (r != Progress::Done) break;
    }
    seeking = false;
    return r;
}

Timeline::Progress Timeline::Seek(int32_t n, bool allowRewind) {
    if (error) return Progress::Failed;
    if (WholeMovie() && !headerParsed) return Progress::WaitingForData;
    if (kind == kVariables || !player) return Progress::WaitingForData;
    // A level may need its root object created first; object is checked right after.
    if (kind == kLevel) player->EnsureLevelRoot(this);
    if (!object) return Progress::WaitingForData;
    if (n < 0) n = 0;
    // A rewind replays from the first tag with the children detached, so placements rebuild the
    // frame from scratch. Only the target frame queues actions: Seek(3, true) from frame 5 runs
    // frames 0 to 2 silently and frame 3 normally.
    if (allowRewind && n < currentFrame) {
        position = firstTagPosition;
        currentFrame = -1;
        hasLabel = false;
        atEnd = false;
        std::vector<std::unique_ptr<PlacedObject>> saved = std::move(object->children);
        object->children.clear();
        Progress r = Progress::Done;
        while (currentFrame < n && r == Progress::Done) r = ExecuteFrame(currentFrame + 1 < n);
        MergeAfterRewind(std::move(saved));
        return r;
    }
    Progress r = Progress::Done;
    while (currentFrame < n && r == Progress::Done) r = ExecuteFrame(allowRewind && currentFrame + 1 < n);
    return r;
}

void Timeline::MergeAfterRewind(std::vector<std::unique_ptr<PlacedObject>> saved) {
    DisplayTree& tree = player->tree;
    PlacedObject* parent = object;
    for (auto& o : saved) {
        if (!o) continue;
        // n is the object the replay placed at the saved object's depth, if there is one.
        PlacedObject* n = tree.ChildAt(parent, o->depth);
        bool keep = false;
        if (n) {
            bool sameTransform = o->matrix == n->matrix && o->colorTransform == n->colorTransform;
            if (o->character == n->character && o->ratio == n->ratio && o->clipDepth == n->clipDepth) {
                // The old object is kept when it matches the replayed one, or when both are
                // sprite-like with the same ratio. A kept object then replaces the replayed one in
                // the tree.
                keep = sameTransform || o->IsSpriteLike();
            } else {
                keep = o->IsSpriteLike() && n->IsSpriteLike() && o->ratio == n->ratio;
            }
            if (keep) {
                // Takes the replayed frame's transform unless script controls the object.
                if (!sameTransform && !o->scriptControlled) {
                    o->matrix = n->matrix;
                    o->colorTransform = n->colorTransform;
                    o->needsRebuild = true;
                }
                // trackedButton points at the replayed object, which is about to be destroyed, so
                // it is moved to the kept one.
                bool tracked = tree.trackedButton == n;
                PlacedObject* kept = o.get();
                tree.Destroy(n);
                tree.Insert(parent, std::move(o));
                if (tracked) tree.trackedButton = kept;
            } else {
                tree.Release(std::move(o));
            }
        } else if (o->depth < 16384) {
            tree.Release(std::move(o));
        } else {
            tree.Insert(parent, std::move(o));
        }
    }
}

Timeline::Progress Timeline::Advance() {
    if (!playing) return Progress::Done;
    int32_t target = currentFrame + 1;
    if (WholeMovie() && target > framesLoaded) {
        // Never run ahead of the frames that have arrived.
        if (framesLoaded <= currentFrame) return Progress::WaitingForData;
        target = framesLoaded;
    }
    Progress r = Seek(target, false);
    // At the end, playback loops back to frame 0 through a rewind, unless it is already at frame
    // 0, in which case it stops.
    if (r == Progress::AtEnd) {
        if (currentFrame != 0) {
            r = Seek(0, true);
        } else {
            playing = false;
        }
    } else if (r == Progress::Failed) {
        playing = false;
    }
    return r;
}

void Timeline::GotoFrame(int32_t n) {
    Stop();
    Seek(std::max(n, 0), true);
}

void Timeline::Reset() {
    // Drops the bytes and starts a fresh dictionary, so the next Append reads a new header. The
    // serial, kind and player stay the same.
    data.reset();
    dictionary = std::make_shared<CharacterDictionary>();
    position = firstTagPosition = 0;
    declaredLength = -1;
    headerCount = 0;
    headerParsed = false;
    frameRect = Rect::Make(0, 0, 0, 0);
    frameRate = frameInterval = frameCount = 0;
    framesLoaded = -1;
    scanPosition = 0;
    currentFrame = -1;
    atEnd = seeking = false;
    playing = looping = true;
    error = 0;
    hasLabel = false;
    currentLabel.clear();
    ReleaseVariables();
}

const std::string* Timeline::FindVariable(const std::string& name) const {
    for (const auto& v : variables)
        if (myravia::equalsNoCase(v.first, name)) return &v.second;
    return nullptr;
}

void Timeline::SetVariable(const std::string& name, const std::string& value) {
    // Charges add bytes against the player's total after crediting remove. When the sum would pass
    // kMaxVariableBytes, nothing changes and the caller skips the store.
    auto fits = [&](size_t add, size_t remove) {
        if (!player) return true;
        size_t now = player->variableBytes - std::min(remove, player->variableBytes);
        if (now + add > MoviePlayer::kMaxVariableBytes) return false;
        player->variableBytes = now + add;
        return true;
    };
    for (auto& v : variables)
        if (myravia::equalsNoCase(v.first, name)) {
            // Replacing a value credits the old value's size: with the shared total at 100,
            // replacing 10 bytes with 30 makes it 120.
            if (fits(value.size(), v.second.size())) v.second = value;
            return;
        }
    // New names go at the end, up to 65536 entries, and are charged for both name and value.
    if (variables.size() < 65536 && fits(name.size() + value.size(), 0)) variables.emplace_back(name, value);
}

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "movie_data.h"
#include "native_bitmap.h"
#include "rect.h"
#include "tag_code.h"

namespace swf {

class Timeline;

enum CharacterKind : uint8_t {
    kShapeCharacter = 0,
    kBitmapCharacter = 1,
    kButtonCharacter = 2,
    kFontCharacter = 3,
    kTextCharacter = 4,
    kSpriteCharacter = 6,
    kMorphCharacter = 7,
    kCloneCharacter = 97,  // a loaded movie playing inside a sprite
    kRootCharacter = 98,   // placeholder of a level
};

// One dictionary entry. Data offsets point into `movie`, which the entry co-owns.
struct Character {
    uint16_t id = 0;
    uint8_t kind = kShapeCharacter;
    TagCode tagCode = TagCode::End;
    std::shared_ptr<MovieData> movie;
    int64_t data = 0;     // where the kind's own content starts
    int64_t dataEnd = 0;  // end of the defining record
    Rect bounds;
    Rect endBounds;   // morph end shape
    std::string url;  // of the defining movie

    // Button
    bool trackAsMenu = false;
    int64_t cxformData = -1, cxformEnd = -1;
    // Font
    uint8_t fontFlags = 0, language = 0;
    uint16_t glyphCount = 0;
    int64_t fontInfo = -1;
    // Sprite
    uint16_t frameCount = 0;
    // Bitmap, decoded on first use
    bool decodeTried = false;
    std::shared_ptr<NativeBitmap> bitmap;
    // Clone of a loaded movie: the timeline playing it (owned by the placed object)
    Timeline* cloneSource = nullptr;

    const uint8_t* Bytes() const { return movie ? movie->bytes.data() : nullptr; }
};

}  // namespace swf

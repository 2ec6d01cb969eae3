#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character.h"
#include "color_transform.h"
#include "edge_record.h"
#include "fill.h"
#include "matrix.h"
#include "rect.h"

namespace swf {

class Timeline;

// One node of the display tree; children are kept in ascending depth order.
struct PlacedObject {
    PlacedObject* parent = nullptr;
    std::vector<std::unique_ptr<PlacedObject>> children;
    std::shared_ptr<Character> character;
    uint16_t depth = 0;
    uint16_t ratio = 0;
    std::string name;
    Timeline* timeline = nullptr;           // own timeline for sprites/clones, else the parent's
    std::unique_ptr<Timeline> ownTimeline;  // sprites and loaded clones
    Matrix matrix;
    ColorTransform colorTransform;
    uint16_t clipDepth = 0;
    bool scriptControlled = false;
    bool visible = true;
    uint8_t buttonState = 0;
    bool needsRebuild = true;
    bool wasDrawn = false;
    Rect deviceBounds;
    Rect dragConstraint;
    std::string dropTarget;
    int32_t level = -1;  // level number for a level placeholder

    // Cached drawing data (device units) and what it was built from.
    std::vector<EdgeRecord> edges;
    std::vector<Fill> fills;
    Matrix builtMatrix;
    ColorTransform builtCxform;
    uint64_t builtView = 0;

    ~PlacedObject();
    uint8_t Kind() const { return character ? character->kind : uint8_t(kRootCharacter); }
    bool IsSpriteLike() const {
        return character && (character->kind == kSpriteCharacter || character->kind == kCloneCharacter);
    }
};

}  // namespace swf

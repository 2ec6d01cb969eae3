#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "character.h"
#include "color_transform.h"
#include "matrix.h"

namespace swf {

// What PlaceObject, PlaceObject2 or a script asks to place or change.
struct PlaceRequest {
    enum Flags : uint8_t {
        kMove = 1,
        kCharacter = 2,
        kMatrix = 4,
        kCxform = 8,
        kRatio = 16,
        kName = 32,
        kClipDepth = 64,
        kDuplicate = 128,
    };
    uint8_t flags = 0;
    uint16_t depth = 0;
    std::shared_ptr<Character> character;
    Matrix matrix;
    ColorTransform colorTransform;
    uint16_t ratio = 0;
    std::string name;
    uint16_t clipDepth = 0;
};

}  // namespace swf

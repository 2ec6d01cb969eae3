#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "character.h"

namespace swf {

// Characters of one movie, in 128 buckets by id; the first definition of an id wins.
class CharacterDictionary {
public:
    static constexpr int kBuckets = 128;

    // New entry for id, or null when the id is taken.
    std::shared_ptr<Character> Define(uint16_t id, uint8_t kind);
    std::shared_ptr<Character> Find(uint16_t id) const;
    void Free(uint16_t id);
    void Clear();
    // Decodes a bitmap entry once; null when it is missing or cannot be decoded.
    static const NativeBitmap* DecodeBitmap(Character& entry);

private:
    std::vector<std::shared_ptr<Character>> buckets_[kBuckets];
};

}  // namespace swf

/*
 * Stores characters by id in 128 vectors chosen by the id's low seven bits (id 130, for example,
 * goes to bucket 2), so each lookup scans one bucket. A bitmap entry's pixels are decoded lazily
 * on first request.
 */
#include "character_dictionary.h"

#include <algorithm>

namespace swf {

std::shared_ptr<Character> CharacterDictionary::Define(uint16_t id, uint8_t kind) {
    // A taken id makes Define return null, so a later definition never replaces the first.
    if (Find(id)) return nullptr;
    auto c = std::make_shared<Character>();
    c->id = id;
    c->kind = kind;
    auto& b = buckets_[id & (kBuckets - 1)];
    b.insert(b.begin(), c);
    return c;
}

std::shared_ptr<Character> CharacterDictionary::Find(uint16_t id) const {
    for (const auto& c : buckets_[id & (kBuckets - 1)])
        if (c->id == id) return c;
    return nullptr;
}

void CharacterDictionary::Free(uint16_t id) {
    auto& b = buckets_[id & (kBuckets - 1)];
    b.erase(std::remove_if(b.begin(), b.end(), [&](const auto& c) { return c->id == id; }), b.end());
}

void CharacterDictionary::Clear() {
    for (auto& b : buckets_) b.clear();
}

const NativeBitmap* CharacterDictionary::DecodeBitmap(Character& e) {
    if (e.kind != kBitmapCharacter) return nullptr;
    if (!e.decodeTried) {
        // Set before decoding, so a failed decode is not retried on every request.
        e.decodeTried = true;
        bool lossless = e.tagCode == TagCode::DefineBitsLossless || e.tagCode == TagCode::DefineBitsLossless2;
        if (lossless && e.movie && e.dataEnd <= int64_t(e.movie->bytes.size()) && e.data <= e.dataEnd) {
            auto bm = std::make_shared<NativeBitmap>();
            bool alpha = e.tagCode == TagCode::DefineBitsLossless2;
            if (bm->Decode(e.Bytes() + e.data, size_t(e.dataEnd - e.data), alpha)) e.bitmap = bm;
        }
    }
    // For tags other than the lossless ones, this returns whatever bitmap is already attached,
    // possibly none.
    return e.bitmap.get();
}

}  // namespace swf

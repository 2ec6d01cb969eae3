/*
 * Pseudo-random numbers from one shared register: each Next shifts it one bit, xoring in a tap
 * mask when a 1 was shifted out, then scrambles a multiple of it with Mix.
 */
#include "swf_random.h"

namespace swf {

uint32_t SwfRandom::state_ = 0;

static int32_t Asr(int32_t v, int s) { return v >> s; }

uint32_t SwfRandom::Mix(uint32_t x) {
    int32_t xs = int32_t(x);
    uint32_t y = ((x << 13) ^ x) - uint32_t(Asr(xs, 21));
    uint32_t z = ((y * (y * y * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu) + y;
    return ((z << 13) ^ z) - uint32_t(Asr(int32_t(z), 21));
}

int32_t SwfRandom::Next(int32_t n, uint32_t nowMs) {
    if (state_ == 0) state_ = nowMs & 0x7FFFFFFF;
    // A zero register would never change, so it is forced to 1.
    if (state_ == 0) state_ = 1;
    bool out = state_ & 1;
    state_ >>= 1;
    if (out) state_ ^= 0xA3000000u;
    uint32_t h = Mix(state_ * 71u);
    // The register has already advanced, even when n is not positive.
    if (n <= 0) return 0;
    return int32_t((h & 0x7FFFFFFFu) % uint32_t(n));
}

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// The shared random generator of RandomNumber.
class SwfRandom {
public:
    // Value in 0 .. n-1, or 0 when n <= 0; seeds from nowMs the first time.
    static int32_t Next(int32_t n, uint32_t nowMs);
    static void Seed(uint32_t state) { state_ = state; }
    static uint32_t Mix(uint32_t x);

private:
    static uint32_t state_;
};

}  // namespace swf

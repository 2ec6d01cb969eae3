/*
 * Derives the database's disc id from a table of frame offsets at 75 frames per second. Three
 * values are packed, high to low, into 32 bits: the digit sums of the track start seconds modulo
 * 255, 16 bits of playing seconds, and the track count.
 */
#include "cd/disc_id.h"

#include <cstdio>

namespace myravia {

namespace {

constexpr int kFramesPerSecond = 75;
constexpr int kLeadIn = 150;
// 99 tracks of a disc can never start past 100 minutes.
constexpr int kMaxFrame = 100 * 60 * kFramesPerSecond;

int digitSum(int n) {
    int sum = 0;
    for (; n > 0; n /= 10) sum += n % 10;
    return sum;
}

}  // namespace

bool DiscId::usable(const DiscToc& toc) {
    const auto& offsets = toc.trackOffsets;
    if (offsets.empty() || offsets.size() > 99 || offsets.front() < kLeadIn) return false;
    for (std::size_t i = 1; i < offsets.size(); ++i)
        if (offsets[i] <= offsets[i - 1]) return false;
    return toc.leadOutOffset > offsets.back() && toc.leadOutOffset <= kMaxFrame;
}

int DiscId::discSeconds(const DiscToc& toc) { return toc.leadOutOffset / kFramesPerSecond; }

unsigned DiscId::compute(const DiscToc& toc) {
    unsigned sums = 0;
    // For example, a track at frame 150 starts at second 2 (digit sum 2), and one at frame 15000
    // starts at second 200 (digit sum 2), so sums is 4.
    for (int offset : toc.trackOffsets) sums += static_cast<unsigned>(digitSum(offset / kFramesPerSecond));
    const int first = toc.trackOffsets.empty() ? 0 : toc.trackOffsets.front() / kFramesPerSecond;
    // With lead-out 30000 the playing time is 400 - 2 = 398 seconds, so that table's id is
    // 0x04018E02.
    const auto playing = static_cast<unsigned>(discSeconds(toc) - first);
    return ((sums % 255u) << 24) | ((playing & 0xFFFFu) << 8) |
           static_cast<unsigned>(toc.trackOffsets.size() & 0xFF);
}

std::string DiscId::text(const DiscToc& toc) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", compute(toc));
    return buf;
}

}  // namespace myravia

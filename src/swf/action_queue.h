#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "movie_data.h"

namespace swf {

// Ring buffer of action blocks waiting to run, each with the timeline it runs for.
class ActionQueue {
public:
    static constexpr size_t kInitialCapacity = 32;
    static constexpr size_t kMaxCapacity = 4096;

    struct Entry {
        std::shared_ptr<MovieData> movie;
        int64_t start = 0, end = 0;  // the block, bounded by its record
        uint32_t timeline = 0;       // serial of the timeline
    };

    ActionQueue();
    // False when the queue is full at its largest size (the block is dropped).
    bool Push(Entry e);
    bool Pop(Entry& e);
    bool Empty() const { return count_ == 0; }
    size_t Size() const { return count_; }
    size_t Capacity() const { return ring_.size(); }
    void CancelTimeline(uint32_t serial);
    void Clear();

private:
    std::vector<Entry> ring_;
    size_t head_ = 0, count_ = 0;
};

}  // namespace swf

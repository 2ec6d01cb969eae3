/*
 * A growable ring of pending action blocks. Push appends at the tail and doubles storage up to the
 * cap, Pop takes from the head, and CancelTimeline blanks entries in place for Pop to skip.
 * Cancelled entries still count in Size until they are popped.
 */
#include "action_queue.h"

namespace swf {

ActionQueue::ActionQueue() : ring_(kInitialCapacity) {}

bool ActionQueue::Push(Entry e) {
    if (count_ == ring_.size()) {
        // Capacity doubles 32, 64 and so on up to 4096; a full ring of 4096 entries refuses the
        // push.
        if (ring_.size() * 2 > kMaxCapacity) return false;
        std::vector<Entry> grown(ring_.size() * 2);
        // Unrolls the wrapped contents so that the oldest entry lands at index 0.
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(ring_[(head_ + i) % ring_.size()]);
        ring_ = std::move(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = std::move(e);
    ++count_;
    return true;
}

bool ActionQueue::Pop(Entry& e) {
    while (count_ > 0) {
        Entry& slot = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --count_;
        // Any entry whose timeline is 0 is skipped as cancelled.
        if (slot.timeline == 0) continue;  // cancelled
        e = std::move(slot);
        // Resetting the slot releases its reference to the movie.
        slot = Entry{};
        return true;
    }
    return false;
}

void ActionQueue::CancelTimeline(uint32_t serial) {
    for (size_t i = 0; i < count_; ++i) {
        Entry& slot = ring_[(head_ + i) % ring_.size()];
        if (slot.timeline == serial) slot = Entry{};
    }
}

void ActionQueue::Clear() {
    for (auto& s : ring_) s = Entry{};
    head_ = count_ = 0;
}

}  // namespace swf

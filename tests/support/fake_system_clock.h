#pragma once

#include <mutex>
#include <vector>

#include "base/system_clock.h"

namespace myravia::test {

// Records every setting of the clock instead of changing the machine's;
// refuses with the given error number when one is set. Safe across threads.
class FakeSystemClock : public SystemClock {
public:
    explicit FakeSystemClock(int refusal = 0) : refusal_(refusal) {}

    int SetUtc(const UtcTime& time) override {
        std::lock_guard lock(mutex_);
        asked_.push_back(time);
        if (refusal_ == 0) set_.push_back(time);
        return refusal_;
    }
    // Times the clock was actually set to.
    std::vector<UtcTime> set() const {
        std::lock_guard lock(mutex_);
        return set_;
    }
    int asks() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(asked_.size());
    }

private:
    const int refusal_;
    mutable std::mutex mutex_;
    std::vector<UtcTime> asked_;
    std::vector<UtcTime> set_;
};

}  // namespace myravia::test

#pragma once

#include <mutex>

namespace myravia {

// The process's one lock and the flags it guards: the exiting flag, the
// connected flag as the background thread clears it, and (through the
// download cache) the cache index, next number and reuse slot.
class SharedState {
public:
    std::mutex& lock() { return mutex_; }

    // Sets the exiting flag; from here on background threads show nothing.
    void setExiting() {
        std::lock_guard guard(mutex_);
        exiting_ = true;
    }
    bool isExiting() {
        std::lock_guard guard(mutex_);
        return exiting_;
    }
    void clearConnected() {
        std::lock_guard guard(mutex_);
        connected_ = false;
    }
    bool isConnected() {
        std::lock_guard guard(mutex_);
        return connected_;
    }

private:
    std::mutex mutex_;
    bool exiting_ = false;
    bool connected_ = true;
};

}  // namespace myravia

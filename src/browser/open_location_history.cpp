/*
 * Reads and writes the numbered MRU keys as at most Count slots, the highest filled slot being
 * newest, and returns them newest first.
 */
#include "open_location_history.h"

#include <algorithm>
#include <strings.h>

#include "base/settings_store.h"

namespace myravia {

std::string OpenLocationHistory::Key(int i) const { return store_.readString(kSection, std::to_string(i)); }

int OpenLocationHistory::Count() const {
    // An absent HistoryCount gives 20, and out-of-range values are clamped: 0 gives 1, 5000 gives
    // 1000.
    return std::clamp(store_.readInt(kSection, "HistoryCount", kDefaultCount), 1, kMaxCount);
}

std::vector<std::string> OpenLocationHistory::Load() const {
    std::vector<std::string> list;
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        const std::string value = Key(i);
        if (value.empty()) continue;
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
        // Putting each later slot at the front makes the newest first; a repeated value keeps only
        // its newest place.
        list.insert(list.begin(), value);
    }
    return list;
}

bool OpenLocationHistory::Save(const std::string& address) const {
    const int count = Count();
    int k = 1;
    while (k <= count && !Key(k).empty()) ++k;
    // All slots full: each slot takes its successor's value, slot 1's value is dropped, and the
    // new address goes in the last slot.
    if (k > count) {
        for (int i = 1; i < count; ++i) {
            const std::string next = Key(i + 1);
            if (!next.empty()) store_.writeString(kSection, std::to_string(i), next);
        }
        k = count;
    }
    const std::string newest = k > 1 ? Key(k - 1) : std::string();
    if (strcasecmp(newest.c_str(), address.c_str()) != 0) {
        store_.writeString(kSection, std::to_string(k), address);
        return true;
    }
    store_.writeString(kSection, std::to_string(k), "");
    return false;
}

}  // namespace myravia

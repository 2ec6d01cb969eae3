#pragma once

#include <string>
#include <vector>

namespace myravia {

class SettingsStore;

// The addresses typed into the open-location dialog: numbered keys "1", "2",
// ... of the "MRU" section, the highest non-empty one the newest.
class OpenLocationHistory {
public:
    static constexpr const char* kSection = "MRU";
    static constexpr int kDefaultCount = 20;
    static constexpr int kMaxCount = 1000;

    explicit OpenLocationHistory(const SettingsStore& store) : store_(store) {}

    // "HistoryCount", kept within 1 .. 1000.
    int Count() const;
    // Newest first, each address once.
    std::vector<std::string> Load() const;
    // Records an address; true when it became the newest entry (false when
    // it already was).
    bool Save(const std::string& address) const;

private:
    std::string Key(int i) const;
    const SettingsStore& store_;
};

}  // namespace myravia

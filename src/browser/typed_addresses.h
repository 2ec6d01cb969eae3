#pragma once

#include <string>
#include <vector>

namespace myravia {

class SettingsStore;

// The addresses typed into the browser window's "Open URL" dialog: keys
// "url1" (the newest) to "url25" of the "TypedURLs" section. A desktop
// browser here keeps no such list the player could read, so the window keeps
// its own in the same shape.
class TypedAddresses {
public:
    static constexpr const char* kSection = "TypedURLs";
    static constexpr int kCount = 25;

    explicit TypedAddresses(const SettingsStore& store) : store_(store) {}

    // Newest first; empty keys are skipped.
    std::vector<std::string> Load() const;
    // Makes the address the newest; an equal older entry moves up instead of
    // appearing twice, and the oldest beyond the count is dropped.
    void Record(const std::string& address) const;

private:
    const SettingsStore& store_;
};

}  // namespace myravia

#pragma once

namespace myravia {

class SettingsStore;

// What the browser window keeps between runs: its normal rectangle, whether
// it was maximised and how it was docked.
struct BrowserState {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool zoomed = false;
    int parentSide = 0;
    int thisSide = 0;

    // Left and right both 0: nothing stored yet.
    bool HasRect() const { return left != 0 || right != 0; }
    bool Docked() const { return parentSide != 0 && thisSide != 0; }

    static BrowserState Read(const SettingsStore& settings);
    void Write(const SettingsStore& settings) const;
    friend bool operator==(const BrowserState&, const BrowserState&) = default;
};

}  // namespace myravia

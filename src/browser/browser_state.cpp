/*
 * Loads and stores the browser window's rectangle, maximised flag and docking corners as integer
 * keys of the "Settings" section; Read and Write use the same seven keys.
 */
#include "browser/browser_state.h"

#include "base/settings_store.h"

namespace myravia {

namespace {
constexpr const char* kSection = "Settings";
}

// Every missing key reads as 0, so on a first run left and right are both 0, which HasRect takes
// as nothing stored, and both corners are 0, which is no docking.
BrowserState BrowserState::Read(const SettingsStore& s) {
    BrowserState b;
    b.left = s.readInt(kSection, "BrowserLeft", 0);
    b.top = s.readInt(kSection, "BrowserTop", 0);
    b.right = s.readInt(kSection, "BrowserRight", 0);
    b.bottom = s.readInt(kSection, "BrowserBottom", 0);
    b.zoomed = s.readInt(kSection, "BrowserIsZoomed", 0) != 0;
    b.parentSide = s.readInt(kSection, "ParentDockedSide", 0);
    b.thisSide = s.readInt(kSection, "ThisDockedSide", 0);
    // A corner number outside 1-4 is no docking at all.
    if (b.parentSide < 0 || b.parentSide > 4 || b.thisSide < 0 || b.thisSide > 4)
        b.parentSide = b.thisSide = 0;
    return b;
}

void BrowserState::Write(const SettingsStore& s) const {
    s.writeInt(kSection, "BrowserLeft", left);
    s.writeInt(kSection, "BrowserTop", top);
    s.writeInt(kSection, "BrowserRight", right);
    s.writeInt(kSection, "BrowserBottom", bottom);
    // Stored as 1 or 0; Read takes any nonzero value as maximised.
    s.writeInt(kSection, "BrowserIsZoomed", zoomed ? 1 : 0);
    s.writeInt(kSection, "ParentDockedSide", parentSide);
    s.writeInt(kSection, "ThisDockedSide", thisSide);
}

}  // namespace myravia

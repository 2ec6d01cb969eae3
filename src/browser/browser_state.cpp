#include "browser/browser_state.h"

#include "base/settings_store.h"

namespace myravia {

namespace {
constexpr const char* kSection = "Settings";
}

BrowserState BrowserState::Read(const SettingsStore& s) {
    BrowserState b;
    b.left = s.GetProfileInt(kSection, "BrowserLeft", 0);
    b.top = s.GetProfileInt(kSection, "BrowserTop", 0);
    b.right = s.GetProfileInt(kSection, "BrowserRight", 0);
    b.bottom = s.GetProfileInt(kSection, "BrowserBottom", 0);
    b.zoomed = s.GetProfileInt(kSection, "BrowserIsZoomed", 0) != 0;
    b.parentSide = s.GetProfileInt(kSection, "ParentDockedSide", 0);
    b.thisSide = s.GetProfileInt(kSection, "ThisDockedSide", 0);
    // A corner number outside 1-4 is no docking at all.
    if (b.parentSide < 0 || b.parentSide > 4 || b.thisSide < 0 || b.thisSide > 4) b.parentSide = b.thisSide = 0;
    return b;
}

void BrowserState::Write(const SettingsStore& s) const {
    s.WriteProfileInt(kSection, "BrowserLeft", left);
    s.WriteProfileInt(kSection, "BrowserTop", top);
    s.WriteProfileInt(kSection, "BrowserRight", right);
    s.WriteProfileInt(kSection, "BrowserBottom", bottom);
    s.WriteProfileInt(kSection, "BrowserIsZoomed", zoomed ? 1 : 0);
    s.WriteProfileInt(kSection, "ParentDockedSide", parentSide);
    s.WriteProfileInt(kSection, "ThisDockedSide", thisSide);
}

}  // namespace myravia

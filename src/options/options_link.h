#pragma once

#include "options/options_page.h"

namespace myravia {

// The options and diagnostics sheets as the main window opens them; whoever
// assembled the window knows what the sheets work on.
class OptionsLink {
public:
    virtual ~OptionsLink() = default;
    // The options sheet at page, modal.
    virtual void OpenOptions(OptionsPage page) = 0;
    // The diagnostics sheet, modal.
    virtual void OpenDiagnostics() = 0;
};

}  // namespace myravia

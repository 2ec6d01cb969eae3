#pragma once

#include <string>

namespace myravia {

// What start-up needs of the main window: hand it a path or address to open,
// bring it to the front, and close it as its close command does.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // A path or address handed over by a second start (quotes already removed).
    virtual void OpenFromCommandLine(const std::string& pathOrAddress) = 0;
    virtual void BringToFront() = 0;
    // Closes as the window's own close command does; queued, never re-entrant.
    virtual void PostClose() = 0;
};

}  // namespace myravia

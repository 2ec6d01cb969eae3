#pragma once

#include <string>

namespace myravia {

// What the media view and the engines ask of the main frame.
class MainFrameLink {
public:
    virtual ~MainFrameLink() = default;
    // A clip is about to start.
    virtual void OnClipAboutToStart() = 0;
    // An outside player is missing; the page where it can be obtained.
    virtual void OnMissingPlayer(const std::string& pageAddress) = 0;
    // The main frame's maximize command.
    virtual void OnMaximize() = 0;
};

}  // namespace myravia

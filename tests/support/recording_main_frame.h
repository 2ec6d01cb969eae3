#pragma once

#include <string>
#include <vector>

#include "engines/main_frame_link.h"

namespace myravia::test {

// A main frame that records the messages it gets.
class RecordingMainFrame : public MainFrameLink {
public:
    std::vector<std::string> messages;
    void OnClipAboutToStart() override { messages.push_back("ClipAboutToStart"); }
    void OnMissingPlayer(const std::string& page) override { messages.push_back("MissingPlayer:" + page); }
    void OnMaximize() override { messages.push_back("maximize"); }
};

}  // namespace myravia::test

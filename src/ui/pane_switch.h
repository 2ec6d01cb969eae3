#pragma once

#include "media/playback.h"

namespace myravia {

// Which of the main window's three panes is shown, and where to go back when
// media ends: the decisions behind the pane commands and the media events.
class PaneSwitch {
public:
    enum Pane { kGuide, kPlayer, kLibrary };

    static constexpr int kCmdGuide = 32794;
    static constexpr int kCmdPlayer = 32795;
    static constexpr int kCmdLibrary = 32796;
    static constexpr int kCmdSwapPlayerLibrary = 32782;
    static constexpr int kCmdGuidePlayer = 254;  // F6
    static constexpr int kCmdFavorites = 186;

    Pane visible() const { return visible_; }
    int returnCommand() const { return returnCommand_; }
    void setReturnCommand(int command) { returnCommand_ = command; }
    // The pane command for the pane shown now.
    int CommandForVisible() const;

    // The pane a command leaves shown (the same one when it does nothing).
    Pane Apply(int command);

    // What a playback event of a clip opened directly asks of the main window.
    struct MediaEventActions {
        bool countPlay = false;     // increment the entry's play count
        bool goBack = false;        // back to the remembered rectangle, post the return command
        int postCommand = 0;        // the command to post when going back
        bool toLibrary = false;     // hand the event to the library
        bool any = false;           // false for event 0: nothing at all
    };
    // Reads nothing itself: stayOnEnd and stayOnStop are the settings' values now.
    MediaEventActions OnMediaEvent(PlaybackEvent event, bool stayOnEnd, bool stayOnStop);

private:
    Pane visible_ = kGuide;
    int returnCommand_ = kCmdGuide;
};

}  // namespace myravia

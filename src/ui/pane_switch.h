#pragma once

#include "media/playback.h"
#include "ui/ui_ids.h"

namespace myravia {

// Which of the main window's three panes is shown, and where to go back when
// media ends: the decisions behind the pane commands and the media events.
class PaneSwitch {
public:
    enum class Pane { Guide, Player, Library };

    Pane Visible() const { return visible_; }
    FrameCommand ReturnCommand() const { return returnCommand_; }
    void SetReturnCommand(FrameCommand command) { returnCommand_ = command; }
    // The pane command for the pane shown now.
    FrameCommand CommandForVisible() const;

    // The pane a command leaves shown (the same one when it does nothing).
    Pane Apply(FrameCommand command);

    // What a playback event of a clip opened directly asks of the main window.
    struct MediaEventActions {
        bool countPlay = false;  // increment the entry's play count
        bool goBack = false;     // back to the remembered rectangle, post the return command
        FrameCommand postCommand = FrameCommand::Guide;  // the command to post when going back
        bool toLibrary = false;                          // hand the event to the library
        bool any = false;                                // false for event 0: nothing at all
    };
    // Reads nothing itself: stayOnEnd and stayOnStop are the settings' values now.
    MediaEventActions OnMediaEvent(PlaybackEvent event, bool stayOnEnd, bool stayOnStop);

private:
    Pane visible_ = Pane::Guide;
    FrameCommand returnCommand_ = FrameCommand::Guide;
};

}  // namespace myravia

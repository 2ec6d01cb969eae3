/*
 * Turns pane commands and playback events into the pane state it holds (visible_ and
 * returnCommand_); it touches no widget, so callers hide and show panes from the value returned.
 */
#include "pane_switch.h"

namespace myravia {

FrameCommand PaneSwitch::CommandForVisible() const {
    switch (visible_) {
    case Pane::Player: return FrameCommand::Player;
    case Pane::Library: return FrameCommand::Library;
    default: return FrameCommand::Guide;
    }
}

PaneSwitch::Pane PaneSwitch::Apply(FrameCommand command) {
    switch (command) {
    case FrameCommand::Guide: visible_ = Pane::Guide; break;
    case FrameCommand::Player: visible_ = Pane::Player; break;
    case FrameCommand::Library: visible_ = Pane::Library; break;
    case FrameCommand::Favorites:
        if (visible_ == Pane::Player || visible_ == Pane::Guide) visible_ = Pane::Library;
        break;
    case FrameCommand::SwapPlayerLibrary:
        if (visible_ == Pane::Guide) visible_ = Pane::Player;
        // From the guide, the first step makes it Player, so the flip lands on Library: Guide and
        // Player both give Library, Library gives Player.
        visible_ = visible_ == Pane::Player ? Pane::Library : Pane::Player;
        break;
    case FrameCommand::GuidePlayer:
        // Toggles between guide and player; from the library it does nothing.
        if (visible_ == Pane::Player) visible_ = Pane::Guide;
        else if (visible_ == Pane::Guide)
            visible_ = Pane::Player;
        break;
    default: break;
    }
    return visible_;
}

// PlayStateChanged leaves everything false and keeps the return command; every other event uses it
// at most once and resets it to Guide. Example: EndOfMedia with stayOnEnd set counts a play, goes
// back and posts the stored command.
PaneSwitch::MediaEventActions PaneSwitch::OnMediaEvent(PlaybackEvent event, bool stayOnEnd, bool stayOnStop) {
    MediaEventActions a;
    if (event == PlaybackEvent::PlayStateChanged) return a;
    a.any = true;
    if (event == PlaybackEvent::EndOfMedia) {
        a.countPlay = true;
        a.goBack = stayOnEnd;
    } else if (event == PlaybackEvent::StoppedByUser) {
        a.goBack = stayOnStop;
    }
    if (a.goBack) a.postCommand = returnCommand_;
    a.toLibrary = event != PlaybackEvent::Failed;
    returnCommand_ = FrameCommand::Guide;
    return a;
}

}  // namespace myravia

#include "pane_switch.h"

namespace myravia {

FrameCommand PaneSwitch::CommandForVisible() const {
    switch (visible_) {
    case kPlayer: return FrameCommand::Player;
    case kLibrary: return FrameCommand::Library;
    default: return FrameCommand::Guide;
    }
}

PaneSwitch::Pane PaneSwitch::Apply(FrameCommand command) {
    switch (command) {
    case FrameCommand::Guide: visible_ = kGuide; break;
    case FrameCommand::Player: visible_ = kPlayer; break;
    case FrameCommand::Library: visible_ = kLibrary; break;
    case FrameCommand::Favorites:
        if (visible_ == kPlayer || visible_ == kGuide) visible_ = kLibrary;
        break;
    case FrameCommand::SwapPlayerLibrary:
        if (visible_ == kGuide) visible_ = kPlayer;
        visible_ = visible_ == kPlayer ? kLibrary : kPlayer;
        break;
    case FrameCommand::GuidePlayer:
        if (visible_ == kPlayer) visible_ = kGuide;
        else if (visible_ == kGuide)
            visible_ = kPlayer;
        break;
    default: break;
    }
    return visible_;
}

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

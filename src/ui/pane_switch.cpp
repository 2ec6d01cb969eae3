#include "pane_switch.h"

namespace myravia {

int PaneSwitch::CommandForVisible() const {
    switch (visible_) {
    case kPlayer: return kCmdPlayer;
    case kLibrary: return kCmdLibrary;
    default: return kCmdGuide;
    }
}

PaneSwitch::Pane PaneSwitch::Apply(int command) {
    switch (command) {
    case kCmdGuide: visible_ = kGuide; break;
    case kCmdPlayer: visible_ = kPlayer; break;
    case kCmdLibrary: visible_ = kLibrary; break;
    case kCmdFavorites:
        if (visible_ == kPlayer || visible_ == kGuide) visible_ = kLibrary;
        break;
    case kCmdSwapPlayerLibrary:
        if (visible_ == kGuide) visible_ = kPlayer;
        visible_ = visible_ == kPlayer ? kLibrary : kPlayer;
        break;
    case kCmdGuidePlayer:
        if (visible_ == kPlayer) visible_ = kGuide;
        else if (visible_ == kGuide) visible_ = kPlayer;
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
    returnCommand_ = kCmdGuide;
    return a;
}

}  // namespace myravia

#pragma once

#include <QRect>
#include <QSize>

#include "engines/main_frame_link.h"
#include "media/playback.h"

namespace myravia {

class MediaView;
class LibraryPaneLink;
struct MediaEntry;

// The main window as the player pane sees it.
class PlayerPaneFrameLink : public MainFrameLink {
public:
    virtual QRect FrameRect() const = 0;
    virtual bool IsFrameMaximized() const = 0;
    virtual void RestoreFrame() = 0;
    // The window's size without growth (its natural size).
    virtual QSize FrameNaturalSize() const = 0;
    // The window's sizing rule: at least its natural size.
    virtual QSize SnapFrameSize(const QSize& proposed) const = 0;
    virtual void MoveFrame(const QRect& rect) = 0;
    // A playback notice of a clip opened directly.
    virtual void OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) = 0;
    // The library pane; null until it exists.
    virtual LibraryPaneLink* LibraryPane() = 0;
    // The thumbnail player's full-screen form with the media view.
    virtual void ShowFullScreen(MediaView* view) = 0;
    // The clip ended, was stopped or failed: the picture it carried goes.
    virtual void OnClipFinished() {}
};

}  // namespace myravia

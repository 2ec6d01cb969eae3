#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engines/player_pane_link.h"
#include "engines/windows_media_engine.h"
#include "ui/ui_ids.h"
#include "media/media_entry.h"
#include "skin/skin_pane.h"
#include "skin/skin_rect.h"

namespace myravia {

class MediaView;
class PlayerPaneFrameLink;
class SettingsStore;
class SkinButton;
class SkinLabel;
class SkinProgress;
class SkinVolume;

// The pane in which media plays: the media view, the transport buttons, the
// position and volume sliders and the four displays. It opens what it is
// handed, passes button presses to the media view and the engines' reports
// on to the main window or the library.
class PlayerPane : public SkinPane, public PlayerPaneLink {
    Q_OBJECT
public:
    PlayerPane(PlayerPaneFrameLink* owner, const SettingsStore* settings,
               WindowsMediaEngine::ControlFactory controlFactory, QWidget* parent = nullptr,
               SkinManager* manager = nullptr);
    ~PlayerPane() override;

    // False when a required element could not be made.
    bool IsValid() const { return valid_; }

    // Plays a path or address opened directly.
    void OpenMedia(const std::string& address) override;
    // Play a library entry on its own, as part of "Play All", or (null) the list has ended.
    void PlayEntry(PlayMode playMode, MediaEntry* entry);
    // Stop everything.
    void StopAll();
    // The clip display from the engine's title, author and copyright.
    void RefreshClipDisplay();
    // Mute look and flag without telling the engine.
    void SetMuteLook(bool muted) override;
    void ReloadSkin() override;
    // Reads the volume slider and hands the level to the engine.
    void ApplyVolume();
    // The bandwidth display's one-second refresh.
    void UpdateBandwidth();
    // The user let go of the position slider.
    void SeekToSlider();
    // A seek as the position slider makes it: only in a clip of known length.
    void SeekTo(double seconds);
    // The engine level the volume slider stands for (0 loudest .. 13 silent).
    int VolumeLevel() const;
    // Moves the volume slider to an engine level and applies it, as a drag would.
    void SetVolumeLevel(int level);
    // The usual player keys: Space pauses or plays on, M mutes, Left and
    // Right seek back and on, Up and Down turn the volume. False for another key.
    bool RunKey(int key, Qt::KeyboardModifiers modifiers);
    // Pauses a playing clip, else plays the clip on.
    void TogglePause();
    // Seconds an arrow key seeks.
    static constexpr double kSeekStep = 5.0;

    // PlayerPaneLink.
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() const override;
    void SetClipText(const std::string& text) override;
    std::string GetClipText() const override;
    void SetTimeText(const std::string& text) override;
    void SetBandwidthText(const std::string& text) override;
    void SetProgressRange(int minimum, int maximum) override;
    void SetProgressPos(int position) override;
    int GetProgressMax() const override;
    const MediaEntry* GetCurrentEntry() const override { return current_; }
    PlayMode GetPlayMode() const override { return playMode_; }
    void OnPlaybackEvent(PlaybackEvent event) override;
    void OnPictureSize(PictureSizeKind kind, int width, int height) override;
    void OnStopAll() override { StopAll(); }
    void OnMuteCommand() override { OnCommand(ToCommandId(PlayerPaneCommand::Mute), nullptr); }

    MediaView* View() const { return view_; }
    SkinButton* Button(const std::string& section) const;
    SkinLabel* StatusDisplay() const { return status_; }
    SkinLabel* ClipDisplay() const { return clip_; }
    SkinLabel* TimeDisplay() const { return time_; }
    SkinLabel* BandwidthDisplay() const { return bandwidth_; }
    SkinProgress* PositionSlider() const { return progress_; }
    SkinVolume* VolumeSlider() const { return volume_; }
    bool IsMuted() const { return muted_; }
    const std::string& CurrentAddress() const { return address_; }
    QRect RememberedFrameRect() const { return rememberedFrame_; }
    void ForgetRememberedFrame() { rememberedFrame_ = QRect(); }
    // A library list starts playing: the window's rectangle to go back to.
    void RememberFrameRect(const QRect& rect) { rememberedFrame_ = rect; }
    // The library is about to free these entries: the pane keeps playing on
    // its own copy of the current one.
    void ForgetEntries(const std::vector<const MediaEntry*>& entries);
    // The media view comes back from the thumbnail player to its place here.
    void TakeBackMediaView();
    QSize MediaSize() const { return mediaSize_; }

protected:
    void OnCommand(CommandId command, SkinButton* button) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Element {
        std::string section;
        QWidget* widget = nullptr;
        SkinRect rect;  // from the skin, at natural size
        int command = 0;
    };

    void CreateElements();
    void ReadElementRects();
    void LayoutElements();
    void OpenAddress(const std::string& address);
    void CopyClipFacts();
    void Zoom(double factor);
    void ResizeFrameFor(int w, int h);
    bool EngineReady() const;
    Element* FindElement(const std::string& section);

    PlayerPaneFrameLink* owner_;
    const SettingsStore* settings_;
    bool valid_ = true;
    MediaView* view_ = nullptr;
    SkinLabel* bandwidth_ = nullptr;
    SkinLabel* clip_ = nullptr;
    SkinLabel* time_ = nullptr;
    SkinLabel* status_ = nullptr;
    SkinProgress* progress_ = nullptr;
    SkinVolume* volume_ = nullptr;
    std::vector<Element> elements_;
    bool muted_ = false;
    MediaEntry ownEntry_;
    MediaEntry* current_ = nullptr;
    PlayMode playMode_ = PlayMode::Direct;
    bool replacing_ = false;  // a new clip replaces the one playing
    bool closing_ = false;    // the pane goes: its view is being destroyed
    std::string address_;
    QRect rememberedFrame_;
    QSize mediaSize_;
    int bandwidthTimer_ = 0;
    std::string volumeDirection_;  // the skin's, read when it loads: the level is asked for often
};

}  // namespace myravia

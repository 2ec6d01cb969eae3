#pragma once

#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engines/windows_media_engine.h"
#include "media/media_address.h"
#include "skin/skin_pane.h"
#include "skin/skin_rect.h"
#include "ui/pane_switch.h"
#include "ui/thumbnail_player_dialog.h"
#include "ui/player_pane_frame_link.h"
#include "ui/ui_ids.h"

class QMenu;

namespace myravia {

class DiscLookupService;
class DownloadCache;
class GuidePane;
class ThumbnailPlayerDialog;
class LibraryPaneAdapter;
class MediaLibraryPane;
class BrowserPane;
class OptionsLink;
class PlayerPane;
class SettingsStore;
class SkinButton;
class SystemClock;
class TimeSyncCommand;

// The player's one top-level window: skinned from the "Navigator" section,
// holding the guide, player and library panes (one shown at a time), the
// frame buttons, the context menu and the window settings. The services it
// works with (the audio CD, the disc lookup, the clock, the options sheets)
// are built by whoever assembles the program and handed to it.
class MainFrame : public SkinPane, public PlayerPaneFrameLink {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Myravia Player";

    MainFrame(const SettingsStore* settings, WindowsMediaEngine::ControlFactory controlFactory,
              SkinManager* manager = nullptr);
    ~MainFrame() override;

    // Asks whether another player of this user has its window open now. At
    // creation a yes cascades the new window; at closing only a no lets the
    // window store its settings. Without a query no other player is assumed.
    static void SetOtherPlayersQuery(std::function<bool()> query) { otherPlayersQuery_ = std::move(query); }
    // A hand-over from a second start: to the front, then the path if any.
    void ReceiveHandOver(const std::string& payload);

    // Chooses the guide's movies (by the machine's connected state) and
    // starts them (through cache when it is given).
    void StartGuide(DownloadCache* cache, bool connected);
    // The same, put off until the guide is the pane shown: a start that plays
    // at once shows the player, where the movies would only compete with the clip.
    void StartGuideWhenShown(DownloadCache* cache, bool connected);
    // The process's command line.
    void ActOnCommandLine(const std::string& text);
    // A hand-over from another start, or the command line's path; a missing
    // file is left to the player to report.
    void OpenPath(const std::string& path, AddressOrigin origin = AddressOrigin::LocalDocument);
    // The address chosen in the open-location dialog; false when it names a
    // local file that does not exist ("Failed to open %s.").
    bool OpenLocation(const std::string& address, AddressOrigin origin = AddressOrigin::User);
    // Shows a failure text (a message box unless a test replaces it).
    void SetFailureMessage(std::function<void(const QString&)> show) { failureMessage_ = std::move(show); }
    // Commands of the buttons, the context menu and the keys.
    void RunCommand(FrameCommand command);
    // The options sheet asks the window to re-apply "Options"/"AlwaysOnTop".
    void ReapplyAlwaysOnTop();

    // The options and diagnostics sheets (none: their commands do nothing).
    void SetOptionsLink(std::unique_ptr<OptionsLink> options);
    // The disc lookup that names the Audio CD folder's tracks (none: plain
    // "Track01".. names).
    void SetDiscLookup(DiscLookupService* lookup);
    // The clock the atomic-time command sets (none: the command does nothing).
    void SetClock(std::shared_ptr<SystemClock> clock) { clock_ = std::move(clock); }
    // The CD track of an address ("Track02.cda" anywhere, "Track02"); 0 none.
    static int CdTrackOf(const std::string& path);

    PlayerPane* Player() const { return player_; }
    GuidePane* Guide() const { return guide_; }
    MediaLibraryPane* Library() const { return library_; }
    BrowserPane* Browser() const { return browser_; }
    ThumbnailPlayerDialog* Thumbnail() const { return thumbnail_.get(); }
    const PaneSwitch& Panes() const { return panes_; }
    SkinButton* Button(const std::string& section) const;
    bool SingleToggle() const { return singleToggle_; }
    // The context menu as it would open now (check marks and enabled items current).
    std::unique_ptr<QMenu> BuildContextMenu();
    // The atomic-time command (made on first use, with the clock given).
    TimeSyncCommand* AtomicTime();

    // PlayerPaneFrameLink.
    QRect FrameRect() const override { return geometry(); }
    bool IsFrameMaximized() const override { return isMaximized(); }
    void RestoreFrame() override { showNormal(); }
    QSize FrameNaturalSize() const override { return NaturalSize(); }
    QSize SnapFrameSize(const QSize& proposed) const override { return SnapToNatural(proposed); }
    void MoveFrame(const QRect& rect) override;
    void OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) override;
    LibraryPaneLink* LibraryPane() override { return libraryLink_; }
    // Where the player's notices for the library go (the library pane unless
    // replaced).
    void SetLibraryLink(LibraryPaneLink* link) { libraryLink_ = link; }
    void ShowFullScreen(MediaView* view) override;
    void OnClipFinished() override;
    // The full-screen form while it is open.
    ThumbnailPlayerDialog* FullScreenDialog() const { return fullScreen_; }
    void OnClipAboutToStart() override { ShowPane(FrameCommand::Player); }
    void OnMissingPlayer(const std::string& pageAddress) override;
    void OnMaximize() override { RunCommand(FrameCommand::MaximizeRestore); }

protected:
    // SkinPane and QWidget overrides keep their bases' names.
    void OnCommand(CommandId command, SkinButton* button) override;
    void ContextMenuHook(const QPoint& globalPos) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ReloadSkin() override;

private:
    void StartPendingGuide();
    std::function<void()> pendingGuide_;
    struct FrameButton {
        std::string section;
        SkinButton* button;
        SkinRect rect;
    };

    // RunCommand by concern, each in a file of its own; false when the
    // command is not theirs.
    // main_frame_panes.cpp: which pane shows.
    bool RunPaneCommand(FrameCommand command);
    // main_frame_window.cpp: the window's size and state.
    bool RunWindowCommand(FrameCommand command);
    // main_frame_browser.cpp: the browser window and the maker's pages.
    bool RunBrowserCommand(FrameCommand command);
    // main_frame_tools.cpp: media to open, skins, sheets and the clock.
    bool RunToolCommand(FrameCommand command);

    void PlaceWindow();
    void CreateButtons();
    void LayoutChildren();
    void ShowPane(FrameCommand command);
    void SetToggle(const char* section, bool enabledAndShown);
    // Maker pages ("/support/") resolve against the guide server or the local pages.
    void ShowBrowserWith(const std::string& address, const QSize& size = {});
    std::string MakerPageAddress(const std::string& page) const;
    // The guide server ("Options"/"GuideServer"), "" when none is set.
    std::string GuideServer() const;
    // "Failed to open %s." for a missing local file or an address not allowed.
    bool RefuseAddress(const std::string& address, AddressOrigin origin);
    void OpenThumbnail();
    void ConnectLibrary();
    // Starts the audio CD at a track name, or the whole disc for "".
    void StartAudioCd(const QString& track);
    // A press on a size grip starts the user's sizing.
    void OnSizingStarts();
    // While moving, at least a strip of the window stays on the work area.
    void HoldOnWorkArea();
    void CloseThumbnail();
    void PlaceThumbnail();
    // A skin change: first out of the maximised state, last the size the
    // window had (at least the new skin's own) and the new outline.
    void LeaveMaximizedForSkin();
    void KeepSizeForSkin();
    // The Maximize/Restore button with the looks and tip of the window's state.
    void ShowMaximizeLooks(bool maximized);
    QWidget* PaneWidget(PaneSwitch::Pane pane) const;
    int Setting(const char* section, const char* key, int fallback) const;
    static bool OtherPlayersRunning() { return otherPlayersQuery_ && otherPlayersQuery_(); }

    const SettingsStore* settings_;
    PaneSwitch panes_;
    GuidePane* guide_ = nullptr;
    PlayerPane* player_ = nullptr;
    MediaLibraryPane* library_ = nullptr;
    std::unique_ptr<LibraryPaneAdapter> libraryBridge_;
    BrowserPane* browser_ = nullptr;
    std::vector<FrameButton> buttons_;
    bool singleToggle_ = false;
    bool firstRestore_ = true;
    SkinRect paneArea_;
    QSize sizeBeforeSkin_;
    std::function<void(const QString&)> failureMessage_;
    std::unique_ptr<ThumbnailPlayerDialog> thumbnail_;
    QPointer<ThumbnailPlayerDialog> fullScreen_;
    std::shared_ptr<SystemClock> clock_;
    TimeSyncCommand* timeSync_ = nullptr;  // a child of the window
    LibraryPaneLink* libraryLink_ = nullptr;
    std::unique_ptr<OptionsLink> options_;
    static int openFrames_;
    static std::function<bool()> otherPlayersQuery_;
};

}  // namespace myravia

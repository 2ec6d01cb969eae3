#pragma once

#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engines/windows_media_engine.h"
#include "media/media_address.h"
#include "skin/skin_pane.h"
#include "skin/skin_rect.h"
#include "ui/pane_switch.h"
#include "ui/player_pane_frame_link.h"

class QMenu;

namespace myravia {

class AssociationService;
class DiscLookupService;
class DownloadCache;
class GuidePane;
class OptionsSheet;
class DiagnosticsSheet;
class PageView;
class ThumbnailPlayerDialog;
class LibraryPaneAdapter;
class MediaLibraryPane;
class BrowserPane;
class PlayerPane;
class SettingsStore;
class SkinButton;
class TimeSyncCommand;

// The player's one top-level window: skinned from the "Navigator" section,
// holding the guide, player and library panes (one shown at a time), the
// frame buttons, the context menu and the window settings.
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
    static void setOtherPlayersQuery(std::function<bool()> query) { otherPlayersQuery_ = std::move(query); }
    // A hand-over from a second start: to the front, then the path if any.
    void ReceiveHandOver(const std::string& payload);

    // Chooses the guide's movies and starts them (through cache when it is given).
    void StartGuide(DownloadCache* cache);
    // The same with the machine's connected state given.
    void StartGuide(DownloadCache* cache, bool connected);
    // The process's command line.
    void ActOnCommandLine(const std::string& text);
    // A hand-over from another start, or the command line's path; a missing
    // file is left to the player to report.
    void OpenPath(const std::string& path, AddressOrigin origin = AddressOrigin::LocalDocument);
    // The address chosen in the open-location dialog; false when it names a
    // local file that does not exist ("Failed to open %s.").
    bool OpenLocation(const std::string& address, AddressOrigin origin = AddressOrigin::User);
    // Shows a failure text (a message box unless a test replaces it).
    void setFailureMessage(std::function<void(const QString&)> show) { failureMessage_ = std::move(show); }
    // Commands of the buttons, the context menu and the keys.
    void RunCommand(FrameCommand command);
    // What the options sheet works on besides the settings: the association
    // store, the running player's cache and the program's own version.
    void setOptionsServices(AssociationService* associations, DownloadCache* cache, std::string ownVersion);
    // The options sheet asks the window to re-apply "Options"/"AlwaysOnTop".
    void ReapplyAlwaysOnTop();
    // Called with the options sheet once it is built, before it runs (tests look at it).
    void setOptionsSheetHook(std::function<void(OptionsSheet&)> hook) { optionsHook_ = std::move(hook); }
    // Called with the diagnostics sheet once it is built, before it runs (tests look at it).
    void setDiagnosticsSheetHook(std::function<void(DiagnosticsSheet&)> hook) { diagnosticsHook_ = std::move(hook); }
    // Makes the About page's web view (the web engine's unless a test replaces it).
    void setAboutViewFactory(std::function<std::unique_ptr<PageView>(QWidget*)> factory) {
        aboutViewFactory_ = std::move(factory);
    }

    // The disc lookup that names the Audio CD folder's tracks (none: plain
    // "Track01".. names).
    void setDiscLookup(DiscLookupService* lookup);
    // The CD track of an address ("Track02.cda" anywhere, "Track02"); 0 none.
    static int CdTrackOf(const std::string& path);

    PlayerPane* playerPane() const { return player_; }
    GuidePane* guidePane() const { return guide_; }
    MediaLibraryPane* libraryPane() const { return library_; }
    BrowserPane* browserWindow() const { return browser_; }
    ThumbnailPlayerDialog* thumbnail() const { return thumbnail_.get(); }
    const PaneSwitch& panes() const { return panes_; }
    SkinButton* button(const std::string& section) const;
    bool singleToggle() const { return singleToggle_; }
    // Menu 142 as it would open now (check marks and enabled items current).
    std::unique_ptr<QMenu> BuildContextMenu();
    // The atomic-time command (made on first use, setting the real clock).
    TimeSyncCommand* timeSync();

    // PlayerPaneFrameLink.
    QRect FrameRect() const override { return geometry(); }
    bool IsFrameMaximized() const override { return isMaximized(); }
    void RestoreFrame() override { showNormal(); }
    QSize FrameNaturalSize() const override { return naturalSize(); }
    QSize SnapFrameSize(const QSize& proposed) const override { return SnapToNatural(proposed); }
    void MoveFrame(const QRect& rect) override;
    void OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) override;
    LibraryPaneLink* LibraryPane() override { return libraryLink_; }
    // Where the player's notices for the library go (the library pane unless
    // replaced).
    void setLibraryLink(LibraryPaneLink* link) { libraryLink_ = link; }
    void ShowFullScreen(MediaView* view) override;
    void OnClipAboutToStart() override { ShowPane(FrameCommand::Player); }
    void OnMissingPlayer(const std::string& pageAddress) override;
    void OnMaximize() override { RunCommand(FrameCommand::MaximizeRestore); }


protected:
    void onCommand(int commandId, SkinButton* button) override;
    void contextMenuHook(const QPoint& globalPos) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ReloadSkin() override;

private:
    struct FrameButton {
        std::string section;
        SkinButton* button;
        SkinRect rect;
    };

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
    // The CD engine and the CD track list on the drive of "Options"/"CdDevice".
    void InstallAudioCd();
    // Titles of audio CDs from the CD database ("Options"/"CddbServer").
    void InstallDiscLookup();
    // Starts the audio CD at a track name, or the whole disc for "".
    void StartAudioCd(const QString& track);
    // A press on a size grip starts the user's sizing.
    void OnSizingStarts();
    // While moving, at least a strip of the window stays on the work area.
    void HoldOnWorkArea();
    void CloseThumbnail();
    // A skin change: first out of the maximised state, last the new skin's
    // own size and outline.
    void LeaveMaximizedForSkin();
    void TakeNaturalSize();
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
    std::function<void(const QString&)> failureMessage_;
    std::unique_ptr<ThumbnailPlayerDialog> thumbnail_;
    TimeSyncCommand* timeSync_ = nullptr;  // a child of the window
    LibraryPaneLink* libraryLink_ = nullptr;
    // The options sheet at page (an OptionsPage), modal.
    void OpenOptions(int page);
    AssociationService* associations_ = nullptr;
    DownloadCache* optionsCache_ = nullptr;
    std::string ownVersion_ = "1.00";
    std::function<void(OptionsSheet&)> optionsHook_;
    // The diagnostics sheet, modal.
    void OpenDiagnostics();
    std::function<void(DiagnosticsSheet&)> diagnosticsHook_;
    std::function<std::unique_ptr<PageView>(QWidget*)> aboutViewFactory_;
    static int openFrames_;
    static std::function<bool()> otherPlayersQuery_;
};

}  // namespace myravia

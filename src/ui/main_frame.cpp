/*
 * Builds and runs the player's main skinned window. The constructor creates the guide, player,
 * library and browser panes, wires their signals to RunCommand or OpenLocation, creates the skin
 * buttons and installs the function-key shortcuts. Commands from buttons, the context menu, keys
 * and panes all go through RunCommand, which offers each command to the pane, window, browser and
 * tool handlers in that order. Media is opened by checking the address with RefuseAddress, showing
 * the player pane and handing the address to the player. A static count of open frames and an
 * optional query about other players decide at close whether the window's place and the browser
 * state are written to the settings.
 */
#include "main_frame.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>

#include <filesystem>

#include "base/app_paths.h"
#include "base/command_line.h"
#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "guide/guide_locations.h"
#include "guide/guide_pane.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "media/media_address.h"
#include "options/options_link.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_manager.h"
#include "swf/host/movie_file.h"
#include "ui/library_pane_adapter.h"
#include "ui/library_pane_link.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"
#include "skin/window_system.h"
#include "ui/time_sync_command.h"

namespace myravia {

// Incremented in the constructor and decremented in the destructor; closeEvent saves settings only
// while it is exactly 1.
int MainFrame::openFrames_ = 0;
// Left empty, OtherPlayersRunning returns false, so closing saves the settings.
std::function<bool()> MainFrame::otherPlayersQuery_;

namespace {

// Evaluated in the constructor's base initializer, before any member exists, so it reads only the
// catalogue's navigator entry.
SkinPane::Config navigatorConfig() {
    const SkinCatalogue::Window& w = SkinCatalogue::navigator();
    return SkinPane::Config{std::string(w.section), std::string(w.file), w.resource, w.tears,
                            SkinPane::Kind::MainWindow};
}

}  // namespace

// settings may be null; Setting then returns each fallback, and the settings-based menu items stay
// disabled.
MainFrame::MainFrame(const SettingsStore* settings, WindowsMediaEngine::ControlFactory controlFactory,
                     SkinManager* manager)
    : SkinPane(navigatorConfig(), nullptr, manager), settings_(settings) {
    setWindowTitle(QString::fromLatin1(kTitle));
    // Closing only hides the frame; deleting it is left to its owner, such as MainFrameAdapter's
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose, false);
    PlaceWindow();
    // Counted at once so that closeEvent sees every frame that exists.
    ++openFrames_;

    // The pane area is the navigator section's place rectangle, read once here.
    paneArea_ = ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
    guide_ = new GuidePane(nullptr, this);
    guide_->setObjectName(QStringLiteral("MV_Navigator"));
    connect(guide_, &GuidePane::VideoRequested, this, [this](const QString& address, AddressOrigin origin) {
        OpenLocation(address.toStdString(), origin);
    });
    connect(guide_, &GuidePane::BrowserRequested, this, [this](const QString& address, const QSize& size) {
        // An empty address just shows the browser; any other is resolved through MakerPageAddress
        // by ShowBrowserWith.
        if (address.isEmpty()) browser_->showAsLastLeft();
        else
            ShowBrowserWith(address.toStdString(), size);
    });
    connect(guide_, &GuidePane::LibraryRequested, this, [this] { RunCommand(FrameCommand::Library); });
    // Away from its start, the guide's own button takes the user back there.
    connect(guide_, &GuidePane::PlaceChanged, this, [this] {
        // The guide button is touched only while the guide pane is the visible one, and is enabled
        // only when the guide is away from its start.
        if (panes_.Visible() == PaneSwitch::Pane::Guide) SetToggle("ToggleGuide", !guide_->IsAtStart());
    });
    connect(guide_, &GuidePane::GrowRequested, this, [this](const QSize& by) {
        // Grow requests are ignored while maximised; otherwise the grown size is snapped with
        // SnapToNatural before resizing.
        if (isMaximized()) return;
        resize(SnapToNatural(size() + by));
    });
    // The player must exist before ConnectLibrary runs, because that method installs the event
    // filter on player_.
    player_ = new PlayerPane(this, settings_, std::move(controlFactory), this, &this->Manager());
    player_->setObjectName(QStringLiteral("MV_Play"));
    player_->hide();
    // Without a settings store the library gets a default-constructed SettingsStore.
    library_ = new MediaLibraryPane(settings_ ? *settings_ : SettingsStore(), {}, this, &this->Manager());
    library_->setObjectName(QStringLiteral("MV_MediaLib"));
    library_->hide();
    ConnectLibrary();
    browser_ = new BrowserPane(settings_, this, &this->Manager());
    // The home page is "/" resolved by MakerPageAddress, so it depends on the guide server setting
    // at construction time.
    browser_->setHomeAddress(QString::fromStdString(MakerPageAddress("/")));
    connect(browser_, &BrowserPane::mediaLinkOpened, this,
            [this](const QString& address, AddressOrigin origin) {
                OpenLocation(address.toStdString(), origin);
            });
    // Its own Close hides it as the Browser command does.
    connect(browser_, &BrowserPane::hiddenByClose, this, [this] { SetToggle("ToggleBrowser", true); });

    // Both panes forward their commands and context-menu requests to the frame, so one RunCommand
    // and one menu serve all of them.
    for (SkinPane* pane : {static_cast<SkinPane*>(player_), static_cast<SkinPane*>(library_)}) {
        connect(pane, &SkinPane::CommandToMainWindow, this,
                [this](CommandId id) { RunCommand(CommandOf<FrameCommand>(id)); });
        connect(pane, &SkinPane::ContextMenuRequested, this, [this](const QPoint& p) { ContextMenuHook(p); });
    }
    connect(this, &SkinPane::CommandToMainWindow, this,
            [this](CommandId id) { RunCommand(CommandOf<FrameCommand>(id)); });
    // A skin change: restored before the skinned windows reload, resized after.
    connect(&this->Manager(), &SkinManager::AboutToReloadSkin, this, &MainFrame::LeaveMaximizedForSkin);
    connect(&this->Manager(), &SkinManager::SkinReloaded, this, &MainFrame::KeepSizeForSkin);

    // Must run before the search-button lines below, because SetToggle and Button look up
    // buttons_.
    CreateButtons();
    // Search pages come from the guide server; without one the button is off,
    // and hidden: a toggle that is off looks like the pane shown now.
    if (GuideServer().empty()) {
        SetToggle("ToggleSearch", false);
        if (SkinButton* b = Button("ToggleSearch")) b->hide();
    }
    // The default is 1, so the window stays on top unless the setting is explicitly 0; the value
    // is then written back as 1.
    if (Setting("Options", "AlwaysOnTop", 1) != 0) {
        if (settings_) settings_->writeInt("Options", "AlwaysOnTop", 1);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // Accelerator table: F5 to F8.
    const std::pair<Qt::Key, FrameCommand> keys[] = {{Qt::Key_F5, FrameCommand::MaximizeRestore},
                                                     {Qt::Key_F6, FrameCommand::GuidePlayer},
                                                     {Qt::Key_F7, FrameCommand::MinimizeToggle},
                                                     {Qt::Key_F8, FrameCommand::FullScreen}};
    for (const auto& [key, command] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Each shortcut captures its own command by value; WindowShortcut limits it to this
        // window.
        connect(shortcut, &QShortcut::activated, this, [this, command = command] { RunCommand(command); });
    }
    // The usual key for opening a file (the player pane has the playing keys).
    auto* open = new QShortcut(QKeySequence(QKeySequence::Open), this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, [this] { RunCommand(FrameCommand::OpenFile); });
    // Until something else is opened, the return target is the guide.
    panes_.SetReturnCommand(FrameCommand::Guide);
    // Layout runs last, after every pane and button exists.
    LayoutChildren();
}

// The thumbnail is closed and the frame uncounted first. libraryLink_ is cleared before the
// library is deleted so it is not left pointing into it.
MainFrame::~MainFrame() {
    CloseThumbnail();
    --openFrames_;
    delete browser_;
    // The player pane may still hold a library entry and tell the library of
    // its last stop: it goes while the library is there; the library then
    // saves its store as it goes.
    delete player_;
    player_ = nullptr;
    libraryLink_ = nullptr;
    delete library_;
    library_ = nullptr;
}

// The adapter becomes the default library link; SetLibraryLink can replace it later.
void MainFrame::ConnectLibrary() {
    libraryBridge_ = std::make_unique<LibraryPaneAdapter>(library_);
    libraryLink_ = libraryBridge_.get();
    // A synchronous call: the player has acted when the list goes on.
    connect(
        library_, &MediaLibraryPane::playRequested, this,
        [this](PlayMode mode, MediaEntry* entry) {
            // The null check covers the destructor, which clears player_ before deleting the
            // library.
            if (player_) player_->PlayEntry(mode, entry);
        },
        Qt::DirectConnection);
    connect(
        library_, &MediaLibraryPane::entriesAboutToBeFreed, this,
        [this](const std::vector<const MediaEntry*>& entries) {
            // A direct connection makes the player drop these entries before the library frees
            // them.
            if (player_) player_->ForgetEntries(entries);
        },
        Qt::DirectConnection);
    connect(library_, &MediaLibraryPane::mainWindowRectRequested, this, [this] {
        // The frame rectangle stored here is what OnPlaybackEvent later restores through
        // RememberedFrameRect when playback sends the window back.
        if (player_) player_->RememberFrameRect(FrameRect());
    });
    connect(library_, &MediaLibraryPane::showLibraryRequested, this,
            [this] { RunCommand(FrameCommand::Library); });
    connect(library_, &MediaLibraryPane::openFileRequested, this,
            [this] { RunCommand(FrameCommand::OpenFile); });
    // A press on a pane's grip sizes the whole window.
    player_->installEventFilter(this);
    library_->installEventFilter(this);
}

// Reads an integer setting, or returns fallback when there is no store.
int MainFrame::Setting(const char* section, const char* key, int fallback) const {
    return settings_ ? settings_->readInt(section, key, fallback) : fallback;
}

// singleToggle_ is true when the skin puts TogglePlay and ToggleGuide on the same rectangle. Only
// TogglePlay is then created among the "Toggle" sections; for example, ToggleGuide, ToggleBrowser
// and ToggleSearch are skipped, and SetToggle does nothing.
void MainFrame::CreateButtons() {
    const SkinCatalogue::Button* play = SkinCatalogue::findButton("TogglePlay");
    const SkinCatalogue::Button* guide = SkinCatalogue::findButton("ToggleGuide");
    singleToggle_ =
        play && guide && ReadRect("TogglePlay", play->place) == ReadRect("ToggleGuide", guide->place);
    for (const SkinCatalogue::Button& b : SkinCatalogue::mainWindowButtons()) {
        const std::string section(b.section);
        const SkinRect place = ReadRect(section, b.place);
        // Only optional buttons are skipped for a null place; required ones are created even then.
        if (b.optional && place.isNull()) continue;
        // rfind with position 0 is a prefix test for "Toggle".
        if (singleToggle_ && section != "TogglePlay" && section.rfind("Toggle", 0) == 0) continue;
        QImage bitmap;
        // The section's "Graphic" key overrides the catalogue's file name.
        LoadBitmap(bitmap, ReadString(section, "Graphic", std::string(b.file)), b.resource);
        auto* button = new SkinButton(this);
        // A button whose Create fails is deleted and never recorded, so Button returns null for
        // its section.
        if (!button->Create(this, ToCommandId(b.command), place.left, place.top, bitmap,
                            ReadLayout(section, b.layout))) {
            delete button;
            continue;
        }
        if (!b.tooltip.empty())
            button->setToolTip(QString::fromUtf8(b.tooltip.data(), int(b.tooltip.size())));
        buttons_.push_back({section, button, place});
    }
    // The guide pane is the one shown.
    SetToggle("ToggleGuide", false);
}

// Linear search; the first matching section wins, and null means no such button.
SkinButton* MainFrame::Button(const std::string& section) const {
    for (const FrameButton& b : buttons_)
        if (b.section == section) return b.button;
    return nullptr;
}

// Disabling a button also releases it, so it does not stay drawn pressed.
void MainFrame::SetToggle(const char* section, bool enabled) {
    if (singleToggle_) return;
    if (SkinButton* b = Button(section)) {
        b->Enable(enabled);
        if (!enabled) b->Release();
    }
}

void MainFrame::OnCommand(CommandId command, SkinButton*) { RunCommand(static_cast<FrameCommand>(command)); }

// The first handler that returns true ends the search; whatever none of the first three claim goes
// to the tool handler.
void MainFrame::RunCommand(FrameCommand command) {
    if (RunPaneCommand(command) || RunWindowCommand(command) || RunBrowserCommand(command)) return;
    RunToolCommand(command);  // else a command other windows handle
}

// Each item stores its command as action data and runs it through RunCommand when triggered; check
// marks and enabled states are read at build time.
std::unique_ptr<QMenu> MainFrame::BuildContextMenu() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("_MVPLAYER"), this);
    // Captures menu by reference, so it is valid only while this function runs.
    auto add = [this, &menu](const QString& text, FrameCommand id, bool enabled) {
        QAction* a = menu->addAction(text);
        a->setData(static_cast<int>(id));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return a;
    };
    auto check = [](QAction* a, bool on) {
        a->setCheckable(true);
        a->setChecked(on);
    };
    check(add(tr("&Guide"), FrameCommand::Guide, true), panes_.Visible() == PaneSwitch::Pane::Guide);
    check(add(tr("&Player"), FrameCommand::Player, true), panes_.Visible() == PaneSwitch::Pane::Player);
    check(add(tr("&Library"), FrameCommand::Library, true), panes_.Visible() == PaneSwitch::Pane::Library);
    // The browser item follows the browser's own visibility, not the pane switch.
    check(add(tr("&Browser"), FrameCommand::Browser, true), browser_->isVisible());
    menu->addSeparator();
    // Items that work on the settings stay disabled without them.
    add(tr("&Open File..."), FrameCommand::OpenFile, settings_ != nullptr);
    add(tr("&CD Audio"), FrameCommand::CdAudio, true);
    check(add(tr("&Show Player Thumbnail"), FrameCommand::ShowThumbnail, true),
          Setting("Settings", "ShowThumbnails", 1) != 0);
    menu->addSeparator();
    // Items that need the guide server are disabled when none is set.
    const bool haveServer = !GuideServer().empty();
    add(tr("Check for &New Skins"), FrameCommand::CheckNewSkins, haveServer);
    add(tr("&Change Skin..."), FrameCommand::ChangeSkin, true);
    add(tr("&Remove Skin"), FrameCommand::RemoveSkin, true);
    menu->addSeparator();
    add(tr("Sync to &Atomic Time"), FrameCommand::SyncTime, true);
    add(tr("Tell a friend"), FrameCommand::TellFriend, haveServer);
    add(tr("O&ptions ..."), FrameCommand::Options, settings_ != nullptr);
    add(tr("About"), FrameCommand::About, settings_ != nullptr);
    // The support page and the program's facts, as a player's Help menu has them.
    QMenu* help = menu->addMenu(tr("&Help"));
    QAction* page = help->addAction(tr("Player &Help"));
    connect(page, &QAction::triggered, this, [this] { RunCommand(FrameCommand::Help); });
    QAction* diagnostics = help->addAction(tr("Player &Diagnostics..."));
    diagnostics->setData(static_cast<int>(FrameCommand::Diagnostics));
    // Diagnostics is enabled only after SetOptionsLink has given a link.
    diagnostics->setEnabled(options_ != nullptr);
    connect(diagnostics, &QAction::triggered, this, [this] { RunCommand(FrameCommand::Diagnostics); });
    return menu;
}

// Builds a fresh menu each time, so its states are current; exec blocks, and the menu is destroyed
// when it returns.
void MainFrame::ContextMenuHook(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    menu->exec(globalPos);
}

// The pane switch decides what to do from the event and two settings: StayOnEnd defaults to on and
// StayOnStop to off.
void MainFrame::OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) {
    const auto actions = panes_.OnMediaEvent(notice.event, Setting("Options", "StayOnEnd", 1) != 0,
                                             Setting("Options", "StayOnStop", 0) != 0);
    if (!actions.any) return;
    // The play count is raised only when an entry was given.
    if (actions.countPlay && entry) ++entry->playCount;
    if (actions.goBack) {
        const QRect remembered = player_->RememberedFrameRect();
        // An invalid remembered rectangle leaves the window where it is.
        if (remembered.isValid()) MoveFrame(remembered);
        const FrameCommand command = actions.postCommand;
        // Back where the clip was started from, as it was left (not the
        // guide's start, which the user's Guide command asks for).
        QMetaObject::invokeMethod(
            this, [this, command] { ShowPane(command); }, Qt::QueuedConnection);
    }
    // Goes to the current link, which is the library adapter unless it was replaced.
    if (actions.toLibrary && libraryLink_) libraryLink_->OnPlaybackEvent(notice, entry);
}

void MainFrame::ActOnCommandLine(const std::string& text) {
    // When the command line names a path, OpenPath shows the player, so the check below fails and
    // the guide start stays pending.
    const std::string path = CommandLine(text).playTarget();
    if (!path.empty()) OpenPath(path);
    // Nothing took the window away from the guide: it is wanted now.
    if (panes_.Visible() == PaneSwitch::Pane::Guide) StartPendingGuide();
}

// A later call replaces an earlier one. cache must stay valid until the start actually runs.
void MainFrame::StartGuideWhenShown(DownloadCache* cache, bool connected) {
    pendingGuide_ = [this, cache, connected] { StartGuide(cache, connected); };
}

void MainFrame::StartPendingGuide() {
    if (!pendingGuide_) return;
    // The closure is moved out and the member is reset before it runs, so it runs at most once,
    // even if start comes back here.
    const std::function<void()> start = std::move(pendingGuide_);
    pendingGuide_ = nullptr;
    start();
}

void MainFrame::StartGuide(DownloadCache* cache, bool connected) {
    const std::string topFallback = AppPaths::findAsset(GuideLocations::kTopFallback);
    std::string folder =
        topFallback.empty() ? AppPaths::dataDir() : std::filesystem::path(topFallback).parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string profile;
    bool haveProfile = false;
    const std::string profilePath = AppPaths::findAsset(GuideLocations::kProfileName);
    if (!profilePath.empty()) {
        std::vector<std::uint8_t> bytes;
        // A profile is a few lines; anything else is not one.
        haveProfile = MovieFile::Read(profilePath, bytes, 64 * 1024) == MovieFile::Status::Read;
        profile.assign(bytes.begin(), bytes.end());
    }
    // Choose receives the raw setting, while GuideServer passes it through
    // GuideLocations::ServerOf first.
    const std::string server =
        settings_ ? settings_->readString("Options", "GuideServer", "") : std::string();
    const GuideLocations locations =
        GuideLocations::Choose(server, haveProfile ? &profile : nullptr, connected, folder);
    guide_->SetCache(cache);
    // The guide server's search pages open the browser window at the search size.
    if (const std::string guideServer = GuideServer(); !guideServer.empty())
        guide_->SetSearchServer(guideServer + "/search");
    guide_->Start(locations, folder);
    // The library is read while the guide shows, so that it opens at once.
    if (library_) library_->preloadInBackground();
}

bool MainFrame::RefuseAddress(const std::string& address, AddressOrigin origin) {
    const std::optional<MediaAddress> gated = MediaAddress::Parse(address, origin);
    std::error_code ec;
    // The address is accepted when it parses and is either not a local file or a file that exists.
    // The error_code overload of exists does not throw. Anything else shows "Failed to open
    // <address>." and returns true.
    if (gated && (!gated->IsLocalFile() || std::filesystem::exists(gated->Target(), ec))) return false;
    const QString text = QStringLiteral("Failed to open %1.").arg(QString::fromStdString(address));
    if (failureMessage_) failureMessage_(text);
    else
        QMessageBox::warning(this, QStringLiteral("Error"), text);
    return true;
}

bool MainFrame::OpenLocation(const std::string& address, AddressOrigin origin) {
    if (!player_) return false;
    if (RefuseAddress(address, origin)) return false;
    // The pane shown now becomes the return target, so playback can later go back to it.
    panes_.SetReturnCommand(panes_.CommandForVisible());
    ShowPane(FrameCommand::Player);
    player_->OpenMedia(address);
    return true;
}

void MainFrame::ReceiveHandOver(const std::string& payload) {
    // The same steps as MainFrameAdapter::BringToFront; an empty payload only raises the window.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (!payload.empty()) OpenPath(payload);
}

void MainFrame::OpenPath(const std::string& path, AddressOrigin origin) {
    // A track of the audio CD is played from the Audio CD folder's list.
    if (CdTrackOf(path) > 0) {
        const std::filesystem::path name(path);
        StartAudioCd(QString::fromStdString(name.has_extension() ? name.stem().string() : std::string()));
        return;
    }
    // Only an address that fails to parse is checked; a parsed local path to a missing file still
    // goes to the player. Unlike OpenLocation, the return target is not changed here.
    if (!MediaAddress::Parse(path, origin) && RefuseAddress(path, origin)) return;
    ShowPane(FrameCommand::Player);
    player_->OpenMedia(path);
    // The play toggle is disabled because the player is shown, and the guide toggle is enabled to
    // return.
    SetToggle("TogglePlay", false);
    SetToggle("ToggleGuide", true);
    update();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Asked now, not at start: players opened or closed since then count.
    if (openFrames_ == 1 && settings_ && !OtherPlayersRunning()) {
        // normalGeometry keeps the restored size while maximised, so the stored rectangle is the
        // unmaximised one; IsZoomed records the maximised state separately.
        const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
        // Where the compositor keeps positions to itself, the stored one stays.
        QPoint at = r.topLeft();
        if (!WindowSystem::PlacesTopLevels())
            at = QPoint(Setting("Settings", "Left", r.left()), Setting("Settings", "Top", r.top()));
        // Right and Bottom are derived from the position and size; for example, a window at
        // (100,50) sized 640x480 stores Right 740 and Bottom 530.
        settings_->writeInts("Settings", {{"Left", at.x()},
                                          {"Top", at.y()},
                                          {"Right", at.x() + r.width()},
                                          {"Bottom", at.y() + r.height()},
                                          {"IsZoomed", isMaximized() ? 1 : 0}});
        browser_->saveState(*settings_);
    }
    // The browser is shut whether or not settings were saved.
    browser_->closeForGood();
    // The thumbnail goes with the window: left open it would keep the
    // program running with no window to close it from.
    CloseThumbnail();
    // Accepting hides the window; with WA_DeleteOnClose off, it is not deleted.
    event->accept();
}

// The frame takes ownership; a later call replaces and destroys the earlier link.
void MainFrame::SetOptionsLink(std::unique_ptr<OptionsLink> options) { options_ = std::move(options); }

// Does nothing when there is no library pane.
void MainFrame::SetDiscLookup(DiscLookupService* lookup) {
    if (library_) library_->cdTrackView()->setDiscLookup(lookup);
}

}  // namespace myravia

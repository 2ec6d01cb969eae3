#include "main_frame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QUrl>
#include <QWindow>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>

#include <filesystem>

#include "browser/browser_pane.h"
#include "browser/maker_page.h"
#include "browser/open_location_dialog.h"
#include "browser/page_view.h"
#include "browser/web_view_loader.h"
#include "engines/engine_ids.h"
#include "engines/media_view.h"
#include "guide/guide_locations.h"
#include "guide/guide_pane.h"
#include "media/media_address.h"
#include "platform/connection_state.h"
#include "platform/realtime_clock.h"
#include "swf/host/movie_file.h"
#include "base/app_paths.h"
#include "cd/audio_cd_engine.h"
#include "cd/disc_lookup.h"
#include "cd/track_address.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "options/options_services.h"
#include "options/options_sheet.h"
#include "options/diagnostics_sheet.h"
#include "media/media_kinds.h"
#include "platform/deferred_cd_service.h"
#include "base/command_line.h"
#include "base/settings_store.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"
#include "skin/skin_manager.h"
#include "ui/frame_placement.h"
#include "ui/library_pane_adapter.h"
#include "ui/time_sync_command.h"
#include "ui/library_pane_link.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"

namespace myravia {

int MainFrame::openFrames_ = 0;
std::function<bool()> MainFrame::otherPlayersQuery_;

namespace {

SkinPane::Config navigatorConfig() {
    const SkinCatalogue::Window& w = SkinCatalogue::navigator();
    return SkinPane::Config{std::string(w.section), std::string(w.file), w.resource, w.tears,
                            SkinPane::Kind::MainWindow};
}

}  // namespace

MainFrame::MainFrame(const SettingsStore* settings, WindowsMediaEngine::ControlFactory controlFactory,
                       SkinManager* manager)
    : SkinPane(navigatorConfig(), nullptr, manager), settings_(settings) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    PlaceWindow();
    ++openFrames_;

    paneArea_ = ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
    guide_ = new GuidePane(nullptr, this);
    guide_->setObjectName(QStringLiteral("MV_Navigator"));
    connect(guide_, &GuidePane::videoRequested, this,
            [this](const QString& address, AddressOrigin origin) { OpenLocation(address.toStdString(), origin); });
    connect(guide_, &GuidePane::browserRequested, this,
            [this](const QString& address, const QSize& size) { ShowBrowserWith(address.toStdString(), size); });
    connect(guide_, &GuidePane::libraryRequested, this, [this] { RunCommand(FrameCommand::Library); });
    connect(guide_, &GuidePane::growRequested, this, [this](const QSize& by) {
        if (isMaximized()) return;
        resize(SnapToNatural(size() + by));
    });
    player_ = new PlayerPane(this, settings_, std::move(controlFactory), this, &this->manager());
    player_->setObjectName(QStringLiteral("MV_Play"));
    player_->hide();
    library_ = new MediaLibraryPane(settings_ ? *settings_ : SettingsStore(), {}, this, &this->manager());
    library_->setObjectName(QStringLiteral("MV_MediaLib"));
    library_->hide();
    ConnectLibrary();
    InstallAudioCd();
    browser_ = new BrowserPane(settings_, this, &this->manager());
    browser_->setHomeAddress(QString::fromStdString(MakerPageAddress("/")));
    connect(browser_, &BrowserPane::mediaLinkOpened, this,
            [this](const QString& address, AddressOrigin origin) { OpenLocation(address.toStdString(), origin); });
    // Its own Close hides it as the Browser command does.
    connect(browser_, &BrowserPane::hiddenByClose, this, [this] { SetToggle("ToggleBrowser", true); });
    InstallDiscLookup();

    for (SkinPane* pane : {static_cast<SkinPane*>(player_), static_cast<SkinPane*>(library_)}) {
        connect(pane, &SkinPane::commandToMainWindow, this, [this](int id) { RunCommand(static_cast<FrameCommand>(id)); });
        connect(pane, &SkinPane::contextMenuRequested, this, [this](const QPoint& p) { contextMenuHook(p); });
    }
    connect(this, &SkinPane::commandToMainWindow, this, [this](int id) { RunCommand(static_cast<FrameCommand>(id)); });
    // A skin change: restored before the skinned windows reload, resized after.
    connect(&this->manager(), &SkinManager::aboutToReloadSkin, this, &MainFrame::LeaveMaximizedForSkin);
    connect(&this->manager(), &SkinManager::skinReloaded, this, &MainFrame::TakeNaturalSize);

    CreateButtons();
    // Search pages come from the guide server; without one the button is off,
    // and hidden: a toggle that is off looks like the pane shown now.
    if (GuideServer().empty()) {
        SetToggle("ToggleSearch", false);
        if (SkinButton* b = button("ToggleSearch")) b->hide();
    }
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
        connect(shortcut, &QShortcut::activated, this, [this, command = command] { RunCommand(command); });
    }
    panes_.setReturnCommand(FrameCommand::Guide);
    LayoutChildren();
}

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

void MainFrame::ConnectLibrary() {
    libraryBridge_ = std::make_unique<LibraryPaneAdapter>(library_);
    libraryLink_ = libraryBridge_.get();
    // A synchronous call: the player has acted when the list goes on.
    connect(library_, &MediaLibraryPane::playRequested, this, [this](PlayMode mode, MediaEntry* entry) {
        if (player_) player_->PlayEntry(mode, entry);
    }, Qt::DirectConnection);
    connect(library_, &MediaLibraryPane::entriesAboutToBeFreed, this,
            [this](const std::vector<const MediaEntry*>& entries) {
                if (player_) player_->ForgetEntries(entries);
            }, Qt::DirectConnection);
    connect(library_, &MediaLibraryPane::mainWindowRectRequested, this, [this] {
        if (player_) player_->RememberFrameRect(FrameRect());
    });
    connect(library_, &MediaLibraryPane::showLibraryRequested, this,
            [this] { RunCommand(FrameCommand::Library); });
    connect(library_, &MediaLibraryPane::openFileRequested, this, [this] { RunCommand(FrameCommand::OpenFile); });
    // A press on a pane's grip sizes the whole window.
    player_->installEventFilter(this);
    library_->installEventFilter(this);
}

int MainFrame::Setting(const char* section, const char* key, int fallback) const {
    return settings_ ? settings_->readInt(section, key, fallback) : fallback;
}

void MainFrame::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize natural = naturalSize();
    const int left = Setting("Settings", "Left", 0);
    const int top = Setting("Settings", "Top", 0);
    const int right = Setting("Settings", "Right", left + natural.width());
    const int bottom = Setting("Settings", "Bottom", top + natural.height());
    const FramePlacement::Placement p = FramePlacement::Place(
        {left, top, right - left, bottom - top}, natural.width(), natural.height(),
        openFrames_ > 0 || OtherPlayersRunning(),
        Setting("Temp", "nOpenWindows", 0),
        {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    if (settings_) {
        settings_->writeInt("Temp", "nOpenWindows", p.openWindows);
        if (p.resetStored) {
            settings_->writeInts("Settings", {{"Left", 0},
                                                     {"Top", 0},
                                                     {"Right", p.rect.width},
                                                     {"Bottom", p.rect.height}});
        }
    }
    setGeometry(p.rect.x, p.rect.y, p.rect.width, p.rect.height);
}

void MainFrame::CreateButtons() {
    const SkinCatalogue::Button* play = SkinCatalogue::findButton("TogglePlay");
    const SkinCatalogue::Button* guide = SkinCatalogue::findButton("ToggleGuide");
    singleToggle_ = play && guide &&
                    ReadRect("TogglePlay", play->place) == ReadRect("ToggleGuide", guide->place);
    for (const SkinCatalogue::Button& b : SkinCatalogue::mainWindowButtons()) {
        const std::string section(b.section);
        const SkinRect place = ReadRect(section, b.place);
        if (b.optional && place.isNull()) continue;
        if (singleToggle_ && section != "TogglePlay" && section.rfind("Toggle", 0) == 0) continue;
        QImage bitmap;
        LoadBitmap(bitmap, ReadString(section, "Graphic", std::string(b.file)), b.resource);
        auto* button = new SkinButton(this);
        if (!button->Create(this, b.command, place.left, place.top, bitmap, ReadLayout(section, b.layout))) {
            delete button;
            continue;
        }
        if (!b.tooltip.empty()) button->setToolTip(QString::fromUtf8(b.tooltip.data(), int(b.tooltip.size())));
        buttons_.push_back({section, button, place});
    }
    // The guide pane is the one shown.
    SetToggle("ToggleGuide", false);
}

SkinButton* MainFrame::button(const std::string& section) const {
    for (const FrameButton& b : buttons_)
        if (b.section == section) return b.button;
    return nullptr;
}

void MainFrame::SetToggle(const char* section, bool enabled) {
    if (singleToggle_) return;
    if (SkinButton* b = button(section)) {
        b->Enable(enabled);
        if (!enabled) b->Release();
    }
}

QWidget* MainFrame::PaneWidget(PaneSwitch::Pane pane) const {
    switch (pane) {
    case PaneSwitch::kPlayer: return player_;
    case PaneSwitch::kLibrary: return library_;
    default: return guide_;
    }
}

void MainFrame::ShowPane(FrameCommand command) {
    const PaneSwitch::Pane before = panes_.visible();
    const PaneSwitch::Pane after = panes_.Apply(command);
    if (after == before) return;
    PaneWidget(before)->hide();
    if (before == PaneSwitch::kPlayer && after == PaneSwitch::kGuide) {
        const QRect remembered = player_->rememberedFrameRect();
        if (remembered.isValid()) MoveFrame(remembered);
        player_->ForgetRememberedFrame();
    }
    if (before == PaneSwitch::kPlayer) OpenThumbnail();
    static const std::map<PaneSwitch::Pane, const char*> toggles = {
        {PaneSwitch::kPlayer, "TogglePlay"}, {PaneSwitch::kGuide, "ToggleGuide"},
        {PaneSwitch::kLibrary, "ToggleFavorites"}};
    SetToggle(toggles.at(after), false);
    SetToggle(toggles.at(before), true);
    if (after == PaneSwitch::kPlayer && player_->mediaSize().isValid())
        player_->OnPictureSize(PictureSizeKind::Native, player_->mediaSize().width(),
                               player_->mediaSize().height());
    PaneWidget(after)->show();
    PaneWidget(after)->raise();
    if (after == PaneSwitch::kPlayer) CloseThumbnail();
}

void MainFrame::OpenThumbnail() {
    CloseThumbnail();
    MediaView* view = player_->mediaView();
    if (view->GetPlayState() != PlayState::Playing || Setting("Settings", "ShowThumbnails", 1) == 0 ||
        !view->HasPicture())
        return;
    thumbnail_ = std::make_unique<ThumbnailPlayerDialog>(view, false, nullptr, this);
    thumbnail_->PlaceBeside(frameGeometry());
    thumbnail_->show();
}

void MainFrame::CloseThumbnail() {
    if (!thumbnail_) return;
    player_->TakeBackMediaView();
    thumbnail_.reset();
}

void MainFrame::onCommand(int commandId, SkinButton* button) {
    RunCommand(static_cast<FrameCommand>(commandId));
    Q_UNUSED(button);
}

void MainFrame::RunCommand(FrameCommand id) {
    switch (id) {
    case FrameCommand::Guide:
    case FrameCommand::Player:
    case FrameCommand::Library:
    case FrameCommand::GuidePlayer:
    case FrameCommand::Favorites:
        ShowPane(id);
        return;
    case FrameCommand::TogglePlay: ShowPane(FrameCommand::Player); return;
    case FrameCommand::ToggleGuide: ShowPane(FrameCommand::Guide); return;
    case FrameCommand::SwapPlayerLibrary: {
        const PaneSwitch::Pane before = panes_.visible();
        const PaneSwitch::Pane after = panes_.Apply(id);
        PaneWidget(before)->hide();
        PaneWidget(after)->show();
        if (after == PaneSwitch::kPlayer) CloseThumbnail();
        if (after == PaneSwitch::kLibrary) {
            SetToggle("ToggleFavorites", false);
            SetToggle("TogglePlay", true);
        }
        return;
    }
    case FrameCommand::MaximizeRestore: {
        if (isMaximized()) {
            if (firstRestore_) {
                firstRestore_ = false;
                const QSize n = naturalSize();
                int left = Setting("Settings", "Left", 0);
                int top = Setting("Settings", "Top", 0);
                int right = Setting("Settings", "Right", left + n.width());
                int bottom = Setting("Settings", "Bottom", top + n.height());
                // Too narrow or too low: the natural size from the corner.
                if (right - left < n.width()) {
                    left = 0;
                    right = n.width();
                }
                if (bottom - top < n.height()) {
                    top = 0;
                    bottom = n.height();
                }
                showNormal();
                setGeometry(left, top, right - left, bottom - top);
            } else {
                showNormal();
            }
            ShowMaximizeLooks(false);
        } else {
            ShowMaximizeLooks(true);
            showMaximized();
        }
        if (SkinButton* max = button("Maximize")) max->Release();
        return;
    }
    case FrameCommand::Minimize:
        showMinimized();
        if (SkinButton* b = button("Minimize")) b->Release();
        return;
    case FrameCommand::MinimizeToggle:
        if (isMinimized()) showNormal();
        else showMinimized();
        return;
    case FrameCommand::FullScreen:
        if (isVisible() && player_->mediaView()->CurrentEngine())
            player_->OnPictureSize(PictureSizeKind::FullScreen, 0, 0);
        return;
    case FrameCommand::Close:
        if (SkinButton* b = button("NavigatorClose")) b->Release();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    case FrameCommand::Browser:
        if (browser_->isVisible()) {
            browser_->hide();
            SetToggle("ToggleBrowser", true);
        } else {
            browser_->showAsLastLeft();
            SetToggle("ToggleBrowser", false);
        }
        if (SkinButton* b = button("ToggleBrowser")) b->Release();
        return;
    case FrameCommand::ToggleBrowser:
        SetToggle("ToggleBrowser", false);
        SetToggle("ToggleSearch", !GuideServer().empty());
        browser_->showAsLastLeft();
        return;
    case FrameCommand::Help:
        if (SkinButton* b = button("Help")) b->Release();
        ShowBrowserWith("/support/", QSize(700, 350));
        return;
    case FrameCommand::Logo:
        if (SkinButton* b = button("Logo")) b->Release();
        // A skin without a link of its own shows the home page.
        ShowBrowserWith(ReadString("Logo", "Link", "/"));
        return;
    case FrameCommand::CdAudio: StartAudioCd(QString()); return;
    case FrameCommand::OpenCd:
        // A skin's CD button: the player shows while the disc starts.
        ShowPane(FrameCommand::Player);
        StartAudioCd(QString());
        return;
    case FrameCommand::OpenFile:
        if (settings_) {
            OpenLocationDialog dialog(*settings_, this);
            if (dialog.exec() == QDialog::Accepted) OpenLocation(dialog.address());
        }
        return;
    case FrameCommand::ShowThumbnail:
        if (settings_)
            settings_->writeInt("Settings", "ShowThumbnails",
                                       Setting("Settings", "ShowThumbnails", 1) != 0 ? 0 : 1);
        CloseThumbnail();
        return;
    case FrameCommand::ChangeSkin:
    case FrameCommand::RemoveSkin:
        manager().ExecuteSkinCommand(static_cast<int>(id), this);
        return;
    case FrameCommand::ToggleSearch: {
        if (SkinButton* b = button("ToggleSearch")) b->Release();
        const std::string server = GuideServer();
        if (server.empty()) return;
        ShowPane(FrameCommand::Guide);
        const SkinRect place = ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
        guide_->RequestBottomSize(485, place.height() + 25);
        guide_->ShowInBottom(server + "/mv/search_top.html");
        guide_->ShowInTop(server + "/v2/search_top.swf");
        return;
    }
    case FrameCommand::Options:
        OpenOptions(static_cast<int>(OptionsPage::General));
        return;
    case FrameCommand::About:
        OpenOptions(static_cast<int>(OptionsPage::About));
        return;
    case FrameCommand::Diagnostics:
        OpenDiagnostics();
        return;
    case FrameCommand::SyncTime:
        timeSync()->Start(true);
        return;
    case FrameCommand::CheckNewSkins:
    case FrameCommand::TellFriend:
        // The maker's pages open in the desktop's browser; the server is http(s) only.
        if (const std::string server = GuideServer(); !server.empty())
            QDesktopServices::openUrl(QUrl(QString::fromStdString(
                server + (id == FrameCommand::CheckNewSkins ? "/skins.html" : "/tellfriend.htm"))));
        return;
    default:
        return;  // commands other windows handle
    }
}

TimeSyncCommand* MainFrame::timeSync() {
    if (!timeSync_) timeSync_ = new TimeSyncCommand(settings_, std::make_shared<RealtimeClock>(), this);
    return timeSync_;
}

std::unique_ptr<QMenu> MainFrame::BuildContextMenu() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("_MVPLAYER"), this);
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
    check(add(tr("&Guide"), FrameCommand::Guide, true), panes_.visible() == PaneSwitch::kGuide);
    check(add(tr("&Player"), FrameCommand::Player, true), panes_.visible() == PaneSwitch::kPlayer);
    check(add(tr("&Library"), FrameCommand::Library, true), panes_.visible() == PaneSwitch::kLibrary);
    check(add(tr("&Browser"), FrameCommand::Browser, true), browser_->isVisible());
    menu->addSeparator();
    // Items that work on the settings stay disabled without them.
    add(tr("&Open File..."), FrameCommand::OpenFile, settings_ != nullptr);
    add(tr("&CD Audio"), FrameCommand::CdAudio, true);
    check(add(tr("&Show Player Thumbnail"), FrameCommand::ShowThumbnail, true),
          Setting("Settings", "ShowThumbnails", 1) != 0);
    menu->addSeparator();
    const bool haveServer = !GuideServer().empty();
    add(tr("Check for &New Skins"), FrameCommand::CheckNewSkins, haveServer);
    add(tr("&Change Skin..."), FrameCommand::ChangeSkin, true);
    add(tr("&Remove Skin"), FrameCommand::RemoveSkin, true);
    menu->addSeparator();
    add(tr("Sync to &Atomic Time"), FrameCommand::SyncTime, true);
    add(tr("Tell a friend"), FrameCommand::TellFriend, haveServer);
    add(tr("O&ptions ..."), FrameCommand::Options, settings_ != nullptr);
    add(tr("About"), FrameCommand::About, settings_ != nullptr);
    return menu;
}

void MainFrame::contextMenuHook(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    menu->exec(globalPos);
}

void MainFrame::MoveFrame(const QRect& rect) {
    if (isMaximized()) showNormal();
    setGeometry(rect);
}

void MainFrame::OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) {
    const auto actions = panes_.OnMediaEvent(notice.event, Setting("Options", "StayOnEnd", 1) != 0,
                                             Setting("Options", "StayOnStop", 0) != 0);
    if (!actions.any) return;
    if (actions.countPlay && entry) ++entry->playCount;
    if (actions.goBack) {
        const QRect remembered = player_->rememberedFrameRect();
        if (remembered.isValid()) MoveFrame(remembered);
        const FrameCommand command = actions.postCommand;
        QMetaObject::invokeMethod(this, [this, command] { RunCommand(command); }, Qt::QueuedConnection);
    }
    if (actions.toLibrary && libraryLink_) libraryLink_->OnPlaybackEvent(notice, entry);
}

void MainFrame::mousePressEvent(QMouseEvent* event) {
    // A maximised window neither moves nor sizes.
    if (isMaximized() && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && gripRect().contains(event->position().toPoint())) OnSizingStarts();
    SkinPane::mousePressEvent(event);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !isMaximized()) {
        auto* pane = qobject_cast<SkinPane*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        if (pane && press->button() == Qt::LeftButton && pane->gripRect().contains(press->position().toPoint()))
            OnSizingStarts();
    }
    return SkinPane::eventFilter(watched, event);
}

void MainFrame::OnSizingStarts() {
    // The user chose a size: going back to the pre-media rectangle would undo it.
    if (player_) player_->ForgetRememberedFrame();
}

void MainFrame::HoldOnWorkArea() {
    if (isMaximized() || isMinimized() || isFullScreen()) return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const QRect now = frameGeometry();
    const FramePlacement::Rect held = FramePlacement::ClampMove(
        {now.x(), now.y(), now.width(), now.height()},
        {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    if (held.x != now.x() || held.y != now.y()) move(held.x, held.y);
}

void MainFrame::ShowFullScreen(MediaView* view) {
    if (!view || thumbnail_) return;
    ThumbnailPlayerDialog dialog(view, true, [this] { player_->TakeBackMediaView(); }, this);
    dialog.exec();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    SkinPane::moveEvent(event);
    HoldOnWorkArea();
    if (thumbnail_) thumbnail_->PlaceBeside(frameGeometry());
    if (player_) player_->mediaView()->Reposition();
}

void MainFrame::OnMissingPlayer(const std::string& pageAddress) { ShowBrowserWith(pageAddress); }

void MainFrame::ShowBrowserWith(const std::string& address, const QSize& size) {
    SetToggle("ToggleBrowser", true);
    browser_->showWith(QString::fromStdString(MakerPageAddress(address)), size);
}

std::string MainFrame::MakerPageAddress(const std::string& page) const {
    return MakerPage::Resolve(page, GuideServer(), [](const std::string& name) { return AppPaths::findAsset(name); });
}

void MainFrame::ActOnCommandLine(const std::string& text) {
    const std::string path = CommandLine(text).playTarget();
    if (path.empty()) return;
    OpenPath(path);
}

std::string MainFrame::GuideServer() const {
    return settings_ ? GuideLocations::ServerOf(settings_->readString("Options", "GuideServer", "")) : std::string();
}

void MainFrame::StartGuide(DownloadCache* cache) { StartGuide(cache, ConnectionState::isConnected()); }

void MainFrame::StartGuide(DownloadCache* cache, bool connected) {
    const std::string topFallback = AppPaths::findAsset(GuideLocations::kTopFallback);
    std::string folder = topFallback.empty() ? AppPaths::dataDir() : std::filesystem::path(topFallback).parent_path().string();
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
    const std::string server = settings_ ? settings_->readString("Options", "GuideServer", "") : std::string();
    const GuideLocations locations =
        GuideLocations::Choose(server, haveProfile ? &profile : nullptr, connected, folder);
    guide_->setCache(cache);
    guide_->Start(locations, folder);
}

bool MainFrame::RefuseAddress(const std::string& address, AddressOrigin origin) {
    const std::optional<MediaAddress> gated = MediaAddress::Parse(address, origin);
    std::error_code ec;
    if (gated && (!gated->isLocalFile() || std::filesystem::exists(gated->target(), ec))) return false;
    const QString text = QStringLiteral("Failed to open %1.").arg(QString::fromStdString(address));
    if (failureMessage_) failureMessage_(text);
    else QMessageBox::warning(this, QStringLiteral("Error"), text);
    return true;
}

bool MainFrame::OpenLocation(const std::string& address, AddressOrigin origin) {
    if (!player_) return false;
    if (RefuseAddress(address, origin)) return false;
    panes_.setReturnCommand(panes_.CommandForVisible());
    ShowPane(FrameCommand::Player);
    player_->OpenMedia(address);
    return true;
}

void MainFrame::ReceiveHandOver(const std::string& payload) {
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
    if (!MediaAddress::Parse(path, origin) && RefuseAddress(path, origin)) return;
    ShowPane(FrameCommand::Player);
    player_->OpenMedia(path);
    SetToggle("TogglePlay", false);
    SetToggle("ToggleGuide", true);
    update();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    LayoutChildren();
    if (thumbnail_) thumbnail_->PlaceBeside(frameGeometry());
}

void MainFrame::LayoutChildren() {
    if (!player_) return;
    const QRect area(paneArea_.left, paneArea_.top, paneArea_.width() + extraX(),
                     paneArea_.height() + extraY());
    for (QWidget* pane : {static_cast<QWidget*>(guide_), static_cast<QWidget*>(player_), static_cast<QWidget*>(library_)})
        pane->setGeometry(area);
    for (const FrameButton& b : buttons_) {
        if (b.section == "Help" || b.section == "Minimize" || b.section == "Maximize" ||
            b.section == "NavigatorClose")
            b.button->move(b.rect.left + (b.rect.left > tears().right ? extraX() : 0), b.rect.top);
    }
}

void MainFrame::ReloadSkin() {
    SkinPane::ReloadSkin();
    paneArea_ = ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
    for (FrameButton& b : buttons_) {
        const SkinCatalogue::Button* def = SkinCatalogue::findButton(b.section);
        if (!def) continue;
        b.rect = ReadRect(b.section, def->place);
        QImage bitmap;
        LoadBitmap(bitmap, ReadString(b.section, "Graphic", std::string(def->file)), def->resource);
        b.button->Apply(b.rect.left, b.rect.top, bitmap, ReadLayout(b.section, def->layout));
    }
    LayoutChildren();
}

void MainFrame::ShowMaximizeLooks(bool maximized) {
    SkinButton* max = button("Maximize");
    if (!max) return;
    if (maximized) {
        const SkinCatalogue::Button& restore = SkinCatalogue::restoreButton();
        // Without a Restore place the button keeps its Maximize looks.
        if (!ReadRect("Restore", restore.place).isNull()) {
            QImage bitmap;
            LoadBitmap(bitmap, ReadString("Restore", "Graphic", std::string(restore.file)), restore.resource);
            max->Apply(max->x(), max->y(), bitmap, ReadLayout("Restore", restore.layout));
        }
        max->setToolTip(QStringLiteral("Restore"));
        return;
    }
    const SkinCatalogue::Button* def = SkinCatalogue::findButton("Maximize");
    QImage bitmap;
    LoadBitmap(bitmap, ReadString("Maximize", "Graphic", std::string(def->file)), def->resource);
    max->Apply(max->x(), max->y(), bitmap, ReadLayout("Maximize", def->layout));
    max->setToolTip(QStringLiteral("Maximize"));
}

void MainFrame::LeaveMaximizedForSkin() {
    if (!isMaximized()) return;
    showNormal();
    ShowMaximizeLooks(false);
}

void MainFrame::TakeNaturalSize() {
    // The new window bitmap at its own size: no growth is carried over from
    // the old skin. The resize alone would not rebuild an unchanged size.
    resize(naturalSize());
    rebuildShape();
    LayoutChildren();
    if (thumbnail_) thumbnail_->PlaceBeside(frameGeometry());
    update();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Asked now, not at start: players opened or closed since then count.
    if (openFrames_ == 1 && settings_ && !OtherPlayersRunning()) {
        const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
        settings_->writeInts("Settings", {{"Left", r.left()},
                                                 {"Top", r.top()},
                                                 {"Right", r.left() + r.width()},
                                                 {"Bottom", r.top() + r.height()},
                                                 {"IsZoomed", isMaximized() ? 1 : 0}});
        browser_->saveState(*settings_);
    }
    browser_->closeForGood();
    event->accept();
}

}  // namespace myravia

namespace myravia {

void MainFrame::setOptionsServices(AssociationService* associations, DownloadCache* cache, std::string ownVersion) {
    associations_ = associations;
    optionsCache_ = cache;
    ownVersion_ = std::move(ownVersion);
}

void MainFrame::ReapplyAlwaysOnTop() {
    const bool onTop = Setting("Options", "AlwaysOnTop", 1) != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Told to the window system in place: setWindowFlags would make the window
    // anew, which breaks its painting once a web view has been shown.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void MainFrame::OpenOptions(int page) {
    if (!settings_) return;
    OptionsServices services;
    services.settings = settings_;
    services.associations = associations_;
    services.cache = optionsCache_;
    services.cacheFolder = AppPaths::cacheDir();
    services.ownVersion = ownVersion_;
    services.reapplyAlwaysOnTop = [this] { ReapplyAlwaysOnTop(); };
    services.closeMainWindow = [this] { RunCommand(FrameCommand::Close); };
    services.webEngineVersion = [] { return WebViewLoader::EngineVersion(); };
    services.makeWebView = [this](QWidget* parent, const QString& address) -> QWidget* {
        std::unique_ptr<PageView> view = aboutViewFactory_ ? aboutViewFactory_(parent) : WebViewLoader::Create(parent);
        if (!view) return nullptr;
        // The about page stays local; a web link goes to the desktop's browser.
        view->setLinkFilter([](const QString& target) {
            const QUrl url(target);
            if (url.isLocalFile() || url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("data"))
                return false;
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(url);
            return true;
        });
        view->Navigate(address);
        QWidget* widget = view->widget();
        PageView* owned = view.release();
        QObject::connect(widget, &QObject::destroyed, [owned] { delete owned; });
        return widget;
    };
    OptionsSheet sheet(services, static_cast<OptionsPage>(page), this);
    if (optionsHook_) optionsHook_(sheet);
    sheet.exec();
}

void MainFrame::OpenDiagnostics() {
    if (!settings_) return;
    OptionsServices services;
    services.settings = settings_;
    services.ownVersion = ownVersion_;
    services.webEngineVersion = [] { return WebViewLoader::EngineVersion(); };
    DiagnosticsSheet sheet(services, this);
    if (diagnosticsHook_) diagnosticsHook_(sheet);
    sheet.exec();
}

void MainFrame::InstallAudioCd() {
    const SettingsStore* settings = settings_;
    auto devicePath = [settings] {
        return settings ? settings->readString("Options", "CdDevice", "") : std::string();
    };
    auto engine = std::make_unique<AudioCdEngine>(std::make_unique<DeferredCdService>(), devicePath);
    // The picture offers "More Info" only when a disc lookup can give it.
    engine->SetConnectedQuery([this] {
        return ConnectionState::isConnected() && library_ && library_->cdTrackView()->discLookup();
    });
    engine->SetMoreInfoHandler([this] {
        if (libraryLink_) libraryLink_->ShowArtistInfo();
    });
    player_->mediaView()->SetEngine(EngineKind::AudioCd, std::move(engine));
    library_->cdTrackView()->setCdService(std::make_unique<DeferredCdService>(), devicePath);
}

void MainFrame::InstallDiscLookup() {
    if (!settings_) return;
    DiscLookup::Hooks hooks;
    hooks.owner = [this]() -> QWidget* { return this; };
    hooks.showBrowserPane = [this]() -> QWidget* {
        if (browser_->isHidden()) RunCommand(FrameCommand::Browser);
        return browser_;
    };
    hooks.openAddress = [this](const std::string& address) { browser_->showWith(QString::fromStdString(address)); };
    // The edited titles show at once: the disc is read again and its kept
    // record answers the lookup.
    hooks.discEdited = [this] {
        if (!library_ || !library_->cdTrackView()->isVisible()) return;
        library_->cdTrackView()->readDisc(library_->tree().audioCd());
        library_->cdTrackView()->refreshList();
    };
    auto* lookup = new DiscLookup(*settings_, std::move(hooks), this);
    setDiscLookup(lookup);
}

void MainFrame::setDiscLookup(DiscLookupService* lookup) {
    if (library_) library_->cdTrackView()->setDiscLookup(lookup);
}

int MainFrame::CdTrackOf(const std::string& path) {
    const std::filesystem::path name(path);
    if (SelectEngine(name.filename().string()) != EngineKind::AudioCd) return 0;
    return TrackAddress::Parse(path);
}

// Posted, as the library's tree window gets it: the menu that asked closes first.
void MainFrame::StartAudioCd(const QString& track) {
    QMetaObject::invokeMethod(
        this,
        [this, track] {
            if (!library_) return;
            library_->onAudioCdOpened(track);
            // Nothing to play: the library shows why.
            if (!library_->cdTrackView()->hasTracks()) RunCommand(FrameCommand::Library);
        },
        Qt::QueuedConnection);
}

}  // namespace myravia

/*
 * Builds the player pane from the skin: the media view, four text displays, transport and corner
 * buttons, a progress slider and a volume slider, laid out for the pane's extra size. Button
 * commands and keys drive the MediaView; its playback events go to the main window for clips
 * opened directly and to the library for list play. current_ points either at a library entry or
 * at ownEntry_, the pane's own copy; replacing_ and closing_ mark opening a new address and
 * teardown, so the events these cause are filtered.
 */
#include "player_pane.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimerEvent>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engines/clip_info.h"
#include "engines/engine_ids.h"
#include "engines/media_engine.h"
#include "engines/media_view.h"
#include "engines/statistics_frame.h"
#include "base/settings_store.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_label.h"
#include "skin/skin_manager.h"
#include "skin/skin_progress.h"
#include "skin/skin_reader.h"
#include "skin/skin_volume.h"
#include "ui/library_pane_link.h"
#include "ui/player_pane_layout.h"
#include "ui/player_pane_frame_link.h"
#include "ui/thumbnail_player_dialog.h"
#include "ui/ui_ids.h"

namespace myravia {

using namespace ui_ids;

namespace {

// Transport sections are laid out relative to the play and forward buttons; the displays stretch
// with the extra width; every other element counts as a corner button.
constexpr const char* kTransport[] = {"MoviePlay",    "MovieStop",  "MoviePause", "MovieRewind",
                                      "MovieForward", "MovieStart", "MovieEnd",   "MovieRecord"};
constexpr const char* kDisplays[] = {"MovieClip", "MovieDuration", "MovieStatus", "MovieBandwidth"};

SkinPane::Config playerConfig() {
    const SkinCatalogue::Window& w = SkinCatalogue::player();
    return SkinPane::Config{std::string(w.section), std::string(w.file), w.resource, w.tears,
                            SkinPane::Kind::Pane};
}

// Negative widths or heights from the skin become zero.
QRect toQRect(const SkinRect& r) {
    return QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
}

bool isTransport(const std::string& section) {
    return std::find(std::begin(kTransport), std::end(kTransport), section) != std::end(kTransport);
}

bool isDisplay(const std::string& section) {
    return std::find(std::begin(kDisplays), std::end(kDisplays), section) != std::end(kDisplays);
}

}  // namespace

// Order matters: the view and the labels must exist before CreateElements puts them in the element
// list, and rects are read and laid out only once every element exists.
PlayerPane::PlayerPane(PlayerPaneFrameLink* owner, const SettingsStore* settings,
                       WindowsMediaEngine::ControlFactory controlFactory, QWidget* parent,
                       SkinManager* manager)
    : SkinPane(playerConfig(), parent, manager), owner_(owner), settings_(settings) {
    setFocusPolicy(Qt::ClickFocus);

    volume_ = new SkinVolume(this);
    volume_->setProperty("controlId", kIdVolumeSlider);
    volume_->LoadSkin(this->Manager().Reader(), IniPath());
    volumeDirection_ = SkinReader::ReadVolumeDirection(IniPath());
    // The slider starts at the saved position, 9 without settings or a saved value.
    volume_->SetPosition(settings_ ? settings_->readInt("Player", "Volume", 9) : 9);
    volume_->setToolTip(QStringLiteral("Volume"));
    volume_->installEventFilter(this);
    connect(volume_, &SkinVolume::ReleasedCapture, this, &PlayerPane::ApplyVolume);
    connect(volume_, &SkinVolume::Clicked, this, &PlayerPane::ApplyVolume);

    view_ = new MediaView(this, owner_, settings_, std::move(controlFactory), this);
    view_->setProperty("controlId", kIdMediaView);

    bandwidth_ = new SkinLabel(this);
    bandwidth_->setText(QStringLiteral(" "));
    clip_ = new SkinLabel(this);
    clip_->setWordWrap(true);
    clip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    time_ = new SkinLabel(this);
    status_ = new SkinLabel(this);

    CreateElements();

    progress_ = new SkinProgress(this);
    progress_->setProperty("controlId", kIdPositionSlider);
    progress_->LoadSkin(this->Manager().Reader(), IniPath());
    connect(progress_, &SkinProgress::ReleasedCapture, this, &PlayerPane::SeekToSlider);

    // Periodic bandwidth display refresh, handled in timerEvent.
    bandwidthTimer_ = startTimer(kTimerBandwidthMs);

    // While the pane has the focus (it takes it when it is shown): other
    // panes keep these keys for their lists and fields.
    for (const Qt::Key key :
         {Qt::Key_Space, Qt::Key_M, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Each shortcut goes through RunKey without modifiers, the same path the full-screen
        // dialog uses.
        connect(shortcut, &QShortcut::activated, this, [this, key] { RunKey(key, Qt::NoModifier); });
    }

    ReadElementRects();
    LayoutElements();
}

PlayerPane::~PlayerPane() {
    if (bandwidthTimer_) killTimer(bandwidthTimer_);
    // The slider's position is saved before the view and its children go.
    if (settings_ && volume_) settings_->writeInt("Player", "Volume", volume_->GetPosition());
    // The view's engines report into this pane while they close.
    closing_ = true;
    // With closing_ set, the events reported from here never count as the clip being over, so the
    // owner's OnClipFinished is not called during teardown.
    delete view_;
    view_ = nullptr;
}

void PlayerPane::CreateElements() {
    // Fixed elements start with an empty rect and no command; ReadElementRects fills the rects
    // later.
    elements_.push_back({"Movie", view_, {}, 0});
    elements_.push_back({"MovieBandwidth", bandwidth_, {}, 0});
    elements_.push_back({"MovieClip", clip_, {}, 0});
    elements_.push_back({"MovieDuration", time_, {}, 0});
    elements_.push_back({"MovieStatus", status_, {}, 0});
    for (const SkinCatalogue::Element& e : SkinCatalogue::playerElements()) {
        // A tooltip is set only when the catalogue gives the element a tooltip id.
        if (Element* el = FindElement(std::string(e.section)); el && el->widget && e.tooltipId)
            el->widget->setToolTip(QString::fromUtf8(e.tooltip.data(), int(e.tooltip.size())));
    }

    const auto buttons = SkinCatalogue::playerButtons();
    auto rectOf = [this](const SkinCatalogue::Button& b) {
        return ReadRect(std::string(b.section), b.place);
    };
    const SkinCatalogue::Button* zoomOut = SkinCatalogue::findButton("MovieZoomOut");
    const SkinCatalogue::Button* zoomIn = SkinCatalogue::findButton("MovieZoomIn");
    // The zoom buttons come only as a pair: both need a place in the skin, or neither is made.
    const bool zoom = zoomOut && zoomIn && !rectOf(*zoomOut).isNull() && !rectOf(*zoomIn).isNull();
    for (const SkinCatalogue::Button& b : buttons) {
        const std::string section(b.section);
        const SkinRect place = rectOf(b);
        const bool isZoom = section == "MovieZoomOut" || section == "MovieZoomIn";
        // Other optional buttons are skipped when the skin gives no place; required ones are made
        // even at an empty place.
        if (isZoom ? !zoom : (b.optional && place.isNull())) continue;
        QImage bitmap;
        LoadBitmap(bitmap, ReadString(section, "Graphic", std::string(b.file)), b.resource);
        auto* button = new SkinButton(this);
        if (!button->Create(this, ToCommandId(b.command), place.left, place.top, bitmap,
                            ReadLayout(section, b.layout))) {
            // A button that fails to create marks the pane invalid and is dropped; the rest are
            // still built.
            valid_ = false;
            delete button;
            continue;
        }
        button->setToolTip(QString::fromUtf8(b.tooltip.data(), int(b.tooltip.size())));
        elements_.push_back({section, button, place, b.command});
    }
}

// First element with that section, or null.
PlayerPane::Element* PlayerPane::FindElement(const std::string& section) {
    for (Element& e : elements_)
        if (e.section == section) return &e;
    return nullptr;
}

SkinButton* PlayerPane::Button(const std::string& section) const {
    for (const Element& e : elements_)
        if (e.section == section) return qobject_cast<SkinButton*>(e.widget);
    return nullptr;
}

// Element catalogue first, then button catalogue; a section in neither keeps its rect.
void PlayerPane::ReadElementRects() {
    for (Element& e : elements_) {
        if (const SkinCatalogue::Element* def = SkinCatalogue::findElement(e.section))
            e.rect = ReadRect(e.section, def->place);
        else if (const SkinCatalogue::Button* b = SkinCatalogue::findButton(e.section))
            e.rect = ReadRect(e.section, b->place);
    }
}

void PlayerPane::LayoutElements() {
    const int ex = ExtraX();
    const int ey = ExtraY();
    const SkinTears& t = Tears();
    const Element* play = FindElement("MoviePlay");
    const Element* forward = FindElement("MovieForward");
    // A missing play or forward button gives an empty reference rect.
    const SkinRect playRect = play ? play->rect : SkinRect{};
    const SkinRect forwardRect = forward ? forward->rect : SkinRect{};
    for (Element& e : elements_) {
        if (e.section == "Movie") {
            e.widget->setGeometry(toQRect(PlayerPaneLayout::MediaView(e.rect, ex, ey)));
        } else if (isDisplay(e.section)) {
            e.widget->setGeometry(toQRect(PlayerPaneLayout::Display(e.rect, t, ex)));
        } else if (isTransport(e.section)) {
            const SkinRect r = PlayerPaneLayout::Transport(e.rect, playRect, forwardRect, t, ex, ey);
            e.widget->move(r.left, r.top);
        } else {
            const SkinRect r = PlayerPaneLayout::CornerButton(e.rect, t, ex, ey);
            e.widget->move(r.left, r.top);
        }
    }
    if (progress_)
        progress_->setGeometry(toQRect(PlayerPaneLayout::Progress(progress_->SkinArea(), t, ex, ey)));
    if (volume_) {
        const std::string ini = IniPath();
        // Both default to 1: the volume line follows the extra size on each axis unless the skin
        // says otherwise.
        const bool moveX = SkinReader::ReadSkinInt("VolumeLine", "MoveX", 1, ini) != 0;
        const bool moveY = SkinReader::ReadSkinInt("VolumeLine", "MoveY", 1, ini) != 0;
        volume_->setGeometry(toQRect(PlayerPaneLayout::Volume(volume_->SkinArea(), t, ex, ey, moveX, moveY)));
    }
}

void PlayerPane::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    LayoutElements();
}

void PlayerPane::ReloadSkin() {
    SkinPane::ReloadSkin();
    // Moved to its skin place only when embedded in a parent.
    if (parentWidget()) {
        const SkinCatalogue::Window& w = SkinCatalogue::player();
        const SkinRect place = ReadRect(std::string(w.section), w.place);
        move(place.left, place.top);
    }
    ReadElementRects();
    for (Element& e : elements_) {
        auto* b = qobject_cast<SkinButton*>(e.widget);
        const SkinCatalogue::Button* def = SkinCatalogue::findButton(e.section);
        if (!b || !def) continue;
        QImage bitmap;
        LoadBitmap(bitmap, ReadString(e.section, "Graphic", std::string(def->file)), def->resource);
        b->Apply(e.rect.left, e.rect.top, bitmap, ReadLayout(e.section, def->layout));
    }
    // Keeps the muted look on the mute button after the new bitmaps are applied.
    if (SkinButton* mute = Button("MovieMute"); mute && muted_)
        mute->SetRaisedLook(mute->Layout().pushedX, mute->Layout().raisedY);
    volume_->LoadSkin(Manager().Reader(), IniPath());
    volumeDirection_ = SkinReader::ReadVolumeDirection(IniPath());
    progress_->LoadSkin(Manager().Reader(), IniPath());
    LayoutElements();
    update();
    // The new skin may bring another volume direction, so the level is sent again.
    ApplyVolume();
}

bool PlayerPane::EngineReady() const {
    return view_ && view_->CurrentEngine() && view_->CurrentEngine()->IsReady();
}

// Play, pause, rewind and forward need a ready engine; stop always goes to the view; previous and
// next travel as playback events; record does nothing; unknown commands go to SkinPane.
void PlayerPane::OnCommand(CommandId command, SkinButton* button) {
    switch (static_cast<PlayerPaneCommand>(command)) {
    case PlayerPaneCommand::Play:
        if (EngineReady()) view_->Play(false);
        return;
    case PlayerPaneCommand::Stop: view_->Stop(); return;
    case PlayerPaneCommand::Pause:
        if (EngineReady()) view_->Pause();
        return;
    case PlayerPaneCommand::Rewind:
        if (EngineReady()) view_->FastReverse();
        return;
    case PlayerPaneCommand::Forward:
        if (EngineReady()) view_->FastForward();
        return;
    case PlayerPaneCommand::Previous: OnPlaybackEvent(PlaybackEvent::Previous); return;
    case PlayerPaneCommand::Next: OnPlaybackEvent(PlaybackEvent::Next); return;
    case PlayerPaneCommand::Record: return;
    case PlayerPaneCommand::Mute:
        SetMuteLook(!muted_);
        view_->SetMute(muted_);
        return;
    case PlayerPaneCommand::ZoomIn:
        // Zooming in is ignored while the frame is maximised; zooming out restores it first.
        if (owner_ && !owner_->IsFrameMaximized()) Zoom(1.1);
        if (button) button->Release();
        return;
    case PlayerPaneCommand::ZoomOut:
        if (owner_) {
            if (owner_->IsFrameMaximized()) owner_->RestoreFrame();
            Zoom(0.9);
        }
        if (button) button->Release();
        return;
    case PlayerPaneCommand::Statistics: view_->ShowStatistics(); return;
    default: SkinPane::OnCommand(command, button);
    }
}

// The muted look shows the pushed bitmap as the raised one; the volume slider is disabled while
// muted.
void PlayerPane::SetMuteLook(bool muted) {
    muted_ = muted;
    if (SkinButton* mute = Button("MovieMute")) {
        const ButtonLayout& l = mute->Layout();
        // Muting replaced the raised look: unmuting takes the skin's own again.
        const SkinCatalogue::Button* def = SkinCatalogue::findButton("MovieMute");
        const int raisedX = def ? ReadLayout("MovieMute", def->layout).raisedX : l.raisedX;
        mute->SetRaisedLook(muted ? l.pushedX : raisedX, l.raisedY);
        // Away from the pointer too the button shows that the sound is off.
        mute->SetLatched(muted);
    }
    volume_->setEnabled(!muted);
}

// Scales the frame and keeps its top-left: 400 by 300 at 1.1 asks for 440 by 330 before the owner
// snaps it.
void PlayerPane::Zoom(double factor) {
    const QRect r = owner_->FrameRect();
    const QSize size = owner_->SnapFrameSize(
        QSize(static_cast<int>(r.width() * factor), static_cast<int>(r.height() * factor)));
    owner_->MoveFrame(QRect(r.topLeft(), size));
}

void PlayerPane::OpenMedia(const std::string& address) {
    if (owner_) {
        if (LibraryPaneLink* library = owner_->LibraryPane()) library->OnDirectOpen();
        // The frame rectangle is remembered before the media resizes it; showing the guide goes
        // back to it unless the user has sized the window since.
        rememberedFrame_ = owner_->FrameRect();
    }
    auto fresh = MediaEntry::Create(address);
    // The fresh entry is copied into ownEntry_, so a direct open never points into the library.
    ownEntry_ = *fresh;
    current_ = &ownEntry_;
    playMode_ = PlayMode::Direct;
    OpenAddress(address);
}

// When the library drops the current entry, the pane switches to a copy of it, so current_ never
// points at a removed entry; its own copy is never touched.
void PlayerPane::ForgetEntries(const std::vector<const MediaEntry*>& entries) {
    if (!current_ || current_ == &ownEntry_) return;
    if (std::find(entries.begin(), entries.end(), current_) == entries.end()) return;
    ownEntry_ = *current_;
    ownEntry_.queuedFrom = nullptr;  // its folder may go with it
    current_ = &ownEntry_;
}

void PlayerPane::PlayEntry(PlayMode playMode, MediaEntry* entry) {
    current_ = entry;
    // The log is cleared only when a Play All run begins, not for each clip in it.
    if (playMode == PlayMode::PlayAll && playMode_ != PlayMode::PlayAll) view_->DeleteLog();
    playMode_ = playMode;
    // The end of a list finishes the clip and shows the errors collected; the entry is not opened.
    if (playMode == PlayMode::ListEnded) {
        if (owner_) owner_->OnClipFinished();
        view_->ShowErrors();
        return;
    }
    if (!entry) return;
    if (playMode == PlayMode::PlayAll) {
        OpenAddress(entry->file);
    } else if (playMode == PlayMode::OneEntry) {
        OpenAddress(entry->file);
        std::string lower = entry->file;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A CD track is any address containing ".cda" after its first character, in any case, e.g.
        // "Track01.CDA".
        const bool cdTrack = lower.size() > 1 && lower.find(".cda", 1) != std::string::npos;
        const int moreInfo = settings_ ? settings_->readInt("Options", "ShowMoreInfo", 1) : 1;
        // Artist info only when the open left the engine ready and ShowMoreInfo is on (on by
        // default).
        if (EngineReady() && cdTrack && moreInfo != 0 && owner_)
            if (LibraryPaneLink* library = owner_->LibraryPane()) library->ShowArtistInfo();
    }
}

void PlayerPane::OpenAddress(const std::string& address) {
    // Clears the displays, the progress and the network text before the new address.
    status_->clear();
    time_->clear();
    clip_->clear();
    // The last clip's facts go with it: an address that fails shows none.
    bandwidth_->setText(QStringLiteral(" "));
    progress_->SetPosition(progress_->minimum());
    if (StatisticsFrame* stats = view_->StatisticsWindow()) stats->SetNetworkText(0, {});
    address_ = address;
    // Let the displays and the main window repaint before the engine starts.
    QCoreApplication::processEvents();
    view_->SetFit(1);
    // Closing the clip that plays reports a stop; the user stopped nothing,
    // and the notice would carry the new entry and mode (ending a list run
    // just started, or sending the window back with "StayOnStop").
    replacing_ = true;
    view_->OpenAndPlay(address);
    replacing_ = false;
    // Copies the tags into the entry and applies the current mute to the new clip.
    CopyClipFacts();
    view_->SetMute(muted_);
}

// Only non-empty tags overwrite the entry's; the duration is truncated to whole seconds, and zero
// keeps the old length.
void PlayerPane::CopyClipFacts() {
    if (!current_) return;
    const std::string author = view_->GetAuthor();
    if (!author.empty()) current_->author = author;
    const std::string copyright = view_->GetCopyright();
    if (!copyright.empty()) current_->copyright = copyright;
    const std::string title = view_->GetTitle();
    if (!title.empty()) current_->tagTitle = title;
    const std::string album = view_->GetAlbum();
    if (!album.empty()) current_->album = album;
    // The bit rate is the file's own (the library reads it from the file);
    // what the engine measures while playing is no fact about the file.
    if (const int seconds = static_cast<int>(view_->GetDuration()); seconds != 0) current_->length = seconds;
}

void PlayerPane::OnPlaybackEvent(PlaybackEvent event) {
    // The displays are cleared even when there is no owner to tell.
    status_->clear();
    time_->clear();
    if (!owner_) return;
    // The stop that opening another address causes is swallowed.
    if (replacing_ && event == PlaybackEvent::StoppedByUser) return;
    const bool finished = event == PlaybackEvent::EndOfMedia || event == PlaybackEvent::StoppedByUser;
    if (finished && current_) CopyClipFacts();
    // The clip is over (ended, stopped, or stopped on an error): its picture
    // goes, unless a "Play All" run goes on with the next clip.
    const bool over = !closing_ && (finished || event == PlaybackEvent::Failed ||
                                    (event == PlaybackEvent::PlayStateChanged && !replacing_ &&
                                     view_->GetPlayState() == PlayState::Stopped));
    if (over && playMode_ != PlayMode::PlayAll) owner_->OnClipFinished();
    const PlaybackNotice passed{playMode_, event};
    // Direct opens report to the main window; list play goes to the library, and nowhere when
    // there is none.
    if (playMode_ == PlayMode::Direct) owner_->OnPlaybackEvent(passed, current_);
    else if (LibraryPaneLink* library = owner_->LibraryPane())
        library->OnPlaybackEvent(passed, current_);
}

// Ends the library's run first, then reports a user stop as if the user had pressed Stop; the clip
// text set here stays, as the event clears only the status and time.
void PlayerPane::StopAll() {
    if (owner_)
        if (LibraryPaneLink* library = owner_->LibraryPane()) library->StopPlaylistRun();
    RefreshClipDisplay();
    OnPlaybackEvent(PlaybackEvent::StoppedByUser);
    SetStatusText("");
}

void PlayerPane::RefreshClipDisplay() {
    ClipInfo info;
    info.title = view_->GetTitle();
    info.author = view_->GetAuthor();
    info.copyright = view_->GetCopyright();
    info.album = view_->GetAlbum();
    // The entry's shown title serves as fallback when the clip has no tags.
    if (current_) info.fallbackText = current_->ShownTitle();
    clip_->setText(QString::fromStdString(info.DisplayText()));
    if (StatisticsFrame* stats = view_->StatisticsWindow()) {
        stats->SetNetworkText(1, QString::fromStdString(view_->GetProtocol()));
        stats->SetNetworkText(2, QString::fromStdString(view_->GetErrorCorrection()));
    }
}

// Called when the thumbnail or full-screen dialog gives the view back: re-laying out puts it at
// the Movie rectangle before it shows again.
void PlayerPane::TakeBackMediaView() {
    view_->Reparent(this);
    LayoutElements();
    view_->show();
}

void PlayerPane::OnPictureSize(PictureSizeKind kind, int w, int h) {
    // While the thumbnail player holds the view, the picture keeps filling it.
    if (auto* holder = qobject_cast<ThumbnailPlayerDialog*>(view_->parentWidget())) {
        // Full Screen asked for again in full screen leaves it.
        if (kind == PictureSizeKind::FullScreen && holder->IsFullScreenForm()) holder->LeaveFullScreen();
        else
            holder->OnPictureSize();
        return;
    }
    // The remembered media size is kept only for a native size applied with ResizeToOriginal on
    // (on by default); showing the player pane uses it to size the frame again.
    mediaSize_ = QSize();
    switch (kind) {
    case PictureSizeKind::Native: {
        const int fit = settings_ ? settings_->readInt("Options", "ResizeToOriginal", 1) : 1;
        if (fit != 0) {
            ResizeFrameFor(w, h);
            view_->NotifySize();
            mediaSize_ = QSize(w, h);
        } else {
            view_->NotifySize();
        }
        break;
    }
    // A chosen size always resizes the frame and is not remembered.
    case PictureSizeKind::Chosen: ResizeFrameFor(w, h); break;
    case PictureSizeKind::FullScreen:
        if (owner_) owner_->ShowFullScreen(view_);
        break;
    }
}

// Restores a maximised frame first, then lets FitFrame size it from the frame's natural size, the
// picture size and the skin's Movie rectangle, keeping the top-left.
void PlayerPane::ResizeFrameFor(int w, int h) {
    if (!owner_) return;
    if (owner_->IsFrameMaximized()) owner_->RestoreFrame();
    const Element* movie = FindElement("Movie");
    const SkinRect m = movie ? movie->rect : SkinRect{};
    const QSize natural = owner_->FrameNaturalSize();
    int outW = 0, outH = 0;
    PlayerPaneLayout::FitFrame(natural.width(), natural.height(), w, h, m.width(), m.height(), outW, outH);
    owner_->MoveFrame(QRect(owner_->FrameRect().topLeft(), QSize(outW, outH)));
}

void PlayerPane::ApplyVolume() {
    // Reads the direction from the skin file each time rather than using volumeDirection_.
    const std::string direction = SkinReader::ReadVolumeDirection(IniPath());
    view_->SetVolume(SkinVolume::LevelFor(volume_->GetPosition(), direction));
}

void PlayerPane::UpdateBandwidth() {
    const int bandwidth = view_->GetBandwidth();
    // Zero or a negative value shows a single space; QuickTime shows no text at all.
    if (bandwidth <= 0) {
        bandwidth_->setText(QStringLiteral(" "));
    } else if (view_->GetEngineKind() != EngineKind::QuickTime) {
        char text[64];
        // The value is divided by 1024: 12800 shows as "12.5 Kbps".
        std::snprintf(text, sizeof text, "%.1f Kbps", bandwidth / 1024.0);
        bandwidth_->setText(QString::fromLatin1(text));
    } else {
        bandwidth_->setText(QString());
    }
}

void PlayerPane::SeekToSlider() { SeekTo(progress_->GetPosition()); }

void PlayerPane::SeekTo(double seconds) {
    // Seeking is skipped until the clip has a known duration.
    if (view_->GetDuration() > 0) view_->Seek(seconds);
}

int PlayerPane::VolumeLevel() const { return SkinVolume::LevelFor(volume_->GetPosition(), volumeDirection_); }

void PlayerPane::SetVolumeLevel(int level) {
    // The direction's mapping is its own inverse.
    volume_->SetPosition(SkinVolume::LevelFor(level, volumeDirection_));
    ApplyVolume();
}

bool PlayerPane::RunKey(int key, Qt::KeyboardModifiers modifiers) {
    // Any modifier but the keypad's leaves the key to others.
    if (modifiers & ~Qt::KeypadModifier) return false;
    switch (key) {
    case Qt::Key_Space: TogglePause(); return true;
    case Qt::Key_M: OnCommand(ToCommandId(PlayerPaneCommand::Mute), nullptr); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (EngineReady() && view_->GetDuration() > 0) {
            const double step = key == Qt::Key_Left ? -kSeekStep : kSeekStep;
            // One step back or forward, clamped to the clip: at 3 seconds a Left step never goes
            // below 0.
            SeekTo(std::clamp(view_->GetPosition() + step, 0.0, view_->GetDuration()));
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Muted, the volume stays as the disabled slider shows it.
        if (!muted_)
            SetVolumeLevel(std::clamp(VolumeLevel() + (key == Qt::Key_Up ? -1 : 1), 0, skin_ids::kVolumeMax));
        return true;
    default: return false;
    }
}

// Nothing happens without a ready engine; otherwise playing pauses and any other state plays.
void PlayerPane::TogglePause() {
    if (!EngineReady()) return;
    if (view_->GetPlayState() == PlayState::Playing) view_->Pause();
    else
        view_->Play(false);
}

void PlayerPane::timerEvent(QTimerEvent* event) {
    if (event->timerId() == bandwidthTimer_) {
        UpdateBandwidth();
        return;
    }
    // Timers other than the bandwidth one go to SkinPane.
    SkinPane::timerEvent(event);
}

void PlayerPane::keyPressEvent(QKeyEvent* event) {
    SkinPane::keyPressEvent(event);
    // After the base handling, the slider's position is sent to the view again.
    ApplyVolume();
}

void PlayerPane::keyReleaseEvent(QKeyEvent* event) {
    SkinPane::keyReleaseEvent(event);
    ApplyVolume();
}

bool PlayerPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == volume_ && volume_->hasFocus() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::KeyPress ||
         event->type() == QEvent::KeyRelease)) {
        // Queued, because the filter runs before the slider handles the event; the position is
        // read once it has moved.
        QMetaObject::invokeMethod(this, &PlayerPane::ApplyVolume, Qt::QueuedConnection);
    }
    return SkinPane::eventFilter(watched, event);
}

// Displays.
void PlayerPane::SetStatusText(const std::string& text) { status_->setText(QString::fromStdString(text)); }
std::string PlayerPane::GetStatusText() const { return status_->text().toStdString(); }
void PlayerPane::SetClipText(const std::string& text) { clip_->setText(QString::fromStdString(text)); }
std::string PlayerPane::GetClipText() const { return clip_->text().toStdString(); }
void PlayerPane::SetTimeText(const std::string& text) { time_->setText(QString::fromStdString(text)); }
void PlayerPane::SetBandwidthText(const std::string& text) {
    bandwidth_->setText(QString::fromStdString(text));
}
// The progress display's range and position are set by the view, in its own units.
void PlayerPane::SetProgressRange(int minimum, int maximum) { progress_->SetRange(minimum, maximum); }
void PlayerPane::SetProgressPos(int position) { progress_->SetPosition(position); }
int PlayerPane::GetProgressMax() const { return progress_->maximum(); }

}  // namespace myravia

/*
 * Holds one playback engine per kind and the child windows that show them, and routes every player
 * request to whichever engine is current. The constructor puts an engine in each slot in
 * EngineKind order: the Real, QuickTime and Windows Media engines each build their control from
 * the same control factory, and the CD slot holds an UnavailableEngine until SetEngine puts the
 * real one in place. OpenAndPlay picks the kind for an address, creates that kind's EngineWidget
 * on first use, makes its engine current and starts playback if the engine came up ready. Each
 * forwarder goes through Ready(), so until the current engine reports ready the caller gets a
 * fixed answer instead. Resizes refit the engine window, drops hand an address to the pane, engine
 * errors go to a log that ShowErrors offers after a playlist run, and the statistics and
 * properties windows read their data back through the same forwarders.
 */
#include "media_view.h"

#include "platform/media_module.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <filesystem>

#include "engines/buffering_animation.h"
#include "engines/engine_bitmaps.h"
#include "engines/engine_ids.h"
#include "engines/engine_widget.h"
#include "engines/main_frame_link.h"
#include "engines/player_errors_dialog.h"
#include "engines/player_pane_link.h"
#include "engines/quick_time_engine.h"
#include "engines/real_engine.h"
#include "engines/properties_frame.h"
#include "engines/statistics_frame.h"
#include "engines/statistics_reading.h"
#include "engines/unavailable_engine.h"
#include "platform/mpv_quick_time_movie.h"
#include "platform/mpv_real_control.h"
#include "base/app_paths.h"
#include "base/settings_store.h"

namespace myravia {

using namespace engine_ids;

namespace {

// The engines and their widgets sit in arrays in engine-kind order.
std::size_t slotOf(EngineKind kind) { return static_cast<std::size_t>(static_cast<int>(kind) - 1); }

// The log object in the constructor's initializer list is built from this path: the application
// data directory joined with the log's fixed file name.
std::string logPath() {
    const std::filesystem::path dir(AppPaths::dataDir());
    return (dir / PlayerErrorLog::kFileName).string();
}

// "Media File (*.wav)|*.wav|All Files (*.*)|*.*||" -> Qt's "a (*.wav);;b (*)".
QString qtFilter(const std::string& filter) {
    // SkipEmptyParts drops the empty pieces left by the trailing "||". So "Media File
    // (*.wav)|*.wav|All Files (*.*)|*.*||" splits into exactly four parts, which form two
    // label/pattern pairs.
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    // The loop reads parts in pairs, and the i + 1 bound drops an unpaired label at the end
    // instead of reading past the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt's pattern for any file is "*", so the "*.*" form is rewritten to it.
        if (pattern == "*.*") pattern = "*";
        // Only the label text before " (" is kept, and Qt's own "(pattern)" is appended to it, so
        // the pattern is not shown twice. The example pairs become "Media File (*.wav)" and "All
        // Files (*)".
        out << QStringLiteral("%1 (%2)").arg(parts[i].section(" (", 0, 0), pattern);
    }
    return out.join(";;");
}

}  // namespace

MediaView::MediaView(PlayerPaneLink* pane, MainFrameLink* frame, const SettingsStore* settings,
                     WindowsMediaEngine::ControlFactory controlFactory, QWidget* parent)
    : QWidget(parent), pane_(pane), frame_(frame), settings_(settings), errorLog_(logPath()) {
    // paintEvent fills the whole rectangle black itself, so Qt does not need to clear the
    // background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    // The sound card is 1 when there is no settings store, or when the store has no value for the
    // key.
    soundCard_ = settings_ ? settings_->readInt("Settings", "SoundCard", 1) : 1;

    // Each engine's control is the same media player control underneath,
    // wrapped into the members and events that engine speaks.
    auto real = std::make_unique<RealEngine>([controlFactory]() -> std::unique_ptr<RealPlayerControl> {
        // Each call makes a fresh control. A missing factory, or a factory that returns null,
        // gives the engine a null control to deal with.
        std::unique_ptr<MediaPlayerControl> control = controlFactory ? controlFactory() : nullptr;
        if (!control) return nullptr;
        return std::make_unique<MpvRealControl>(std::move(control));
    });
    auto movies = std::make_unique<QuickTimeEngine>([controlFactory]() -> std::unique_ptr<QuickTimeMovie> {
        std::unique_ptr<MediaPlayerControl> control = controlFactory ? controlFactory() : nullptr;
        if (!control) return nullptr;
        return std::make_unique<MpvQuickTimeMovie>(std::move(control));
    });
    // Real and QuickTime share this dialog and ignore its second argument. A cancelled dialog
    // yields an empty name.
    auto saveDialog = [this](const std::string& filter, const std::string&) {
        return QFileDialog::getSaveFileName(this, QString(), QString(), qtFilter(filter), nullptr)
            .toStdString();
    };
    real->SetSaveDialog(saveDialog);
    // Only the Real and Windows Media engines report errors into the view's log. The QuickTime
    // engine is given no error handler here.
    real->SetErrorHandler([this](const std::string& a, const std::string& d) { LogEngineError(a, d); });
    movies->SetSaveDialog(saveDialog);

    // The factory is moved only here, after the two lambdas above have already captured their own
    // copies of it. Moving it earlier would leave those engines with an empty factory.
    auto wm = std::make_unique<WindowsMediaEngine>(std::move(controlFactory));
    wm->SetErrorHandler([this](const std::string& a, const std::string& d) { LogEngineError(a, d); });
    wm->SetSaveDialog([this](const std::string& filter, const std::string& ext) {
        QString name = QFileDialog::getSaveFileName(this, QString(), QString(), qtFilter(filter), nullptr);
        Q_UNUSED(ext);
        return name.toStdString();
    });
    // Each slot is the engine kind minus one, as slotOf computes.
    engines_[slotOf(EngineKind::WindowsMedia)] = std::move(wm);
    engines_[slotOf(EngineKind::QuickTime)] = std::move(movies);
    engines_[slotOf(EngineKind::Real)] = std::move(real);
    // The CD engine lives above this layer: its owner puts it in place.
    engines_[slotOf(EngineKind::AudioCd)] = std::make_unique<UnavailableEngine>(0);
}

// The replacement is refused for a kind outside 1..4, for a null engine, or once that kind's
// widget exists, because the widget was built around the engine that is in the slot at that time.
bool MediaView::SetEngine(EngineKind kind, std::unique_ptr<MediaEngine> engine) {
    const int number = static_cast<int>(kind);
    if (number < 1 || number > 4 || !engine || widgets_[slotOf(kind)]) return false;
    // If the outgoing engine is current, current_ is cleared so that Ready() and the forwarders
    // never reach the engine that is destroyed on the next line.
    if (current_ == engines_[slotOf(kind)].get()) current_ = nullptr;
    engines_[slotOf(kind)] = std::move(engine);
    return true;
}

MediaView::~MediaView() {
    // Engine windows go first: their destruction still talks to their engines.
    for (EngineWidget*& w : widgets_) {
        delete w;
        w = nullptr;
    }
}

// This is null before the first open, because current_ is set only by OpenAndPlay.
EngineWidget* MediaView::CurrentEngineWidget() const { return current_ ? widgets_[slotOf(kind_)] : nullptr; }
EngineWidget* MediaView::WidgetOf(EngineKind kind) const { return widgets_[slotOf(kind)]; }
MediaEngine* MediaView::Engine(EngineKind kind) const { return engines_[slotOf(kind)].get(); }

// This is the gate every forwarder passes through. An engine that is current but not yet ready
// counts as none.
MediaEngine* MediaView::Ready() const { return current_ && current_->IsReady() ? current_ : nullptr; }

// When there is no settings store, or it has no value, native-size fitting is on.
int MediaView::ResizeToOriginal() const {
    return settings_ ? settings_->readInt("Options", "ResizeToOriginal", 1) : 1;
}

bool MediaView::OpenAndPlay(const std::string& address) {
    address_ = address;
    const QRect client = rect();
    // The buffering animation is made once, on the first open. It covers the whole view, starts
    // hidden, and is handed to each engine widget as it is created.
    if (!animation_) {
        animation_ = new BufferingAnimation(this);
        animation_->setProperty("controlId", kIdBufferingAnimation);
        // The user's own animation clip, when "Player"/"AviFileName" names one that reads.
        const std::string avi =
            settings_ ? settings_->readString("Player", "AviFileName", "") : std::string();
        if (!avi.empty()) {
            std::string why;
            if (const std::optional<AnimationFrames> clip = MediaModule::ReadAnimation(avi, &why))
                animation_->SetClip(*clip);
            else
                qWarning().noquote() << "mvplayer: the buffering animation" << QString::fromStdString(avi)
                                     << "is not used:" << QString::fromStdString(why);
        }
        animation_->setGeometry(client);
        animation_->hide();
    }
    // The previous engine is closed directly, whether or not it is ready, but only if it has a
    // window. An engine that never got a widget has nothing open to close.
    if (current_ && CurrentEngineWidget()) current_->Close();
    // kind_ changes here, so from this point CurrentEngineWidget and the slot lookups below refer
    // to the newly selected kind.
    kind_ = SelectEngine(address);

    // The control ids are listed in the same kind order as the slots.
    static constexpr int kIds[4] = {kIdWindowsMediaEngine, kIdQuickTimeEngine, kIdRealEngine,
                                    kIdAudioCdEngine};
    MediaEngine* engine = engines_[slotOf(kind_)].get();
    if (!widgets_[slotOf(kind_)]) {
        // Only QuickTime receives the address before Create runs. The other engines get it below,
        // and only once they are ready.
        if (kind_ == EngineKind::QuickTime) engine->SetAddress(address);
        auto* widget = new EngineWidget(engine, kIds[slotOf(kind_)], animation_, this);
        widget->setGeometry(client);
        connect(widget, &EngineWidget::CommandForView, this,
                [this](EngineCommand id) { HandleViewCommand(id); });
        widgets_[slotOf(kind_)] = widget;
        // Create runs after the widget is stored and connected, so commands it raises already
        // reach HandleViewCommand.
        engine->Create(widget, pane_);
        widget->show();
        // A newly shown engine window would cover the animation while it is showing, so the
        // animation is raised back on top.
        if (animation_->isVisible()) animation_->raise();
    }
    // The engine becomes current even when it is not ready. The forwarders then keep returning
    // their fixed answers until it is.
    current_ = engine;

    if (engine->IsReady()) {
        // Clearing the fitted flag lets FitEngine centre the new clip at its native size once
        // more.
        engine->SetFittedOnce(false);
        engine->SetFitToWindow(fit_ != 0);
        engine->SetAddress(address);
        widgets_[slotOf(kind_)]->ShowEngine(true);
        if (frame_) frame_->OnClipAboutToStart();
        engine->Play(true);
        // The background shows the picture bitmap for clips with a picture, and the audio bitmap
        // otherwise.
        SetViewBitmap(engine->HasPicture() ? kBitmapPicture : kBitmapAudioView);
        return true;
    }
    // On a load failure the engine window is still shown. Only the Real and QuickTime kinds send
    // the frame to a page about the missing player. In every case that does not play, the result
    // is false.
    if (engine->LoadFailed()) {
        widgets_[slotOf(kind_)]->ShowEngine(true);
        if (frame_) {
            if (kind_ == EngineKind::Real) frame_->OnMissingPlayer(kRealPage);
            else if (kind_ == EngineKind::QuickTime)
                frame_->OnMissingPlayer(kQuickTimePage);
        }
    }
    return false;
}

// The id is stored for BackgroundBitmap() to return, and update() repaints the view with the new
// image.
void MediaView::SetViewBitmap(int resourceId) {
    bitmapId_ = resourceId;
    bitmap_ = EngineBitmaps::Load(resourceId);
    update();
}

// Forwarding: the current engine's answer when it is ready, else a fixed one.
bool MediaView::HitTest(int x, int y) { return Ready() ? Ready()->HitTest(x, y) : false; }
void MediaView::OnClick(unsigned f, int x, int y) {
    if (Ready()) Ready()->OnClick(f, x, y);
}
void MediaView::TogglePreview() {
    if (Ready()) Ready()->TogglePreview();
}
int MediaView::SaveAs() { return Ready() ? Ready()->SaveAs() : 0; }
std::string MediaView::GetDescription() { return Ready() ? Ready()->GetDescription() : std::string(); }
std::string MediaView::GetRating() { return Ready() ? Ready()->GetRating() : std::string(); }
std::string MediaView::GetLocation() { return Ready() ? Ready()->GetLocation() : std::string(); }
std::string MediaView::GetLogoIcon() { return Ready() ? Ready()->GetLogoIcon() : std::string(); }
void MediaView::OnMediaEnd() {
    if (Ready()) Ready()->OnMediaEnd();
}
void MediaView::Close() {
    if (Ready()) Ready()->Close();
}
void MediaView::Reposition() {
    if (Ready()) Ready()->Reposition();
}
PlayState MediaView::GetPlayState() { return Ready() ? Ready()->GetPlayState() : PlayState::NoClip; }
int MediaView::GetBufferingPercent() { return Ready() ? Ready()->GetBufferingPercent() : 0; }
std::string MediaView::GetCopyright() { return Ready() ? Ready()->GetCopyright() : std::string(); }
std::string MediaView::GetAuthor() { return Ready() ? Ready()->GetAuthor() : std::string(); }
std::string MediaView::GetTitle() { return Ready() ? Ready()->GetTitle() : std::string(); }
std::string MediaView::GetAlbum() { return Ready() ? Ready()->GetAlbum() : std::string(); }
double MediaView::GetDuration() { return Ready() ? Ready()->GetDuration() : 0; }
double MediaView::GetPosition() { return Ready() ? Ready()->GetPosition() : 0; }
int MediaView::GetBandwidth() { return Ready() ? Ready()->GetBandwidth() : 0; }
void MediaView::FastForward() {
    if (Ready()) Ready()->FastForward();
}
void MediaView::FastReverse() {
    if (Ready()) Ready()->FastReverse();
}
void MediaView::Pause() {
    if (Ready()) Ready()->Pause();
}
void MediaView::Stop() {
    if (Ready()) Ready()->Stop();
}
void MediaView::Play(bool fromStart) {
    if (Ready()) Ready()->Play(fromStart);
}
std::string MediaView::GetProtocol() { return Ready() ? Ready()->GetProtocol() : std::string(); }
int MediaView::GetConnectionSpeed() { return Ready() ? Ready()->GetConnectionSpeed() : 0; }
int MediaView::GetAverageBandwidth() { return Ready() ? Ready()->GetAverageBandwidth() : 0; }
std::string MediaView::GetErrorCorrection() {
    return Ready() ? Ready()->GetErrorCorrection() : std::string();
}
void MediaView::SetVolume(int level) {
    if (Ready()) Ready()->SetVolume(level);
}
int MediaView::GetVolume() { return Ready() ? Ready()->GetVolume() : 0; }
void MediaView::VolumeDown() {
    if (Ready()) Ready()->VolumeDown();
}
void MediaView::VolumeUp() {
    if (Ready()) Ready()->VolumeUp();
}
int MediaView::GetImageWidth() { return Ready() ? Ready()->GetImageWidth() : 0; }
int MediaView::GetImageHeight() { return Ready() ? Ready()->GetImageHeight() : 0; }
std::string MediaView::GetShowTitle() { return Ready() ? Ready()->GetShowTitle() : std::string(); }
std::string MediaView::GetMoreInfoUrl() { return Ready() ? Ready()->GetMoreInfoUrl() : std::string(); }
bool MediaView::GetCreationDate(std::tm& d) { return Ready() ? Ready()->GetCreationDate(d) : false; }
int MediaView::GetCodecs(std::map<std::string, std::string>& c) {
    return Ready() ? Ready()->GetCodecs(c) : 0;
}
// The packet counters answer -1 when no engine is ready, which tells them apart from a real count
// of 0.
int MediaView::GetLatePackets() { return Ready() ? Ready()->GetLatePackets() : -1; }
int MediaView::GetLostPackets() { return Ready() ? Ready()->GetLostPackets() : -1; }
int MediaView::GetRecoveredPackets() { return Ready() ? Ready()->GetRecoveredPackets() : -1; }
int MediaView::GetReceivedPackets() { return Ready() ? Ready()->GetReceivedPackets() : -1; }
int MediaView::GetTotalPackets() { return Ready() ? Ready()->GetTotalPackets() : -1; }
int MediaView::GetReceptionQuality() { return Ready() ? Ready()->GetReceptionQuality() : -1; }
void MediaView::Seek(double seconds) {
    if (Ready()) Ready()->Seek(seconds);
}
void MediaView::SetMute(bool on) {
    if (Ready()) Ready()->SetMute(on);
}
bool MediaView::IsMuted() { return Ready() ? Ready()->IsMuted() : false; }
bool MediaView::CanSeek() { return Ready() ? Ready()->CanSeek() : false; }
// When no engine is ready, the view answers that there is a picture, not audio only.
bool MediaView::HasPicture() { return Ready() ? Ready()->HasPicture() : true; }
void MediaView::OnBufferingEnd() {
    if (Ready()) Ready()->OnBufferingEnd();
}
void MediaView::OnBufferingStart() {
    if (Ready()) Ready()->OnBufferingStart();
}
void MediaView::OnPositionTick() {
    if (Ready()) Ready()->OnPositionTick();
}
void MediaView::OnBufferingTick() {
    if (Ready()) Ready()->OnBufferingTick();
}

// The view is shown again if it was visible before, or if it now has a parent. A ready QuickTime
// clip reports its native picture size to the pane once more.
void MediaView::Reparent(QWidget* newParent) {
    const bool wasVisible = isVisible();
    setParent(newParent);
    if (wasVisible || newParent) show();
    if (kind_ == EngineKind::QuickTime && Ready() && pane_)
        pane_->OnPictureSize(PictureSizeKind::Native, GetImageWidth(), GetImageHeight());
}

// These commands arrive from the engine widget's CommandForView signal. Any other command is
// ignored here.
void MediaView::HandleViewCommand(EngineCommand id) {
    switch (id) {
    case EngineCommand::SaveAs: SaveAs(); break;
    case EngineCommand::Maximize:
        if (frame_) frame_->OnMaximize();
        break;
    case EngineCommand::Statistics: ShowStatistics(); break;
    case EngineCommand::Properties: ShowProperties(); break;
    default: break;
    }
}

// Every error is written as a warning. Only during a PlayAll run does it also go to the log file
// with a time stamp.
void MediaView::LogEngineError(const std::string& address, const std::string& description) {
    const std::string line = address + ": " + description;
    qWarning().noquote() << "Cannot play" << QString::fromStdString(line);
    // Only a playlist run keeps a log; its end shows it.
    if (pane_ && pane_->GetPlayMode() == PlayMode::PlayAll) errorLog_.Append(PlayerErrorLog::Now(), line);
}

void MediaView::DeleteLog() { errorLog_.Delete(); }

void MediaView::ShowErrors() {
    // With no log file there was nothing to report, so no question is asked.
    if (!errorLog_.Exists()) return;
    const int ask = settings_ ? settings_->readInt("Options", "AskToShowPlayerErrors", 1) : 1;
    bool show = false;
    if (ask != 0) {
        const QString text = QStringLiteral(
            "Errors were encountered while running playlist.  Would you like to view the error log?");
        if (prompt_) {
            show = prompt_(text);
        } else {
            show = QMessageBox::question(this, QStringLiteral("Myravia"), text,
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        }
        // The prompt's box is hidden for this question: it always writes "not checked".
        if (settings_) settings_->writeInt("Options", "AskToShowPlayerErrors", 1);
    } else {
        // With the question turned off, the ShowPlayerErrors setting decides on its own. It
        // defaults to showing the log.
        show = (settings_ ? settings_->readInt("Options", "ShowPlayerErrors", 1) : 1) != 0;
    }
    if (!show) return;
    // A viewer set through SetLogViewer replaces the modal dialog.
    if (logViewer_) {
        logViewer_(errorLog_.Path());
    } else {
        PlayerErrorsDialog dialog(errorLog_.Path(), this);
        dialog.exec();
    }
}

void MediaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The bitmap is centred: a 200x100 image in a 400x300 view is drawn at (100, 100). An image
    // larger than the view gets negative offsets and is clipped equally on both sides.
    if (!bitmap_.isNull())
        p.drawImage((width() - bitmap_.width()) / 2, (height() - bitmap_.height()) / 2, bitmap_);
}

void MediaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The animation follows the view's size before the engine window is refitted.
    if (animation_) animation_->setGeometry(rect());
    FitEngine(width(), height());
}

void MediaView::NotifySize() { FitEngine(width(), height()); }

void MediaView::FitEngine(int viewWidth, int viewHeight) {
    MediaEngine* engine = Ready();
    EngineWidget* widget = CurrentEngineWidget();
    if (!engine || !widget) return;
    // When native sizing is on, each clip is fitted this way only once. An image of 320x240 in a
    // 640x480 view is placed at (160, 120, 320, 240). An image 800 wide in a 640-wide view is
    // clamped to 640 and placed at x = 0.
    if (ResizeToOriginal() != 0 && !engine->FittedOnce()) {
        const int w = std::min(engine->GetImageWidth(), viewWidth);
        const int h = std::min(engine->GetImageHeight(), viewHeight);
        widget->setGeometry((viewWidth - w) / 2, (viewHeight - h) / 2, w, h);
        engine->SetFittedOnce(true);
        return;
    }
    const QRect target(0, 0, viewWidth, viewHeight);
    // Setting a geometry equal to the current one gives the widget no resize, so it is told about
    // its size directly instead.
    if (widget->geometry() == target) widget->NotifySize();
    else
        widget->setGeometry(target);
}

void MediaView::mousePressEvent(QMouseEvent* event) {
    // Only left clicks are passed on, with the keyboard modifiers as the flags. They reach the
    // engine only when it is ready.
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        OnClick(static_cast<unsigned>(event->modifiers()), at.x(), at.y());
    }
    QWidget::mousePressEvent(event);
}

void MediaView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // While the engine claims the point, the cursor is left as the engine set it. Anywhere else,
    // the cursor is reset.
    if (HitTest(at.x(), at.y())) return;
    unsetCursor();
    QWidget::mouseMoveEvent(event);
}

namespace {

// Control with Shift refuses the drop, Control copies and Shift moves. With no keys held, the drop
// moves if the source allows moving, and copies otherwise.
Qt::DropAction dropActionFor(Qt::KeyboardModifiers mods, Qt::DropActions allowed) {
    const bool control = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (control && shift) return Qt::IgnoreAction;  // a link is refused
    if (control) return Qt::CopyAction;
    if (shift) return Qt::MoveAction;
    return (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
}

}  // namespace

// Entering is the first move over the view.
void MediaView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

// Entering and moving apply the same check, so a refused combination is refused from the start of
// the drag.
void MediaView::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action = dropActionFor(event->modifiers(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void MediaView::dropEvent(QDropEvent* event) {
    const Qt::DropAction action = Drop(event->mimeData(), event->modifiers(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

Qt::DropAction MediaView::Drop(const QMimeData* mime, Qt::KeyboardModifiers modifiers,
                               Qt::DropActions allowed) {
    const Qt::DropAction action = dropActionFor(modifiers, allowed);
    if (action == Qt::IgnoreAction || !mime) return Qt::IgnoreAction;
    QString text;
    // Only the first URL is used. A local file becomes its path, and any other URL is used as its
    // full text.
    if (mime->hasUrls() && !mime->urls().isEmpty()) {
        const QUrl url = mime->urls().first();
        text = url.isLocalFile() ? url.toLocalFile() : url.toString();
    } else if (mime->hasText()) {
        text = mime->text().trimmed();
    }
    // Data with neither a URL nor any non-blank text is rejected with a warning box.
    if (text.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Error"), QStringLiteral("Invalid File Passed"));
        return Qt::IgnoreAction;
    }
    if (pane_) pane_->OpenMedia(text.toStdString());
    return action;
}

// Every value is read through the forwarders. With no ready engine the reading holds zeros, empty
// text and -1 for the packet counters.
StatisticsReading MediaView::ReadStatistics() {
    StatisticsReading r;
    r.kind = kind_;
    r.position = GetPosition();
    r.duration = GetDuration();
    r.bandwidth = GetBandwidth();
    r.averageBandwidth = GetAverageBandwidth();
    r.connectionSpeed = GetConnectionSpeed();
    r.protocol = GetProtocol();
    r.errorCorrection = GetErrorCorrection();
    r.received = GetReceivedPackets();
    r.recovered = GetRecoveredPackets();
    r.lost = GetLostPackets();
    r.late = GetLatePackets();
    r.total = GetTotalPackets();
    r.quality = GetReceptionQuality();
    return r;
}

void MediaView::ShowStatistics() {
    // The window is made once, as a child of the view. It pulls a fresh reading through this
    // lambda whenever it needs one.
    if (!statistics_) statistics_ = new StatisticsFrame([this] { return ReadStatistics(); }, this);
    statistics_->Open();
}

ClipProperties::Reading MediaView::ReadProperties() {
    ClipProperties::Reading r;
    r.kind = kind_;
    r.showTitle = GetShowTitle();
    r.location = GetLocation();
    r.moreInfoUrl = GetMoreInfoUrl();
    r.title = GetTitle();
    r.author = GetAuthor();
    r.copyright = GetCopyright();
    r.rating = GetRating();
    r.description = GetDescription();
    r.duration = GetDuration();
    r.width = GetImageWidth();
    r.height = GetImageHeight();
    std::tm created{};
    // created stays unset unless the engine supplies a date. The count returned by GetCodecs is
    // not used.
    if (GetCreationDate(created)) r.created = created;
    GetCodecs(r.codecs);
    return r;
}

void MediaView::ShowProperties() {
    // The properties window is made once. Links it opens are passed to the desktop's URL handler.
    if (!properties_)
        properties_ =
            new PropertiesFrame([this] { return ReadProperties(); },
                                [](const std::string& address) {
                                    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
                                },
                                this);
    properties_->Open();
}

}  // namespace myravia

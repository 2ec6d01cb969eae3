/*
 * Hosts a movie engine in a Qt widget. It finds the movie as a cached copy, a MovieDownload, or a
 * local file, hands it to a MoviePlayer, and answers the player's callbacks for timers, drawing,
 * cursors, loads, commands and relays. Pixels the engine draws are copied from its buffer into
 * frame_, which paintEvent shows. Loads the movie asks for are read from disk relative to the
 * loaded file for a local movie, or fetched from the same origin for a network movie. UnloadAll
 * replaces the engine, and engineGeneration_ lets late network answers see that their engine is
 * gone.
 */
#include "swf_host_window.h"

#include "base/ascii_text.h"
#include "base/start_trace.h"
#include "base/download_cache.h"
#include "movie_download.h"
#include "movie_file.h"
#include "relay_request.h"

#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

namespace myravia {

namespace {

// Bytes handed to the engine per StreamInWrite call when a file is fed in.
constexpr int kChunk = 256;
const QRect kTextRect(20, 20, 200, 30);

bool IsHttp(const std::string& location) {
    return startsWithNoCase(location, "http://") || startsWithNoCase(location, "https://");
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Example: "YES" and "1.5" are true; "no", "0" and "" are false; "2abc" is true because strtod
// reads the leading 2.
bool Truthy(const std::string& text) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true" || t == "yes") return true;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end != t.c_str() && v != 0;
}

}  // namespace

SwfHostWindow::SwfHostWindow(DownloadCache* cache, QWidget* parent) : QWidget(parent), cache_(cache) {
    // paintEvent covers every pixel, either with frame_ or with white, so Qt need not clear the
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    MakePlayer();
    tick_ = new QTimer(this);
    tick_->setTimerType(Qt::PreciseTimer);
    connect(tick_, &QTimer::timeout, this, [this] { player_->Tick(true); });
    loadTimer_ = new QTimer(this);
    loadTimer_->setSingleShot(true);
    connect(loadTimer_, &QTimer::timeout, this, &SwfHostWindow::Load);
}

SwfHostWindow::~SwfHostWindow() {
    download_.reset();
    network_.reset();
    // The engine calls back into this window while it goes.
    player_.reset();
}

void SwfHostWindow::SetLocation(const std::string& location, const std::string& cachedCopy) {
    location_ = location;
    // A cached copy is kept only for an http or https location; a local location always reads its
    // own file.
    cachedCopy_ = IsHttp(location) ? cachedCopy : std::string();
}

AddressOrigin SwfHostWindow::Origin() const {
    return fromNetwork_ || IsHttp(location_) ? AddressOrigin::NetworkDocument : AddressOrigin::LocalDocument;
}

// Restarting the single-shot timer merges repeated calls into one Load.
void SwfHostWindow::LoadSoon(int delayMs) { loadTimer_->start(delayMs); }

void SwfHostWindow::Load() {
    loadTimer_->stop();
    notFound_ = false;
    // Destroying a running download cancels it.
    download_.reset();
    fromNetwork_ = IsHttp(location_);
    if (fromNetwork_ && !cachedCopy_.empty()) {
        std::error_code ec;
        // If the cached copy has gone from disk, it is forgotten and the movie is downloaded
        // instead.
        if (std::filesystem::is_regular_file(cachedCopy_, ec)) {
            LoadLocal(cachedCopy_);
            return;
        }
        cachedCopy_.clear();
    }
    if (fromNetwork_) {
        if (!cache_) {
            ShowNotFound();
            return;
        }
        // The bar is a child of the window. The callbacks hold it through a QPointer, so they do
        // nothing once it is deleted.
        auto* bar = new QProgressBar(this);
        bar->setGeometry(20, 50, 180, 10);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        bar->show();
        QPointer<QProgressBar> progress(bar);
        download_ = std::make_unique<MovieDownload>(
            *cache_, location_,
            [this, progress](bool ok, const std::string& file) {
                delete progress.data();
                // The download object is in the middle of its own call.
                if (download_) download_.release()->deleteLater();
                OnDownloadDone(ok, file);
            },
            [progress](int percent) {
                if (progress) progress->setValue(percent);
            });
        // Repaints so the downloading text can appear while nothing else is shown.
        update();
        download_->start();
        return;
    }
    std::string path = location_;
    // A file: URL becomes a path; one that cannot be decoded becomes empty and leads to not found.
    if (MediaAddress::SchemeOf(path) == "file") path = MediaAddress::FileUrlToPath(path).value_or("");
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        LoadLocal(path);
    } else {
        ShowNotFound();
    }
}

void SwfHostWindow::OnDownloadDone(bool ok, const std::string& file) {
    std::error_code ec;
    if (!ok || !std::filesystem::is_regular_file(file, ec)) {
        ShowNotFound();
        return;
    }
    LoadLocal(file);
}

void SwfHostWindow::ShowNotFound() {
    notFound_ = true;
    UnloadAll();
    update();
    emit LoadFinished();
}

void SwfHostWindow::LoadLocal(const std::string& path) {
    loadedFile_ = path;
    // Clearing frame_ makes Invalidate allocate a new image sized to the new buffer.
    frame_ = QImage();
    // The movie's first frame runs inside LoadMovie: from its first action
    // on, the movie's requests meet the same rules as later ones.
    ownMovieFile_ = path;
    // While this call runs, GetURL reads this exact path once without the checks below. Any other
    // request clears the name.
    player_->LoadMovie(path);
    ownMovieFile_.clear();
    player_->SetScaleMode(swf::ScaleMode::ShowAll);
    player_->ReleaseBuffer();
    player_->RecomputeView();
    player_->Render();
    update();
    emit LoadFinished();
}

void SwfHostWindow::MakePlayer() {
    // The generation is bumped with every new engine, so a load that finishes later for the old
    // engine is dropped.
    ++engineGeneration_;
    player_ = std::make_unique<swf::MoviePlayer>(this);
    player_->SetScreenDepth(32);
    player_->SetQuality(true, false);
}

void SwfHostWindow::UnloadAll() {
    // A new engine: every level and every stream of the old one goes with it.
    MakePlayer();
    tick_->stop();
    frame_ = QImage();
    loadedFile_.clear();
}

bool SwfHostWindow::ClockRunning() const { return tick_->isActive(); }

void SwfHostWindow::PauseClock() {
    clockPaused_ = true;
    tick_->stop();
}

void SwfHostWindow::ResumeClock() {
    clockPaused_ = false;
    // Resuming before StartTimers has set a tick, or after StopTimers, leaves the clock stopped.
    if (tickMs_ > 0) tick_->start(tickMs_);
}

bool SwfHostWindow::StartTimers(int frameTickMs, int) {
    // A tick below 1 ms is raised to 1. A paused clock keeps the value for ResumeClock. The second
    // argument is not used.
    tickMs_ = std::max(1, frameTickMs);
    if (!clockPaused_) tick_->start(tickMs_);
    return true;
}

void SwfHostWindow::StopTimers() {
    // A tick of 0 keeps ResumeClock from restarting the clock.
    tickMs_ = 0;
    tick_->stop();
}

void SwfHostWindow::Invalidate(const swf::Rect& rect) {
    swf::PixelBuffer* buffer = player_ ? player_->Buffer() : nullptr;
    // Only 32-bit buffers are copied; at any other depth frame_ stays as it was.
    if (!buffer || buffer->Bits() != 32) return;
    if (frame_.size() != QSize(buffer->Width(), buffer->Height())) {
        frame_ = QImage(buffer->Width(), buffer->Height(), QImage::Format_RGB32);
        frame_.fill(Qt::white);
    }
    // Only the rows and columns the engine drew are copied.
    const QRect r =
        QRect(rect.xmin, rect.ymin, int(rect.Width()), int(rect.Height())).intersected(frame_.rect());
    // A rect wholly outside the image, or of zero size, ends here without a repaint.
    if (r.isEmpty()) return;
    // The stage is opaque: the engine's fourth byte is not kept (a translucent
    // window would show what lies behind it through the movie).
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Copies r.width() four-byte pixels, starting at column r.left(), from the engine row into
        // the image row.
        std::memcpy(frame_.scanLine(y) + r.left() * 4, buffer->Row(y) + r.left() * 4,
                    std::size_t(r.width()) * 4);
        auto* row = reinterpret_cast<QRgb*>(frame_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) row[x] |= 0xFF000000u;
    }
    update(r);
}

swf::Rect SwfHostWindow::GetClientRect() { return swf::Rect::Make(0, width(), 0, height()); }

void SwfHostWindow::Resize(int, int) {
    // The owner lays its windows out; the movie is scaled into this one.
}

void SwfHostWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (notFound_ || frame_.isNull()) {
        p.fillRect(event->rect(), Qt::white);
        // Text appears only while downloading or after not found; otherwise the empty window stays
        // white.
        if (notFound_ || download_) {
            p.setPen(Qt::black);
            p.drawText(kTextRect, Qt::AlignLeft | Qt::AlignTop,
                       QString::fromLatin1(notFound_ ? kNotFound : kDownloading));
        }
        return;
    }
    p.drawImage(event->rect(), frame_, event->rect());
    // The flag is static, so the mark is made only for the first frame painted by any window in
    // the process.
    static std::atomic<bool> firstMovie{false};
    StartTrace::MarkOnce(firstMovie, "first movie frame painted");
    // A frame smaller than the widget leaves a margin, and that margin is painted white.
    if (frame_.width() < width() || frame_.height() < height()) {
        const QRegion outside = QRegion(rect()) - QRegion(frame_.rect());
        for (const QRect& r : outside) p.fillRect(r, Qt::white);
    }
}

void SwfHostWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buffer is released and the view recomputed before Render, so the next frame is drawn at
    // the new size.
    player_->ReleaseBuffer();
    player_->RecomputeView();
    player_->Render();
}

void SwfHostWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    player_->MouseDown(at.x(), at.y());
    AfterInput();
}

void SwfHostWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A release is passed to the engine as a move with the button up.
    player_->MouseMove(at.x(), at.y(), false);
    AfterInput();
}

void SwfHostWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    player_->MouseMove(at.x(), at.y(), (event->buttons() & Qt::LeftButton) != 0);
    AfterInput();
}

void SwfHostWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Far outside every button: rollovers end.
    player_->MouseMove(-100000, -100000, false);
    AfterInput();
}

void SwfHostWindow::AfterInput() {
    // A button's new look shows at once, not at the next frame.
    if (player_) player_->Render();
    SetCursor();
}

bool SwfHostWindow::SetCursor() {
    // Cursor kind 2 shows the pointing hand; every other value, and a missing player, shows the
    // arrow.
    const int kind = player_ ? player_->CursorKind() : 0;
    setCursor(kind == 2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return true;
}

void SwfHostWindow::GetURL(const std::string& url, const std::string& target,
                           const swf::LoadRequest* request) {
    std::string path;
    // This matches only while LoadLocal runs. std::exchange clears the name, so a second request
    // for the same path goes through the checks.
    if (!ownMovieFile_.empty() && url == ownMovieFile_) {
        // The movie itself, once.
        path = std::exchange(ownMovieFile_, std::string());
    } else {
        ownMovieFile_.clear();
        // A named window ("video", "minibrowser", "_blank") is not this movie: the
        // request goes to the owner, and the file must not replace the menu.
        if (!request && !equalsNoCase(target, "_self")) return;
        // A movie that came over the network reads nothing from this disk.
        if (fromNetwork_) {
            // Only loads that carry a request are fetched from the origin. A network movie never
            // reaches the disk read below.
            if (request) LoadFromOrigin(url, *request);
            return;
        }
        path = url;
        if (MediaAddress::SchemeOf(path) == "file") {
            const std::optional<std::string> decoded = MediaAddress::FileUrlToPath(path);
            // A file: URL that cannot be decoded loads nothing.
            if (!decoded) return;
            path = *decoded;
        }
        // A relative path is taken from the loaded file's folder; when that file has no folder
        // part, the path stays as given.
        path = RelayRequest::Resolve(RelayRequest::DirectoryOf(loadedFile_), path);
    }
    // loadDepth_ counts the StreamIn calls still running. A load asked for from inside nine of
    // them is dropped.
    if (loadDepth_ > 8) return;
    std::vector<std::uint8_t> bytes;
    // MovieFile::Read refuses anything but a regular file, and any file over its size cap.
    if (MovieFile::Read(path, bytes) != MovieFile::Status::Read) return;
    StreamIn(url, request, bytes.data(), bytes.size());
}

void SwfHostWindow::StreamIn(const std::string& url, const swf::LoadRequest* request,
                             const std::uint8_t* bytes, std::size_t size) {
    ++loadDepth_;
    swf::LoadStream* stream = player_->StreamInNew(url, request);
    // Example: 600 bytes are written as 256, 256 and 88.
    for (std::size_t i = 0; i < size; i += kChunk)
        player_->StreamInWrite(stream, bytes + i, std::min<std::size_t>(kChunk, size - i));
    player_->StreamInDestroy(stream);
    --loadDepth_;
}

void SwfHostWindow::LoadFromOrigin(const std::string& url, const swf::LoadRequest& request) {
    const QUrl movie(QString::fromStdString(location_));
    const QUrl address = movie.resolved(QUrl(QString::fromStdString(url)));
    // The url is resolved against the movie's location. The request is dropped if it points to
    // another origin or if kMaxPendingLoads loads are already in flight.
    if (!SameOrigin(address, movie) || pendingLoads_ >= kMaxPendingLoads) return;
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest get = MovieDownload::request(address.toString().toStdString(), kLoadDeadlineMs);
    // Redirects must stay on the same origin, and the final URL is checked again when the reply
    // finishes.
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network_->get(get);
    ++pendingLoads_;
    // Stopped at the cap while it arrives, and at a deadline however slowly it drips.
    auto body = std::make_shared<QByteArray>();
    // The timer is a child of the reply, so it is deleted with the reply.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(kLoadDeadlineMs);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        // Reading at most one byte past the cap is enough to detect an oversized body; the abort
        // then ends the reply with an error.
        body->append(reply->read(kMaxLoadBytes + 1 - body->size()));
        if (body->size() > kMaxLoadBytes) reply->abort();
    });
    // The captured generation makes an answer that arrives after UnloadAll skip the new engine.
    const int generation = engineGeneration_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, generation, url, request, movie] {
        reply->deleteLater();
        // The count drops on every outcome, including errors and answers that are dropped.
        --pendingLoads_;
        if (reply->error() != QNetworkReply::NoError || generation != engineGeneration_ || !player_) return;
        // Picks up whatever the last readyRead left unread, still bounded by the cap.
        body->append(reply->read(kMaxLoadBytes + 1 - body->size()));
        if (body->size() > kMaxLoadBytes || !SameOrigin(reply->url(), movie)) return;
        StreamIn(url, &request, reinterpret_cast<const std::uint8_t*>(body->constData()),
                 static_cast<std::size_t>(body->size()));
        player_->Render();
    });
}

void SwfHostWindow::CancelStream(swf::LoadStream* stream) {
    if (stream) stream->url.clear();
}

void SwfHostWindow::FSCommand(const std::string& command, const std::string& arguments) {
    auto is = [&command](const char* name) { return equalsNoCase(command, name); };
    if (is("quit")) {
        hide();
    } else if (is("fullscreen")) {
        // A true argument fills the parent and raises the window. A false argument, or no parent,
        // emits a "layout" command to the owner.
        if (Truthy(arguments) && parentWidget()) {
            setGeometry(parentWidget()->rect());
            raise();
        } else {
            emit CommandRequested(QStringLiteral("layout"), {});
        }
    } else if (is("allowscale")) {
        // True scales the movie into the window; false keeps the movie at its own size.
        player_->SetScaleMode(Truthy(arguments) ? swf::ScaleMode::ShowAll : swf::ScaleMode::NoScale);
        player_->ReleaseBuffer();
        player_->Render();
    } else if (is("exec")) {
        ExecProgram(arguments);
    } else if (is("showmenu")) {
        // A child window has no menu of its own to show or hide.
    } else {
        // Every other command goes to the owner unchanged.
        emit CommandRequested(QString::fromStdString(command), QString::fromStdString(arguments));
    }
}

void SwfHostWindow::ExecProgram(const std::string& arguments) {
    // Only a program named by a bare file name in the guide's own program
    // folder, started without a shell, and never for a movie from the network.
    if (fromNetwork_ || programFolder_.empty()) return;
    // The program name ends at the first space. The rest of the arguments is not passed to the
    // program.
    const std::string name = arguments.substr(0, arguments.find(' '));
    // Names that are empty, "." or "..", or that contain a slash of either kind, are rejected so
    // the path cannot leave the program folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return;
    const std::filesystem::path program = std::filesystem::path(programFolder_) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return;
    QProcess::startDetached(QString::fromStdString(program.string()), {});
}

void SwfHostWindow::HostMessage(swf::RelayTarget target, const std::string& url) {
    // Each relay carries the document's origin as Origin() reports it: a network document for a
    // downloaded or http location, local otherwise.
    emit Relayed(target, QString::fromStdString(url), Origin());
}

}  // namespace myravia

#include "swf_host_window.h"

#include "base/ascii_text.h"
#include "base/download_cache.h"
#include "movie_download.h"
#include "movie_file.h"
#include "relay_request.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace myravia {

namespace {

constexpr int kChunk = 256;
const QRect kTextRect(20, 20, 200, 30);

bool IsHttp(const std::string& location) {
    return startsWithNoCase(location, "http://") || startsWithNoCase(location, "https://");
}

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
    // The engine calls back into this window while it goes.
    player_.reset();
}

void SwfHostWindow::LoadSoon(int delayMs) { loadTimer_->start(delayMs); }

void SwfHostWindow::Load() {
    loadTimer_->stop();
    notFound_ = false;
    download_.reset();
    if (IsHttp(location_)) {
        if (!cache_) {
            ShowNotFound();
            return;
        }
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
        update();
        download_->start();
        return;
    }
    std::string path = location_;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        fromNetwork_ = false;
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
    fromNetwork_ = true;
    LoadLocal(file);
}

void SwfHostWindow::ShowNotFound() {
    notFound_ = true;
    UnloadAll();
    update();
    emit loadFinished();
}

void SwfHostWindow::LoadLocal(const std::string& path) {
    loadedFile_ = path;
    frame_ = QImage();
    loadingOwnMovie_ = true;
    player_->LoadMovie(path);
    loadingOwnMovie_ = false;
    player_->SetScaleMode(static_cast<int>(ScaleMode::ShowAll));
    player_->ReleaseBuffer();
    player_->RecomputeView();
    player_->Render();
    update();
    emit loadFinished();
}

void SwfHostWindow::MakePlayer() {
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

bool SwfHostWindow::clockRunning() const { return tick_->isActive(); }

void SwfHostWindow::PauseClock() {
    clockPaused_ = true;
    tick_->stop();
}

void SwfHostWindow::ResumeClock() {
    clockPaused_ = false;
    if (tickMs_ > 0) tick_->start(tickMs_);
}

bool SwfHostWindow::StartTimers(int frameTickMs, int) {
    tickMs_ = std::max(1, frameTickMs);
    if (!clockPaused_) tick_->start(tickMs_);
    return true;
}

void SwfHostWindow::StopTimers() {
    tickMs_ = 0;
    tick_->stop();
}

void SwfHostWindow::Invalidate(const swf::Rect& rect) {
    swf::PixelBuffer* buffer = player_ ? player_->Buffer() : nullptr;
    if (!buffer || buffer->Bits() != 32) return;
    if (frame_.size() != QSize(buffer->Width(), buffer->Height())) {
        frame_ = QImage(buffer->Width(), buffer->Height(), QImage::Format_RGB32);
        frame_.fill(Qt::white);
    }
    // Only the rows and columns the engine drew are copied.
    const QRect r = QRect(rect.xmin, rect.ymin, int(rect.Width()), int(rect.Height())).intersected(frame_.rect());
    if (r.isEmpty()) return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(frame_.scanLine(y) + r.left() * 4, buffer->Row(y) + r.left() * 4, std::size_t(r.width()) * 4);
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
        if (notFound_ || download_) {
            p.setPen(Qt::black);
            p.drawText(kTextRect, Qt::AlignLeft | Qt::AlignTop,
                       QString::fromLatin1(notFound_ ? kNotFound : kDownloading));
        }
        return;
    }
    p.drawImage(event->rect(), frame_, event->rect());
    if (frame_.width() < width() || frame_.height() < height()) {
        const QRegion outside = QRegion(rect()) - QRegion(frame_.rect());
        for (const QRect& r : outside) p.fillRect(r, Qt::white);
    }
}

void SwfHostWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    const int kind = player_ ? player_->CursorKind() : 0;
    setCursor(kind == 2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return true;
}

void SwfHostWindow::GetURL(const std::string& url, const std::string& target, const swf::LoadRequest* request) {
    // A movie that came over the network reads nothing from this disk but itself.
    if (fromNetwork_ && !loadingOwnMovie_) return;
    // A named window ("video", "minibrowser", "_blank") is not this movie: the
    // request goes to the owner, and the file must not replace the menu.
    if (!request && !loadingOwnMovie_ && !equalsNoCase(target, "_self")) return;
    if (loadDepth_ > 8) return;
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (!loadingOwnMovie_) path = RelayRequest::Resolve(RelayRequest::DirectoryOf(loadedFile_), path);
    std::vector<std::uint8_t> bytes;
    if (MovieFile::Read(path, bytes) != MovieFile::Status::Read) return;
    ++loadDepth_;
    swf::LoadStream* stream = player_->StreamInNew(url, request);
    for (std::size_t i = 0; i < bytes.size(); i += kChunk)
        player_->StreamInWrite(stream, bytes.data() + i, std::min<std::size_t>(kChunk, bytes.size() - i));
    player_->StreamInDestroy(stream);
    --loadDepth_;
}

void SwfHostWindow::CancelStream(swf::LoadStream* stream) {
    if (stream) stream->url.clear();
}

void SwfHostWindow::FSCommand(const std::string& command, const std::string& arguments) {
    auto is = [&command](const char* name) { return equalsNoCase(command, name); };
    if (is("quit")) {
        hide();
    } else if (is("fullscreen")) {
        if (Truthy(arguments) && parentWidget()) {
            setGeometry(parentWidget()->rect());
            raise();
        } else {
            emit commandRequested(QStringLiteral("layout"), {});
        }
    } else if (is("allowscale")) {
        player_->SetScaleMode(static_cast<int>(Truthy(arguments) ? ScaleMode::ShowAll : ScaleMode::NoScale));
        player_->ReleaseBuffer();
        player_->Render();
    } else if (is("exec")) {
        ExecProgram(arguments);
    } else if (is("showmenu")) {
        // A child window has no menu of its own to show or hide.
    } else {
        emit commandRequested(QString::fromStdString(command), QString::fromStdString(arguments));
    }
}

void SwfHostWindow::ExecProgram(const std::string& arguments) {
    // Only a program named by a bare file name in the guide's own program
    // folder, started without a shell, and never for a movie from the network.
    if (fromNetwork_ || programFolder_.empty()) return;
    const std::string name = arguments.substr(0, arguments.find(' '));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return;
    const std::filesystem::path program = std::filesystem::path(programFolder_) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return;
    QProcess::startDetached(QString::fromStdString(program.string()), {});
}

void SwfHostWindow::HostMessage(swf::RelayTarget target, const std::string& url) {
    emit relayed(target, QString::fromStdString(url));
}

}  // namespace myravia

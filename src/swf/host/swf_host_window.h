#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

#include "media/media_address.h"
#include "swf/movie_player.h"
#include "swf/movie_player_link.h"

class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QTimer;

namespace myravia {

class DownloadCache;
class MovieDownload;

// A child window that plays one movie with our engine: it loads the movie
// from a local path or over HTTP through the download cache, runs the frame
// clock, paints the engine's pixel buffer, feeds it the mouse, and hands the
// movie's requests for the program's own targets to its owner.
class SwfHostWindow : public QWidget, public swf::MoviePlayerLink {
    Q_OBJECT
public:
    static constexpr const char* kDownloading = "Downloading Data";
    static constexpr const char* kNotFound = "Data File Not Found";
    // What a movie from a server may load from its own server, and how long it may take.
    static constexpr qint64 kMaxLoadBytes = 16ll << 20;
    static constexpr int kLoadDeadlineMs = 30000;
    static constexpr int kMaxPendingLoads = 8;

    // cache may be null: addresses are then not downloaded.
    SwfHostWindow(DownloadCache* cache, QWidget* parent);
    ~SwfHostWindow() override;

    void SetCache(DownloadCache* cache) { cache_ = cache; }
    // A URL or a local path; Load() fetches and plays it. cachedCopy, when
    // given, is the download cache's copy of the URL, played instead of a
    // download: it is still the URL's movie, with the URL's rights.
    void SetLocation(const std::string& location, const std::string& cachedCopy = {});
    const std::string& Location() const { return location_; }
    const std::string& CachedCopy() const { return cachedCopy_; }
    // A movie from a server (or the cache's copy of one) is a network document
    // for life: it reads nothing from this disk and starts no program.
    AddressOrigin Origin() const;
    // Loads after the delay the window waits when it is first made.
    void LoadSoon(int delayMs = 500);
    void Load();
    // Unloads every level (before a new location is shown).
    void UnloadAll();
    // The frame clock stops while the window's pane is hidden.
    void PauseClock();
    void ResumeClock();

    bool NotFound() const { return notFound_; }
    bool Downloading() const { return download_ != nullptr; }
    bool ClockRunning() const;
    // The local file the movie was loaded from ("" before a load).
    const std::string& LoadedFile() const { return loadedFile_; }
    swf::MoviePlayer& Player() { return *player_; }
    // The folder FSCommand "exec" may start programs from ("" for none).
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }

signals:
    // A getURL to "video", "minibrowser", "guide" or "top", as the movie wrote it,
    // with the origin of the movie that asked; sent from inside the engine, so
    // a receiver that replaces the movie must take it queued.
    void Relayed(swf::RelayTarget target, const QString& text, myravia::AddressOrigin origin);
    // An FSCommand this window does not carry out itself.
    void CommandRequested(const QString& command, const QString& arguments);
    // A movie was loaded (or the load failed: notFound()).
    void LoadFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // MoviePlayerLink.
    bool StartTimers(int frameTickMs, int slowMs) override;
    void StopTimers() override;
    void Invalidate(const swf::Rect& rect) override;
    swf::Rect GetClientRect() override;
    void Resize(int width, int height) override;
    void GetURL(const std::string& url, const std::string& target, const swf::LoadRequest* request) override;
    void CancelStream(swf::LoadStream* stream) override;
    void FSCommand(const std::string& command, const std::string& arguments) override;
    bool SetCursor() override;
    void HostMessage(swf::RelayTarget target, const std::string& url) override;

private:
    void MakePlayer();
    void LoadLocal(const std::string& path);
    void ShowNotFound();
    void OnDownloadDone(bool ok, const std::string& file);
    void ExecProgram(const std::string& arguments);
    // A movie from a server loads variables and movies from that server only.
    void LoadFromOrigin(const std::string& url, const swf::LoadRequest& request);
    void StreamIn(const std::string& url, const swf::LoadRequest* request, const std::uint8_t* bytes,
                  std::size_t size);
    void AfterInput();

    DownloadCache* cache_;
    std::unique_ptr<swf::MoviePlayer> player_;
    std::string location_;
    std::string cachedCopy_;
    std::string loadedFile_;
    // The file LoadMovie is reading now: the one request that reads it.
    std::string ownMovieFile_;
    std::string programFolder_;
    bool notFound_ = false;
    bool fromNetwork_ = false;
    bool clockPaused_ = false;
    int loadDepth_ = 0;
    int tickMs_ = 0;
    QTimer* tick_ = nullptr;
    QTimer* loadTimer_ = nullptr;
    QImage frame_;
    std::unique_ptr<MovieDownload> download_;
    std::unique_ptr<QNetworkAccessManager> network_;
    // Counts up with every new engine: a load for an engine that is gone is dropped.
    int engineGeneration_ = 0;
    int pendingLoads_ = 0;
};

}  // namespace myravia

Q_DECLARE_METATYPE(myravia::AddressOrigin)

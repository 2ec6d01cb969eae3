#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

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
    // Scale modes of the engine.
    enum class ScaleMode : int { ShowAll = 0, NoScale = 3 };

    // cache may be null: addresses are then not downloaded.
    SwfHostWindow(DownloadCache* cache, QWidget* parent);
    ~SwfHostWindow() override;

    void setCache(DownloadCache* cache) { cache_ = cache; }
    // A URL or a local path; Load() fetches and plays it.
    void setLocation(const std::string& location) { location_ = location; }
    const std::string& location() const { return location_; }
    // Loads after the delay the window waits when it is first made.
    void LoadSoon(int delayMs = 500);
    void Load();
    // Unloads every level (before a new location is shown).
    void UnloadAll();
    // The frame clock stops while the window's pane is hidden.
    void PauseClock();
    void ResumeClock();

    bool notFound() const { return notFound_; }
    bool downloading() const { return download_ != nullptr; }
    bool clockRunning() const;
    // The local file the movie was loaded from ("" before a load).
    const std::string& loadedFile() const { return loadedFile_; }
    swf::MoviePlayer& player() { return *player_; }
    // The folder FSCommand "exec" may start programs from ("" for none).
    void setProgramFolder(const std::string& folder) { programFolder_ = folder; }

signals:
    // A getURL to "video", "minibrowser", "guide" or "top", as the movie wrote it;
    // sent from inside the engine, so a receiver that replaces the movie must
    // take it queued.
    void relayed(swf::RelayTarget target, const QString& text);
    // An FSCommand this window does not carry out itself.
    void commandRequested(const QString& command, const QString& arguments);
    // A movie was loaded (or the load failed: notFound()).
    void loadFinished();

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
    void AfterInput();

    DownloadCache* cache_;
    std::unique_ptr<swf::MoviePlayer> player_;
    std::string location_;
    std::string loadedFile_;
    std::string programFolder_;
    bool notFound_ = false;
    bool fromNetwork_ = false;
    bool loadingOwnMovie_ = false;
    bool clockPaused_ = false;
    int loadDepth_ = 0;
    int tickMs_ = 0;
    QTimer* tick_ = nullptr;
    QTimer* loadTimer_ = nullptr;
    QImage frame_;
    std::unique_ptr<MovieDownload> download_;
};

}  // namespace myravia

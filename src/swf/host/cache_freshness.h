#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace myravia {

class DownloadCache;

// Asks the server whether a cached copy is still current, without holding up
// the window: the copy is shown meanwhile. When the server's Last-Modified is
// more than five minutes past the stored one (and its Date can be read), the
// entry takes the new times, its file becomes the one the next download
// overwrites, and stale() is called. A server that cannot be reached leaves
// the copy as it is.
class CacheFreshness : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;
    // The headers must have come by then, however slowly they trickle in.
    static constexpr std::chrono::milliseconds kDeadline{kTimeoutMs};
    static constexpr long kSlackSeconds = 5 * 60;

    CacheFreshness(DownloadCache& cache, std::string address, std::function<void()> stale);
    ~CacheFreshness() override;
    // Before start(): a deadline other than kDeadline.
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }
    void start();
    // True once the answer was read or given up on.
    bool done() const { return done_; }

private:
    void onMetaData();

    DownloadCache& cache_;
    std::string address_;
    std::function<void()> stale_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    std::chrono::milliseconds deadline_ = kDeadline;
    QTimer deadlineTimer_;
    bool done_ = false;
};

}  // namespace myravia

#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace myravia {

class DownloadCache;

// One download of a movie or page into the download cache. The server must
// answer 200 with Content-Length, Last-Modified and Date; the body goes to the
// address's cache file (or the reuse slot's, or a new numbered one), and the
// address is entered in the index when the whole body arrived. Runs on the
// event loop without blocking it; destroying it cancels the transfer.
class MovieDownload : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAgent = "Mozilla/2.0 (compatible; MSIE 5.00; Windows 98)";
    static constexpr std::int64_t kMaxBytes = 64ll << 20;
    // Qt's transfer timeout: no byte for this long ends the download.
    static constexpr int kTimeoutMs = 30000;
    // The whole download must be done by then, however slowly its bytes
    // trickle in (a drip restarts Qt's transfer timeout with every byte).
    static constexpr std::chrono::milliseconds kDeadline = std::chrono::minutes(5);
    static constexpr int kMaxRedirects = 5;

    // done(ok, file): file is the local copy when ok.
    using Done = std::function<void(bool ok, const std::string& file)>;
    // progress(percent): steps of more than ten points.
    using Progress = std::function<void(int percent)>;

    MovieDownload(DownloadCache& cache, std::string address, Done done, Progress progress = {});
    ~MovieDownload() override;

    // Before start(): a deadline other than kDeadline.
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }
    void start();
    const std::string& address() const { return address_; }
    // A GET of address as the guide sends it: our agent, past any HTTP cache,
    // a bounded number of redirects and a transfer timeout.
    static QNetworkRequest request(const std::string& address, int timeoutMs);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail();
    bool chooseFile();

    DownloadCache& cache_;
    std::string address_;
    Done done_;
    Progress progress_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    std::chrono::milliseconds deadline_ = kDeadline;
    QTimer deadlineTimer_;
    QFile file_;
    std::string localFile_;
    bool hadEntry_ = false;
    bool headersOk_ = false;
    bool finished_ = false;
    std::int64_t length_ = -1;
    std::int64_t written_ = 0;
    int lastPercent_ = 0;
    std::string lastModified_;
    std::string serverDate_;
};

}  // namespace myravia

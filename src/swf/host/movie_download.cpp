/*
 * Downloads one address into a cache file in stages driven by the reply's signals. start() sends
 * the request and arms a deadline for the whole download. onMetaData() checks the status and
 * headers once, and through chooseFile() updates the index entry and opens the target file.
 * onReadyRead() appends each chunk while counting bytes against kMaxBytes. onFinished() closes the
 * file and adds an index entry only for a new address whose body is complete. fail() and the
 * destructor stop the transfer and delete any file the index does not name, and finished_ makes
 * done_ fire at most once.
 */
#include "movie_download.h"

#include "base/cache_entry.h"
#include "base/download_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <filesystem>

namespace myravia {

MovieDownload::MovieDownload(DownloadCache& cache, std::string address, Done done, Progress progress)
    : cache_(cache), address_(std::move(address)), done_(std::move(done)), progress_(std::move(progress)) {}

MovieDownload::~MovieDownload() {
    finished_ = true;
    if (reply_) {
        reply_->disconnect(this);
        if (reply_->isRunning()) reply_->abort();
    }
    if (file_.isOpen()) {
        file_.close();
        // A cut-off copy that the index does not name is of no use to anyone.
        if (!hadEntry_) file_.remove();
    }
}

QNetworkRequest MovieDownload::request(const std::string& address, int timeoutMs) {
    QNetworkRequest request{QUrl(QString::fromStdString(address))};
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kAgent));
    // AlwaysNetwork, together with not saving, keeps Qt's own HTTP cache out, so the headers read
    // are the server's.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // NoLessSafeRedirectPolicy refuses a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(timeoutMs);
    return request;
}

void MovieDownload::start() {
    network_ = std::make_unique<QNetworkAccessManager>();
    reply_ = network_->get(request(address_, kTimeoutMs));
    connect(reply_, &QNetworkReply::metaDataChanged, this, &MovieDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &MovieDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &MovieDownload::onFinished);
    deadlineTimer_.setSingleShot(true);
    connect(&deadlineTimer_, &QTimer::timeout, this, &MovieDownload::fail);
    deadlineTimer_.start(deadline_);
}

void MovieDownload::onMetaData() {
    if (headersOk_ || finished_ || !reply_) return;
    // The headers of a followed redirect are skipped; the final response's headers arrive later.
    if (reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) return;  // followed
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool lengthOk = false;
    // toLongLong sets lengthOk to false for a missing or non-numeric header. A length of 0 is
    // accepted.
    length_ = reply_->rawHeader("Content-Length").trimmed().toLongLong(&lengthOk);
    lastModified_ = reply_->rawHeader("Last-Modified").toStdString();
    serverDate_ = reply_->rawHeader("Date").toStdString();
    const CacheTime modified = CacheTime::fromHttpDate(lastModified_);
    const CacheTime date = CacheTime::fromHttpDate(serverDate_);
    if (status != 200 || !lengthOk || length_ < 0 || length_ > kMaxBytes || modified.year == 0 ||
        date.year == 0 || !chooseFile()) {
        fail();
        return;
    }
    headersOk_ = true;
}

bool MovieDownload::chooseFile() {
    cache_.CheckNumberingOverflow();
    {
        std::lock_guard guard(cache_.Lock());
        // A slot left by a freshness check takes precedence over the entry's own file, and is
        // cleared so that only one download uses it.
        if (cache_.ReuseFlag()) {
            localFile_ = cache_.ReusePath();
            cache_.ReuseFlag() = false;
            cache_.ReusePath().clear();
        }
        for (CacheEntry& e : cache_.Entries()) {
            if (e.address != address_) continue;
            hadEntry_ = true;
            // An existing entry gets its new times here, before any byte of the body has arrived.
            if (localFile_.empty()) localFile_ = e.localFile;
            e.lastModified = CacheTime::fromHttpDate(lastModified_);
            e.serverDate = CacheTime::fromHttpDate(serverDate_);
            break;
        }
    }
    // A file outside the cache folder is never written; a fresh numbered file is allocated
    // instead.
    if (localFile_.empty() || !DownloadCache::IsInsideFolder(cache_.Folder(), localFile_))
        localFile_ = cache_.AllocateCacheFile();
    std::error_code ec;
    std::filesystem::create_directories(cache_.Folder(), ec);
    file_.setFileName(QString::fromStdString(localFile_));
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void MovieDownload::onReadyRead() {
    if (!headersOk_ || finished_ || !reply_) return;
    const QByteArray bytes = reply_->readAll();
    // The limit is checked before writing, so the file never grows past kMaxBytes, even if the
    // server sends more than its Content-Length.
    if (written_ + bytes.size() > kMaxBytes || file_.write(bytes) != bytes.size()) {
        fail();
        return;
    }
    written_ += bytes.size();
    if (length_ > 0 && progress_) {
        const int percent = static_cast<int>(written_ * 100 / length_);
        // Example: with a length of 1000, 120 bytes gives 12, which is reported; 200 bytes gives
        // 20, only 8 past 12, so it is not reported; 230 bytes gives 23 and is reported.
        if (percent - lastPercent_ > 10) {
            lastPercent_ = percent;
            progress_(percent);
        }
    }
}

void MovieDownload::onFinished() {
    if (finished_ || !reply_) return;
    if (reply_->error() != QNetworkReply::NoError || !headersOk_) {
        fail();
        return;
    }
    // This picks up the bytes that arrived together with the finished signal. A failed write there
    // calls fail(), which sets finished_.
    onReadyRead();
    if (finished_) return;
    finished_ = true;
    deadlineTimer_.stop();
    file_.close();
    // A body shorter than Content-Length still reports success but adds no index entry. An
    // existing entry's file was overwritten in place.
    if (!hadEntry_ && written_ == length_) {
        CacheEntry entry;
        entry.address = address_;
        entry.localFile = localFile_;
        entry.lastModified = CacheTime::fromHttpDate(lastModified_);
        entry.serverDate = CacheTime::fromHttpDate(serverDate_);
        cache_.Append(std::move(entry));
    }
    // deleteLater is used because this runs inside the reply's own finished signal.
    reply_->deleteLater();
    if (done_) done_(true, localFile_);
}

void MovieDownload::fail() {
    // This is reached from the deadline timer, onMetaData, onReadyRead and onFinished; the guard
    // makes done_ fire only once.
    if (finished_) return;
    finished_ = true;
    deadlineTimer_.stop();
    if (reply_) {
        reply_->disconnect(this);
        if (reply_->isRunning()) reply_->abort();
        reply_->deleteLater();
    }
    if (file_.isOpen()) {
        file_.close();
        if (!hadEntry_) file_.remove();
    }
    if (done_) done_(false, {});
}

}  // namespace myravia

/*
 * Checks whether a cached copy is still current by starting a GET, reading only the response
 * headers and then aborting the transfer. start() sends the request and arms a deadline.
 * onMetaData() compares the server's Last-Modified with the matching index entry while holding the
 * cache lock. When the server's time is newer, it stores the new times, makes that entry's file
 * the reuse slot for the next download, and then calls stale. The finished signal, the deadline
 * and the destructor each set done_, so headers that arrive late are ignored.
 */
#include "cache_freshness.h"

#include "base/cache_entry.h"
#include "base/download_cache.h"
#include "movie_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace myravia {

CacheFreshness::CacheFreshness(DownloadCache& cache, std::string address, std::function<void()> stale)
    : cache_(cache), address_(std::move(address)), stale_(std::move(stale)) {}

CacheFreshness::~CacheFreshness() {
    done_ = true;
    if (reply_) {
        reply_->disconnect(this);
        // Disconnecting before aborting keeps the signals raised by the abort from reaching an
        // object that is being destroyed.
        if (reply_->isRunning()) reply_->abort();
    }
}

void CacheFreshness::start() {
    network_ = std::make_unique<QNetworkAccessManager>();
    reply_ = network_->get(MovieDownload::request(address_, kTimeoutMs));
    // Only the headers are wanted.
    connect(reply_, &QNetworkReply::metaDataChanged, this, &CacheFreshness::onMetaData);
    connect(reply_, &QNetworkReply::finished, this, [this] {
        done_ = true;
        deadlineTimer_.stop();
    });
    // Headers that never end leave the copy as it is.
    deadlineTimer_.setSingleShot(true);
    connect(&deadlineTimer_, &QTimer::timeout, this, [this] {
        done_ = true;
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
        }
    });
    deadlineTimer_.start(deadline_);
}

void CacheFreshness::onMetaData() {
    if (done_ || !reply_) return;
    // A redirect's headers come first; the check waits for the final response's headers.
    if (reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) return;
    done_ = true;
    deadlineTimer_.stop();
    const CacheTime modified = CacheTime::fromHttpDate(reply_->rawHeader("Last-Modified").toStdString());
    const CacheTime date = CacheTime::fromHttpDate(reply_->rawHeader("Date").toStdString());
    reply_->disconnect(this);
    reply_->abort();
    // If either header parses to year 0, the entry is left untouched.
    if (modified.year == 0 || date.year == 0) return;
    bool stale = false;
    {
        std::lock_guard guard(cache_.Lock());
        for (CacheEntry& e : cache_.Entries()) {
            if (e.address != address_) continue;
            // Example: with a stored time of 12:00:00, a server time of 12:04:00 is within
            // kSlackSeconds (300) and is ignored, while 12:06:00 marks the copy stale. Only the
            // first entry with this address is examined.
            if (modified.toLocalTimeT() > e.lastModified.toLocalTimeT() + kSlackSeconds) {
                e.lastModified = modified;
                e.serverDate = date;
                cache_.ReuseFlag() = true;
                cache_.ReusePath() = e.localFile;
                stale = true;
            }
            break;
        }
    }
    // This is called after the lock is released, so the callback can use the cache itself.
    if (stale && stale_) stale_();
}

}  // namespace myravia

/*
 * Builds the upgrade query address from the configured server, fetches it with a blocking Qt
 * request that is held to a byte cap and a whole-reply deadline, and passes the first line of the
 * body to UpgradeDecision. run calls requestUrl, then fetch, then UpgradeDecision::Decide. An
 * address that is not http or https skips the request and is decided as a failed one. The first
 * failed fetch in the process goes to the reporter set by setErrorReporter, and later failures
 * stay silent until resetErrorReportForTests clears the flag. The reporter is shared between
 * threads under a mutex but is called outside it.
 */
#include "upgrade_query.h"

#include "base/settings_store.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <mutex>

namespace myravia {

namespace {

// Guards only g_reporter. reportOnce copies the reporter under this lock and calls the copy
// unlocked, so a reporter that calls setErrorReporter does not block on this non-recursive mutex.
std::mutex g_reporterMutex;
std::function<void(const std::string&)> g_reporter;
// Set by the first reportOnce call whether or not a reporter is installed at that moment.
std::atomic<bool> g_reported{false};

void reportOnce(const std::string& text) {
    // exchange returns the old value, so of all racing threads only the first gets past.
    if (g_reported.exchange(true)) return;
    std::function<void(const std::string&)> reporter;
    {
        std::lock_guard lock(g_reporterMutex);
        reporter = g_reporter;
    }
    if (reporter) reporter(text);
}

}  // namespace

UpgradeQuery::UpgradeQuery(std::string server, std::chrono::milliseconds deadline)
    : server_(std::move(server)), deadline_(deadline) {}

std::string UpgradeQuery::serverFromSettings(const SettingsStore& settings) {
    // kDefaultServer is empty, and requestUrl turns an empty server into an empty address, so run
    // then asks nobody.
    return settings.readString("Options", "UpgradeServer", kDefaultServer);
}

void UpgradeQuery::setErrorReporter(std::function<void(const std::string&)> reporter) {
    std::lock_guard lock(g_reporterMutex);
    g_reporter = std::move(reporter);
}

void UpgradeQuery::resetErrorReportForTests() { g_reported = false; }

std::string UpgradeQuery::requestUrl(const std::string& playerCode) const {
    QUrl url(QString::fromStdString(server_), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Replaces any path given in the setting. With playerCode "X" the result is the server plus
    // /mvplayer/upgrade.asp?Player=X&OS=LINUX, percent-encoded where needed.
    url.setPath(QStringLiteral("/mvplayer/upgrade.asp"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Player"), QString::fromStdString(playerCode));
    q.addQueryItem(QStringLiteral("OS"), QString::fromLatin1(kOperatingSystemCode));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

UpgradeQuery::Reply UpgradeQuery::fetch(const std::string& address) const {
    // Local to the call; the reply is deleted before it goes.
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(QString::fromStdString(address))};
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "*/*");
    // Always asks the network, stores nothing in a cache, and stays on HTTP/1.x.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    Reply out;
    QByteArray body;
    bool tooLong = false;
    bool late = false;
    QNetworkReply* reply = manager.get(request);
    // Qt takes no more from the connection than this until it is read.
    reply->setReadBufferSize(kMaxReplyBytes);
    // Read as it comes, so the cap holds while the reply is still arriving.
    auto take = [&] {
        // Reads at most one byte past the cap, just enough to see an overflow. With 65536 bytes
        // already kept it asks for 1; if that byte comes, the size is 65537 and the reply is
        // aborted.
        const QByteArray piece = reply->read(kMaxReplyBytes + 1 - body.size());
        out.bytesRead += piece.size();
        body += piece;
        // The flag keeps abort to one call, even if more data is signalled afterwards.
        if (body.size() > kMaxReplyBytes && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    // Our own limit for the whole reply: Qt's transfer timeout starts again
    // with every byte, so a slow drip would never meet it.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        late = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(deadline_);
    // If the reply has already finished, its quit has passed and exec would wait with nothing left
    // to end it.
    if (!reply->isFinished()) loop.exec();
    deadline.stop();
    // Drains bytes still buffered when finished arrived; done only on success, so a cut-off reply
    // adds nothing.
    if (!tooLong && !late && reply->error() == QNetworkReply::NoError) take();

    // The flags are tested first because an abort also sets a Qt error, whose text would hide the
    // real cause; overflow wins over lateness.
    if (tooLong) {
        out.error = "The upgrade server's reply is longer than " + std::to_string(kMaxReplyBytes) + " bytes.";
    } else if (late) {
        out.error = "The upgrade server's reply did not come in time.";
    } else if (reply->error() != QNetworkReply::NoError) {
        out.error = reply->errorString().toStdString();
    }
    out.failed = !out.error.empty();
    // On failure the body stays empty, so the decision sees an empty line.
    if (!out.failed) out.body = body.toStdString();
    delete reply;
    return out;
}

UpgradeDecision::Result UpgradeQuery::run(const std::string& installedVersion, const std::string& playerCode,
                                          int mode) const {
    const std::string address = requestUrl(playerCode);
    // An unusable server counts as a failed request without touching the network and is not
    // reported.
    if (address.empty()) return UpgradeDecision::Decide(true, {}, installedVersion, mode);
    const Reply reply = fetch(address);
    if (reply.failed) reportOnce(reply.error);
    return UpgradeDecision::Decide(reply.failed, UpgradeDecision::FirstLine(reply.body), installedVersion,
                                   mode);
}

}  // namespace myravia

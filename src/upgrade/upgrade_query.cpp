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

std::mutex g_reporterMutex;
std::function<void(const std::string&)> g_reporter;
std::atomic<bool> g_reported{false};

void reportOnce(const std::string& text) {
    if (g_reported.exchange(true)) return;
    std::function<void(const std::string&)> reporter;
    {
        std::lock_guard lock(g_reporterMutex);
        reporter = g_reporter;
    }
    if (reporter) reporter(text);
}

}  // namespace

UpgradeQuery::UpgradeQuery(std::string server) : server_(std::move(server)) {}

std::string UpgradeQuery::serverFromSettings(const SettingsStore& settings) {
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
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    url.setPath(QStringLiteral("/mvplayer/upgrade.asp"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Player"), QString::fromStdString(playerCode));
    q.addQueryItem(QStringLiteral("OS"), QString::fromLatin1(kOperatingSystemCode));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

UpgradeDecision::Result UpgradeQuery::run(const std::string& installedVersion, const std::string& playerCode,
                                          int mode) const {
    const std::string address = requestUrl(playerCode);
    if (address.empty()) return UpgradeDecision::Decide(true, {}, installedVersion, mode);

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(QString::fromStdString(address))};
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "*/*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(kTimeoutMs);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const bool failed = reply->error() != QNetworkReply::NoError;
    std::string body;
    if (failed) {
        reportOnce(reply->errorString().toStdString());
    } else {
        // Only the first line matters; a hostile server cannot make us hold more than this.
        body = reply->read(64 * 1024).toStdString();
    }
    delete reply;
    return UpgradeDecision::Decide(failed, UpgradeDecision::FirstLine(body), installedVersion, mode);
}

}  // namespace myravia

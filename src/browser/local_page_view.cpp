/*
 * Shows local pages in a QTextBrowser that handles link clicks itself: each click goes first to
 * the link filter, then to the frame filter, and only when neither takes it is a web link opened
 * in the desktop's browser or a local or relative one loaded in place. Navigate loads local files
 * and shows any other address as text.
 */
#include "local_page_view.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

namespace myravia {

LocalPageView::LocalPageView(QWidget* parent) : browser_(new QTextBrowser(parent)) {
    browser_->setOpenLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    QTextBrowser* browser = browser_;
    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_, [this, browser](const QUrl& url) {
        if (filter_ && filter_(url.toString())) return;
        // Rich text has no frames: the target is not known.
        if (frameFilter_ && frameFilter_(url.toString(), QString(), Address())) return;
        // Links with any other scheme do nothing.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        else if (url.isLocalFile() || scheme.isEmpty())
            browser->setSource(url);
    });
}

QWidget* LocalPageView::Widget() { return browser_; }

QString LocalPageView::Address() const { return browser_->source().toString(); }

void LocalPageView::Back() { browser_->backward(); }
void LocalPageView::Forward() { browser_->forward(); }
void LocalPageView::Refresh() { browser_->reload(); }

void LocalPageView::Navigate(const QString& address) {
    const QUrl url(address);
    if (url.isLocalFile()) {
        browser_->setSource(url);
    } else {
        // Escaped, so markup in the address shows as plain text.
        browser_->setHtml(QStringLiteral("<p>%1</p>").arg(address.toHtmlEscaped()));
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    }
}

}  // namespace myravia

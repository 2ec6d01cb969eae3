/*
 * Builds the About page of the options sheet and runs its update check. The constructor lays out
 * the icon, a link, an empty frame and the update button. activate fills the frame with a web view
 * of the local about page the first time it runs. checkForUpdate queries the upgrade server,
 * offers to exit and opens the upgrade page. Each outside action goes through an OptionsServices
 * hook when one is set, or else a Qt default.
 */
#include "options/about_page.h"

#include "base/app_paths.h"
#include "upgrade/upgrade_query.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace myravia {

namespace {

// The program's icon: the application's own when it has one.
QPixmap programIcon() {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) return icon.pixmap(32, 32);
    // Without an application icon, a 32-pixel one is drawn: a blue disc with a white play
    // triangle.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 50, 120), 1.5));
    p.setBrush(QColor(40, 110, 200));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    const QPointF play[] = {{12, 9}, {24, 16}, {12, 23}};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(play, 3);
    return picture;
}

bool isWebAddress(const QString& address) {
    const QUrl url(address);
    // Only http and https count, so a file path or another scheme in the server's answer is never
    // opened.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

QString AboutPage::aboutAddress() {
    std::string path = AppPaths::findAsset("about.htm");
    // A missing file still gets its address: the view shows its own error page.
    if (path.empty())
        path = QDir(QString::fromStdString(AppPaths::programFolder()))
                   .filePath(QStringLiteral("about.htm"))
                   .toStdString();
    return QStringLiteral("file://") + QString::fromStdString(path);
}

AboutPage::AboutPage(const OptionsServices& services, QWidget* parent)
    : SheetPage(parent), services_(services) {
    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon());
    link_ = new QLabel(this);
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(kInternalName)));
    link_->setTextFormat(Qt::RichText);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setToolTip(QStringLiteral("Myravia"));
    // The href is only a placeholder; a click opens the about page whatever the target names.
    connect(link_, &QLabel::linkActivated, this, [this] { openLink(); });

    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("AboutDesc"));
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setMinimumSize(360, 200);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(1, 1, 1, 1);

    update_ = new QPushButton(QStringLiteral("Check for &Update"), this);
    connect(update_, &QPushButton::clicked, this, &AboutPage::checkForUpdate);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(link_);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(update_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame_, 1);
    layout->addLayout(bottom);
}

void AboutPage::activate() {
    // The web engine starts only for a page the user looks at.
    if (viewTried_) return;
    // The flag is set before the attempt, so a missing or failed view is not retried on later
    // visits, and the frame stays hidden.
    viewTried_ = true;
    if (!services_.makeWebView) {
        frame_->hide();
        return;
    }
    // A null view from the hook is handled like a missing hook.
    view_ = services_.makeWebView(frame_, aboutAddress());
    if (view_) {
        view_->setObjectName(QStringLiteral("AboutDesc"));
        frame_->layout()->addWidget(view_);
    } else {
        frame_->hide();
    }
}

void AboutPage::openLink() { QDesktopServices::openUrl(QUrl(aboutAddress())); }

void AboutPage::inform(const QString& text, bool warning) { services_.informUser(this, text, warning); }

bool AboutPage::ask(const QString& text) {
    // Without a hook, a modal Yes/No box decides, and any answer but Yes counts as No.
    if (services_.askYesNo) return services_.askYesNo(text);
    return QMessageBox::question(this, QStringLiteral("Myravia"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void AboutPage::open(const QString& address) {
    if (services_.openAddress) services_.openAddress(address);
    else
        QDesktopServices::openUrl(QUrl(address));
}

void AboutPage::checkForUpdate() {
    // The query runs on this thread, so the wait cursor shows until it returns; it is restored
    // before either branch below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A hook can answer in place of a real query to the server named in settings; both get the
    // running version, the product code and 1.
    const UpgradeDecision::Result result =
        services_.queryUpgrade ? services_.queryUpgrade(services_.ownVersion, kProductCode, 1)
                               : UpgradeQuery(UpgradeQuery::serverFromSettings(*services_.settings))
                                     .run(services_.ownVersion, kProductCode, 1);
    QApplication::restoreOverrideCursor();
    if (result.answer.empty()) {
        inform(QString::fromLatin1(kLatest));
        return;
    }
    const QString address = QString::fromStdString(result.answer);
    // No answer from the server, or one that is not a web page, is no upgrade
    // to leave for.
    if (result.answer == UpgradeDecision::kUnknown || !isWebAddress(address)) {
        inform(QStringLiteral("Cannot connect to server"), true);
        return;
    }
    // The question comes before the page opens, and the main window closes only afterwards, so
    // choosing to exit still leaves the browser on the upgrade page.
    const bool exit = ask(QString::fromLatin1(kExitQuestion));
    open(address);
    if (exit && services_.closeMainWindow) services_.closeMainWindow();
}

}  // namespace myravia

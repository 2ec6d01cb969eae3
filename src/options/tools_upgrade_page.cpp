/*
 * Builds a grid with one row per player kind (mark, name, version and a hidden Upgrade button)
 * plus a hidden Netscape row, and fills it in two steps. activate() clears every row and starts a
 * short single-shot timer whose probeAll() reads the installed versions. checkForUpgrades() then
 * asks the upgrade service about each row's stored version and shows a check mark, a red cross, or
 * a red cross with an Upgrade button. The rows_ array holds the state these steps share: the
 * installed version string, the text shown and the address an Upgrade button opens.
 */
#include "options/tools_upgrade_page.h"

#include "upgrade/installed_player_sources.h"
#include "upgrade/upgrade_query.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace myravia {

namespace {

QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ToolsUpgradePage::ToolsUpgradePage(const OptionsServices& services, QWidget* parent)
    : SheetPage(parent), services_(services) {
    using Player = InstalledPlayerProbe::Player;
    // Row i of the grid is players[i], so markLabel(0) belongs to WindowsMedia and markLabel(3) to
    // InternetExplorer.
    const Player players[kRows] = {Player::WindowsMedia, Player::Real, Player::QuickTime,
                                   Player::InternetExplorer};
    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    QFont markFont = font();
    markFont.setBold(true);
    markFont.setPointSizeF(markFont.pointSizeF() * 1.3);
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        row.player = players[i];
        row.mark = new QLabel(this);
        row.mark->setFont(markFont);
        row.mark->setMinimumWidth(20);
        row.version = new QLabel(this);
        row.version->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.upgrade = new QPushButton(QStringLiteral("Upgrade"), this);
        row.upgrade->hide();
        // The address is read when the button is clicked, so it is whatever the last
        // checkForUpgrades stored. The openAddress hook, when set, replaces the desktop's URL
        // handler.
        connect(row.upgrade, &QPushButton::clicked, this, [this, i] {
            const QString address = rows_[static_cast<std::size_t>(i)].address;
            if (address.isEmpty()) return;
            if (services_.openAddress) services_.openAddress(address);
            else
                QDesktopServices::openUrl(QUrl(address));
        });
        grid->addWidget(row.mark, i, 0);
        grid->addWidget(new QLabel(textOf(InstalledPlayerProbe::NameOf(row.player)), this), i, 1);
        grid->addWidget(row.version, i, 2);
        grid->addWidget(row.upgrade, i, 3);
    }
    // No navigator of that name is looked for here; its row stays hidden.
    netscape_ = new QWidget(this);
    auto* netscapeRow = new QGridLayout(netscape_);
    netscapeRow->setContentsMargins(0, 0, 0, 0);
    netscapeMark_ = new QLabel(netscape_);
    netscapeRow->addWidget(netscapeMark_, 0, 0);
    netscapeRow->addWidget(new QLabel(QStringLiteral("Netscape Navigator"), netscape_), 0, 1);
    netscape_->hide();
    // The Netscape row spans all four columns, below the last player row.
    grid->addWidget(netscape_, kRows, 0, 1, 4);

    check_ = new QPushButton(QStringLiteral("Check for upgrades"), this);
    connect(check_, &QPushButton::clicked, this, &ToolsUpgradePage::checkForUpgrades);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kProbeDelayMs);
    connect(timer_, &QTimer::timeout, this, &ToolsUpgradePage::probeAll);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(check_);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

InstalledPlayerProbe ToolsUpgradePage::makeProbe() const {
    InstalledPlayerProbe::Sources sources =
        InstalledPlayerSources::ForThisMachine(*services_.settings, services_.webEngineVersion);
    // Version hooks given through the services override what the machine's own sources report.
    if (services_.mediaCoreVersion) sources.mediaCore = services_.mediaCoreVersion;
    if (services_.formatLibraryVersion) sources.formatLibrary = services_.formatLibraryVersion;
    return InstalledPlayerProbe(std::move(sources));
}

void ToolsUpgradePage::activate() {
    for (Row& row : rows_) {
        row.mark->clear();
        row.version->clear();
        row.upgrade->hide();
        row.address.clear();
    }
    // The probe runs from the event loop after kProbeDelayMs, once activate() has returned.
    timer_->start();
}

void ToolsUpgradePage::probeAll() {
    const InstalledPlayerProbe probe = makeProbe();
    for (Row& row : rows_) {
        row.version->setText(QStringLiteral("Getting Version"));
        // Events other than user input are handled here, so "Getting Version" is painted before
        // the probe blocks; clicks and keys are not processed meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const InstalledPlayerProbe::Row found = probe.Probe(row.player);
        // installed is the version later sent to the upgrade query; shown is only the text
        // displayed.
        row.installed = found.version;
        row.shown = QString::fromStdString(found.shown);
        row.version->setText(row.shown);
    }
}

void ToolsUpgradePage::showMark(Row& row, bool upToDate) {
    row.mark->setText(QString::fromUtf8(upToDate ? kCheckMark : kCross));
    row.mark->setStyleSheet(upToDate ? QString() : QStringLiteral("color: red;"));
}

void ToolsUpgradePage::checkForUpgrades() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (Row& row : rows_) {
        const std::string code(InstalledPlayerProbe::CodeOf(row.player));
        const UpgradeDecision::Result result =
            services_.queryUpgrade ? services_.queryUpgrade(row.installed, code, 0)
                                   : UpgradeQuery(UpgradeQuery::serverFromSettings(*services_.settings))
                                         .run(row.installed, code, 0);
        row.upgrade->hide();
        row.address.clear();
        // An empty answer means up to date. kUnknown means the server gave no answer. Any other
        // answer is taken as the upgrade's address.
        if (result.answer.empty()) {
            showMark(row, true);
            row.version->setText(row.shown);
        } else if (result.answer == UpgradeDecision::kUnknown) {
            showMark(row, false);
            row.version->setText(QString::fromLatin1(kNoServer));
        } else {
            showMark(row, false);
            row.version->setText(row.shown);
            // Only a web address gets a button: nothing else is opened.
            const QString address = QString::fromStdString(result.answer);
            const QUrl url(address);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                row.address = address;
                row.upgrade->show();
            }
        }
    }
    // The Netscape mark is set only while that row is visible.
    if (!netscape_->isHidden()) netscapeMark_->setText(QString::fromUtf8(kCheckMark));
    QApplication::restoreOverrideCursor();
}

}  // namespace myravia

/*
 * Checking page: a grid of four rows (name, mark, version, Upgrade button) and a check that runs
 * on the GUI thread one second after the page is entered. initializePage resets the rows and
 * starts the single-shot timer. runCheck then probes each player, asks services_.query, turns the
 * answer into a row with VersionCheckRules and applies it through showRow. The wizard reads
 * checking_, done_ and upgradesPending_, and checkingChanged and completeChanged tell it when the
 * first two change. Between the blocking steps, pending events are processed so the labels
 * repaint.
 */
#include "version_check/version_check_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "version_check/version_check_wizard.h"

namespace myravia {

namespace {

// Lets the labels repaint while user input is not handled, so clicks do not act in the middle of
// the check.
void LetEventsRun() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

VersionCheckPage::VersionCheckPage(Services services, QWidget* parent)
    : QWizardPage(parent), services_(std::move(services)) {
    using Player = InstalledPlayerProbe::Player;
    setTitle(QString::fromLatin1(VersionCheckWizard::kPageTitle));
    status_ = new QLabel(QString::fromLatin1(VersionCheckRules::kCollecting), this);
    status_->setWordWrap(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Latest Version:"), this), 0, 2);
    // The order fixes each row's index, which the button lambda captures.
    const Player players[kRows] = {Player::WindowsMedia, Player::Real, Player::QuickTime,
                                   Player::InternetExplorer};
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        row.player = players[i];
        row.version = new QLabel(this);
        row.mark = new QLabel(this);
        row.upgrade = new QPushButton(QStringLiteral("Upgrade"), this);
        row.upgrade->hide();
        // Captures the index rather than the Row, so a click reads the address showRow stored
        // last; one click clears upgradesPending_ for the whole page.
        connect(row.upgrade, &QPushButton::clicked, this, [this, i] {
            const QString address = rows_[static_cast<std::size_t>(i)].address;
            if (address.isEmpty()) return;
            if (services_.openAddress) services_.openAddress(address);
            upgradesPending_ = false;
        });
        grid->addWidget(new QLabel(QString::fromStdString(VersionCheckRules::NameOf(row.player)), this),
                        i + 1, 0);
        grid->addWidget(row.mark, i + 1, 1);
        grid->addWidget(row.version, i + 1, 2);
        grid->addWidget(row.upgrade, i + 1, 3);
    }
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(grid);
    wait_ = new QLabel(QStringLiteral("Please wait while we attempt to verify your software library."), this);
    wait_->setWordWrap(true);
    auto* note =
        new QLabel(QStringLiteral("A message of \"Server not found.\" means that your Internet Connection "
                                  "or our servers are temporarily unavailable."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(wait_);
    layout->addWidget(note);
    layout->addStretch(1);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // The delay lets the page appear with its collecting text before runCheck blocks.
    timer_->setInterval(kStartDelayMs);
    connect(timer_, &QTimer::timeout, this, &VersionCheckPage::runCheck);
    // Finish is offered here but enabled only once isComplete returns done_.
    setFinalPage(true);
}

// Runs each time the wizard enters the page and clears what an earlier run left behind.
void VersionCheckPage::initializePage() {
    for (Row& row : rows_) {
        row.version->clear();
        row.mark->clear();
        row.upgrade->hide();
        row.address.clear();
    }
    status_->setText(QString::fromLatin1(VersionCheckRules::kCollecting));
    wait_->show();
    done_ = false;
    upgradesPending_ = false;
    // done_ is already false, so the wizard disables Finish; checkingChanged(true) then leads the
    // wizard to disable Cancel.
    emit completeChanged();
    checking_ = true;
    emit checkingChanged(true);
    timer_->start();
}

void VersionCheckPage::setStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

// Each row overwrites the single status line. An address is stored even without a button, and an
// empty one makes a click do nothing.
void VersionCheckPage::showRow(Row& row, const VersionCheckRules::Row& decided) {
    setStatus(decided.status);
    row.version->setText(QString::fromStdString(decided.version));
    switch (decided.mark) {
    case VersionCheckRules::Mark::None: row.mark->clear(); break;
    case VersionCheckRules::Mark::Check:
        row.mark->setText(QString::fromUtf8(kCheckMark));
        // Clears the red that a Cross from an earlier run may have left on this label.
        row.mark->setStyleSheet(QString());
        break;
    case VersionCheckRules::Mark::Cross:
        row.mark->setText(QString::fromUtf8(kCross));
        row.mark->setStyleSheet(QStringLiteral("color: red;"));
        break;
    }
    row.address = QString::fromStdString(decided.address);
    if (!decided.button.empty()) {
        row.upgrade->setText(QString::fromStdString(decided.button));
        row.upgrade->show();
        upgradesPending_ = true;
    }
}

void VersionCheckPage::runCheck() {
    for (Row& row : rows_) {
        const std::string checking = VersionCheckRules::CheckingText(row.player);
        setStatus(checking);
        row.version->setText(QString::fromStdString(checking));
        LetEventsRun();
        // The probe is synchronous and runs on the GUI thread.
        const InstalledPlayerProbe::Row probed = services_.probe(row.player);
        setStatus(VersionCheckRules::VersionText(row.player, probed.shown));
        row.version->setText(QString::fromStdString(probed.shown));
        LetEventsRun();
        // Without a query service the row shows only the probed version, with no mark and no
        // button.
        if (!services_.query) {
            showRow(row, VersionCheckRules::Unasked(row.player, probed));
            continue;
        }
        const std::string code(InstalledPlayerProbe::CodeOf(row.player));
        // An http or https answer, for example, gives a Cross and an Upgrade or Install button,
        // which sets upgradesPending_.
        showRow(row, VersionCheckRules::Decide(row.player, probed, services_.query(probed.version, code)));
        LetEventsRun();
    }
    // Without a server nothing was asked: the status line says so.
    setStatus(services_.query ? VersionCheckRules::kCompleted : VersionCheckRules::kNoServer);
    // Nothing is being verified any more.
    wait_->hide();
    // done_ is set before completeChanged so that isComplete reads true when the wizard checks
    // again; checkingChanged(false) re-enables Cancel.
    done_ = true;
    checking_ = false;
    emit checkingChanged(false);
    emit completeChanged();
}

}  // namespace myravia

/*
 * Builds a modal dialog that shows the program's version facts, the versions found for four kinds
 * of external player, and a button that asks for an upgrade. The constructor lays out both group
 * boxes with placeholder player rows, then queues probePlayers on the event loop so the rows are
 * filled after the dialog appears. checkForUpgrade reads the installed file version, runs either
 * the supplied query or an UpgradeQuery against the server named in settings, and then either
 * shows a notice or opens the returned web address. Every notice goes through
 * OptionsServices::informUser, so a caller-supplied inform replaces the message boxes.
 */
#include "options/diagnostics_sheet.h"

#include "upgrade/program_version_info.h"
#include "upgrade/installed_player_sources.h"
#include "upgrade/upgrade_query.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace myravia {

namespace {

// Converts by pointer and length, so the view need not end in a null byte; an empty view gives an
// empty QString.
QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only a parseable URL with an http or https scheme passes; a bare word such as "none" has an
// empty scheme and gives false.
bool isWebAddress(const QString& address) {
    const QUrl url(address);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Row order of the Players box: index i here names the player in grid row i and in players_[i], so
// probePlayers writes each result beside its own name.
constexpr InstalledPlayerProbe::Player kPlayerOrder[DiagnosticsSheet::kPlayers] = {
    InstalledPlayerProbe::Player::WindowsMedia, InstalledPlayerProbe::Player::Real,
    InstalledPlayerProbe::Player::QuickTime, InstalledPlayerProbe::Player::InternetExplorer};

}  // namespace

DiagnosticsSheet::DiagnosticsSheet(const OptionsServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(true);

    // captions and names are parallel arrays, so captions[i] labels the value that Shown returns
    // for names[i].
    const ProgramVersionInfo info(services_.ownVersion);
    const char* captions[4] = {"Name:", "Company:", "Version:", "Copyright:"};
    const char* names[4] = {"ProductName", "CompanyName", "FileVersion", "LegalCopyright"};
    auto* about = new QGroupBox(QStringLiteral(" About "), this);
    auto* grid = new QGridLayout(about);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < 4; ++i) {
        auto* value = new QLabel(textOf(info.Shown(names[i])), about);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // facts_ keeps the value labels for factLabel, in caption order.
        facts_[static_cast<std::size_t>(i)] = value;
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), about), i, 0);
        grid->addWidget(value, i, 1);
    }
    upgrade_ = new QPushButton(QStringLiteral("Check for &Upgrade ..."), about);
    connect(upgrade_, &QPushButton::clicked, this, &DiagnosticsSheet::checkForUpgrade);
    // Row 4 sits just below the four facts, right-aligned in the value column.
    grid->addWidget(upgrade_, 4, 1, Qt::AlignRight);

    auto* playersBox = new QGroupBox(QStringLiteral(" Players "), this);
    auto* rows = new QGridLayout(playersBox);
    rows->setColumnStretch(1, 1);
    for (int i = 0; i < kPlayers; ++i) {
        // Placeholder text until probePlayers replaces it after the first event-loop turn.
        auto* value = new QLabel(QStringLiteral("Getting Version"), playersBox);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        players_[static_cast<std::size_t>(i)] = value;
        rows->addWidget(new QLabel(textOf(InstalledPlayerProbe::NameOf(kPlayerOrder[i])), playersBox), i, 0);
        rows->addWidget(value, i, 1);
    }

    // The sheet has no Help, Apply or Cancel: OK stands where Help would.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, Enter closes the sheet through accept.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(playersBox);
    layout->addLayout(buttons);

    // The sheet shows first; the probe reads the library files.
    QTimer::singleShot(0, this, &DiagnosticsSheet::probePlayers);
}

void DiagnosticsSheet::probePlayers() {
    // Starts from this machine's own sources, then replaces the media core and format library
    // readers only when the services supply them.
    InstalledPlayerProbe::Sources sources =
        InstalledPlayerSources::ForThisMachine(*services_.settings, services_.webEngineVersion);
    if (services_.mediaCoreVersion) sources.mediaCore = services_.mediaCoreVersion;
    if (services_.formatLibraryVersion) sources.formatLibrary = services_.formatLibraryVersion;
    // The probe takes the sources by move; sources is not used after this.
    const InstalledPlayerProbe probe(std::move(sources));
    // Probing runs on the GUI thread, one player at a time, in kPlayerOrder.
    for (int i = 0; i < kPlayers; ++i)
        players_[static_cast<std::size_t>(i)]->setText(textOf(probe.Probe(kPlayerOrder[i]).shown));
}

void DiagnosticsSheet::inform(const QString& text, bool warning) {
    services_.informUser(this, text, warning);
}

void DiagnosticsSheet::checkForUpgrade() {
    // Read from the same ownVersion string as the About facts; this is what is sent as the
    // installed version.
    const std::string installed = ProgramVersionInfo(services_.ownVersion).ReadVersionString("FileVersion");
    // The wait cursor covers the blocking query and is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both paths get the same installed version, product code and mode argument.
    const UpgradeDecision::Result result =
        services_.queryUpgrade ? services_.queryUpgrade(installed, kProductCode, 1)
                               : UpgradeQuery(UpgradeQuery::serverFromSettings(*services_.settings))
                                     .run(installed, kProductCode, 1);
    QApplication::restoreOverrideCursor();
    // An empty answer means nothing newer is offered, so it is reported as information, not a
    // warning.
    if (result.answer.empty()) {
        inform(QString::fromLatin1(kLatest), false);
        return;
    }
    const QString address = QString::fromStdString(result.answer);
    // A failed query, or an answer that is no web page, is not opened.
    if (result.answer == UpgradeDecision::kUnknown || !isWebAddress(address)) {
        inform(QString::fromLatin1(kNoServer), true);
        return;
    }
    // Only a valid http(s) answer gets here; a supplied openAddress takes precedence over the
    // desktop handler.
    if (services_.openAddress) services_.openAddress(address);
    else
        QDesktopServices::openUrl(QUrl(address));
}

}  // namespace myravia

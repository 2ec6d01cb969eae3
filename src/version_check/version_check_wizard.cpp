/*
 * Three-page wizard that starts on the opening page and follows each page's nextId. It guards the
 * way out of the checking page: while the check runs, Cancel is disabled and reject is ignored.
 * When upgrades are still pending, Finish and Cancel first ask the leave question. updateButtons
 * runs again on every page change and on both state signals of the checking page.
 */
#include "version_check/version_check_wizard.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "version_check/version_check_closing_page.h"
#include "version_check/version_check_opening_page.h"

namespace myravia {

VersionCheckWizard::VersionCheckWizard(VersionCheckPage::Services services, QWidget* parent)
    : QWizard(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setWizardStyle(QWizard::ClassicStyle);
    // Hides Back on the opening page.
    setOption(QWizard::NoBackButtonOnStartPage, true);
    opening_ = new VersionCheckOpeningPage(this);
    checking_ = new VersionCheckPage(std::move(services), this);
    closing_ = new VersionCheckClosingPage(this);
    setPage(static_cast<int>(Page::Opening), opening_);
    setPage(static_cast<int>(Page::Checking), checking_);
    setPage(static_cast<int>(Page::Closing), closing_);
    setStartId(static_cast<int>(Page::Opening));
    // Cancel's state depends on the current page and on whether the check runs, so each of these
    // three changes refreshes it.
    connect(this, &QWizard::currentIdChanged, this, &VersionCheckWizard::updateButtons);
    connect(checking_, &VersionCheckPage::checkingChanged, this, &VersionCheckWizard::updateButtons);
    connect(checking_, &QWizardPage::completeChanged, this, &VersionCheckWizard::updateButtons);
}

void VersionCheckWizard::updateButtons() {
    // On the checking page there is no way back, and while it checks, no way out.
    const bool onCheck = currentId() == static_cast<int>(Page::Checking);
    // Only the checking page drops Back; the closing page keeps it.
    setOption(QWizard::NoBackButtonOnLastPage, onCheck);
    if (QAbstractButton* cancel = button(QWizard::CancelButton))
        cancel->setEnabled(!(onCheck && checking_->checking()));
}

bool VersionCheckWizard::mayLeave() {
    // The question is asked only on the checking page and only after an Upgrade or Install button
    // was offered and none was clicked.
    if (currentId() != static_cast<int>(Page::Checking) || !checking_->upgradesPending()) return true;
    const QString question = QString::fromLatin1(kLeaveQuestion);
    if (ask_) return ask_(question);
    return QMessageBox::question(this, QStringLiteral("Myravia Warning"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool VersionCheckWizard::validateCurrentPage() {
    // QWizard calls this for Next and Finish; returning false keeps the wizard on the page.
    if (currentId() == static_cast<int>(Page::Checking) && !mayLeave()) return false;
    return QWizard::validateCurrentPage();
}

void VersionCheckWizard::reject() {
    // Escape and closing the window also come here, so while the check runs they do nothing.
    if (currentId() == static_cast<int>(Page::Checking) && checking_->checking()) return;
    if (!mayLeave()) return;
    QWizard::reject();
}

}  // namespace myravia

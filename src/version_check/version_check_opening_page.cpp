/*
 * First wizard page: a read-only text about the check and two radio buttons. Because the buttons
 * share a parent they are mutually exclusive, and "Check Versions" starts selected. nextId sends
 * the wizard to the checking page or to the closing page according to the selected button.
 */
#include "version_check/version_check_opening_page.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "version_check/version_check_wizard.h"

namespace myravia {

VersionCheckOpeningPage::VersionCheckOpeningPage(QWidget* parent) : QWizardPage(parent) {
    setTitle(QString::fromLatin1(VersionCheckWizard::kPageTitle));
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(
        QStringLiteral("In order to take full advantage of Myravia's(tm) media-playing capabilities, "
                       "you might need to update your software library. "
                       "Myravia's(tm) installation engine will now automatically "
                       "check your system and recommend additional software in case any update is needed. "
                       "All additional software, if needed, will be free and easily downloadable using your "
                       "favorite browser. "
                       "Myravia(tm) will guide you through the download process."));
    check_ = new QRadioButton(QStringLiteral("Check Versions"), this);
    skip_ = new QRadioButton(QStringLiteral("Skip Version Check"), this);
    // With this default, pressing Next without choosing runs the check.
    check_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(check_);
    layout->addWidget(skip_);
}

// Evaluated when the wizard asks for the next page, so the button selected at the moment Next is
// pressed decides the route; the enum values are the page ids the wizard registered.
int VersionCheckOpeningPage::nextId() const {
    return static_cast<int>(check_->isChecked() ? VersionCheckWizard::Page::Checking
                                                : VersionCheckWizard::Page::Closing);
}

}  // namespace myravia

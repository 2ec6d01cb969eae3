/*
 * Final page of the skip branch: a fixed word-wrapped notice under the shared page title, with a
 * stretch below it. setFinalPage(true), together with nextId returning -1, makes the wizard offer
 * Finish here and nothing after it.
 */
#include "version_check/version_check_closing_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "version_check/version_check_wizard.h"

namespace myravia {

VersionCheckClosingPage::VersionCheckClosingPage(QWidget* parent) : QWizardPage(parent) {
    setTitle(QString::fromLatin1(VersionCheckWizard::kPageTitle));
    auto* text = new QLabel(
        QStringLiteral("You elected not to install additional software during this installation procedure. "
                       "In the future, Myravia(tm) will ask you to update your software library when and if "
                       "this becomes necessary to play a specific media file."),
        this);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // Keeps the text at the top as the page grows.
    layout->addStretch(1);
    setFinalPage(true);
}

}  // namespace myravia

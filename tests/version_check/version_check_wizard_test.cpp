/*
 * Drives VersionCheckWizard through its pages with stubbed services. The probe answers from
 * versions, the optional query records each call and answers from answers, and openAddress records
 * opened addresses. Opening leads to Checking, or to Closing when Skip is chosen. On the checking
 * page a one-second timer starts the check; Check stops it and calls runCheck so results are in
 * place at once. Leaving while upgrades are still offered asks through the injected ask hook,
 * which answers with answerYes. Each test must call Make before touching wizard.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "version_check/version_check_closing_page.h"
#include "version_check/version_check_opening_page.h"
#include "version_check/version_check_wizard.h"

using namespace myravia;
using Player = InstalledPlayerProbe::Player;
using PageId = VersionCheckWizard::Page;

namespace {

// A wizard with a probe and a server answering from tables.
class WizardFixture : public ::testing::Test {
protected:
    void Make(bool withServer) {
        VersionCheckPage::Services services;
        services.probe = [this](Player p) {
            // A player missing from versions probes as "Not Installed", as Internet Explorer does
            // with the default table.
            const std::string v = versions.count(p) ? versions[p] : "Not Installed";
            return InstalledPlayerProbe::Row{v, v};
        };
        // Without a server the query stays unset, and the checking page reports kNoServer instead
        // of asking.
        if (withServer) {
            services.query = [this](const std::string& installed, const std::string& code) {
                asked.push_back(code + " " + installed);
                // A code missing from answers gets an empty answer, which the rules read as
                // current.
                return UpgradeDecision::Result{answers.count(code) ? answers[code] : "", ""};
            };
        }
        services.openAddress = [this](const QString& a) { opened.push_back(a.toStdString()); };
        wizard = std::make_unique<VersionCheckWizard>(std::move(services));
        // The stubs read answerYes and answers when called, so tests may change them after Make.
        wizard->setAsk([this](const QString& q) {
            questions.push_back(q.toStdString());
            return answerYes;
        });
        // Shown so that the isVisible checks on the wizard and its buttons mean something.
        wizard->show();
    }
    int current() const { return wizard->currentId(); }
    // Goes to the checking page and runs the check at once.
    void Check() {
        wizard->next();
        ASSERT_EQ(current(), int(PageId::Checking));
        EXPECT_TRUE(wizard->checkingPage()->startTimer()->isActive());
        EXPECT_EQ(wizard->checkingPage()->startTimer()->interval(), 1000);
        EXPECT_FALSE(wizard->button(QWizard::FinishButton)->isEnabled());
        EXPECT_FALSE(wizard->button(QWizard::BackButton)->isVisible());
        // Stopping the timer first makes the check run once, now, and not again when the timer
        // would fire.
        wizard->checkingPage()->startTimer()->stop();
        wizard->checkingPage()->runCheck();
    }
    QString version(int row) const { return wizard->checkingPage()->versionLabel(row)->text(); }
    QString mark(int row) const { return wizard->checkingPage()->markLabel(row)->text(); }

    std::map<Player, std::string> versions{
        {Player::WindowsMedia, "0.35.1"}, {Player::Real, "0.35.1"}, {Player::QuickTime, "59.27.100"}};
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked, opened, questions;
    bool answerYes = false;
    std::unique_ptr<VersionCheckWizard> wizard;
};

}  // namespace

TEST_F(WizardFixture, SkipGoesToTheClosingPageAndBackReturns) {
    Make(true);
    EXPECT_EQ(wizard->windowTitle(), "Version Check");
    EXPECT_EQ(current(), int(PageId::Opening));
    EXPECT_TRUE(wizard->openingPage()->checkButton()->isChecked());
    wizard->openingPage()->skipButton()->setChecked(true);
    wizard->next();
    EXPECT_EQ(current(), int(PageId::Closing));
    EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isVisible());
    EXPECT_TRUE(wizard->button(QWizard::BackButton)->isVisible());
    wizard->back();
    EXPECT_EQ(current(), int(PageId::Opening));
    EXPECT_TRUE(asked.empty());
}

TEST_F(WizardFixture, CheckMarksRowsAndOffersUpgrades) {
    // Each row gets a different outcome: WMP nothing (current), RN an upgrade page, QT no server
    // answer, and IE an install page.
    answers = {{"RN", "http://example.org/real.html"}, {"IE", "https://example.org/web"}, {"QT", "Unknown"}};
    Make(true);
    Check();
    // The query is asked in row order, with each player's code and probed version.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"WMP 0.35.1", "RN 0.35.1", "QT 59.27.100", "IE Not Installed"}));
    EXPECT_EQ(mark(0), QString::fromUtf8(VersionCheckPage::kCheckMark));
    EXPECT_EQ(version(0), "0.35.1");
    EXPECT_EQ(mark(1), QString::fromUtf8(VersionCheckPage::kCross));
    EXPECT_EQ(wizard->checkingPage()->upgradeButton(1)->text(), "Upgrade");
    EXPECT_FALSE(wizard->checkingPage()->upgradeButton(1)->isHidden());
    EXPECT_EQ(version(2), "Server not found!");
    EXPECT_TRUE(wizard->checkingPage()->upgradeButton(2)->isHidden());
    EXPECT_EQ(wizard->checkingPage()->upgradeButton(3)->text(), "Install");
    EXPECT_EQ(wizard->checkingPage()->statusLabel()->text(), "Checking Completed");
    EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isEnabled());

    // Pending upgrades: Finish and Cancel ask, and No stays.
    EXPECT_TRUE(wizard->checkingPage()->upgradesPending());
    wizard->button(QWizard::FinishButton)->click();
    // With answerYes false, both Finish and reject ask and the wizard stays, so two questions are
    // recorded.
    wizard->reject();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], VersionCheckWizard::kLeaveQuestion);
    EXPECT_TRUE(wizard->isVisible());

    // An Upgrade press opens the page and ends the pending state: no more questions.
    wizard->checkingPage()->upgradeButton(1)->click();
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.org/real.html"});
    EXPECT_FALSE(wizard->checkingPage()->upgradesPending());
    wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(WizardFixture, YesToTheQuestionLeaves) {
    // A single web address is enough to leave an upgrade pending.
    answers = {{"WMP", "http://example.org/wmp.html"}};
    answerYes = true;
    Make(true);
    Check();
    wizard->reject();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(wizard->isVisible());
}

// Every answer is empty, so no row offers a button and reject closes at once.
TEST_F(WizardFixture, NothingPendingClosesWithoutAsking) {
    Make(true);
    Check();
    EXPECT_FALSE(wizard->checkingPage()->upgradesPending());
    wizard->reject();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(WizardFixture, WithoutServerTheCheckingPageSaysSo) {
    Make(false);
    Check();
    // kNoServer replaces "Checking Completed". No row gets a mark, a button or "Server not
    // found!", yet the probed versions still show.
    EXPECT_EQ(wizard->checkingPage()->statusLabel()->text(),
              QString::fromLatin1(VersionCheckRules::kNoServer));
    // Nothing is being verified once the page says so.
    EXPECT_TRUE(wizard->checkingPage()->waitLabel()->isHidden());
    for (int row = 0; row < VersionCheckPage::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NE(version(row), "Server not found!");
        EXPECT_TRUE(mark(row).isEmpty());
        EXPECT_TRUE(wizard->checkingPage()->upgradeButton(row)->isHidden());
    }
    EXPECT_EQ(version(0), "0.35.1");
    EXPECT_EQ(version(3), "Not Installed");
    EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isEnabled());
}

// Here the timer is left running. Until the check ends, Cancel is disabled and reject is ignored.
TEST_F(WizardFixture, CancelIsRefusedWhileChecking) {
    Make(true);
    wizard->next();
    ASSERT_EQ(current(), int(PageId::Checking));
    EXPECT_FALSE(wizard->button(QWizard::CancelButton)->isEnabled());
    wizard->reject();
    EXPECT_TRUE(wizard->isVisible());
    // The timer starts the check by itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !wizard->checkingPage()->checking(); }, 5000));
    EXPECT_TRUE(wizard->button(QWizard::CancelButton)->isEnabled());
}

#include "base/settings_store.h"
#include "options/diagnostics_sheet.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace myravia;

namespace {

// The lambdas capture this, so the sheet's probes and queries read the fixture's current core, web
// and answer values and record into its vectors.
class DiagnosticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file lives in a fresh temporary folder, so no test reads or leaves a real
        // configuration. The store is heap-owned because services keeps only a raw pointer to it.
        settings = std::make_unique<SettingsStore>(dir.filePath("player.ini").toStdString());
        services.settings = settings.get();
        services.ownVersion = "3.2.7";
        services.inform = [this](const QString& text) { informed.push_back(text); };
        services.openAddress = [this](const QString& address) { opened.push_back(address); };
        services.mediaCoreVersion = [this] { return core; };
        services.formatLibraryVersion = [] { return std::string("59.27.100"); };
        services.webEngineVersion = [this] { return web; };
        // Records code, installed version and mode as one string so a test can check all three in
        // one comparison. The answer is returned with an empty second field.
        services.queryUpgrade = [this](const std::string& installed, const std::string& code, int mode) {
            queries.push_back(code + " " + installed + " " + std::to_string(mode));
            return UpgradeDecision::Result{answer, ""};
        };
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> settings;
    OptionsServices services;
    std::string core = "0.35.1";
    std::string web = "6.4.2";
    std::string answer;
    std::vector<QString> informed, opened;
    std::vector<std::string> queries;
};

TEST_F(DiagnosticsFixture, ShowsTheProgramsOwnFactsAndOnlyOk) {
    DiagnosticsSheet sheet(services);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Player Diagnostics"));
    const char* expected[4] = {"Myravia", "Vantrel Corporation", "3.2.7",
                               "Copyright \u00a9 Vantrel Corporation"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet.factLabel(i)->text(), QString::fromUtf8(expected[i])) << i;
    EXPECT_EQ(sheet.upgradeButton()->text(), QStringLiteral("Check for &Upgrade ..."));
    // OK is the sheet's only button besides the upgrade check.
    const auto buttons = sheet.findChildren<QPushButton*>();
    // Counting every QPushButton child proves there is no Cancel or other extra button.
    EXPECT_EQ(buttons.size(), 2);
    sheet.show();
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(DiagnosticsFixture, ABuildWithoutAVersionShowsNotInstalled) {
    services.ownVersion = "";
    DiagnosticsSheet sheet(services);
    // Row 2 is the version fact; an empty version is shown as Not Installed rather than as a
    // blank.
    EXPECT_EQ(sheet.factLabel(2)->text(), QStringLiteral("Not Installed"));
}

TEST_F(DiagnosticsFixture, PlayerRowsComeFromTheProbeOnceShown) {
    const struct {
        std::string core, web;
        const char* media;  // the three media rows
        const char* browser;
    } cases[] = {
        {"0.35.1", "6.4.2", "libmpv 0.35.1, libavformat 59.27.100", "Qt WebEngine 6.4.2"},
        {"", "", "Not Installed", "Not Installed"},
        {"Unknown", "Unknown", "Not Installed", "Unknown"},
    };
    // Rows 0 to 2 share one media text and row 3 holds the browser engine. An empty core version
    // and Unknown both show Not Installed in the media rows, while an Unknown engine version is
    // shown as Unknown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        core = c.core;
        web = c.web;
        DiagnosticsSheet sheet(services);
        // The probe waits until the sheet is up.
        EXPECT_EQ(sheet.playerLabel(0)->text(), QStringLiteral("Getting Version"));
        // QTRY_COMPARE runs the event loop until the browser row matches or a timeout expires. The
        // media rows are checked only after that, once the probe has filled them in.
        QTRY_COMPARE(sheet.playerLabel(3)->text(), QString::fromLatin1(c.browser));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sheet.playerLabel(i)->text(), QString::fromLatin1(c.media)) << i;
    }
}

TEST_F(DiagnosticsFixture, CheckForUpgradeAnswers) {
    const struct {
        std::string answer;
        const char* informed;  // nullptr: nothing said
        const char* opened;    // nullptr: nothing opened
    } cases[] = {
        {"", "Latest version installed.", nullptr},
        {"https://example.test/get/myravia.htm", nullptr, "https://example.test/get/myravia.htm"},
        {"http://example.test/new", nullptr, "http://example.test/new"},
        // A failed query and an answer that is no web page are never opened.
        {"Unknown", "Cannot connect to server", nullptr},
        {"file:///etc/passwd", "Cannot connect to server", nullptr},
        {"javascript:alert(1)", "Cannot connect to server", nullptr},
        {"/usr/bin/xterm", "Cannot connect to server", nullptr},
    };
    // The recorders are cleared for each case so one query and at most one message or address are
    // counted per click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        informed.clear();
        opened.clear();
        queries.clear();
        DiagnosticsSheet sheet(services);
        QTest::mouseClick(sheet.upgradeButton(), Qt::LeftButton);
        ASSERT_EQ(queries.size(), 1u);
        // The query carries the product code, the installed version and mode 1.
        EXPECT_EQ(queries[0], "Quorvix 3.2.7 1");
        if (c.informed) {
            ASSERT_EQ(informed.size(), 1u);
            EXPECT_EQ(informed[0], QString::fromLatin1(c.informed));
        } else {
            EXPECT_TRUE(informed.empty());
        }
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], QString::fromLatin1(c.opened));
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

}  // namespace

/*
 * Tests the options sheet and its six pages against a fixture that points AppPaths at a temporary
 * folder, opens a fresh settings file there, and replaces each outside effect with a lambda that
 * records into a vector or counter. The replaced effects include messages, questions, opening
 * addresses, closing the window, version probes and upgrade queries. Each test builds a whole
 * sheet or a single page from that services bundle, drives widgets by clicking or setting text,
 * and then checks both the widgets and what reached the settings store or the recorders. Tests
 * that need other services copy the fixture's bundle and change one member, so the recorders stay
 * shared.
 */
#include "base/app_paths.h"
#include "base/download_cache.h"
#include "base/settings_store.h"
#include "media/file_type_table.h"
#include "options/about_page.h"
#include "options/associations_page.h"
#include "options/general_page.h"
#include "options/hot_keys_page.h"
#include "options/options_sheet.h"
#include "options/services_page.h"
#include "options/tools_upgrade_page.h"
#include "support/fake_associations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <mutex>

using namespace myravia;
using myravia::test::FakeAssociations;
namespace fs = std::filesystem;

namespace {

// Each test gets its own QTemporaryDir, so keys written by one test never reach another; the
// recorders start empty or zero and are read after the actions.
class SheetFixture : public ::testing::Test {
protected:
    // AppPaths is redirected before the store is opened, so paths resolved through it land under
    // the temporary folder (the Services test builds its files in that same "home").
    void SetUp() override {
        AppPaths::overrideRoot(dir.filePath("home").toStdString());
        settings = std::make_unique<SettingsStore>(dir.filePath("player.ini").toStdString());
        services.settings = settings.get();
        services.associations = &associations;
        // Counts calls, so a test can tell whether an apply reached the window's always-on-top
        // handler and how often.
        services.reapplyAlwaysOnTop = [this] { ++reapplied; };
        services.inform = [this](const QString& text) { informed.push_back(text); };
        // Records the question and returns answerYes, which a test sets before the click to pick
        // the user's reply.
        services.askYesNo = [this](const QString& text) {
            asked.push_back(text);
            return answerYes;
        };
        services.openAddress = [this](const QString& address) { opened.push_back(address); };
        services.closeMainWindow = [this] { ++closed; };
        // The version strings are fixed so that label texts can be checked exactly; for example,
        // the first two make "libmpv 0.35.1, libavformat 59.27.100".
        services.mediaCoreVersion = [] { return std::string("0.35.1"); };
        services.formatLibraryVersion = [] { return std::string("59.27.100"); };
        services.webEngineVersion = [] { return std::string("6.4.2"); };
        // Each query is recorded as "code installed mode", e.g. "WMP 0.35.1 0". The answer is
        // whatever nextAnswer holds when the call is made, so a test sets it before clicking.
        services.queryUpgrade = [this](const std::string& installed, const std::string& code, int mode) {
            queries.push_back(code + " " + installed + " " + std::to_string(mode));
            return UpgradeDecision::Result{nextAnswer, ""};
        };
    }

    // Declared before settings, so the store is destroyed first, while its folder still exists.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> settings;
    FakeAssociations associations;
    OptionsServices services;
    int reapplied = 0;
    int closed = 0;
    // False by default, so any question that a test does not prepare for is answered No.
    bool answerYes = false;
    std::string nextAnswer;
    std::vector<QString> informed, asked, opened;
    std::vector<std::string> queries;
};

// The default "x" makes a non-empty file; an existing file at the path is overwritten.
void writeFile(const fs::path& path, const std::string& bytes = "x") { std::ofstream(path) << bytes; }

}  // namespace

// The start page only picks the current tab. Its index is the tab position, e.g. Services is 4
// because Tools Upgrade and Hot Keys sit between Associations and it.
TEST_F(SheetFixture, SheetTitlePagesAndStartPage) {
    const struct {
        OptionsPage start;
        int index;
    } cases[] = {{OptionsPage::General, 0},
                 {OptionsPage::Associations, 1},
                 {OptionsPage::Services, 4},
                 {OptionsPage::About, 5}};
    for (const auto& c : cases) {
        OptionsSheet sheet(services, c.start);
        EXPECT_EQ(sheet.windowTitle(), "Options");
        ASSERT_EQ(sheet.tabs()->count(), 6);
        EXPECT_EQ(sheet.tabs()->tabText(0), "General");
        EXPECT_EQ(sheet.tabs()->tabText(1), "Associations");
        EXPECT_EQ(sheet.tabs()->tabText(2), "Tools Upgrade");
        EXPECT_EQ(sheet.tabs()->tabText(3), "Hot Keys");
        EXPECT_EQ(sheet.tabs()->tabText(4), "Services");
        EXPECT_EQ(sheet.tabs()->tabText(5), "About");
        EXPECT_EQ(sheet.tabs()->currentIndex(), c.index);
        // A sheet that has just opened has no change to apply.
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
    }
}

// Stored numbers map to radio ids: 0 gives button 0, and 1 or any other number gives button 1
// (e.g. StayOnEnd 7 checks id 1). A missing key falls back to 1 for finished and 0 for stopping.
TEST_F(SheetFixture, GeneralPageReadsTheStoredChoices) {
    const struct {
        int stayOnEnd, stayOnStop;  // -1: not stored
        int finishedChosen, stoppingChosen;
    } cases[] = {
        {-1, -1, 1, 0},  // the defaults: go back when finished, stay when stopping
        {1, 0, 1, 0},
        {0, 1, 0, 1},
        {7, 2, 1, 1},  // any other stored number is the second button
    };
    for (const auto& c : cases) {
        // Each case gets its own store, so a key marked -1 is truly absent rather than left over
        // from an earlier case.
        QTemporaryDir d;
        SettingsStore store(d.filePath("p.ini").toStdString());
        if (c.stayOnEnd >= 0) store.writeInt("Options", "StayOnEnd", c.stayOnEnd);
        if (c.stayOnStop >= 0) store.writeInt("Options", "StayOnStop", c.stayOnStop);
        // Copies the fixture's bundle and swaps only the store, so the recorders still work.
        OptionsServices s = services;
        s.settings = &store;
        GeneralPage page(s);
        EXPECT_EQ(page.finishedGroup()->checkedId(), c.finishedChosen) << c.stayOnEnd;
        EXPECT_EQ(page.stoppingGroup()->checkedId(), c.stoppingChosen) << c.stayOnStop;
        if (c.finishedChosen == 1) {
            EXPECT_EQ(page.finishedGroup()->checkedButton()->text(), "Go back to previous window");
        }
    }
    // With the fixture's empty store, these are the shown defaults: AlwaysOnTop on, OpenNewWindow
    // off, repeat count "1".
    GeneralPage page(services);
    EXPECT_TRUE(page.checkBox("AlwaysOnTop")->isChecked());
    EXPECT_FALSE(page.checkBox("OpenNewWindow")->isChecked());
    EXPECT_EQ(page.checkBox("ResizeToOriginal")->text(),
              "Always resize Myravia to the media file's original size.");
    EXPECT_EQ(page.repeatEdit()->text(), "1");
}

// Two paths are checked: keys typed into the edit are filtered as they arrive, and text set
// directly is range-checked at apply.
TEST_F(SheetFixture, RepeatCountOutsideItsRangeIsRefused) {
    GeneralPage typed(services);
    typed.repeatEdit()->clear();
    // The minus sign is dropped at the keyboard, so the field never holds it.
    QTest::keyClicks(typed.repeatEdit(), "-5");
    EXPECT_FALSE(typed.repeatEdit()->text().contains('-'));

    // The range taken is 0 to 2147483647. One past that, empty text, a negative number and letters
    // are each refused.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"-5", false},  {"", false}, {"2147483648", false},
                 {"abc", false}, {"0", true}, {"2147483647", true}};
    for (const auto& c : cases) {
        // Stores 3 before each case, so a refusal shows up as the stored value left at 3.
        settings->writeInt("Options", "PlaylistCount", 3);
        informed.clear();
        GeneralPage page(services);
        // Pasted or set text bypasses the keyboard: the range check still holds at Apply.
        page.repeatEdit()->setText(QString::fromLatin1(c.text));
        // A refusal makes apply return false and inform the user. An accepted value is written as
        // an int, e.g. "0" stores 0.
        EXPECT_EQ(page.apply(), c.accepted) << c.text;
        EXPECT_EQ(informed.empty(), c.accepted) << c.text;
        // The -9 fallback can never pass for a written value, so a missing key would fail the
        // check.
        EXPECT_EQ(settings->readInt("Options", "PlaylistCount", -9),
                  c.accepted ? QString::fromLatin1(c.text).toInt() : 3)
            << c.text;
    }
}

// Applying through the sheet writes all eight General keys, untouched ones included, calls
// reapplyAlwaysOnTop once, and disables Apply again.
TEST_F(SheetFixture, ApplyWritesTheKeysAndTellsTheWindow) {
    // Stored as 1 so that the click below turns it off, and 0 is then expected.
    settings->writeInt("Options", "AlwaysOnTop", 1);
    OptionsSheet sheet(services, OptionsPage::General);
    GeneralPage* page = sheet.general();
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    page->checkBox("AlwaysOnTop")->click();
    // Any single change on a page enables Apply.
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    page->checkBox("OpenNewWindow")->click();
    // Finished button 0 stores StayOnEnd 0; stopping button 1 stores StayOnStop 1.
    page->finishedGroup()->button(0)->click();
    page->stoppingGroup()->button(1)->click();
    page->repeatEdit()->setText(QStringLiteral("12"));
    sheet.applyButton()->click();

    EXPECT_EQ(reapplied, 1);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // The three boxes that were never clicked (ResizeToOriginal, ShowUpgradeNotify, ShowMoreInfo)
    // are written with their shown value 1.
    const struct {
        const char* key;
        int value;
    } written[] = {{"AlwaysOnTop", 0},       {"OpenNewWindow", 1}, {"ResizeToOriginal", 1},
                   {"ShowUpgradeNotify", 1}, {"ShowMoreInfo", 1},  {"StayOnEnd", 0},
                   {"StayOnStop", 1},        {"PlaylistCount", 12}};
    for (const auto& w : written) EXPECT_EQ(settings->readInt("Options", w.key, -1), w.value) << w.key;
}

// OK applies only pages that were shown. Opening on About and accepting writes neither General's
// nor Associations' keys.
TEST_F(SheetFixture, OkAppliesOnlyThePagesThatWereShown) {
    {
        OptionsSheet sheet(services, OptionsPage::About);
        sheet.accept();
        // -1 means the key is absent, so General was not applied.
        EXPECT_EQ(settings->readInt("Options", "AlwaysOnTop", -1), -1);
        EXPECT_EQ(settings->readInt("Options", "ShowDefaultDialog", -1), -1);
        EXPECT_EQ(reapplied, 0);
    }
    {
        OptionsSheet sheet(services, OptionsPage::About);
        // Showing General once is enough for OK to write its defaults and call reapply.
        sheet.showPage(OptionsPage::General);
        sheet.accept();
        EXPECT_EQ(settings->readInt("Options", "AlwaysOnTop", -1), 1);
        EXPECT_EQ(reapplied, 1);
    }
    {
        // A refused page keeps the sheet open, on that page.
        OptionsSheet sheet(services, OptionsPage::General);
        sheet.general()->repeatEdit()->setText(QStringLiteral("-1"));
        // Leaving the refused page before OK checks that the sheet returns to it, not just stays
        // where it is.
        sheet.showPage(OptionsPage::HotKeys);
        // Shown so that isVisible can reveal whether accept closed the dialog.
        sheet.show();
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.currentPage(), OptionsPage::General);
        // Closes the sheet without applying anything.
        sheet.reject();
    }
}

// Delete Files removes names such as mvtmp_1 and mvCache.csf, plus a link, from the cache folder
// only. It keeps keep.txt and everything outside the folder, and it resets the in-memory index.
TEST_F(SheetFixture, DeleteFilesEmptiesTheCacheAndNothingElse) {
    const fs::path root = dir.path().toStdString();
    const fs::path cacheFolder = root / "Cache";
    const fs::path outside = root / "outside";
    fs::create_directories(cacheFolder);
    fs::create_directories(outside);
    writeFile(cacheFolder / "mvtmp_1", "movie");
    writeFile(cacheFolder / "mvCache.csf", "");
    writeFile(cacheFolder / "keep.txt");
    // A file with a cache-like name outside the folder proves that deletion stays inside the cache
    // folder.
    writeFile(outside / "mvtmp_9", "not ours");
    writeFile(outside / "precious");
    // A link inside the folder goes; what it points at stays.
    fs::create_symlink(outside / "precious", cacheFolder / "mvtmp_2");

    // The cache holds this mutex, and lock is declared first, so it outlives cache.
    std::mutex lock;
    DownloadCache cache(cacheFolder.string(), lock);
    // One entry, pointing at mvtmp_1, so that Snapshot can show the index was emptied.
    cache.Append(CacheEntry{"http://guide.test/top.swf", (cacheFolder / "mvtmp_1").string(), {}, {}});
    // The numbering is moved past 1; after the delete, AllocateCacheFile hands out mvtmp_1 again,
    // which shows that the counter was reset too.
    cache.NextNumber() = 2;
    services.cache = &cache;
    GeneralPage page(services);
    page.deleteFilesButton()->click();

    EXPECT_FALSE(fs::exists(cacheFolder / "mvtmp_1"));
    EXPECT_FALSE(fs::exists(cacheFolder / "mvCache.csf"));
    EXPECT_FALSE(fs::is_symlink(cacheFolder / "mvtmp_2"));
    EXPECT_TRUE(fs::exists(cacheFolder / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "precious"));
    EXPECT_TRUE(fs::exists(outside / "mvtmp_9"));
    EXPECT_TRUE(cache.Snapshot().empty());
    EXPECT_EQ(cache.AllocateCacheFile(), (cacheFolder / "mvtmp_1").string());

    // A cache folder that is itself a link is not followed.
    const fs::path linked = root / "linkedCache";
    // The linked folder leads to outside, which holds mvtmp_9; that file surviving shows the link
    // was not followed.
    fs::create_directory_symlink(outside, linked);
    OptionsServices noCache = services;
    // With no cache object, the page works from services.cacheFolder alone.
    noCache.cache = nullptr;
    noCache.cacheFolder = linked.string();
    GeneralPage linkedPage(noCache);
    linkedPage.deleteFilesButton()->click();
    EXPECT_TRUE(fs::exists(outside / "mvtmp_9"));

    // Before the player holds an index (the start-up prompt) the folder alone is emptied.
    writeFile(cacheFolder / "mvtmp_4");
    // Same folder, now reached directly: mvtmp_4 must go without any index present.
    noCache.cacheFolder = cacheFolder.string();
    GeneralPage early(noCache);
    early.deleteFilesButton()->click();
    EXPECT_FALSE(fs::exists(cacheFolder / "mvtmp_4"));
}

// After associateAll, one type is marked false and so shows unchecked. Unchecking one more and
// pressing OK restores only that one, leaves the other alone, and stores ShowDefaultDialog 1.
TEST_F(SheetFixture, AssociationsShowAndChangeOnlyWhatTheUserChanged) {
    associations.associateAll();
    const std::string partly = "MIDI file";
    associations.associated[partly] = false;  // counts as not associated
    const auto types = FileTypeTable::types();
    // A row index into the type table; the name is read from the table, so the checks hold
    // whatever sits in row 3.
    const int unchecked = 3;  // "Real Media file"
    const std::string uncheckedName(types[unchecked].description);

    OptionsSheet sheet(services, OptionsPage::Associations);
    QListWidget* list = sheet.associations()->typeList();
    ASSERT_EQ(list->count(), static_cast<int>(types.size()));
    for (int i = 0; i < list->count(); ++i) {
        const std::string name(types[static_cast<std::size_t>(i)].description);
        // Each item starts with the type's description; more text follows, such as the MIME list
        // checked in the next test.
        EXPECT_EQ(list->item(i)->text().toStdString().substr(0, name.size()), name);
        EXPECT_EQ(list->item(i)->checkState() == Qt::Checked, name != partly) << name;
    }
    list->item(unchecked)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    sheet.okButton()->click();

    // Only the type the user unchecked is restored; the already-unchecked MIDI row was never
    // touched, so nothing is done to it.
    EXPECT_EQ(associations.restored, std::vector<std::string>{uncheckedName});
    for (const auto& type : types) {
        const std::string name(type.description);
        EXPECT_EQ(associations.isTypeAssociated(type.description), name != uncheckedName && name != partly)
            << name;
    }
    // With the startup box left alone, the key is written as 1; the next test clicks the box and
    // gets 0.
    EXPECT_EQ(settings->readInt("Options", "ShowDefaultDialog", -1), 1);
}

// Selecting a row fills the description from that type. The page also offers Select All, and the
// startup box writes ShowDefaultDialog.
TEST_F(SheetFixture, AssociationsDescribeTheSelectedTypeAndSelectAll) {
    OptionsSheet sheet(services, OptionsPage::Associations);
    AssociationsPage* page = sheet.associations();
    // The description's own "file" is not said twice; other descriptions read as they are.
    const std::pair<int, const char*> described[] = {
        {0, "The Quick Time file format(s) include files with .mov .qt extensions"},
        {8, "The MP3 Format Sound file format(s) include files with .mp3 .m3u extensions"},
    };
    // Changing the current row is what updates the description label.
    for (const auto& [row, text] : described) {
        page->typeList()->setCurrentRow(row);
        EXPECT_EQ(page->descriptionText()->text(), text);
    }
    // Each line names the type and the MIME types it claims.
    const std::pair<const char*, const char*> listed[] = {
        {"MPEG-4 video file", "video/mp4"}, {"Matroska video file", "video/x-matroska"},
        {"WebM video file", "video/webm"},  {"Ogg audio file", "audio/ogg"},
        {"FLAC audio file", "audio/flac"},  {"MP3 Format Sound", "audio/mpeg"},
    };
    for (const auto& [type, mime] : listed) {
        // The " (" after the name keeps a match to that exact type's line; exactly one line must
        // match.
        const auto found = page->typeList()->findItems(QString::fromUtf8(type) + " (", Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << type;
        EXPECT_TRUE(found.front()->text().contains(QString::fromUtf8(mime)))
            << found.front()->text().toStdString();
    }
    // Toggling the startup box here is what turns ShowDefaultDialog into 0 below.
    page->startupCheck()->click();
    page->selectAllButton()->click();
    for (int i = 0; i < page->typeList()->count(); ++i)
        EXPECT_EQ(page->typeList()->item(i)->checkState(), Qt::Checked);
    // With every type checked, applying makes the fake the default player and restores nothing.
    sheet.applyButton()->click();
    EXPECT_TRUE(associations.isDefaultPlayer());
    EXPECT_TRUE(associations.restoreCalls.empty());
    EXPECT_EQ(settings->readInt("Options", "ShowDefaultDialog", -1), 0);
}

// Showing the page starts a 10 ms probe timer instead of probing at once. The test calls probeAll
// itself rather than waiting for the timer.
TEST_F(SheetFixture, ToolsUpgradeProbesOnActivationAndShowsEachAnswer) {
    OptionsSheet sheet(services, OptionsPage::General);
    ToolsUpgradePage* page = sheet.toolsUpgrade();
    sheet.showPage(OptionsPage::ToolsUpgrade);
    EXPECT_TRUE(page->probeTimer()->isActive());
    EXPECT_EQ(page->probeTimer()->interval(), 10);
    // No version is filled in until the probe runs.
    EXPECT_TRUE(page->versionLabel(0)->text().isEmpty());
    page->probeAll();
    EXPECT_EQ(page->versionLabel(0)->text(), "libmpv 0.35.1, libavformat 59.27.100");
    EXPECT_EQ(page->versionLabel(3)->text(), "Qt WebEngine 6.4.2");
    EXPECT_TRUE(page->netscapeRow()->isHidden());

    // Cases: an empty answer means up to date (check mark, version kept); "Unknown" gives a red
    // cross and "Cannot connect to server"; a web address shows the upgrade button, which opens
    // it; a non-web answer gets a cross, but no button and nothing opened.
    const struct {
        const char* answer;
        const char* mark;
        bool red;
        const char* version;
        bool upgradeShown;
    } cases[] = {
        {"", ToolsUpgradePage::kCheckMark, false, "libmpv 0.35.1, libavformat 59.27.100", false},
        {"Unknown", ToolsUpgradePage::kCross, true, "Cannot connect to server", false},
        {"http://dl.test/mpv.zip", ToolsUpgradePage::kCross, true, "libmpv 0.35.1, libavformat 59.27.100",
         true},
        // An answer that is no web address is never opened.
        {"file:///usr/bin/xterm", ToolsUpgradePage::kCross, true, "libmpv 0.35.1, libavformat 59.27.100",
         false},
    };
    for (const auto& c : cases) {
        queries.clear();
        opened.clear();
        nextAnswer = c.answer;
        // One check queries the four rows in order, each with mode 0. The fourth row sends the web
        // engine version; the others send the media core version.
        page->checkButton()->click();
        EXPECT_EQ(queries,
                  (std::vector<std::string>{"WMP 0.35.1 0", "RN 0.35.1 0", "QT 0.35.1 0", "IE 6.4.2 0"}));
        EXPECT_EQ(page->markLabel(0)->text(), QString::fromUtf8(c.mark)) << c.answer;
        EXPECT_EQ(page->markLabel(0)->styleSheet().contains("red"), c.red) << c.answer;
        EXPECT_EQ(page->versionLabel(0)->text(), c.version) << c.answer;
        // Every row gets the same answer, so row 2's button stands for all rows.
        EXPECT_EQ(page->upgradeButton(2)->isHidden(), !c.upgradeShown) << c.answer;
        // An empty opened list after this click therefore shows that the handler itself declines,
        // not merely that the button is hidden.
        page->upgradeButton(2)->click();  // a hidden button's click still runs its handler
        EXPECT_EQ(opened, c.upgradeShown ? std::vector<QString>{QString::fromLatin1(c.answer)}
                                         : std::vector<QString>{})
            << c.answer;
    }
    // Shown again: probed anew, the old answers gone.
    sheet.showPage(OptionsPage::HotKeys);
    // Leaving and coming back triggers a fresh probe and clears the old marks and buttons.
    sheet.showPage(OptionsPage::ToolsUpgrade);
    EXPECT_TRUE(page->upgradeButton(2)->isHidden());
    EXPECT_TRUE(page->markLabel(0)->text().isEmpty());
}

// With no query function, every row reads "Cannot connect to server" with a cross. An empty web
// engine version shows row 3 as "Not Installed".
TEST_F(SheetFixture, ToolsUpgradeWithoutAServerCannotConnect) {
    services.queryUpgrade = nullptr;  // no "UpgradeServer" in the settings
    services.webEngineVersion = [] { return std::string(); };
    ToolsUpgradePage page(services);
    page.probeAll();
    EXPECT_EQ(page.versionLabel(3)->text(), "Not Installed");
    page.checkForUpgrades();
    // All kRows rows are checked, not only the ones that are shown.
    for (int row = 0; row < ToolsUpgradePage::kRows; ++row) {
        EXPECT_EQ(page.versionLabel(row)->text(), "Cannot connect to server") << row;
        EXPECT_EQ(page.markLabel(row)->text(), QString::fromUtf8(ToolsUpgradePage::kCross)) << row;
    }
}

// The web view is made on the first showing of About and never again. Its address is a local file
// URL ending in about.htm.
TEST_F(SheetFixture, AboutPageMakesItsWebViewOnlyWhenShown) {
    std::vector<QString> addresses;
    // Records each address and returns a plain label, so no real web view is needed.
    services.makeWebView = [&addresses](QWidget* parent, const QString& address) -> QWidget* {
        addresses.push_back(address);
        return new QLabel(address, parent);
    };
    OptionsSheet sheet(services, OptionsPage::General);
    EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(sheet.about()->webView(), nullptr);
    sheet.showPage(OptionsPage::About);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_TRUE(addresses[0].startsWith("file:///"));
    EXPECT_TRUE(addresses[0].endsWith("/about.htm"));
    EXPECT_NE(sheet.about()->webView(), nullptr);
    sheet.showPage(OptionsPage::General);
    sheet.showPage(OptionsPage::About);
    // The second showing reuses the view, so the factory has still been called once.
    EXPECT_EQ(addresses.size(), 1u);
    EXPECT_EQ(sheet.about()->linkLabel()->text().contains(AboutPage::kInternalName), true);
    EXPECT_EQ(sheet.about()->updateButton()->text(), "Check for &Update");

    // Without a web view the page still shows.
    services.makeWebView = [](QWidget*, const QString&) -> QWidget* { return nullptr; };
    OptionsSheet bare(services, OptionsPage::About);
    EXPECT_EQ(bare.about()->webView(), nullptr);
    EXPECT_TRUE(bare.about()->updateButton()->isEnabled());
}

// The update check sends "Quorvix 1.00 1" (the tools page uses mode 0). An empty answer informs
// "Latest version installed."; a web address asks about exiting, opens the address whatever the
// reply, and closes only on Yes; "Unknown" or a non-web answer reports "Cannot connect to server".
TEST_F(SheetFixture, AboutCheckForUpdateActsOnTheAnswer) {
    const struct {
        const char* answer;
        bool yes;
        const char* informedText;  // "" when nothing is said
        bool askedToExit;
        bool openedAddress;
        int closes;
    } cases[] = {
        {"", false, "Latest version installed.", false, false, 0},
        {"http://dl.test/myravia.exe", true, "", true, true, 1},
        {"http://dl.test/myravia.exe", false, "", true, true, 0},
        {"Unknown", true, "Cannot connect to server", false, false, 0},
        {"file:///etc/passwd", true, "Cannot connect to server", false, false, 0},
    };
    for (const auto& c : cases) {
        informed.clear();
        asked.clear();
        opened.clear();
        queries.clear();
        closed = 0;
        nextAnswer = c.answer;
        answerYes = c.yes;
        AboutPage page(services);
        page.updateButton()->click();
        EXPECT_EQ(queries, std::vector<std::string>{"Quorvix 1.00 1"});
        // An empty C string in the table means no message is expected at all.
        EXPECT_EQ(informed, c.informedText[0] ? std::vector<QString>{c.informedText} : std::vector<QString>{})
            << c.answer;
        EXPECT_EQ(asked.size(), c.askedToExit ? 1u : 0u) << c.answer;
        if (c.askedToExit) {
            EXPECT_EQ(asked[0],
                      "To upgrade properly, we higly recommend that you exit Myravia.  Do you want to exit?");
        }
        EXPECT_EQ(opened.size(), c.openedAddress ? 1u : 0u) << c.answer;
        EXPECT_EQ(closed, c.closes) << c.answer;
    }
}

// The hot keys page has four picture labels and a text label naming each key.
TEST_F(SheetFixture, HotKeysPageNamesTheFourKeys) {
    HotKeysPage page;
    QStringList texts;
    int pictures = 0;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        // Labels with a pixmap are counted apart from labels with text.
        if (!label->pixmap().isNull()) ++pictures;
        if (!label->text().isEmpty()) texts << label->text();
    }
    EXPECT_EQ(pictures, 4);
    for (const char* text : {"Maximize/Restore Toggle Key", "Guide/Player Toggle Key",
                             "Minimize/Restore Toggle Key", "Full Screen/Restore Toggle Key"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
}

// The Services page shows the five keys as the player reads them (defaults
// included), takes a file from its choosers, refuses a bad value with a
// message (writing nothing), and writes what it takes.
TEST_F(SheetFixture, ServicesPageReadsChecksAndWritesTheFiveKeys) {
    using F = ServicesPage::Field;
    // A stored guide server shows as stored, while unset fields show the player's defaults, e.g.
    // the CDDB address.
    settings->writeString("Options", "GuideServer", "http://guide.example:8080");
    const fs::path home = dir.filePath("home").toStdString();
    fs::create_directories(home);
    const fs::path font = home / "piano.sf2";
    // font gets a header that the page takes as a sound font; notFont's header is refused with "is
    // not a sound font".
    writeFile(font, std::string("RIFF\x10\0\0\0sfbkLIST", 16));
    const fs::path notFont = home / "notes.sf2";
    writeFile(notFont, "RIFF....WAVEfmt ");
    const fs::path track = home / "disc.bin";
    // disc.bin is the file that disc.cue names, so the cue counts as a disc image; bad.cue names
    // gone.bin, which does not exist.
    writeFile(track, std::string(2352 * 75, '\0'));
    const fs::path cue = home / "disc.cue";
    writeFile(cue, "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    const fs::path badCue = home / "bad.cue";
    writeFile(badCue, "FILE \"gone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");

    std::vector<QString> choosers;
    QString nextChoice;
    // Records title and filter and returns nextChoice; an empty nextChoice acts as a cancelled
    // chooser.
    services.chooseFile = [&](const QString& title, const QString&, const QString& filter) {
        choosers.push_back(title + " | " + filter);
        return nextChoice;
    };
    OptionsSheet sheet(services, OptionsPage::Services);
    ServicesPage* page = sheet.services();
    ASSERT_NE(page, nullptr);
    // As the player reads them: a stored value, or the default where one exists.
    EXPECT_EQ(page->Edit(F::GuideServer)->text(), "http://guide.example:8080");
    EXPECT_EQ(page->Edit(F::UpgradeServer)->text(), "");
    EXPECT_EQ(page->Edit(F::CddbServer)->text(), "http://gnudb.gnudb.org/~cddb/cddb.cgi");
    EXPECT_EQ(page->Edit(F::CdDevice)->text(), "");
    // The guide server has no chooser, so its browse button is null.
    EXPECT_EQ(page->BrowseButton(F::GuideServer), nullptr);

    // The choosers fill their fields; a cancelled one leaves the field alone.
    nextChoice = QString::fromStdString(cue.string());
    page->BrowseButton(F::CdDevice)->click();
    EXPECT_EQ(page->Edit(F::CdDevice)->text(), nextChoice);
    // A field filled by a chooser counts as a change.
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    nextChoice.clear();
    page->BrowseButton(F::SoundFont)->click();
    EXPECT_EQ(page->Edit(F::SoundFont)->text(), "");
    ASSERT_EQ(choosers.size(), 2u);
    EXPECT_TRUE(choosers[0].contains("*.cue")) << choosers[0].toStdString();
    EXPECT_TRUE(choosers[1].contains("*.sf2")) << choosers[1].toStdString();

    // Each case puts one bad value in one field and expects apply to fail, exactly one message
    // containing the given part, and nothing written.
    const struct {
        const char* what;
        F field;
        std::string value;
        const char* message;  // part of the message; nullptr: taken
    } cases[] = {
        {"a guide server with a path", F::GuideServer, "http://guide.example/v2", "The guide server must be"},
        {"a guide server of another scheme", F::GuideServer, "ftp://guide.example",
         "The guide server must be"},
        {"an upgrade server with a bad port", F::UpgradeServer, "http://up.example:99999",
         "The upgrade server must be"},
        {"a CD database without its path", F::CddbServer, "http://cddb.example", "The CD database must be"},
        {"a CD database over https", F::CddbServer, "https://cddb.example/cddb.cgi",
         "The CD database must be"},
        {"no CD drive there", F::CdDevice, (home / "none").string(), "There is no CD drive or disc image at"},
        {"a plain file as CD drive", F::CdDevice, font.string(), "is neither a CD drive nor a disc image"},
        {"a disc image naming a missing file", F::CdDevice, badCue.string(), "which is missing"},
        {"no sound font there", F::SoundFont, (home / "none.sf2").string(), "There is no file at"},
        {"a file that is no sound font", F::SoundFont, notFont.string(), "is not a sound font"},
        {"a folder as sound font", F::SoundFont, home.string(), "There is no file at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* edit = page->Edit(c.field);
        const QString before = edit->text();
        edit->setText(QString::fromStdString(c.value));
        informed.clear();
        EXPECT_FALSE(sheet.applyShownPages());
        ASSERT_EQ(informed.size(), 1u);
        EXPECT_TRUE(informed[0].contains(QString::fromLatin1(c.message))) << informed[0].toStdString();
        // CdDevice already holds the chosen cue in its edit; finding it still "unset" shows that
        // one refusal stops all writing, valid fields included.
        EXPECT_EQ(settings->readString("Options", "CdDevice", "unset"), "unset");
        // Restores the field, so the next case fails only because of its own field.
        edit->setText(before);
    }

    // Taken: blanks and a server's closing slash are dropped; empty means the player's own choice.
    page->Edit(F::GuideServer)->setText(QStringLiteral("  https://[::1]:8443/ "));
    page->Edit(F::UpgradeServer)->setText(QStringLiteral("http://up.example"));
    // Stored as an empty string: the "unset" fallback shows that the key was written, not skipped.
    page->Edit(F::CddbServer)->setText(QString());
    page->Edit(F::SoundFont)->setText(QString::fromStdString(font.string()));
    informed.clear();
    EXPECT_TRUE(sheet.applyShownPages());
    EXPECT_TRUE(informed.empty());
    EXPECT_EQ(settings->readString("Options", "GuideServer", ""), "https://[::1]:8443");
    EXPECT_EQ(settings->readString("Options", "UpgradeServer", ""), "http://up.example");
    EXPECT_EQ(settings->readString("Options", "CddbServer", "unset"), "");
    EXPECT_EQ(settings->readString("Options", "CdDevice", ""), cue.string());
    EXPECT_EQ(settings->readString("Options", "SoundFont", ""), font.string());
    // After apply, the edit shows the cleaned value that was stored.
    EXPECT_EQ(page->Edit(F::GuideServer)->text(), "https://[::1]:8443");
}

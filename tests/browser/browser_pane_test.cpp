/*
 * Tests the skinned browser pane against a fake page view, so each command click, history change
 * and link can be checked as the list of calls the page received. The fixture shows a frameless
 * main window at 100,100, 481 by 284, and its corners fix every docking position expected below.
 * Each pane gets a factory that records the view it makes. The view only exists after the first
 * showWith or showAsLastLeft. Reactions the pane queues are seen only after processEvents, which
 * the tests run after each click, move and link.
 */
#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "browser/local_page_view.h"
#include "browser/web_view_loader.h"
#include "skin/skin_button.h"
#include "support/skin_fixture.h"
#include "support/fake_page_view.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::FakePageView;
using myravia::test::SkinFixture;

namespace {

// Set as the home address by Make; Home, the Close button and a first showAsLastLeft navigate
// here.
constexpr const char* kHome = "http://home.test/";

class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window's geometry puts its right edge at 581 and its bottom at 384, the numbers
        // behind the docking checks.
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        main.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main.setGeometry(100, 100, 481, 284);
        main.show();
    }
    std::unique_ptr<BrowserPane> Make() {
        auto pane = std::make_unique<BrowserPane>(settings.get(), &main, &skins.manager());
        pane->setHomeAddress(kHome);
        // The pane owns the view through the returned unique_ptr while page keeps only a raw
        // pointer, so page is for use while that pane lives.
        pane->setPageViewFactory([this](QWidget* owner) {
            auto view = std::make_unique<FakePageView>(owner);
            page = view.get();
            return view;
        });
        return pane;
    }
    // Rejects a missing or hidden control, then clicks its centre and runs pending events so
    // queued reactions land before the caller checks.
    static void Click(QWidget* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        QCoreApplication::processEvents();
    }

    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    QWidget main;
    FakePageView* page = nullptr;
};

}  // namespace

TEST_F(BrowserFixture, MadeHiddenWithItsTitleAndNoWebEngineYet) {
    // Built without Make, so there is no factory and no home address; nothing has been shown, so
    // no view exists and the engine module stays unloaded.
    auto pane = std::make_unique<BrowserPane>(settings.get(), &main, &skins.manager());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(pane->windowTitle(), "Myravia Browser");
    EXPECT_EQ(pane->pageView(), nullptr);
    EXPECT_FALSE(WebViewLoader::Loaded());
}

TEST_F(BrowserFixture, ButtonsShowTheirTipsAndDriveThePage) {
    auto pane = Make();
    pane->showWith("http://a.test/page.html");
    ASSERT_NE(page, nullptr);
    // Both history directions are enabled so that Back and Forward clicks reach the page.
    page->TellHistory(true, true);
    struct Case {
        BrowserPane::Command command;
        const char* tip;
        const char* call;  // what the page is asked to do
    };
    const Case cases[] = {
        {BrowserPane::Command::Back, "Back", "Back"},
        {BrowserPane::Command::Forward, "Forward", "Forward"},
        {BrowserPane::Command::Stop, "Stop", "Stop"},
        {BrowserPane::Command::Refresh, "Refresh", "Refresh"},
        {BrowserPane::Command::Home, "Home", "Navigate http://home.test/"},
        {BrowserPane::Command::Print, "Print", "Print"},
    };
    for (const Case& c : cases) {
        QWidget* control = pane->commandControl(c.command);
        ASSERT_NE(control, nullptr) << c.tip;
        // The built-in skin draws every button.
        EXPECT_NE(qobject_cast<SkinButton*>(control), nullptr) << c.tip;
        EXPECT_EQ(control->toolTip(), c.tip);
        // Cleared before each click so the check sees exactly the calls that click made.
        page->calls.clear();
        Click(control);
        EXPECT_EQ(page->calls, QStringList{c.call}) << c.tip;
    }
    using Command = BrowserPane::Command;
    // These act on the window itself, so they are only checked for a skin button and a tip, not
    // clicked.
    for (const auto& [command, tip] :
         {std::pair{Command::OpenUrl, "Open URL"}, std::pair{Command::Minimize, "Minimize"},
          std::pair{Command::Maximize, "Maximize"}, std::pair{Command::Close, "Close"}}) {
        ASSERT_NE(pane->commandControl(command), nullptr) << tip;
        EXPECT_NE(qobject_cast<SkinButton*>(pane->commandControl(command)), nullptr) << tip;
        EXPECT_EQ(pane->commandControl(command)->toolTip(), tip);
    }
}

TEST_F(BrowserFixture, BackAndForwardFollowThePageHistory) {
    auto pane = Make();
    pane->showWith("http://a.test/");
    // Before the page reports any history both buttons are disabled; after that they follow
    // TellHistory's two flags.
    EXPECT_FALSE(pane->commandControl(BrowserPane::Command::Back)->isEnabled());
    EXPECT_FALSE(pane->commandControl(BrowserPane::Command::Forward)->isEnabled());
    page->TellHistory(true, false);
    EXPECT_TRUE(pane->commandControl(BrowserPane::Command::Back)->isEnabled());
    EXPECT_FALSE(pane->commandControl(BrowserPane::Command::Forward)->isEnabled());
}

TEST_F(BrowserFixture, CloseOnlyHidesAndGoesHomeUnlessTheProgramExits) {
    auto pane = Make();
    pane->showWith("http://a.test/page.html");
    page->calls.clear();
    // The Close button hides the pane and sends the page home; closeForGood hides it and leaves
    // the page alone.
    Click(pane->commandControl(BrowserPane::Command::Close));
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(page->calls, QStringList{"Navigate http://home.test/"});

    pane->showWith("http://a.test/again.html");
    page->calls.clear();
    pane->closeForGood();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(page->calls.isEmpty());
}

TEST_F(BrowserFixture, TheBrowserCommandGoesHomeOnlyWhenNothingWasShown) {
    auto pane = Make();
    // A pane that has never shown anything goes to kHome; once an address has been shown, showing
    // again asks nothing of the page.
    pane->showAsLastLeft();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(page->Address(), kHome);
    pane->showWith("http://a.test/x.html");
    pane->hide();
    page->calls.clear();
    pane->showAsLastLeft();
    EXPECT_TRUE(page->calls.isEmpty());
}

TEST_F(BrowserFixture, ShowWithAddressResizesOnlyToASizeNotBelowItsOwn) {
    struct Case {
        const char* what;
        QSize requested;
        bool resized;
    };
    const Case cases[] = {
        {"larger", QSize(700, 350), true},
        {"narrower than the skin", QSize(400, 350), false},
        {"lower than the skin", QSize(700, 200), false},
        {"none", QSize(), false},
    };
    // Each case gets a fresh pane, whose first unsized show sets the size a request is measured
    // against; only a request at least that wide and that tall is applied, and the top-left corner
    // never moves.
    for (const Case& c : cases) {
        auto pane = Make();
        pane->showWith("http://a.test/first.html");
        const QRect before = pane->geometry();
        pane->showWith("http://a.test/help.html", c.requested);
        EXPECT_EQ(page->Address(), "http://a.test/help.html") << c.what;
        EXPECT_EQ(pane->currentAddress(), "http://a.test/help.html") << c.what;
        EXPECT_EQ(pane->geometry().topLeft(), before.topLeft()) << c.what;
        EXPECT_EQ(pane->size(), c.resized ? c.requested : before.size()) << c.what;
    }
}

TEST_F(BrowserFixture, ALinkToMediaGoesToThePlayerAndThePageStays) {
    auto pane = Make();
    QSignalSpy handed(pane.get(), &BrowserPane::mediaLinkOpened);
    pane->showWith("http://a.test/page.html");
    // ClickLink returns false when the pane refuses the navigation; the signal is queued, so it
    // appears only after processEvents, and an ordinary page link is let through with no signal.
    EXPECT_FALSE(page->ClickLink("http://a.test/clips/trailer.wmv"));
    EXPECT_EQ(page->Address(), "http://a.test/page.html");
    EXPECT_TRUE(handed.isEmpty());  // told after the page has refused the link
    QCoreApplication::processEvents();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.at(0).at(0).toString(), "http://a.test/clips/trailer.wmv");

    EXPECT_TRUE(page->ClickLink("http://a.test/next.html"));
    QCoreApplication::processEvents();
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(BrowserFixture, OpenUrlStartsWithTheCurrentAddressAndGoesToWhatWasTyped) {
    auto pane = Make();
    pane->showWith("http://a.test/page.html");
    QStringList asked;
    QList<QStringList> listed;
    QString answer = "http://typed.test/";
    // Stands in for the Open URL dialog: it gets the current address and the typed list and
    // returns the address to open.
    pane->setUrlAsker([&](const QString& current, const QStringList& typed) {
        asked << current;
        listed << typed;
        return answer;
    });
    page->calls.clear();
    Click(pane->commandControl(BrowserPane::Command::OpenUrl));
    EXPECT_EQ(asked, QStringList{"http://a.test/page.html"});
    EXPECT_EQ(page->calls, QStringList{"Navigate http://typed.test/"});
    answer = "http://second.test/";
    // This navigation is not checked; it only adds to the list that the third dialog receives.
    Click(pane->commandControl(BrowserPane::Command::OpenUrl));
    // An empty answer navigates nowhere.
    answer.clear();
    page->calls.clear();
    Click(pane->commandControl(BrowserPane::Command::OpenUrl));
    EXPECT_TRUE(page->calls.isEmpty());
    // Each dialog lists what was typed before it, newest first.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], QStringList{});
    EXPECT_EQ(listed[1], QStringList{"http://typed.test/"});
    EXPECT_EQ(listed[2], (QStringList{"http://second.test/", "http://typed.test/"}));
}

TEST_F(BrowserFixture, SearchGoesToTheSearchPage) {
    auto pane = Make();
    pane->showWith("http://a.test/");
    QWidget* search = pane->commandControl(BrowserPane::Command::Search);
    ASSERT_NE(search, nullptr);
    EXPECT_NE(qobject_cast<SkinButton*>(search), nullptr) << "the built-in skin draws it";
    EXPECT_EQ(search->toolTip(), "Search");
    page->calls.clear();
    Click(search);
    EXPECT_EQ(page->calls, QStringList{QStringLiteral("Navigate ") + BrowserPane::kSearchPage});
}

TEST_F(BrowserFixture, FirstShownBelowTheMainWindowDockedAndFollowingIt) {
    auto pane = Make();
    pane->showAsLastLeft();
    const QSize natural = pane->NaturalSize();
    // Top at 100 + 284 = 384 and as wide as the main window unless the natural width is larger;
    // corner 4 is the main window's bottom-left and 1 is the pane's top-left.
    EXPECT_EQ(pane->geometry(), QRect(100, 384, std::max(481, natural.width()), natural.height()));
    EXPECT_EQ(pane->state().parentSide, 4);
    EXPECT_EQ(pane->state().thisSide, 1);
    // The main window's bottom moves to 60 + 284 = 344, and the docked pane follows to 150,344.
    main.move(150, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->pos(), QPoint(150, 344));
}

TEST_F(BrowserFixture, DraggedNearACornerItSnapsAndFarAwayItFloats) {
    auto pane = Make();
    pane->showAsLastLeft();
    pane->move(585, 95);  // near the main window's top-right corner (581, 100)
    QCoreApplication::processEvents();
    // The pane's top-left is 4 pixels right of and 5 above the corner at 581,100, close enough to
    // snap, so it is pulled onto it and docked as main top-right (2) to pane top-left (1).
    EXPECT_EQ(pane->pos(), QPoint(581, 100));
    EXPECT_EQ(pane->state().parentSide, 2);
    EXPECT_EQ(pane->state().thisSide, 1);
    // Far from every corner the pane floats with sides 0 and 0, so moving the main window leaves
    // it where it is.
    pane->move(20, 450);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->state().parentSide, 0);
    EXPECT_EQ(pane->state().thisSide, 0);
    main.move(300, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->pos(), QPoint(20, 450));
}

TEST_F(BrowserFixture, ClosedAndMadeAgainItComesBackWhereItWasAndStillDocked) {
    {
        auto pane = Make();
        pane->showAsLastLeft();
        pane->move(585, 95);
        QCoreApplication::processEvents();
        pane->close();
        // Leaving the block destroys the pane, so the values checked below come only from the
        // settings.
        pane->saveState(*settings);
    }
    EXPECT_EQ(settings->readInt("Settings", "BrowserLeft", 0), 581);
    EXPECT_EQ(settings->readInt("Settings", "BrowserTop", 0), 100);
    EXPECT_EQ(settings->readInt("Settings", "ParentDockedSide", 0), 2);
    EXPECT_EQ(settings->readInt("Settings", "ThisDockedSide", 0), 1);

    // The main window moves before the new pane is made, which puts its top-right corner at 120 +
    // 481 = 601,130.
    main.move(120, 130);
    auto pane = Make();
    pane->showAsLastLeft();
    // Docked to the main window's top-right corner wherever that is now.
    EXPECT_EQ(pane->pos(), QPoint(601, 130));
    // The pane comes back at its natural size.
    EXPECT_EQ(pane->size(), pane->NaturalSize());
}

TEST_F(BrowserFixture, MaximizeTogglesWithItsTipAndIsRememberedAcrossClose) {
    auto pane = Make();
    pane->showAsLastLeft();
    Click(pane->commandControl(BrowserPane::Command::Maximize));
    EXPECT_TRUE(pane->isMaximized());
    EXPECT_EQ(pane->commandControl(BrowserPane::Command::Maximize)->toolTip(), "Restore");
    pane->close();
    // Closing records the maximized state and the next show restores it; the tip names what the
    // next click will do.
    EXPECT_TRUE(pane->state().zoomed);
    pane->showAsLastLeft();
    EXPECT_TRUE(pane->isMaximized());
    Click(pane->commandControl(BrowserPane::Command::Maximize));
    EXPECT_FALSE(pane->isMaximized());
    EXPECT_EQ(pane->commandControl(BrowserPane::Command::Maximize)->toolTip(), "Maximize");
}

// Without the web engine module local pages show as rich text; their links
// to media go to the player all the same.
TEST_F(BrowserFixture, TheRichTextViewHandsMediaLinksOnToo) {
    QTemporaryDir dir;
    const QString pagePath = QDir(dir.path()).filePath("links.html");
    QFile f(pagePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><a href='clip.wmv'>clip</a> <a href='next.html'>next</a></body></html>");
    f.close();
    // Built without Make, with a factory that supplies the rich-text view and keeps its
    // QTextBrowser, so the test can raise anchorClicked the way a user click would.
    BrowserPane pane(settings.get(), &main, &skins.manager());
    QTextBrowser* text = nullptr;
    pane.setPageViewFactory([&text](QWidget* owner) {
        auto view = std::make_unique<LocalPageView>(owner);
        text = qobject_cast<QTextBrowser*>(view->Widget());
        return view;
    });
    QSignalSpy handed(&pane, &BrowserPane::mediaLinkOpened);
    const QString shown = QUrl::fromLocalFile(pagePath).toString();
    pane.showWith(shown);
    ASSERT_NE(text, nullptr);
    // The clip's file address reaches the signal after processEvents, while the view still shows
    // the page.
    emit text->anchorClicked(QUrl::fromLocalFile(QDir(dir.path()).filePath("clip.wmv")));
    QCoreApplication::processEvents();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed.at(0).at(0).toString().endsWith("/clip.wmv"));
    EXPECT_EQ(pane.pageView()->Address(), shown);
}

// The guide pane with real host windows: its two areas, what the movies ask
// for, cached addresses, and the clock while hidden.
#include "base/cache_entry.h"
#include "base/download_cache.h"
#include "browser/local_page_view.h"
#include "guide/guide_locations.h"
#include "guide/guide_pane.h"
#include "support/fake_page_view.h"
#include "support/local_http_server.h"
#include "swf/host/swf_host_window.h"
#include "support/test_movies.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

using namespace myravia;
using myravia::test::FakePageView;
using myravia::test::LocalHttpServer;
using myravia::test::TestMovies;

namespace {

// Each test gets a temporary folder, a download cache inside it, a shown pane using that cache,
// and a fall-back top movie on disk.
class GuidePaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // folder ends in a slash so that folder + a file name gives a path, as the fall-back names
        // and expectations need.
        folder = dir.path().toStdString() + "/";
        // The cache lives in a "cache" subfolder and is given the fixture's mutex.
        cache = std::make_unique<DownloadCache>(dir.filePath("cache").toStdString(), lock);
        MakePane();
        // Only the top fall-back movie is written here. Start writes main-d.swf with the movie
        // each test needs.
        ASSERT_TRUE(TestMovies::Write(dir.filePath("top-d.swf"), TestMovies::Red(380, 30)));
    }
    // Pages as rich text: the web engine is not what these tests are about.
    void MakePane() {
        // The pane keeps a raw pointer to the cache; cache is declared before pane, so the pane is
        // destroyed first.
        pane = std::make_unique<GuidePane>(cache.get(), nullptr);
        pane->SetPageViewFactory([](QWidget* owner) { return std::make_unique<LocalPageView>(owner); });
        // 379x223 leaves a 30-pixel top strip and a 379x193 area below, the geometry the tests
        // check.
        pane->resize(379, 223);
        pane->show();
    }
    // Starts the pane on the fall-back movies, main-d.swf being bottomMovie.
    void Start(const QByteArray& bottomMovie) {
        ASSERT_TRUE(TestMovies::Write(dir.filePath("main-d.swf"), bottomMovie));
        // The spy is attached before Start so a load that finishes quickly is not missed.
        QSignalSpy bottomDone(pane->BottomWindow(), &SwfHostWindow::LoadFinished);
        // Offline with no profile and no server, Choose picks folder + top-d.swf and folder +
        // main-d.swf.
        pane->Start(GuideLocations::Choose("", nullptr, false, folder), folder);
        ASSERT_TRUE(bottomDone.wait(5000));
        // What the movie asked for as it started arrives queued.
        QTest::qWait(20);
    }

    // Members are destroyed in reverse order: the pane first, then the cache, the mutex, and last
    // the temporary folder with its files.
    QTemporaryDir dir;
    std::string folder;
    std::mutex lock;
    std::unique_ptr<DownloadCache> cache;
    std::unique_ptr<GuidePane> pane;
};

}  // namespace

TEST_F(GuidePaneTest, FallBackMoviesFillTheTopStripAndTheAreaBelow) {
    Start(TestMovies::Red(379, 193));
    // The top movie loads apart from the bottom one, so its file name is waited for rather than
    // read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->TopWindow()->LoadedFile().empty(); }, 5000));
    // The top strip takes the pane's full width of 379 even though its movie is 380 wide.
    EXPECT_EQ(pane->TopWindow()->geometry(), QRect(0, 0, 379, 30));
    EXPECT_EQ(pane->BottomWindow()->geometry(), QRect(0, 30, 379, 193));
    EXPECT_EQ(pane->TopWindow()->LoadedFile(), folder + "top-d.swf");
    EXPECT_EQ(pane->BottomWindow()->LoadedFile(), folder + "main-d.swf");
    // Sampling a pixel inside the lower area checks that the bottom movie is actually painted.
    EXPECT_EQ(qRed(pane->grab().toImage().pixel(100, 100)), 220);
}

TEST_F(GuidePaneTest, WhatTheBottomMovieAsksForGoesWhereItsTargetSays) {
    ASSERT_TRUE(TestMovies::Write(dir.filePath("other.swf"), TestMovies::Red(100, 100)));
    struct Case {
        const char* url;
        const char* target;
        const char* video;    // "" when none is asked for
        const char* browser;  // "" when none
        const char* page;     // the page shown below, "" when a movie shows
        bool library;
    };
    const std::string f = folder;
    // Urls of the form width='..'height='..'link='..' carry the address in link. With target
    // "guide", pages show in the page view and .swf files replace the bottom movie. With target
    // "top", the page shows and the top strip hides. FSCommand:library asks for the library.
    const Case cases[] = {
        {"clip.mp4", "video", "clip.mp4", "", "", false},
        {"/abs/clip.mp4", "video", "/abs/clip.mp4", "", "", false},
        {"about.htm", "minibrowser", "", "about.htm", "", false},
        {"width='500'link='about.htm'", "minibrowser", "", "about.htm", "", false},
        {"about.htm", "guide", "", "", "about.htm", false},
        {"width='600'height='400'link='sub/page.html'", "guide", "", "", "sub/page.html", false},
        {"other.swf", "guide", "", "", "", false},
        {"page.htm", "top", "", "", "page.htm", false},
        {"FSCommand:library", "true", "", "", "", true},
    };
    for (const Case& c : cases) {
        // A new pane for each case keeps shown pages, history and signals from carrying over; the
        // old pane is destroyed here.
        MakePane();
        QSignalSpy video(pane.get(), &GuidePane::VideoRequested);
        QSignalSpy browser(pane.get(), &GuidePane::BrowserRequested);
        QSignalSpy library(pane.get(), &GuidePane::LibraryRequested);
        QSignalSpy grow(pane.get(), &GuidePane::GrowRequested);
        Start(TestMovies::WithAction(379, 193, c.url, c.target));
        // Relative names are expected joined to the movie's folder, and absolute paths unchanged:
        // "clip.mp4" becomes folder + "clip.mp4", while "/abs/clip.mp4" stays as it is.
        const std::string expectedVideo = *c.video ? (c.video[0] == '/' ? c.video : f + c.video) : "";
        ASSERT_EQ(video.count(), *c.video ? 1 : 0) << c.url;
        if (*c.video) {
            EXPECT_EQ(video[0][0].toString().toStdString(), expectedVideo);
        }
        ASSERT_EQ(browser.count(), *c.browser ? 1 : 0) << c.url;
        if (*c.browser) {
            EXPECT_EQ(browser[0][0].toString().toStdString(), f + c.browser);
        }
        EXPECT_EQ(library.count(), c.library ? 1 : 0) << c.url;
        if (*c.page) {
            ASSERT_NE(pane->Page(), nullptr) << c.url;
            EXPECT_TRUE(pane->Page()->isVisible()) << c.url;
            // A page shown below takes exactly the bottom movie's area.
            EXPECT_EQ(pane->Page()->geometry(), QRect(0, 30, 379, 193));
            EXPECT_EQ(pane->ShownAddress().toStdString(), "file://" + f + c.page) << c.url;
            // With target "guide", the page replaces the bottom movie, so the bottom window must
            // be hidden.
            EXPECT_FALSE(pane->BottomWindow()->isVisible() && std::string(c.target) == "guide");
        } else {
            EXPECT_TRUE(pane->Page() == nullptr || !pane->Page()->isVisible()) << c.url;
        }
        if (std::string(c.target) == "top") {
            EXPECT_FALSE(pane->TopWindow()->isVisible());
        }
        if (std::string(c.url) == "other.swf") {
            EXPECT_EQ(pane->BottomWindow()->LoadedFile(), f + "other.swf");
            // Loading another movie moves BottomBase to that movie's folder.
            EXPECT_EQ(pane->BottomBase(), f);
        }
        if (std::string(c.url).find("height='400'") != std::string::npos) {
            ASSERT_EQ(grow.count(), 1);
            // The page asks for 600x400 while the area is 379x193, so the growth asked for is
            // 221x207. Cases without a height ask for none.
            EXPECT_EQ(grow[0][0].toSize(), QSize(600 - 379, 400 - 193));
        } else {
            EXPECT_EQ(grow.count(), 0) << c.url;
        }
    }
}

// The links of a page shown below, as the page view reports them with their
// target frame: clips to the player with the page's origin, pages to the
// browser window at the size asked, addresses relative to the document.
TEST_F(GuidePaneTest, LinksOfAGuidePageGoWhereTheirFrameAndScriptSay) {
    const QString local = QStringLiteral("file:///guide/pages/index.html");
    const QString remote = QStringLiteral("http://guide.test/mv/index.html");
    struct Case {
        const char* what;
        QString page;  // the page shown below
        const char* address;
        const char* target;
        // The origin given to the video follows the asking document, not the page shown. An http
        // frame inside a local page gives NetworkDocument.
        const char* base;      // the document that asked ("" = not known)
        const char* video;     // "" when none is asked for
        AddressOrigin origin;  // of the video
        const char* browser;   // "" when none
        QSize size;
        bool cancelled;
    };
    const Case cases[] = {
        {"script link to the video frame",
         local,
         "javascript:top.video.location.href='clips/a.wmv'",
         "navigator",
         "file:///guide/pages/nav.html",
         "file:///guide/pages/clips/a.wmv",
         AddressOrigin::LocalDocument,
         "",
         {},
         true},
        {"from a server's page",
         remote,
         "javascript:top.video.location.href='/clips/b.asf'",
         "main",
         "http://guide.test/mv/main.html",
         "http://guide.test/clips/b.asf",
         AddressOrigin::NetworkDocument,
         "",
         {},
         true},
        // A frame from a server inside a local page has a server's rights.
        {"a server's frame in a local page",
         local,
         "javascript:top.video.location.href='file:///etc/a.wmv'",
         "main",
         "http://evil.test/frame.html",
         "file:///etc/a.wmv",
         AddressOrigin::NetworkDocument,
         "",
         {},
         true},
        {"script link to the small browser", remote,
         "javascript:top.minibrowser.location.href='news.html';width='400';height='300'", "navigator",
         "http://guide.test/mv/nav.html", "", AddressOrigin::User, "http://guide.test/mv/news.html",
         QSize(400, 300), true},
        {"a search page", remote, "http://guide.test/search/r.html?q=a", "minibrowser", "", "",
         AddressOrigin::User, "http://guide.test/search/r.html?q=a", QSize(550, 450), true},
        // A server's page never opens a file of this computer in the browser.
        {"a server's page asks for a local page",
         remote,
         "file:///etc/passwd",
         "minibrowser",
         "",
         "",
         AddressOrigin::User,
         "",
         {},
         true},
        {"the video frame",
         local,
         "file:///guide/clips/c.mpg",
         "video",
         "",
         "file:///guide/clips/c.mpg",
         AddressOrigin::LocalDocument,
         "",
         {},
         true},
        {"the blank page",
         local,
         "file:///guide/pages/mvblank.htm",
         "video",
         "",
         "",
         AddressOrigin::User,
         "",
         {},
         false},
        {"a clip anywhere",
         remote,
         "http://media.test/d.mp3",
         "",
         "",
         "http://media.test/d.mp3",
         AddressOrigin::NetworkDocument,
         "",
         {},
         true},
        {"a page", remote, "http://guide.test/mv/other.html", "", "", "", AddressOrigin::User, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePageView* view = nullptr;
        // view is captured by reference and set only when the factory runs, which happens when
        // ShowInBottom shows a page.
        pane = std::make_unique<GuidePane>(cache.get(), nullptr);
        // Links under this search server open the browser at 550x450, as the "a search page" case
        // expects.
        pane->SetSearchServer("http://guide.test/search");
        pane->SetPageViewFactory([&view](QWidget* owner) {
            auto made = std::make_unique<FakePageView>(owner);
            view = made.get();
            return made;
        });
        QSignalSpy video(pane.get(), &GuidePane::VideoRequested);
        QSignalSpy browser(pane.get(), &GuidePane::BrowserRequested);
        pane->ShowInBottom(c.page.toStdString());
        ASSERT_NE(view, nullptr);
        // The result says whether the pane stops the frame's own navigation. Requests it handles
        // or refuses are stopped. The blank page in the video frame and an ordinary page with no
        // target load normally.
        EXPECT_EQ(view->ClickFrameLink(QString::fromUtf8(c.address), QString::fromUtf8(c.target),
                                       QString::fromUtf8(c.base)),
                  c.cancelled);
        ASSERT_EQ(video.count(), *c.video ? 1 : 0);
        if (*c.video) {
            EXPECT_EQ(video[0][0].toString(), QString::fromUtf8(c.video));
            EXPECT_EQ(video[0][1].value<AddressOrigin>(), c.origin);
        }
        ASSERT_EQ(browser.count(), *c.browser ? 1 : 0);
        if (*c.browser) {
            EXPECT_EQ(browser[0][0].toString(), QString::fromUtf8(c.browser));
            // A script link's width and height set the browser's size, here 400x300.
            EXPECT_EQ(browser[0][1].toSize(), c.size);
        }
    }
}

TEST_F(GuidePaneTest, ACachedAddressResolvesToItsCopyAndTheClockRestsWhileHidden) {
    // The test builds a cache entry by hand: it allocates a file name, writes a small movie there,
    // and records it under the server address.
    const std::string copy = cache->AllocateCacheFile();
    QDir().mkpath(QString::fromStdString(cache->Folder()));
    ASSERT_TRUE(TestMovies::Write(QString::fromStdString(copy), TestMovies::Red(10, 10)));
    CacheEntry entry;
    entry.address = "http://guide.test/v2/main.swf";
    entry.localFile = copy;
    cache->Append(entry);
    // A cached address resolves to its local copy. An address not in the cache comes back
    // unchanged.
    EXPECT_EQ(pane->Resolve("http://guide.test/v2/main.swf"), copy);
    EXPECT_EQ(pane->Resolve("http://guide.test/v2/top.swf"), "http://guide.test/v2/top.swf");

    Start(TestMovies::Red(379, 193));
    // The clock starts only once the movie is running, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->BottomWindow()->ClockRunning(); }, 2000));
    // Hiding the pane stops both clocks; showing it again restarts the bottom one.
    pane->hide();
    EXPECT_FALSE(pane->BottomWindow()->ClockRunning());
    EXPECT_FALSE(pane->TopWindow()->ClockRunning());
    pane->show();
    EXPECT_TRUE(pane->BottomWindow()->ClockRunning());
}

// A movie from the guide server asks as a network document: it may send the
// player and the browser to addresses of the web, never to files here.
TEST_F(GuidePaneTest, WhatAMovieFromTheServerAsksForStaysOnTheWeb) {
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    server.ServeRaw("/v2/top.swf", TestMovies::HttpAnswer(TestMovies::Red(380, 30)));
    // base is the server's /v2/ folder, which the bottom movie's relative clip address is resolved
    // against.
    const std::string base = server.Url("/v2/");
    struct Case {
        const char* url;
        const char* target;
        bool video;
        bool browser;
        bool bottomChanges;
    };
    const Case cases[] = {
        {"clip.mp4", "video", true, false, false},  // resolved on the server; the player's gate decides
        {"file:///etc/passwd", "minibrowser", false, false, false},
        {"/etc/passwd", "minibrowser", false, false, false},  // an absolute path is one of this disk
        {"http://other.test/page.htm", "minibrowser", false, true, false},
        {"file:///tmp/other.swf", "guide", false, false, false},
        {"link='file:///etc/passwd'", "guide", false, false, false},
        {"file:///tmp/page.htm", "top", false, false, false},
    };
    for (const Case& c : cases) {
        MakePane();
        server.ServeRaw("/v2/main.swf",
                        TestMovies::HttpAnswer(TestMovies::WithAction(379, 193, c.url, c.target)));
        QSignalSpy video(pane.get(), &GuidePane::VideoRequested);
        QSignalSpy browser(pane.get(), &GuidePane::BrowserRequested);
        QSignalSpy bottomDone(pane->BottomWindow(), &SwfHostWindow::LoadFinished);
        // Online with a server and no profile, both movies come from the local server's /v2/
        // folder.
        pane->Start(GuideLocations::Choose("http://127.0.0.1:" + std::to_string(server.port()), nullptr, true,
                                           folder),
                    folder);
        ASSERT_TRUE(bottomDone.wait(10000)) << c.url;
        QTest::qWait(50);
        // The loaded file is recorded so that the check below can confirm no case replaced the
        // bottom movie.
        const std::string loaded = pane->BottomWindow()->LoadedFile();
        EXPECT_EQ(pane->BottomWindow()->Origin(), AddressOrigin::NetworkDocument);
        ASSERT_EQ(video.count(), c.video ? 1 : 0) << c.url;
        if (c.video) {
            EXPECT_EQ(video[0][0].toString().toStdString(), base + c.url);
            EXPECT_EQ(video[0][1].value<AddressOrigin>(), AddressOrigin::NetworkDocument);
        }
        ASSERT_EQ(browser.count(), c.browser ? 1 : 0) << c.url;
        if (c.browser) {
            // Only a web address may reach the browser window.
            EXPECT_EQ(browser[0][0].toString().left(4), QStringLiteral("http")) << c.url;
        }
        EXPECT_EQ(pane->BottomWindow()->LoadedFile(), loaded) << c.url;
        EXPECT_TRUE(pane->Page() == nullptr || !pane->Page()->isVisible()) << c.url;
        EXPECT_TRUE(pane->TopWindow()->isVisible()) << c.url;
        // Emptying the cache makes the next case download its own main.swf, since a cached address
        // would resolve to the previous case's copy.
        cache->DeleteEverything();
    }
}

// A page or movie the guide went to has a way back: Alt+Left and the page's
// menu go back one step at a time, and the menu goes back to the start.
TEST_F(GuidePaneTest, GuidePagesHaveAWayBack) {
    ASSERT_TRUE(TestMovies::Write(dir.filePath("other.swf"), TestMovies::Red(100, 100)));
    Start(TestMovies::Red(379, 193));
    EXPECT_TRUE(pane->IsAtStart());
    EXPECT_FALSE(pane->CanGoBack());
    EXPECT_FALSE(pane->GoBack());

    // The start state means the bottom window shows main-d.swf with no page and no history.
    auto showsStart = [&] {
        return pane->IsAtStart() && !pane->ShowsPage() && pane->BottomWindow()->isVisible() &&
               pane->BottomWindow()->Location() == folder + "main-d.swf";
    };
    // The page menu is read as a map from each action's text to whether it is enabled.
    auto menuItems = [&] {
        std::map<QString, bool> items;
        const std::unique_ptr<QMenu> menu = pane->BuildPageMenu();
        for (QAction* a : menu->actions()) items[a->text()] = a->isEnabled();
        return items;
    };
    // The key goes to whichever widget shows the guide, page view or bottom window, after the
    // pane's window is active and that widget has focus.
    auto altLeft = [&] {
        pane->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        QWidget* target = pane->ShowsPage() ? pane->Page() : pane->BottomWindow();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
    };

    // Two steps of history: another movie, then a page relative to it.
    pane->ShowInBottom(folder + "other.swf");
    pane->ShowInBottom("about.htm");
    ASSERT_TRUE(pane->ShowsPage());
    // With history present, both Back and Guide Start are enabled.
    EXPECT_EQ((menuItems()), (std::map<QString, bool>{{"&Back", true}, {"Guide &Start", true}}));

    altLeft();  // back to the movie before the page
    EXPECT_FALSE(pane->ShowsPage());
    EXPECT_TRUE(pane->BottomWindow()->isVisible());
    EXPECT_EQ(pane->BottomWindow()->Location(), folder + "other.swf");
    altLeft();  // and to the start
    EXPECT_TRUE(showsStart());
    EXPECT_FALSE(pane->CanGoBack());

    // The menu's Guide Start goes all the way back at once.
    pane->ShowInBottom(folder + "other.swf");
    pane->ShowInBottom("about.htm");
    const std::unique_ptr<QMenu> menu = pane->BuildPageMenu();
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Guide &Start")) a->trigger();
    EXPECT_TRUE(showsStart());
    // Back at the start, both menu items are disabled.
    EXPECT_EQ((menuItems()), (std::map<QString, bool>{{"&Back", false}, {"Guide &Start", false}}));
}

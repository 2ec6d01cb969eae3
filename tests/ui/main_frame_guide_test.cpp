// The main window's guide: our own fall-back movies on a fresh home, a guide
// profile naming a loopback server whose movies are downloaded, cached and
// shown, and what their "video" requests may open.
#include "base/app_paths.h"
#include "base/download_cache.h"
#include "base/settings_store.h"
#include "browser/local_page_view.h"
#include "skin/skin_button.h"
#include "ui/ui_ids.h"
#include "engines/media_view.h"
#include "guide/guide_pane.h"
#include "support/skin_fixture.h"
#include "support/fake_media_player_control.h"
#include "support/local_http_server.h"
#include "swf/host/swf_host_window.h"
#include "swf_author/swf_writer.h"
#include "support/test_movies.h"
#include "app/frame_assembler.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::LocalHttpServer;
using myravia::test::SkinFixture;
using myravia::test::TestMovies;

namespace {

// The default date lines from TestMovies. The cache test's "unchanged" step sends them again and
// expects no second fetch.
constexpr const char* kDates = TestMovies::kDates;

// Wraps a movie body in a complete HTTP answer, the form LocalHttpServer::ServeRaw sends back
// unchanged.
QByteArray Answer(const QByteArray& body) { return TestMovies::HttpAnswer(body); }

// Each test builds a MainFrame over a fake player control, with its data root, settings file and
// download cache all inside the SkinFixture's folder. The fields are declared in this order so
// that frame is destroyed before the cache, settings and mutex it uses.
class FrameGuideFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Points dataDir() into the fixture, where WriteProfile puts the guide profile. TearDown
        // clears this override again.
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        // The cache is built over the fixture's mutex, so the mutex must outlive the cache. It
        // does, because members are destroyed in reverse order.
        cache = std::make_unique<DownloadCache>(skins.path("cache"), lock);
    }
    void TearDown() override {
        // The frame goes first, while AppPaths still points at the fixture's folder it was started
        // with.
        frame.reset();
        AppPaths::overrideRoot({});
    }
    // connected is passed to the guide start. With later set, the guide waits until it is shown.
    // The factory lambda records each control the frame creates. control is cleared first, so a
    // test can tell whether this start made a player at all.
    void Start(bool connected, bool later = false) {
        control = nullptr;
        frame = std::make_unique<MainFrame>(
            settings.get(),
            [this] {
                auto c = std::make_unique<FakeMediaPlayerControl>();
                control = c.get();
                return c;
            },
            &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        // Failures are collected rather than shown, so tests can compare their exact text, such as
        // "Failed to open X.".
        frame->SetFailureMessage([this](const QString& text) { failures.push_back(text.toStdString()); });
        frame->show();
        if (later) frame->StartGuideWhenShown(cache.get(), connected);
        else
            frame->StartGuide(cache.get(), connected);
    }
    // Polls for up to ten seconds until both guide windows report a loaded file. It returns false
    // on timeout.
    bool BothLoaded() {
        GuidePane* g = frame->Guide();
        return QTest::qWaitFor(
            [&] { return !g->TopWindow()->LoadedFile().empty() && !g->BottomWindow()->LoadedFile().empty(); },
            10000);
    }
    // Writes MVPlayer.inp with a [URL] section naming the top and bottom movies. mkpath is needed
    // because a fresh data folder may not exist yet. A failed ASSERT here only returns from this
    // helper.
    void WriteProfile(const std::string& top, const std::string& bottom) {
        QDir().mkpath(QString::fromStdString(AppPaths::dataDir()));
        QFile f(QString::fromStdString(AppPaths::dataDir() + "/MVPlayer.inp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[URL]\nTopWindow=" + top + "\nBottomWindow=" + bottom + "\n").c_str());
    }

    SkinFixture skins;
    std::mutex lock;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<DownloadCache> cache;
    // Not owned: the frame holds the control it got from the factory, so this pointer is only
    // valid while frame lives.
    FakeMediaPlayerControl* control = nullptr;
    std::unique_ptr<MainFrame> frame;
    std::vector<std::string> failures;
};

}  // namespace

// With no profile written, the guide falls back to the movies named top-d.swf and main-d.swf.
TEST_F(FrameGuideFixture, AFreshHomeShowsOurOwnGuideMoviesDrawnByOurEngine) {
    Start(true);
    ASSERT_TRUE(BothLoaded());
    GuidePane* g = frame->Guide();
    EXPECT_EQ(std::filesystem::path(g->TopWindow()->LoadedFile()).filename(), "top-d.swf");
    EXPECT_EQ(std::filesystem::path(g->BottomWindow()->LoadedFile()).filename(), "main-d.swf");
    EXPECT_FALSE(g->BottomWindow()->NotFound());
    // Something other than one flat colour is drawn.
    const QImage shot = g->grab().toImage();
    // Samples every seventh pixel in each direction. More than 20 distinct colours rules out a
    // blank or single-colour fill.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
}

// A start that plays shows the player; the guide's movies wait for the guide.
TEST_F(FrameGuideFixture, AStartThatPlaysLoadsTheGuideWhenTheGuideIsFirstShown) {
    // The file only has to exist for the command line to count as a clip to play.
    const std::string clip = skins.path("clip.wav");
    std::ofstream(clip) << "RIFF";
    struct Case {
        const char* what;
        std::string commandLine;
        bool guideAtOnce;
    } cases[] = {{"a clip to play", clip, false}, {"nothing to play", "", true}};
    for (const Case& c : cases) {
        // Each pass builds a new frame with the guide deferred. The assignment inside Start
        // destroys the previous frame.
        Start(true, true);
        frame->ActOnCommandLine(c.commandLine);
        GuidePane* g = frame->Guide();
        // With a clip, the guide has no location yet. With an empty command line, the guide starts
        // at once.
        EXPECT_EQ(!g->TopWindow()->Location().empty(), c.guideAtOnce) << c.what;
        frame->RunCommand(FrameCommand::Guide);
        EXPECT_FALSE(g->TopWindow()->Location().empty()) << c.what;
        EXPECT_TRUE(BothLoaded()) << c.what;
    }
}

TEST_F(FrameGuideFixture, AProfileNamingALocalServerIsDownloadedCachedAndShownUnlessOffLine) {
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    // The two bodies differ only in size, matching the top strip and the larger bottom window.
    server.ServeRaw("/top.swf", Answer(TestMovies::Red(379, 30)));
    server.ServeRaw("/main.swf", Answer(TestMovies::Red(379, 193)));
    WriteProfile(server.Url("/top.swf"), server.Url("/main.swf"));

    Start(true);
    ASSERT_TRUE(BothLoaded());
    GuidePane* g = frame->Guide();
    for (const char* path : {"/top.swf", "/main.swf"}) {
        CacheEntry entry;
        // Both downloads must be in the cache, and their local files inside the cache folder.
        ASSERT_TRUE(cache->Find(server.Url(path), entry)) << path;
        EXPECT_TRUE(DownloadCache::IsInsideFolder(cache->Folder(), entry.localFile));
    }
    CacheEntry main;
    ASSERT_TRUE(cache->Find(server.Url("/main.swf"), main));
    EXPECT_EQ(g->BottomWindow()->LoadedFile(), main.localFile);
    // A red channel of 220 at (100,100) shows that the downloaded red movie is drawn, not a
    // fall-back one.
    EXPECT_EQ(qRed(g->grab().toImage().pixel(100, 100)), 220);
    // The bottom window's base is the server root that the main movie came from.
    EXPECT_EQ(g->BottomBase(), server.Url("/"));

    // Off line the same profile gives way to the fall-back movies.
    const int asked = server.requests();
    frame.reset();
    Start(false);
    ASSERT_TRUE(BothLoaded());
    EXPECT_EQ(std::filesystem::path(frame->Guide()->BottomWindow()->LoadedFile()).filename(), "main-d.swf");
    EXPECT_EQ(server.requests(), asked);
}

TEST_F(FrameGuideFixture, AVideoRequestOpensOnlyAllowedAddressesInThePlayer) {
    struct Case {
        const char* address;
        bool opens;
    };
    // Only the http and rtsp addresses reach the player. Each other address, including plain and
    // file: paths, must instead produce the failure message.
    const Case cases[] = {
        {"http://127.0.0.1:9/clip.mp3", true},
        {"rtsp://127.0.0.1:9/live", true},
        {"edl://clip.mp4,0,5", false},
        {"av://lavfi:sine", false},
        {"fd://0", false},
        {"/no/such/clip.mp4", false},
        {"/etc/passwd", false},  // a movie from a server plays nothing of this disk
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh server and a fresh frame for each case, with a new DownloadCache over the same
        // folder.
        LocalHttpServer server;
        server.ServeRaw("/top.swf", Answer(TestMovies::Red(379, 30)));
        server.ServeRaw("/main.swf", Answer(TestMovies::WithAction(379, 193, c.address, "video")));
        WriteProfile(server.Url("/top.swf"), server.Url("/main.swf"));
        cache = std::make_unique<DownloadCache>(skins.path("cache"), lock);
        failures.clear();
        frame.reset();
        Start(true);
        ASSERT_TRUE(BothLoaded());
        // Gives the movie's action time to run after loading.
        QTest::qWait(50);
        if (c.opens) {
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(frame->Player()->isVisible());
            EXPECT_EQ(control->opened, std::vector<std::string>{c.address});
            EXPECT_TRUE(failures.empty());
        } else {
            // The frame may never have created a player in this case, so a null control also
            // passes.
            EXPECT_TRUE(control == nullptr || control->opened.empty());
            EXPECT_EQ(failures, std::vector<std::string>{std::string("Failed to open ") + c.address + "."});
        }
    }
}

// The attack as it was met: the server's main movie reads a file of this disk
// in its first frame and sends what it read with a "video" request in its
// second. Nothing it read leaves, on the first start nor on the next one,
// which plays the cache's copy.
TEST_F(FrameGuideFixture, AGuideMovieFromTheServerSendsNoLocalFileOutNowOrFromTheCache) {
    // A marker file whose text must never appear in anything the player opens or the server
    // receives.
    const std::string secret = skins.path("secret.txt");
    {
        QFile f(QString::fromStdString(secret));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("secret=TOPSECRET");
    }
    LocalHttpServer server;
    server.ServeRaw("/top.swf", Answer(TestMovies::Red(379, 30)));
    server.ServeRaw("/main.swf", Answer(TestMovies::Stealer(secret, server.Url("/x.mp3"), "video")));
    WriteProfile(server.Url("/top.swf"), server.Url("/main.swf"));
    // The second pass resets only the frame. The cache kept from the first pass supplies the main
    // movie.
    for (const char* start : {"first start", "from the cache"}) {
        SCOPED_TRACE(start);
        frame.reset();
        failures.clear();
        Start(true);
        ASSERT_TRUE(BothLoaded());
        // The second frame's request reaches the player.
        ASSERT_TRUE(QTest::qWaitFor([&] { return control && !control->opened.empty(); }, 10000));
        for (const std::string& opened : control->opened)
            EXPECT_EQ(opened.find("TOPSECRET"), std::string::npos) << opened;
        for (const QString& request : server.received())
            EXPECT_FALSE(request.contains("TOPSECRET")) << request.toStdString();
    }
    CacheEntry main;
    ASSERT_TRUE(cache->Find(server.Url("/main.swf"), main));
    EXPECT_EQ(frame->Guide()->BottomWindow()->LoadedFile(), main.localFile);
    // Although the copy was loaded from the local cache, the window keeps the network-document
    // origin.
    EXPECT_EQ(frame->Guide()->BottomWindow()->Origin(), AddressOrigin::NetworkDocument);
}

TEST_F(FrameGuideFixture, SearchAndTheMakersPagesNeedAGuideServer) {
    // Builds a fresh context menu each call and returns the enabled state of the action whose text
    // matches exactly, mnemonic included. A missing item is recorded as a failure.
    auto menuItem = [this](const QString& text) {
        std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
        for (QAction* a : menu->actions())
            if (a->text() == text) return a->isEnabled();
        ADD_FAILURE() << text.toStdString();
        return false;
    };
    Start(true);
    EXPECT_FALSE(frame->Button("ToggleSearch")->isEnabled());
    EXPECT_FALSE(frame->Button("ToggleSearch")->isVisible());
    EXPECT_FALSE(menuItem("Check for &New Skins"));
    EXPECT_FALSE(menuItem("Tell a friend"));

    // Naming a guide server is what enables search and the two menu items in the second start.
    settings->writeString("Options", "GuideServer", "http://127.0.0.1:9");
    frame.reset();
    Start(true);
    // Guide pages are drawn by a LocalPageView in this test.
    frame->Guide()->SetPageViewFactory([](QWidget* owner) { return std::make_unique<LocalPageView>(owner); });
    EXPECT_TRUE(frame->Button("ToggleSearch")->isEnabled());
    EXPECT_TRUE(frame->Button("ToggleSearch")->isVisible());
    EXPECT_TRUE(menuItem("Check for &New Skins"));
    EXPECT_TRUE(menuItem("Tell a friend"));
    // Search is started from the library pane, and it brings the guide back into view.
    frame->RunCommand(FrameCommand::Library);
    frame->RunCommand(FrameCommand::ToggleSearch);
    EXPECT_TRUE(frame->Guide()->isVisible());
    EXPECT_EQ(frame->Guide()->ShownAddress(), "http://127.0.0.1:9/mv/search_top.html");
    EXPECT_EQ(frame->Guide()->TopWindow()->Location(), "http://127.0.0.1:9/v2/search_top.swf");
    // The search pages ask for a wider area (485 for 379): the window grew to give it.
    EXPECT_EQ(frame->Guide()->width(), 485);
}

TEST_F(FrameGuideFixture, ACachedGuideMovieIsShownAtOnceAndFetchedAgainWhenTheServerHasANewerOne) {
    LocalHttpServer server;
    // Date lines a day later than the cached copy's, used by the last step.
    const QByteArray later =
        "Last-Modified: Sun, 13 Dec 2026 09:00:00 GMT\r\nDate: Sun, 13 Dec 2026 10:00:00 GMT\r\n";
    auto answer = [](const QByteArray& body, const QByteArray& dates) {
        return TestMovies::HttpAnswer(body, dates);
    };
    server.ServeRaw("/top.swf", Answer(TestMovies::Red(379, 30)));
    server.ServeRaw("/main.swf", Answer(TestMovies::Red(379, 193)));
    WriteProfile(server.Url("/top.swf"), server.Url("/main.swf"));
    Start(true);
    ASSERT_TRUE(BothLoaded());
    CacheEntry first;
    ASSERT_TRUE(cache->Find(server.Url("/main.swf"), first));

    struct Step {
        const char* name;
        QByteArray dates;  // what the server says now
        bool fetchedAgain;
    };
    // Only the day-newer step refetches. A copy just minutes newer keeps the cached movie, and its
    // lastModified day stays the same.
    const Step steps[] = {
        {"unchanged", kDates, false},
        {"four minutes newer",
         "Last-Modified: Sat, 12 Dec 2026 10:04:00 GMT\r\nDate: Sun, 13 Dec 2026 10:00:00 GMT\r\n", false},
        {"a day newer", later, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The new movie is green where the old one was red.
        swf_author::SwfWriter green(379, 193);
        // SWF coordinates are in twips, twenty per pixel, so the rectangle spans 7580 by 3860
        // twips. Its colour is 0,200,0, pure green.
        green.DefineRect(1, 0, 0, 379 * 20, 193 * 20, 0, 200, 0);
        green.PlaceObject(1, 1);
        green.ShowFrame();
        green.End();
        const std::vector<uint8_t> bytes = green.Bytes();
        server.ServeRaw("/main.swf", answer(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size())),
                                            s.dates));
        frame.reset();
        Start(true);
        ASSERT_TRUE(BothLoaded());
        // The cached file is shown immediately, before any answer from the server.
        EXPECT_EQ(frame->Guide()->BottomWindow()->LoadedFile(), first.localFile) << "the copy at once";
        const bool green200 =
            QTest::qWaitFor([&] { return qGreen(frame->Guide()->grab().toImage().pixel(100, 100)) == 200; },
                            s.fetchedAgain ? 5000 : 500);
        EXPECT_EQ(green200, s.fetchedAgain);
        CacheEntry now;
        ASSERT_TRUE(cache->Find(server.Url("/main.swf"), now));
        // A refetch overwrites the same local file rather than making a new entry.
        EXPECT_EQ(now.localFile, first.localFile) << "the same file is written again";
        EXPECT_EQ(now.lastModified.day, s.fetchedAgain ? 13 : 12);
    }
}

// A page the guide shows (its about page) has no menu of its own: the
// user's Guide command brings the guide's start back, whether the guide is
// shown or was left for the player. Going back after a clip keeps the page.
TEST_F(FrameGuideFixture, TheGuideCommandLeavesAGuidePageForTheStart) {
    // Started off line, so the fall-back movies form the guide's start.
    Start(false);
    ASSERT_TRUE(BothLoaded());
    GuidePane* g = frame->Guide();
    g->SetPageViewFactory([](QWidget* owner) { return std::make_unique<LocalPageView>(owner); });
    const struct {
        const char* how;
        std::vector<FrameCommand> commands;
    } ways[] = {
        {"Guide", {FrameCommand::Guide}},
        {"the Guide button", {FrameCommand::ToggleGuide}},
        {"Player then Guide", {FrameCommand::Player, FrameCommand::Guide}},
        {"F6 twice", {FrameCommand::GuidePlayer, FrameCommand::GuidePlayer}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Each way starts again from the about page in the bottom window.
        g->ShowInBottom("about.htm");
        ASSERT_TRUE(g->ShowsPage());
        // Away from the start, the Guide button is there to be pressed.
        EXPECT_TRUE(frame->Button("ToggleGuide")->isEnabled());
        for (FrameCommand command : way.commands) frame->RunCommand(command);
        // Once back at the start, the Guide button is disabled again.
        EXPECT_FALSE(frame->Button("ToggleGuide")->isEnabled());
        EXPECT_TRUE(g->isVisible());
        EXPECT_FALSE(g->ShowsPage());
        EXPECT_TRUE(g->IsAtStart());
        EXPECT_TRUE(g->BottomWindow()->isVisible());
    }

    // A clip started from a page: with "StayOnEnd" the guide comes back as it was left.
    g->ShowInBottom("about.htm");
    // Opening a clip moves away from the page to the player.
    frame->OpenPath("/media/clip.avi");
    ASSERT_TRUE(frame->Player()->isVisible());
    // Playing is raised before the end of stream, as a clip that really played would do.
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->isVisible(); }, 3000));
    EXPECT_TRUE(g->ShowsPage());
}

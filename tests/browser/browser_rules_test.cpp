#include "base/settings_store.h"
#include "browser/browser_docking.h"
#include "browser/browser_state.h"
#include "browser/guide_link_router.h"
#include "browser/maker_page.h"
#include "browser/media_link_rule.h"
#include "browser/typed_addresses.h"

#include <cstdio>
#include <string>

#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace myravia;
using R = BrowserDocking::Rect;

namespace {

// Main window 100,100 to 500,400; pane 200 by 150.
const R kMain{100, 100, 500, 400};
constexpr int kW = 200;
constexpr int kH = 150;
R paneAt(int x, int y) { return {x, y, x + kW, y + kH}; }

}  // namespace

TEST(BrowserDocking, SnapsTheFirstJoiningCornerPairWithinTheMargin) {
    struct Case {
        const char* what;
        R pane;
        bool docks;
        int parentSide, thisSide;
        R docked;
    };
    const Case cases[] = {
        // Beside the main window, on the left: pane top-right to main top-left.
        {"left, tops level", paneAt(-95, 104), true, 1, 2, paneAt(-100, 100)},
        // Below: pane top-left to main bottom-left.
        {"below, left edges level", paneAt(108, 392), true, 4, 1, paneAt(100, 400)},
        // Right: pane top-left to main top-right.
        {"right, tops level", paneAt(510, 90), true, 2, 1, paneAt(500, 100)},
        // Above, right edges level: pane bottom-right to main top-right.
        {"above, right edges level", paneAt(300, -50), true, 2, 3, paneAt(300, -50)},
        // Exactly 10 pixels off still snaps; 11 does not.
        {"ten pixels off", paneAt(-90, 110), true, 1, 2, paneAt(-100, 100)},
        {"eleven pixels off", paneAt(-89, 100), false, 0, 0, {}},
        // Corners that would put the pane on top of the main window never join:
        // pane top-left on main top-left.
        {"same corner", paneAt(102, 101), false, 0, 0, {}},
        {"far away", paneAt(700, 600), false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const auto dock = BrowserDocking::Snap(c.pane, kMain);
        ASSERT_EQ(dock.has_value(), c.docks) << c.what;
        if (!dock) continue;
        EXPECT_EQ(dock->parentSide, c.parentSide) << c.what;
        EXPECT_EQ(dock->thisSide, c.thisSide) << c.what;
        EXPECT_EQ(dock->pane, c.docked) << c.what;
    }
}

TEST(BrowserDocking, ThePaneCornersAreTriedInOrderEachAgainstTheMainCornersInOrder) {
    // A 5 by 5 main window and an 8 by 8 pane: three pairs lie within the
    // margin; pane top-left against main top-right comes first.
    const R main{100, 100, 105, 105};
    const auto dock = BrowserDocking::Snap(R{103, 98, 111, 106}, main);
    ASSERT_TRUE(dock.has_value());
    EXPECT_EQ(dock->parentSide, 2);
    EXPECT_EQ(dock->thisSide, 1);
    EXPECT_EQ(dock->pane, (R{105, 100, 113, 108}));
}

TEST(BrowserDocking, JoinsOnlyCornersOfOneEdge) {
    const bool expected[5][5] = {
        {},
        {false, false, true, false, true},  // main top-left: pane top-right, bottom-left
        {false, true, false, true, false},  // main top-right: pane top-left, bottom-right
        {false, false, true, false, true},  // main bottom-right: pane top-right, bottom-left
        {false, true, false, true, false},  // main bottom-left: pane top-left, bottom-right
    };
    for (int parent = 0; parent <= 4; ++parent)
        for (int self = 0; self <= 4; ++self)
            EXPECT_EQ(BrowserDocking::Joins(parent, self), expected[parent][self]) << parent << "/" << self;
}

TEST(BrowserDocking, ADockedPaneFollowsTheMainWindow) {
    const R moved{300, 50, 700, 350};
    // Docked below (main bottom-left to pane top-left).
    EXPECT_EQ(BrowserDocking::Follow(paneAt(100, 400), moved, 4, 1), paneAt(300, 350));
    // Docked on the left (main top-left to pane top-right).
    EXPECT_EQ(BrowserDocking::Follow(paneAt(-100, 100), moved, 1, 2), paneAt(100, 50));
    // A stored pair that cannot join leaves the pane where it is.
    EXPECT_EQ(BrowserDocking::Follow(paneAt(5, 5), moved, 1, 1), paneAt(5, 5));
}

TEST(BrowserDocking, FirstPlacementIsBelowTheMainWindowAsWideAsIt) {
    EXPECT_EQ(BrowserDocking::FirstPlacement(kMain, 290), (R{100, 400, 500, 690}));
}

TEST(BrowserDocking, WorkAreaLimits) {
    const R work{0, 0, 1000, 700};
    struct Case {
        const char* what;
        R in;
        R stored;   // a quarter stays on the work area
        R dragged;  // 20 pixels stay on the work area
    };
    const Case cases[] = {
        {"inside", paneAt(10, 10), paneAt(10, 10), paneAt(10, 10)},
        {"far right and low", paneAt(990, 690), paneAt(950, 663), paneAt(980, 680)},
        {"far left and high", paneAt(-500, -400), paneAt(-150, -113), paneAt(-180, -130)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserDocking::PullOntoWorkArea(c.in, work), c.stored) << c.what;
        EXPECT_EQ(BrowserDocking::KeepWhileDragged(c.in, work), c.dragged) << c.what;
    }
}

TEST(BrowserState, RoundTripsThroughTheSettings) {
    QTemporaryDir dir;
    const SettingsStore settings(QDir(dir.path()).filePath("s.ini").toStdString());
    const BrowserState fresh = BrowserState::Read(settings);
    EXPECT_EQ(fresh, BrowserState{});
    EXPECT_FALSE(fresh.HasRect());
    EXPECT_FALSE(fresh.Docked());

    const BrowserState stored{-40, 30, 434, 320, true, 4, 1};
    stored.Write(settings);
    EXPECT_EQ(settings.readInt("Settings", "BrowserLeft", 0), -40);
    EXPECT_EQ(settings.readInt("Settings", "BrowserBottom", 0), 320);
    EXPECT_EQ(settings.readInt("Settings", "BrowserIsZoomed", 0), 1);
    EXPECT_EQ(settings.readInt("Settings", "ParentDockedSide", 0), 4);
    EXPECT_EQ(settings.readInt("Settings", "ThisDockedSide", 0), 1);
    const BrowserState back = BrowserState::Read(settings);
    EXPECT_EQ(back, stored);
    EXPECT_TRUE(back.HasRect());
    EXPECT_TRUE(back.Docked());

    // A corner number nobody wrote is no docking.
    settings.writeInt("Settings", "ThisDockedSide", 9);
    EXPECT_FALSE(BrowserState::Read(settings).Docked());
}

TEST(MediaLinkRule, AnyMediaExtensionInTheAddressMakesAMediaLink) {
    struct Case {
        const char* address;
        bool media;
    };
    const Case cases[] = {
        {"http://127.0.0.1/clips/trailer.wmv", true},
        {"http://host/movie.mov", true},
        {"http://host/song.mp3?session=4", true},
        {"http://host/get.php?file=tune.mid", true},
        {"http://host/list.m3u", true},
        {"http://host/disc/Track01.cda", true},
        {"http://host/sound.aiff", true},
        // Anywhere in the text, not only at the end.
        {"http://host/a.asf/page.html", true},
        // As written: a capitalised extension is not the lower-case one.
        {"http://host/CLIP.WMV", false},
        {"http://host/index.html", false},
        {"https://host/news/", false},
        {"file:///usr/share/myravia/about.htm", false},
        // Host names are not file names, and an extension is a whole word.
        {"http://www.site.com.au/", false},
        {"http://www.radio.example/news.html", false},
        {"http://host.wm", false},
        {"http://host/files/pack.rar", false},
        {"http://host/sound.au", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MediaLinkRule::IsMediaLink(c.address), c.media) << c.address;
}

TEST(MakerPage, ResolvesAgainstTheServerOrTheLocalPages) {
    const auto find = [](const std::string& name) -> std::string {
        if (name == "about.htm") return "/opt/myravia/about.htm";
        if (name == "guide.htm") return "/opt/myravia/guide.htm";
        return {};
    };
    const auto none = [](const std::string&) { return std::string(); };
    struct Case {
        const char* page;
        const char* server;
        bool haveAssets;
        const char* address;
    };
    const Case cases[] = {
        {"/support/", "http://guide.test:8080", true, "http://guide.test:8080/support/"},
        {"addsoft/real.html", "http://guide.test/", true, "http://guide.test/addsoft/real.html"},
        {"/", "http://guide.test", true, "http://guide.test/"},
        {"/support/", "", true, "file:///opt/myravia/about.htm"},
        {"guide.htm", "", true, "file:///opt/myravia/guide.htm"},
        {"../guide.htm", "", true, "file:///opt/myravia/about.htm"},
        {"https://elsewhere.test/x", "http://guide.test", true, "https://elsewhere.test/x"},
        {"/support/", "", false, ""},
    };
    for (const Case& c : cases) {
        const MakerPage::AssetFinder finder =
            c.haveAssets ? MakerPage::AssetFinder(find) : MakerPage::AssetFinder(none);
        EXPECT_EQ(MakerPage::Resolve(c.page, c.server, finder), c.address) << c.page << " on " << c.server;
    }
}

// The Open URL dialog's list: newest first, each address once, at most 25,
// and a gap left by another writer skipped.
TEST(TypedAddresses, NewestFirstOnceEachAndAtMostTwentyFive) {
    // Its own file: another run of this test (another build, another user) writes the same folder.
    const std::string path = ::testing::TempDir() + "typed_addresses_" + std::to_string(::getpid()) + ".ini";
    std::remove(path.c_str());
    SettingsStore store(path);
    TypedAddresses typed(store);
    EXPECT_TRUE(typed.Load().empty());
    typed.Record("http://a.test/");
    typed.Record("http://b.test/");
    typed.Record("http://a.test/");
    EXPECT_EQ(typed.Load(), (std::vector<std::string>{"http://a.test/", "http://b.test/"}));
    EXPECT_EQ(store.readString("TypedURLs", "url1"), "http://a.test/");
    EXPECT_EQ(store.readString("TypedURLs", "url2"), "http://b.test/");
    EXPECT_EQ(store.readString("TypedURLs", "url3"), "");

    for (int i = 0; i < 30; ++i) typed.Record("http://n" + std::to_string(i) + ".test/");
    const std::vector<std::string> list = typed.Load();
    ASSERT_EQ(list.size(), 25u);
    EXPECT_EQ(list.front(), "http://n29.test/");
    EXPECT_EQ(list.back(), "http://n5.test/");

    store.writeString("TypedURLs", "url3", "");
    EXPECT_EQ(typed.Load().size(), 24u);
    typed.Record("");
    EXPECT_EQ(typed.Load().size(), 24u) << "an empty address is not recorded";
}

// Where the guide's page sends a link, by its target frame and its text.
TEST(GuideLinkRouter, RoutesByTargetFrameAndScript) {
    using A = GuideLinkRouter::Action;
    const GuideLinkRouter router("http://guide.test/search");
    const struct {
        const char* address;
        const char* target;
        bool havePlayer;
        A action;
        const char* routed;
        int width, height;
    } cases[] = {
        {"javascript:top.video.location.href='clips/a.wmv'", "navigator", true, A::Player, "clips/a.wmv", 0,
         0},
        {"javascript:top.video.location.href='http://x.test/b.asf'", "main", true, A::Player,
         "http://x.test/b.asf", 0, 0},
        // Without a player the browser window shows as it is.
        {"javascript:top.video.location.href='a.wmv'", "navigator", false, A::ShowBrowserPane, "", 0, 0},
        {"javascript:top.minibrowser.location.href='p.html';width='400';height='300'", "navigator", true,
         A::BrowserPane, "p.html", 400, 300},
        {"javascript:void(top.minibrowser.location.href='p.html')", "main", true, A::BrowserPane, "p.html", 0,
         0},
        // Not a quoted value: the page runs its script itself.
        {"javascript:top.video.location.href=clip", "navigator", true, A::None, "", 0, 0},
        {"javascript:top.video.location.href='a.wmv'", "somewhere", true, A::None, "", 0, 0},
        // The search server's pages open at the search size.
        {"http://guide.test/search/results.html?q=jazz", "minibrowser", true, A::BrowserPane,
         "http://guide.test/search/results.html?q=jazz", 550, 450},
        {"HTTP://GUIDE.TEST/search?q=a", "minibrowser", true, A::BrowserPane, "HTTP://GUIDE.TEST/search?q=a",
         550, 450},
        {"http://other.test/page.html", "minibrowser", true, A::BrowserPane, "http://other.test/page.html", 0,
         0},
        {"http://guide.test/news.html", "minibrowser", true, A::BrowserPane, "http://guide.test/news.html", 0,
         0},
        {"file:///guide/mvblank.htm", "minibrowser", true, A::None, "", 0, 0},
        {"http://x.test/live", "video", true, A::Player, "http://x.test/live", 0, 0},
        {"file:///guide/mvblank.htm", "video", true, A::None, "", 0, 0},
        // Any frame, or the page itself: media addresses go to the player.
        {"http://x.test/a.wmv", "", true, A::Player, "http://x.test/a.wmv", 0, 0},
        {"http://x.test/a.mp3", "navigator", true, A::Player, "http://x.test/a.mp3", 0, 0},
        {"http://x.test/a.html", "", true, A::None, "", 0, 0},
        {"http://x.test/a.html", "navigator", true, A::None, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " -> " + c.target);
        const GuideLinkRouter::Route r = router.RouteLink(c.address, c.target, c.havePlayer);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.cancel, c.action != A::None);
        EXPECT_EQ(r.address, c.routed);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
    // No search server set: no page is a search page.
    EXPECT_EQ(GuideLinkRouter().RouteLink("http://guide.test/search", "minibrowser").width, 0);
}

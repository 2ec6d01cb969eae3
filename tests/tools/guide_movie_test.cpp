// The guide's local movies as the build draws them, played by our engine: every
// menu button answers the mouse and asks for what the guide pane acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/fake_movie_player_link.h"
#include "swf/movie_player.h"

namespace {

std::vector<uint8_t> ReadAsset(const std::string& name) {
    std::ifstream in(std::string(GUIDE_SHARE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One engine playing one generated movie at its own frame size.
struct GuideMovie {
    GuideMovie(const std::string& name, int width, int height) {
        host.width = width;
        host.height = height;
        host.files[name] = ReadAsset(name);
        player = std::make_unique<swf::MoviePlayer>(&host);
        host.player = player.get();
        player->clock = [this] { return now; };
        player->SetQuality(true, false);
        player->LoadMovie(name);
        host.log.clear();
    }
    bool Loaded() const {
        swf::Timeline* root = player->Level(0);
        return root && root->headerParsed && !root->error;
    }
    uint32_t Pixel(int x, int y) {
        player->Render();
        return player->Buffer()->PixelRgb(x, y);
    }

    myravia::test::FakeMoviePlayerLink host;
    std::unique_ptr<swf::MoviePlayer> player;
    uint32_t now = 1000;
};

struct Area {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int CentreX() const { return (x0 + x1) / 2; }
    int CentreY() const { return (y0 + y1) / 2; }
};

// The buttons of the stage, found by asking the engine which one lies under
// each point, top to bottom.
std::vector<Area> FindButtons(GuideMovie& m) {
    std::map<swf::PlacedObject*, Area> found;
    for (int y = 0; y < m.host.height; y += 2)
        for (int x = 0; x < m.host.width; x += 2)
            if (swf::PlacedObject* b = m.player->buttons.ButtonUnder(x, y)) {
                Area& a = found[b];
                a.x0 = std::min(a.x0, x);
                a.y0 = std::min(a.y0, y);
                a.x1 = std::max(a.x1, x);
                a.y1 = std::max(a.y1, y);
            }
    std::vector<Area> areas;
    for (auto& [object, area] : found) areas.push_back(area);
    std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.y0 < b.y0; });
    return areas;
}

int Brightness(uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

// Pixels of the rectangle bright enough to be lettering on the dark face.
int LetteringPixels(GuideMovie& m, int x0, int y0, int x1, int y1) {
    m.player->Render();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Brightness(m.player->Buffer()->PixelRgb(x, y)) > 3 * 190) ++n;
    return n;
}

constexpr int kMainWidth = 379, kMainHeight = 193;
constexpr int kTopWidth = 379, kTopHeight = 30;

}  // namespace

// Each of the four buttons, clicked at its centre (move, press, release), asks
// for exactly one thing; together they are the menu's four requests. The log
// holds the engine's getURL to the host and the guide pane's relayed message.
TEST(GuideMovies, EveryMenuButtonAsksForItsTarget) {
    const std::set<std::vector<std::string>> expected = {
        {"getURL myravia-sample.mp4 video", "message Video myravia-sample.mp4"},
        {"message Guide about.htm"},
        {"getURL about.htm minibrowser", "message MiniBrowser about.htm"},
        {"fscommand library true"},
    };
    GuideMovie probe("main-d.swf", kMainWidth, kMainHeight);
    ASSERT_TRUE(probe.Loaded());
    const std::vector<Area> buttons = FindButtons(probe);
    ASSERT_EQ(buttons.size(), 4u);

    std::set<std::vector<std::string>> seen;
    for (const Area& b : buttons) {
        GuideMovie m("main-d.swf", kMainWidth, kMainHeight);
        const int x = b.CentreX(), y = b.CentreY();
        m.player->MouseMove(x, y, false);
        m.player->MouseDown(x, y);
        EXPECT_TRUE(m.host.log.empty()) << "a press alone asked for something at " << x << "," << y;
        m.player->MouseMove(x, y, false);
        EXPECT_TRUE(expected.count(m.host.log)) << "unexpected requests from the button at " << x << "," << y
                                                << ": " << testing::PrintToString(m.host.log);
        seen.insert(m.host.log);
    }
    EXPECT_EQ(seen, expected);
}

// Pressing outside and releasing over a button is no click; neither is
// pressing a button and releasing it elsewhere.
TEST(GuideMovies, OnlyAClickWithinOneButtonAsks) {
    GuideMovie m("main-d.swf", kMainWidth, kMainHeight);
    ASSERT_TRUE(m.Loaded());
    const std::vector<Area> buttons = FindButtons(m);
    ASSERT_EQ(buttons.size(), 4u);
    const Area& first = buttons[0];
    const int gapY = (buttons[0].y1 + buttons[1].y0) / 2;

    m.player->MouseMove(first.CentreX(), first.CentreY(), false);
    m.player->MouseDown(first.CentreX(), first.CentreY());
    m.player->MouseMove(first.CentreX(), gapY, true);
    m.player->MouseMove(first.CentreX(), gapY, false);
    m.player->MouseDown(first.CentreX(), gapY);
    m.player->MouseMove(first.CentreX(), first.CentreY(), true);
    m.player->MouseMove(first.CentreX(), first.CentreY(), false);
    EXPECT_TRUE(m.host.log.empty()) << testing::PrintToString(m.host.log);
}

// The pointer over a button and a pressed button each change how it looks, and
// the button shows the hand cursor; leaving restores its first look.
TEST(GuideMovies, ButtonsShowHoverAndPressedLooks) {
    GuideMovie m("main-d.swf", kMainWidth, kMainHeight);
    ASSERT_TRUE(m.Loaded());
    const std::vector<Area> buttons = FindButtons(m);
    ASSERT_EQ(buttons.size(), 4u);
    for (const Area& b : buttons) {
        // A point on the face, right of the lettering and left of the arrow.
        const int x = b.x1 - 40, y = b.CentreY();
        const uint32_t up = m.Pixel(x, y);
        m.player->MouseMove(x, y, false);
        const uint32_t over = m.Pixel(x, y);
        EXPECT_EQ(m.player->CursorKind(), 2);
        m.player->MouseDown(x, y);
        const uint32_t down = m.Pixel(x, y);
        m.player->MouseMove(x, y, false);
        m.player->MouseMove(0, 0, false);
        EXPECT_NE(up, over) << "no hover look at " << x << "," << y;
        EXPECT_NE(over, down) << "no pressed look at " << x << "," << y;
        EXPECT_NE(up, down);
        EXPECT_EQ(m.Pixel(x, y), up);
        m.host.log.clear();
    }
}

// The lettering is drawn: every button carries bright text on its dark face,
// and the space between buttons carries none.
TEST(GuideMovies, MainMenuDrawsItsLettering) {
    GuideMovie m("main-d.swf", kMainWidth, kMainHeight);
    ASSERT_TRUE(m.Loaded());
    const std::vector<Area> buttons = FindButtons(m);
    ASSERT_EQ(buttons.size(), 4u);
    for (const Area& b : buttons)
        EXPECT_GT(LetteringPixels(m, b.x0, b.y0, b.x1, b.y1), 60)
            << "button at y " << b.y0 << " has no title";
    EXPECT_EQ(LetteringPixels(m, 0, buttons[0].y1 + 2, kMainWidth, buttons[1].y0 - 1), 0);
}

// The top strip shows the program's name on the left, and its light moves:
// two frames apart the strip differs, and after a whole loop it is the same.
TEST(GuideMovies, TopStripShowsTheNameAndAnimates) {
    GuideMovie m("top-d.swf", kTopWidth, kTopHeight);
    ASSERT_TRUE(m.Loaded());
    m.player->Tick();
    EXPECT_GT(LetteringPixels(m, 0, 0, kTopWidth / 3, kTopHeight), 60);

    auto snapshot = [&] {
        m.player->Render();
        std::vector<uint32_t> px;
        for (int y = 0; y < kTopHeight; ++y)
            for (int x = 0; x < kTopWidth; ++x) px.push_back(m.player->Buffer()->PixelRgb(x, y));
        return px;
    };
    const std::vector<uint32_t> first = snapshot();
    const int frames = int(m.player->Level(0)->frameCount);
    ASSERT_GT(frames, 2);
    m.player->Tick();
    m.player->Tick();
    EXPECT_NE(snapshot(), first);
    for (int i = 2; i < frames; ++i) m.player->Tick();
    EXPECT_EQ(snapshot(), first);
}

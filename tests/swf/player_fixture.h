/*
 * Loads a movie from memory into a MoviePlayer driven by a fake host and a test-owned clock, then
 * lets tests read pixels, step frames, find placed objects by depth and read timeline variables.
 * When the fixture is destroyed, the stage is checked against the reference rasterizer in both
 * qualities.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_movie_player_link.h"
#include "reference_comparison.h"
#include "swf/movie_player.h"

namespace myravia::test {

// One engine with a fake host, loaded with a movie from memory. When it ends, its
// stage is drawn plain and anti-aliased by the engine's rasterizer and by the
// reference one, which must agree on every pixel.
class PlayerFixture {
public:
    explicit PlayerFixture(const std::vector<uint8_t>& movie, int width = 20, int height = 20,
                           bool highQuality = false, int screenBits = 32) {
        host.width = width;
        host.height = height;
        player = std::make_unique<swf::MoviePlayer>(&host);
        host.player = player.get();
        player->tree.highQuality = highQuality;
        player->SetScreenDepth(screenBits);
        // The clock reads the fixture's own now field, so tests can move time by assigning it; the
        // lambda captures this, which is why copying is deleted below.
        player->clock = [this] { return now; };
        // The bytes are registered under the name that LoadMovie asks for, before the load starts.
        host.files["movie.swf"] = movie;
        player->LoadMovie("movie.swf");
    }
    ~PlayerFixture() {
        bool hq = player->tree.highQuality;
        // First the quality the test ran with, then the other one, so every fixture checks both
        // plain and anti-aliased drawing.
        for (bool quality : {hq, !hq}) {
            player->SetQuality(quality, player->bestQuality);
            EXPECT_EQ(ReferenceComparison::Compare(*player), "") << "drawn unlike the reference rasterizer";
        }
    }
    PlayerFixture(const PlayerFixture&) = delete;
    PlayerFixture& operator=(const PlayerFixture&) = delete;
    swf::Timeline* Root() const { return player->Level(0); }
    swf::PlacedObject* RootObject() const { return player->Level(0)->object; }
    // Searches only the direct children of parent (the root by default) and returns the first one
    // at that depth, or nullptr.
    swf::PlacedObject* At(uint16_t depth, swf::PlacedObject* parent = nullptr) const {
        if (!parent) parent = RootObject();
        for (auto& c : parent->children)
            if (c->depth == depth) return c.get();
        return nullptr;
    }
    uint32_t Pixel(int x, int y) { return player->Buffer()->PixelRgb(x, y); }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) player->Tick();
    }
    // Returns "<unset>" for a missing variable, so a test can tell it apart from one set to "".
    std::string Var(const std::string& name, swf::Timeline* t = nullptr) const {
        if (!t) t = Root();
        const std::string* v = t->FindVariable(name);
        return v ? *v : "<unset>";
    }

    FakeMoviePlayerLink host;
    std::unique_ptr<swf::MoviePlayer> player;
    uint32_t now = 1000;
};

}  // namespace myravia::test

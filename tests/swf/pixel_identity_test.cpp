// The engine's rasterizer against the reference copy of the old one: every movie of
// the fuzz corpus and the benchmark's busy scene, plain and anti-aliased, frame by
// frame. (Every movie a PlayerFixture loads is checked the same way when it ends.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "busy_scene.h"
#include "reference_comparison.h"
#include "swf/movie_player_link.h"
#include "swf/movie_player.h"

namespace {

// Serves the same bytes for every URL, as the fuzz target does, so that the states the
// fuzzer reached are reached here too.
class CorpusHost : public swf::MoviePlayerLink {
public:
    swf::MoviePlayer* player = nullptr;
    std::vector<uint8_t> bytes;
    size_t chunk = 256;
    int depth = 0, loads = 0;
    int width = 128, height = 96;

    swf::Rect GetClientRect() override { return swf::Rect::Make(0, width, 0, height); }
    void GetURL(const std::string&, const std::string&, const swf::LoadRequest* request) override {
        if (!player || depth > 1 || ++loads > 8) return;
        ++depth;
        swf::LoadStream* s = player->StreamInNew("movie.swf", request);
        for (size_t i = 0; i < bytes.size(); i += chunk)
            player->StreamInWrite(s, bytes.data() + i, std::min(chunk, bytes.size() - i));
        player->StreamInDestroy(s);
        --depth;
    }
};

// Plays a movie with the fuzz target's mouse script and compares every frame.
// Returns the first difference, or "".
std::string PlayAndCompare(const std::vector<uint8_t>& bytes, size_t chunk, bool highQuality, bool best,
                           int width, int height, int frames) {
    CorpusHost host;
    host.bytes = bytes;
    host.chunk = chunk;
    host.width = width;
    host.height = height;
    swf::MoviePlayer player(&host);
    host.player = &player;
    uint32_t now = 1;
    player.clock = [&now] { return now; };
    player.SetQuality(highQuality, best);
    player.LoadMovie("movie.swf");
    for (int frame = 0; frame <= frames; ++frame) {
        std::string diff = myravia::test::ReferenceComparison::Compare(player);
        if (!diff.empty()) return "frame " + std::to_string(frame) + ": " + diff;
        if (frame == frames) break;
        int x = (frame * 13) % width, y = (frame * 7) % height;
        player.MouseMove(x, y, frame % 3 == 1);
        if (frame % 4 == 2) player.MouseDown(x, y);
        now += 100;
        player.Tick();
    }
    return "";
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

#ifdef SWF_FUZZ_CORPUS_DIR
TEST(PixelIdentity, EveryFuzzCorpusMovieDrawsAsTheReference) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& dir : fs::directory_iterator(SWF_FUZZ_CORPUS_DIR)) {
        if (!dir.is_directory() || dir.path().filename().string().rfind("swf", 0) != 0) continue;
        for (const auto& f : fs::directory_iterator(dir.path()))
            if (f.is_regular_file()) files.push_back(f.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no corpus under " << SWF_FUZZ_CORPUS_DIR;
    static const size_t kChunks[4] = {1, 7, 256, 1 << 20};
    for (const fs::path& path : files) {
        std::vector<uint8_t> data = ReadFile(path);
        if (data.empty()) continue;
        // The first byte holds the fuzz target's options: chunk size and best quality.
        uint8_t options = data[0];
        std::vector<uint8_t> movie(data.begin() + 1, data.end());
        for (bool hq : {false, true}) {
            std::string diff =
                PlayAndCompare(movie, kChunks[options & 3], hq, (options & 16) != 0, 128, 96, 20);
            EXPECT_EQ(diff, "") << path.filename().string();
        }
    }
}
#endif

TEST(PixelIdentity, BusySceneDrawsAsTheReference) {
    // Hundreds of overlapping translucent gradients, strokes and text, turned each frame.
    std::vector<uint8_t> movie = BusyScene::Movie();
    for (bool hq : {false, true}) EXPECT_EQ(PlayAndCompare(movie, 1 << 20, hq, false, 640, 480, 3), "");
}

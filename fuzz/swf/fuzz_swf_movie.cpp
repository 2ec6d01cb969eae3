// Loads a movie from the fuzzer's bytes, plays 20 frames with a few mouse events and
// renders them. The first byte picks the chunk size and the drawing options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "swf/movie_player.h"
#include "swf/movie_player_link.h"

namespace {

class FuzzHost : public swf::MoviePlayerLink {
public:
    swf::MoviePlayer* player = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t chunk = 256;
    int depth = 0;
    int loads = 0;

    swf::Rect GetClientRect() override { return swf::Rect::Make(0, 64, 0, 48); }
    void GetURL(const std::string&, const std::string&, const swf::LoadRequest* request) override {
        // Every URL answers with the same bytes, so loads into levels and sprites are reached too.
        if (!player || depth > 1 || ++loads > 8) return;
        ++depth;
        swf::LoadStream* s = player->StreamInNew("fuzz.swf", request);
        for (size_t i = 0; i < size; i += chunk)
            player->StreamInWrite(s, data + i, std::min(chunk, size - i));
        player->StreamInDestroy(s);
        --depth;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t options = data[0];
    FuzzHost host;
    host.data = data + 1;
    host.size = size - 1;
    static const size_t kChunks[4] = {1, 7, 256, 1 << 20};
    host.chunk = kChunks[options & 3];
    swf::MoviePlayer player(&host);
    host.player = &player;
    uint32_t now = 1;
    player.clock = [&now] { return now; };
    player.SetScreenDepth((options & 4) ? 8 : 32);
    player.SetQuality((options & 8) != 0, (options & 16) != 0);
    player.LoadMovie("fuzz.swf");
    for (int frame = 0; frame < 20; ++frame) {
        int x = (frame * 13) % 64, y = (frame * 7) % 48;
        player.MouseMove(x, y, frame % 3 == 1);
        if (frame % 4 == 2) player.MouseDown(x, y);
        now += 100;
        player.Tick();
    }
    player.Render();
    return 0;
}

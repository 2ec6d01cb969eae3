#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "busy_scene.h"
#include "swf/movie_player.h"
#include "swf/movie_player_link.h"
#ifdef SWF_BENCH_CAIRO
#include "cairo_scene.h"
#endif

namespace {

class MemoryHost : public swf::MoviePlayerLink {
public:
    swf::MoviePlayer* player = nullptr;
    std::vector<uint8_t> movie;
    size_t chunk = 256;
    int width = 640, height = 480;
    swf::Rect GetClientRect() override { return swf::Rect::Make(0, width, 0, height); }
    void GetURL(const std::string& url, const std::string&, const swf::LoadRequest* request) override {
        swf::LoadStream* s = player->StreamInNew(url, request);
        for (size_t i = 0; i < movie.size(); i += chunk)
            player->StreamInWrite(s, movie.data() + i, std::min(chunk, movie.size() - i));
        player->StreamInDestroy(s);
    }
};

struct Loaded {
    MemoryHost host;
    std::unique_ptr<swf::MoviePlayer> player;
    uint32_t now = 1;
    explicit Loaded(std::vector<uint8_t> movie, bool hq) {
        host.movie = std::move(movie);
        player = std::make_unique<swf::MoviePlayer>(&host);
        host.player = player.get();
        player->clock = [this] { return now; };
        player->SetQuality(hq, false);
        player->LoadMovie("busy.swf");
    }
};

// Processor time of this thread: other builds share the machine, and wall time
// would count their turns too.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One frame of the busy scene at 640 x 480, every pixel redrawn: the whole stage is
// marked dirty, then the frame clock turns the sprite (its edges are rebuilt) and
// draws. (Marking it after the tick would draw the sprite's area twice.)
void RenderBusyFrame(swf::MoviePlayer& p) {
    p.tree.InvalidateAll();
    p.Tick();
    benchmark::DoNotOptimize(p.Buffer()->Row(0));
}

#ifdef SWF_BENCH_CAIRO
// Our frame and cairo filling the same paths, alternately in one loop, so that both
// see the same machine load; the counters are milliseconds per frame and their ratio.
// The yardstick is cairo anti-aliased for both of our modes; the plain run also
// shows cairo without anti-aliasing.
void BM_BusyFrameAgainstCairo(benchmark::State& state) {
    bool antialias = state.range(0) != 0;
    Loaded l(BusyScene::Movie(), antialias);
    Loaded hq(BusyScene::Movie(), true);
    CairoScene scene;
    scene.Capture(*hq.player);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    cairo_t* cr = cairo_create(surface);
    auto cairoFrame = [&](cairo_antialias_t mode) {
        cairo_set_antialias(cr, mode);
        cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 230 / 255.0);
        cairo_paint(cr);
        scene.Draw(cr);
        cairo_surface_flush(surface);
    };
    double ours = 0, cairo = 0, cairoPlain = 0;
    for (auto _ : state) {
        double t0 = ThreadMs();
        RenderBusyFrame(*l.player);
        double t1 = ThreadMs();
        cairoFrame(CAIRO_ANTIALIAS_DEFAULT);
        double t2 = ThreadMs();
        ours += t1 - t0;
        cairo += t2 - t1;
        if (!antialias) {
            cairoFrame(CAIRO_ANTIALIAS_NONE);
            cairoPlain += ThreadMs() - t2;
        }
    }
    double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["cairo_ms"] = cairo / n;
    state.counters["ratio"] = ours / cairo;
    if (!antialias) {
        state.counters["cairo_plain_ms"] = cairoPlain / n;
        state.counters["ratio_plain"] = ours / cairoPlain;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_BusyFrameAgainstCairo)->Arg(1)->Arg(0)->ArgName("antialias")->Unit(benchmark::kMillisecond);
#else
// Without cairo only our frame is timed.
void BM_RenderBusyFrame(benchmark::State& state) {
    Loaded l(BusyScene::Movie(), state.range(0) != 0);
    for (auto _ : state) RenderBusyFrame(*l.player);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBusyFrame)->Arg(1)->Arg(0)->ArgName("antialias")->Unit(benchmark::kMillisecond);
#endif

// Stream-in of a 5 MB movie in 256-byte chunks: header check, frame counting and the first frame.
void BM_ParseLargeMovie(benchmark::State& state) {
    std::vector<uint8_t> movie = BusyScene::LargeMovie(5u << 20);
    for (auto _ : state) {
        Loaded l(movie, false);
        benchmark::DoNotOptimize(l.player->Level(0)->framesLoaded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(movie.size()));
}
BENCHMARK(BM_ParseLargeMovie)->Unit(benchmark::kMillisecond);

// The same movie, then every frame executed (definitions, placements, actions queued).
void BM_ParseAndPlayLargeMovie(benchmark::State& state) {
    std::vector<uint8_t> movie = BusyScene::LargeMovie(5u << 20);
    for (auto _ : state) {
        Loaded l(movie, false);
        swf::Timeline* t = l.player->Level(0);
        t->Seek(1000000, false);
        benchmark::DoNotOptimize(t->currentFrame);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(movie.size()));
}
BENCHMARK(BM_ParseAndPlayLargeMovie)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// bench_player startup            -> start-up to the first painted main window and to the
//                                    guide's movies drawn, memory at rest
// bench_player guide SECONDS [FPS] -> processor time per drawn frame of the guide at rest
//                                    (at the movies' own rate, or copies of them at FPS)
// bench_player play CLIP SECONDS  -> processor time and memory while the main window plays CLIP
#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <zlib.h>

#include "base/app_paths.h"
#include "base/download_cache.h"
#include "guide/guide_pane.h"
#include "swf/host/swf_host_window.h"
#include "platform/media_module.h"
#include "base/settings_store.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main runs, so the first-paint times count from process
// start.
const Clock::time_point g_start = Clock::now();

// Reads the VmRSS line of /proc/self/status. stol skips the spaces after the label and stops at
// the unit, giving kilobytes; the result is -1 when no such line is found.
long rssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// User plus system time of the whole process, in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A copy of a movie that plays at another frame rate: the header's rate field
// rewritten (a compressed movie is written back uncompressed). "" on failure.
std::string copyAtRate(const std::string& from, const std::string& to, int fps) {
    // For a compressed file, bytes 4 to 7 hold the total length, little-endian. Lengths under 8 or
    // over 64 MiB are refused. Otherwise the body after the 8-byte header is inflated and the
    // header is kept, with its first byte changed to F.
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 9) return {};
    if (bytes[0] == 'C') {
        uLongf size = uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8 | uint8_t(bytes[6]) << 16 |
                      uLongf(uint8_t(bytes[7])) << 24;
        if (size < 8 || size > (64u << 20)) return {};
        std::string body(size - 8, '\0');
        uLongf got = body.size();
        if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got,
                       reinterpret_cast<const Bytef*>(bytes.data() + 8), bytes.size() - 8) != Z_OK)
            return {};
        bytes = "F" + bytes.substr(1, 7) + body.substr(0, got);
    }
    // The top five bits of byte 8 give the bit width of each of four fields that follow a 5-bit
    // count, and the rate sits in the next whole byte. For byte 8 = 0x78 the width is 15, the
    // fields take 65 bits or 9 bytes, and the rate is at offset 17.
    const int rectBits = 5 + 4 * (uint8_t(bytes[8]) >> 3);
    const std::size_t rate = 8 + (rectBits + 7) / 8;
    if (bytes.size() < rate + 2) return {};
    // The low byte is zero and the high byte is fps, so the rate becomes exactly fps; char(fps)
    // keeps only the low 8 bits.
    bytes[rate] = 0;
    bytes[rate + 1] = char(fps);
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

// Counts paint events on every object it is installed on and lets each event through unchanged.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(o, e);
    }
};

// Keeps the time of the first paint only, in ms since g_start; the value is -1 until a paint
// arrives.
class FirstPaint : public QObject {
public:
    double ms = -1;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && ms < 0)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // play needs CLIP and SECONDS; the other modes need only their name.
    if (argc < 2 || (std::strcmp(argv[1], "play") == 0 && argc < 4)) {
        std::fprintf(stderr,
                     "usage: bench_player startup | guide [SECONDS] | play CLIP SECONDS [stats|props]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    // The root is redirected before the settings, frame and cache are made, so everything they
    // write lands in the scratch directory, which is deleted on exit.
    myravia::AppPaths::overrideRoot(scratch.path().toStdString());
    myravia::SettingsStore settings(scratch.filePath(QStringLiteral("bench.ini")).toStdString());
    // The factory gives the player video output but no audio device.
    myravia::MainFrame frame(&settings, [] {
        myravia::MpvControl::Options options;
        options.videoOutput = true;
        options.nullAudio = true;
        return myravia::MediaModule::CreateControl(options);
    });
    FirstPaint paint;
    frame.installEventFilter(&paint);
    std::mutex cacheLock;
    myravia::DownloadCache cache(scratch.filePath(QStringLiteral("cache")).toStdString(), cacheLock);
    // bench_player guide SECONDS FPS: both movies copied at that rate and named
    // by the guide profile.
    const int fps = std::strcmp(argv[1], "guide") == 0 && argc > 3 ? std::atoi(argv[3]) : 0;
    // fps is nonzero only for guide with a third argument.
    if (fps > 0) {
        const std::string dir = scratch.path().toStdString();
        const std::string top =
            copyAtRate(myravia::AppPaths::findAsset("top-d.swf"), dir + "/top60.swf", fps);
        const std::string bottom =
            copyAtRate(myravia::AppPaths::findAsset("main-d.swf"), dir + "/main60.swf", fps);
        if (top.empty() || bottom.empty()) {
            std::fprintf(stderr, "the guide's movies were not found\n");
            return 1;
        }
        std::filesystem::create_directories(myravia::AppPaths::dataDir());
        // The profile that names the copies is written to the data directory before StartGuide
        // runs.
        std::ofstream(myravia::AppPaths::dataDir() + "/MVPlayer.inp")
            << "[URL]\nTopWindow=" << top << "\nBottomWindow=" << bottom << "\n";
    }
    frame.StartGuide(&cache, fps > 0);
    FirstPaint guidePaint;
    // The filter is installed only when the bottom movie has loaded, so guide_ms is the first
    // paint after that load.
    QObject::connect(frame.Guide()->BottomWindow(), &myravia::SwfHostWindow::LoadFinished,
                     [&] { frame.Guide()->BottomWindow()->installEventFilter(&guidePaint); });
    frame.show();

    if (std::strcmp(argv[1], "startup") == 0) {
        // Fires 2.5 s after the loop starts; a first paint that has not happened yet prints as -1.
        QTimer::singleShot(2500, [&] {
            std::printf("startup_ms=%.1f guide_ms=%.1f rss_kb=%ld\n", paint.ms, guidePaint.ms, rssKb());
            app.quit();
        });
        return app.exec();
    }
    if (std::strcmp(argv[1], "guide") == 0) {
        // After the movies have loaded: the top strip animates, the menu rests.
        const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
        double cpuAtStart = 0;
        PaintCounter frames;
        // The 1.5 s wait lets the movies load before the baseline is taken, and the second timer
        // fires SECONDS later. cpu_percent is processor time over that span: 0.25 s over 10 s
        // gives 2.50, and with 500 frames that is 0.5 ms per frame.
        QTimer::singleShot(1500, [&] {
            std::fprintf(stderr, "movies: %s %s\n", frame.Guide()->TopWindow()->LoadedFile().c_str(),
                         frame.Guide()->BottomWindow()->LoadedFile().c_str());
            cpuAtStart = cpuSeconds();
            frame.Guide()->TopWindow()->installEventFilter(&frames);
            frame.Guide()->BottomWindow()->installEventFilter(&frames);
        });
        QTimer::singleShot(1500 + seconds * 1000, [&] {
            const double cpu = cpuSeconds() - cpuAtStart;
            std::printf("cpu_s=%.3f painted_frames=%d cpu_ms_per_frame=%.3f cpu_percent=%.2f\n", cpu,
                        frames.paints, frames.paints ? cpu * 1000 / frames.paints : 0.0, cpu * 100 / seconds);
            app.quit();
        });
        return app.exec();
    }
    const std::string clip = argv[2];
    const int seconds = std::atoi(argv[3]);
    // A fifth word opens the statistics or properties window with the clip.
    const std::string window = argc > 4 ? argv[4] : "";
    double cpuAtStart = 0;
    PaintCounter pictures;
    // A zero timer runs once the event loop starts. The baseline is read before OpenPath, so the
    // cost of opening the clip is counted.
    QTimer::singleShot(0, [&] {
        cpuAtStart = cpuSeconds();
        frame.OpenPath(clip);
        // The counter is installed only if an engine widget exists right after OpenPath.
        if (QWidget* engine = frame.Player()->View()->CurrentEngineWidget())
            engine->installEventFilter(&pictures);
        if (window == "stats") frame.Player()->View()->ShowStatistics();
        if (window == "props") frame.Player()->View()->ShowProperties();
    });
    QTimer::singleShot(seconds * 1000, [&] {
        const double cpu = cpuSeconds() - cpuAtStart;
        std::printf("cpu_s=%.2f cpu_percent=%.2f rss_kb=%ld position_s=%.1f pictures=%d window=%s\n", cpu,
                    cpu * 100 / seconds, rssKb(), frame.Player()->View()->GetPosition(), pictures.paints,
                    window.empty() ? "none" : window.c_str());
        // Diagnostics go to stderr, kept apart from the result line on stdout.
        if (auto* w = frame.Player()->View()->CurrentEngineWidget())
            std::fprintf(stderr, "hosted=%d picnull=%d geom=%dx%d visible=%d\n", w->HostedPlayerVisible(),
                         w->Picture().isNull(), w->width(), w->height(), w->isVisible());
        app.quit();
    });
    return app.exec();
}

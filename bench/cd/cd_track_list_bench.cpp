// Reading the table of a 20-track BIN/CUE image through libcdio and showing
// the Audio CD folder's list of it (the list's whole read, offscreen).
#include "cd/cd_audio_device.h"
#include "cd/cd_track_list.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "platform/cdio_device.h"
#include "skin/skin_manager.h"
#include "skin/skin_reader.h"
#include "support/disc_image_builder.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Built on the first call only; later calls return the same cue path. The folder is named by the
// process id, and main removes it after the runs.
const std::string& discImage() {
    static std::string cue;
    if (cue.empty()) {
        const fs::path dir = fs::temp_directory_path() / ("myravia_cd_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Twenty identical tracks.
        std::vector<myravia::test::DiscImageBuilder::Track> tracks(20, {75 * 2, true});
        cue = myravia::test::DiscImageBuilder::Write(dir.string(), "twenty", tracks);
    }
    return cue;
}

void BM_ReadTableOfContents(benchmark::State& state) {
    myravia::CdioDevice device;
    const std::string cue = discImage();
    // The device reads the image through the lambda, which hands it the cue path each time.
    myravia::CdAudioDevice cd(device, [cue] { return cue; });
    for (auto _ : state) {
        auto disc = myravia::CdTrackList::ReadDisc(cd);
        // Fails the run when the image does not come back as 20 entries.
        if (disc.entries.size() != 20) state.SkipWithError("the image did not read");
        benchmark::DoNotOptimize(disc);
    }
}

void BM_ShowAudioCdFolder(benchmark::State& state) {
    const fs::path dir = fs::path(discImage()).parent_path();
    // The settings and the tree file sit in the image's folder, so main's removal takes them away
    // too.
    const std::string ini = (dir / "settings.ini").string();
    myravia::SkinManager manager(
        std::make_unique<myravia::SkinReader>(myravia::SettingsStore(ini), dir.string()));
    myravia::MediaLibraryPane pane(myravia::SettingsStore(ini), (dir / "Tree.lst").string(), nullptr,
                                   &manager);
    // Answers every message box with 0, so no dialog blocks the loop.
    pane.messageBox = [](const QString&, const QString&, int) { return 0; };
    pane.resize(600, 400);
    pane.ensureLoaded();
    const std::string cue = discImage();
    pane.cdTrackView()->setCdService(std::make_unique<myravia::CdioDevice>(), [cue] { return cue; });
    for (auto _ : state) {
        // Selecting another node first makes each iteration select the Audio CD folder anew, so
        // the list is read again.
        pane.selectNode(pane.tree().recentFiles());
        pane.selectNode(pane.tree().audioCd());
        benchmark::DoNotOptimize(pane.cdTrackView()->grab());  // paints the rows
        // Fails the run when fewer than 20 rows were listed.
        if (pane.cdTrackView()->model().rowCount() < 20) state.SkipWithError("no tracks listed");
    }
}

}  // namespace

// Five repetitions each, with only mean, median and deviation reported.
BENCHMARK(BM_ReadTableOfContents)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowAudioCdFolder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // Set before QApplication is made, since the platform is chosen at that point; the widgets
    // then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the image folder, with the settings and tree files in it.
    fs::remove_all(fs::path(discImage()).parent_path());
    return 0;
}

// Showing a folder of 100,000 entries in a list window (model reset plus
// painting the visible rows offscreen) and sorting it by each column.
#include "library/media_folder.h"
#include "library/media_list_model.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include <string>

namespace {

// Built on the first call and kept in a static, so both benchmarks share one folder and the build
// happens before their timed loops. The fields cycle with different moduli so every column has
// repeated values to sort: for n = 25 the entry is album2/track25, length 225, bitrate 64, play
// count 8, Artist 25, Label 25.
myravia::MediaFolder& bigFolder() {
    static myravia::MediaFolder folder;
    if (folder.empty()) {
        for (int n = 0; n < 100000; ++n) {
            auto e = std::make_unique<myravia::MediaEntry>();
            e->file = "http://media.test/music/album" + std::to_string(n / 12) + "/track" +
                      std::to_string(n) + ".mp3";
            e->length = 200 + n % 400;
            // This binds as (n % 5) * 32, which gives bitrates 64, 96, 128, 160 and 192.
            e->bitrate = 64 + n % 5 * 32;
            e->playCount = n % 17;
            e->author = "Artist " + std::to_string(n % 977);
            e->copyright = "Label " + std::to_string(n % 31);
            e->SetLoopCount(n % 3);
            e->Derive();
            folder.append(std::move(e));
        }
    }
    return folder;
}

// model is declared before view, so it is destroyed after the view that points at it.
struct Window {
    Window() {
        view.setModel(&model);
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.resize(800, 600);
        // The view must be shown so that grab() paints it at its real size; main selects the
        // offscreen platform, so no display is needed.
        view.show();
    }
    myravia::MediaListModel model;
    QTreeView view;
};

void BM_ViewShowFolder(benchmark::State& state) {
    Window w;
    auto& folder = bigFolder();
    for (auto _ : state) {
        // Each iteration resets the model onto the same folder.
        w.model.show(&folder);
        benchmark::DoNotOptimize(w.view.grab());  // paints the rows that are visible
    }
    state.counters["rows"] = w.model.rowCount();
}

void BM_ViewSortByColumn(benchmark::State& state) {
    Window w;
    w.model.show(&bigFolder());
    const int column = static_cast<int>(state.range(0));
    state.SetLabel(myravia::MediaList::heading(column));
    for (auto _ : state) {
        w.model.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(w.view.grab());
    }
}

}  // namespace

BENCHMARK(BM_ViewShowFolder)->Unit(benchmark::kMillisecond);
// Runs once per column from 0 to kColumnCount - 1, and each run is labelled with that column's
// heading.
BENCHMARK(BM_ViewSortByColumn)
    ->DenseRange(0, myravia::MediaList::kColumnCount - 1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // This must be set before QApplication is constructed, because the platform plugin is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

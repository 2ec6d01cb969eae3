#include "library/library_ids.h"
#include "library/media_folder.h"
#include "library/play_queue.h"

#include <gtest/gtest.h>

#include <climits>

using myravia::MediaEntry;
using myravia::MediaFolder;
using myravia::PlayQueue;

namespace {

// Records what the queue asks of its list window, one word per request:
// "1:a" = 21032 with wParam 1 for entry a, "3" = list ended, "show" = bring
// the library pane back.
class RecordingLink : public PlayQueue::Link {
public:
    void sendPlay(int wParam, MediaEntry* entry) override {
        log.push_back(entry ? std::to_string(wParam) + ":" + entry->title : std::to_string(wParam));
        current = entry;
    }
    void redrawList() override { ++redraws; }
    void showLibraryAgain() override { log.push_back("show"); }
    MediaFolder* selectedFolder() const override { return selected; }
    PlayQueue::Options options() const override { return opts; }
    void recordMainWindowRect() override { ++rects; }

    std::vector<std::string> log;
    MediaEntry* current = nullptr;
    MediaFolder* selected = nullptr;
    PlayQueue::Options opts;
    int redraws = 0;
    int rects = 0;
};

// Entries named a, b, c, ...: playable addresses unless marked otherwise.
struct Item {
    std::string name;
    int loop = 0;
    std::uint32_t flags = MediaEntry::kUrl;
};

std::vector<std::unique_ptr<MediaEntry>> makeEntries(const std::vector<Item>& items) {
    std::vector<std::unique_ptr<MediaEntry>> out;
    for (const auto& s : items) {
        auto e = std::make_unique<MediaEntry>();
        e->title = s.name;
        e->file = "http://media.test/" + s.name;
        e->flags = s.flags;
        e->setLoopCount(s.loop);
        out.push_back(std::move(e));
    }
    return out;
}

std::uint32_t notice(int mode, int event) { return static_cast<std::uint32_t>(mode << 16 | event); }

enum class Start { PlayAll, PlayEntry, PlaySelection };

struct Case {
    const char* name;
    PlayQueue::Style style;
    std::vector<Item> entries;
    Start start;
    std::vector<int> indices;  // entry index or selection
    PlayQueue::Options opts;
    std::vector<std::pair<int, int>> notices;  // (mode, event) about the entry playing
    std::vector<std::string> expected;
};

constexpr int kEnd = 1, kStop = 2, kFail = 3, kNext = 4, kPrev = 5;
const auto kFolder = PlayQueue::Style::Folder;
const auto kPlaylist = PlayQueue::Style::Playlist;

}  // namespace

TEST(PlayQueue, NoticeRules) {
    const Case cases[] = {
        {"Play All twice sends list-ended after each pass", kFolder, {{"a"}, {"b"}}, Start::PlayAll, {}, {2, 1, 0},
         {{2, kEnd}, {2, kEnd}, {2, kEnd}, {2, kEnd}},
         {"2:a", "2:b", "3", "2:a", "2:b", "3", "show"}},
        {"Play All once without StayOnEnd", kFolder, {{"a"}}, Start::PlayAll, {}, {1, 0, 0}, {{2, kEnd}},
         {"2:a", "3"}},
        {"Play All skips unknown and unplayable entries", kFolder,
         {{"a", 0, MediaEntry::kUrl | MediaEntry::kUnknownOrMissing}, {"b", 0, 0}, {"c"}}, Start::PlayAll, {},
         {1, 1, 0}, {{2, kEnd}}, {"2:c", "3", "show"}},
        {"loop 3 plays the entry three times in a row", kFolder, {{"a", 3}, {"b"}}, Start::PlayAll, {}, {1, 1, 0},
         {{2, kEnd}, {2, kEnd}, {2, kEnd}, {2, kEnd}}, {"2:a", "2:a", "2:a", "2:b", "3", "show"}},
        {"loop counter starts over on the next pass", kFolder, {{"a", 2}}, Start::PlayAll, {}, {2, 1, 0},
         {{2, kEnd}, {2, kEnd}, {2, kEnd}, {2, kEnd}}, {"2:a", "2:a", "3", "2:a", "2:a", "3", "show"}},
        {"stop during Play All with StayOnStop", kFolder, {{"a"}, {"b"}}, Start::PlayAll, {}, {1, 1, 1},
         {{2, kStop}}, {"2:a", "show"}},
        {"stop during Play All without StayOnStop", kFolder, {{"a"}, {"b"}}, Start::PlayAll, {}, {1, 1, 0},
         {{2, kStop}}, {"2:a"}},
        {"failure during Play All ends the pass", kFolder, {{"a"}, {"b"}}, Start::PlayAll, {}, {1, 1, 1},
         {{2, kFail}}, {"2:a", "3"}},
        {"next and previous in a folder list both move on", kFolder, {{"a"}, {"b"}, {"c"}}, Start::PlayAll, {},
         {1, 1, 0}, {{2, kNext}, {2, kPrev}, {2, kEnd}}, {"2:a", "2:b", "2:c", "3", "show"}},
        {"stop in a selection moves to the next selected entry", kFolder, {{"a"}, {"b"}, {"c"}},
         Start::PlaySelection, {2, 0}, {1, 1, 1}, {{1, kStop}, {1, kEnd}}, {"1:a", "1:c", "show"}},
        {"one played entry ends", kFolder, {{"a"}, {"b"}}, Start::PlayEntry, {1}, {1, 1, 0}, {{1, kEnd}},
         {"1:b", "show"}},
        {"a failed entry ends a selection quietly", kFolder, {{"a"}, {"b"}}, Start::PlaySelection, {0, 1},
         {1, 1, 1}, {{1, kFail}}, {"1:a"}},
        {"notices of mode 0 and 3 are ignored", kFolder, {{"a"}, {"b"}}, Start::PlayAll, {}, {1, 1, 0},
         {{0, kEnd}, {3, kEnd}, {2, kEnd}}, {"2:a", "2:b"}},
        {"playlist: play entry queues the whole list from there", kPlaylist, {{"a"}, {"b"}, {"c"}},
         Start::PlayEntry, {1}, {1, 1, 0}, {{1, kEnd}, {1, kEnd}}, {"1:b", "1:c", "show"}},
        {"playlist: previous on the first entry replays it", kPlaylist, {{"a"}, {"b"}}, Start::PlayEntry, {0},
         {1, 1, 0}, {{1, kPrev}, {1, kNext}, {1, kPrev}}, {"1:a", "1:a", "1:b", "1:a"}},
        {"playlist: next ignores the loop count", kPlaylist, {{"a", 3}, {"b"}}, Start::PlayEntry, {0}, {1, 1, 0},
         {{1, kNext}, {1, kEnd}}, {"1:a", "1:b", "show"}},
        {"playlist: stop in mode 1 finishes", kPlaylist, {{"a"}, {"b"}}, Start::PlayEntry, {0}, {1, 0, 1},
         {{1, kStop}}, {"1:a", "show"}},
        {"playlist: a failure ends Play All's pass", kPlaylist, {{"a"}, {"b"}}, Start::PlayAll, {}, {2, 1, 0},
         {{2, kFail}, {2, kEnd}, {2, kEnd}}, {"2:a", "3", "2:a", "2:b", "3", "show"}},
        {"playlist: next at the end finishes", kPlaylist, {{"a"}}, Start::PlayEntry, {0}, {1, 1, 0},
         {{1, kNext}}, {"1:a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = makeEntries(c.entries);
        std::vector<MediaEntry*> list;
        for (auto& e : owned) list.push_back(e.get());
        RecordingLink host;
        host.opts = c.opts;
        PlayQueue queue(c.style, host);
        switch (c.start) {
        case Start::PlayAll:
            queue.playAll(list);
            break;
        case Start::PlayEntry:
            queue.playEntry(list, c.indices.front());
            break;
        case Start::PlaySelection:
            queue.playSelection(list, c.indices);
            break;
        }
        for (const auto& [mode, event] : c.notices) queue.notice(notice(mode, event), host.current);
        EXPECT_EQ(host.log, c.expected);
    }
}

TEST(PlayQueue, ContinuousPlayAllKeepsRepeating) {
    auto owned = makeEntries({{"a"}, {"b"}});
    std::vector<MediaEntry*> list{owned[0].get(), owned[1].get()};
    RecordingLink host;
    host.opts = {0, 1, 0};
    PlayQueue queue(kFolder, host);
    queue.playAll(list);
    EXPECT_EQ(queue.repeat(), INT_MAX);
    for (int i = 0; i < 200; ++i) queue.notice(notice(2, kEnd), host.current);
    EXPECT_EQ(queue.mode(), PlayQueue::kModeAll);
    EXPECT_EQ(host.log.back(), "2:a");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "3"), 100);
}

TEST(PlayQueue, MarksCountsAndQueuedFrom) {
    auto owned = makeEntries({{"a", 2}, {"b"}, {"c"}});
    std::vector<MediaEntry*> list{owned[0].get(), owned[1].get(), owned[2].get()};
    MediaFolder shown;
    MediaFolder other;
    RecordingLink host;
    host.selected = &shown;
    PlayQueue queue(kFolder, host);
    ASSERT_EQ(queue.playAll(list), PlayQueue::PlayResult::Started);
    EXPECT_EQ(host.rects, 1);
    EXPECT_EQ(list[0]->queuedFrom, &shown);
    EXPECT_EQ(list[0]->loopCounter, 2);
    EXPECT_EQ(list[0]->playing, 1);

    // An end counts a play and redraws while the queued-from folder is shown.
    const int redraws = host.redraws;
    queue.notice(notice(2, kEnd), list[0]);
    EXPECT_EQ(list[0]->playCount, 1);
    EXPECT_GT(host.redraws, redraws);
    host.selected = &other;
    queue.notice(notice(2, kEnd), list[0]);
    EXPECT_EQ(list[0]->playCount, 2);
    EXPECT_EQ(list[0]->playing, 0);
    EXPECT_EQ(list[1]->playing, 1);
    EXPECT_EQ(list[0]->loopCounter, 2);  // reset for its next turn
    // Next does not count a play.
    queue.notice(notice(2, kNext), list[1]);
    EXPECT_EQ(list[1]->playCount, 0);

    // A new command clears every mark.
    queue.playEntry(list, 0);
    EXPECT_EQ(list[2]->playing, 0);
    EXPECT_EQ(list[0]->playing, 1);
    EXPECT_EQ(queue.mode(), PlayQueue::kModeOne);

    // A notice for an entry the list does not hold is still counted.
    MediaEntry stranger;
    queue.notice(notice(1, kEnd), &stranger);
    EXPECT_EQ(stranger.playCount, 1);
}

TEST(PlayQueue, UnplayableEntriesAndClearing) {
    auto owned = makeEntries({{"gone", 0, MediaEntry::kUnknownOrMissing}, {"b"}});
    std::vector<MediaEntry*> list{owned[0].get(), owned[1].get()};
    RecordingLink host;
    PlayQueue folder(kFolder, host);
    EXPECT_EQ(folder.playEntry(list, 0), PlayQueue::PlayResult::AskRemove);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(PlayQueue::notFoundQuestion(*list[0]),
              "The file gone was not found. Would you like to remove it from the list?");
    EXPECT_EQ(folder.playSelection(list, {}), PlayQueue::PlayResult::Nothing);
    EXPECT_EQ(folder.playAll({}), PlayQueue::PlayResult::Nothing);
    EXPECT_EQ(folder.playAll({list[0]}), PlayQueue::PlayResult::Nothing);

    // A file opened outside the library empties the queue: an end then finishes.
    folder.playAll(list);
    folder.clear();
    EXPECT_TRUE(folder.queue().empty());
    host.log.clear();
    folder.notice(notice(1, kEnd), list[1]);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show"}));

    // An entry freed while queued leaves the queue; the rest plays on.
    auto more = makeEntries({{"x"}, {"y"}, {"z"}});
    std::vector<MediaEntry*> three{more[0].get(), more[1].get(), more[2].get()};
    PlayQueue pl(kPlaylist, host);
    pl.playEntry(three, 1);
    pl.forget(three[0]);
    EXPECT_EQ(pl.position(), 0);
    host.log.clear();
    pl.notice(notice(1, kEnd), three[1]);
    EXPECT_EQ(host.log, (std::vector<std::string>{"1:z"}));
}

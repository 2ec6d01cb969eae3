/*
 * Checks PlayQueue, which plays a list one entry at a time by asking its host, through
 * PlayQueue::Link, and moves on when told how playback ended. A queue starts with playAll,
 * playEntry or playSelection. After that, each PlaybackNotice decides the next request from the
 * queue's Style, the host's Options, each entry's loop count and whether it is playable. The
 * recording host logs every request so a case can compare the whole sequence. It also keeps the
 * entry last sent, so the next notice can name it.
 */
#include "library/library_ids.h"
#include "library/media_folder.h"
#include "library/play_queue.h"

#include <gtest/gtest.h>

#include <climits>

using myravia::MediaEntry;
using myravia::MediaFolder;
using myravia::PlaybackEvent;
using myravia::PlaybackNotice;
using myravia::PlayMode;
using myravia::PlayModeName;
using myravia::PlayQueue;

namespace {

// Records what the queue asks of its list window, one word per request:
// "OneEntry:a" = play entry a on its own, "ListEnded" = the list has ended,
// "show" = bring the library pane back.
class RecordingLink : public PlayQueue::Link {
public:
    // A null entry logs the mode name alone, as "ListEnded" does; current follows every request,
    // so it can become null.
    void sendPlay(PlayMode mode, MediaEntry* entry) override {
        log.push_back(entry ? PlayModeName(mode) + (":" + entry->title) : PlayModeName(mode));
        current = entry;
    }
    void redrawList() override { ++redraws; }
    void showLibraryAgain() override { log.push_back("show"); }
    // The queue stores this folder as an entry's queuedFrom and compares it when deciding to
    // redraw.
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
    // These default flags make an entry playable; flags of 0, or kUnknownOrMissing, make Play All
    // skip it.
    std::uint32_t flags = MediaEntry::kUrl;
};

// The vector owns the entries, and each test keeps it alive while its queue holds raw pointers
// into it.
std::vector<std::unique_ptr<MediaEntry>> makeEntries(const std::vector<Item>& items) {
    std::vector<std::unique_ptr<MediaEntry>> out;
    for (const auto& s : items) {
        auto e = std::make_unique<MediaEntry>();
        e->title = s.name;
        e->file = "http://media.test/" + s.name;
        e->flags = s.flags;
        e->SetLoopCount(s.loop);
        out.push_back(std::move(e));
    }
    return out;
}

PlaybackNotice notice(PlayMode mode, PlaybackEvent event) { return {mode, event}; }

enum class Start { PlayAll, PlayEntry, PlaySelection };

// One table row: a starting command, the options in force and the notices fed afterwards, checked
// against the requests the host should log.
struct Case {
    const char* name;
    PlayQueue::Style style;
    std::vector<Item> entries;
    Start start;
    // PlayEntry uses only the first index. PlaySelection takes them all but plays in list order,
    // so {2, 0} plays a before c.
    std::vector<int> indices;  // entry index or selection
    // In these cases the three option values act as the number of passes (0 repeats without end),
    // whether the library is shown again when the queue runs out, and whether it is shown again
    // after a stop.
    PlayQueue::Options opts;
    std::vector<std::pair<PlayMode, PlaybackEvent>> notices;  // about the entry playing
    std::vector<std::string> expected;
};

constexpr auto kEnd = PlaybackEvent::EndOfMedia, kStop = PlaybackEvent::StoppedByUser,
               kFail = PlaybackEvent::Failed, kNext = PlaybackEvent::Next, kPrev = PlaybackEvent::Previous;
constexpr auto kDirect = PlayMode::Direct, kOne = PlayMode::OneEntry, kAll = PlayMode::PlayAll,
               kEnded = PlayMode::ListEnded;
const auto kFolder = PlayQueue::Style::Folder;
const auto kPlaylist = PlayQueue::Style::Playlist;

}  // namespace

TEST(PlayQueue, NoticeRules) {
    // An end that finishes a pass sends ListEnded and, if passes remain, starts the next pass at
    // once. In the first row the second notice yields "ListEnded" then "PlayAll:a", and the fourth
    // yields "ListEnded" then "show". A loop count of 3 plays an entry three times before moving
    // on, and starts over each pass. A failure ends a Play All pass without showing the library,
    // and ends a selection with no request at all.
    const Case cases[] = {
        {"Play All twice sends list-ended after each pass",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {2, 1, 0},
         {{kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}},
         {"PlayAll:a", "PlayAll:b", "ListEnded", "PlayAll:a", "PlayAll:b", "ListEnded", "show"}},
        {"Play All once without StayOnEnd",
         kFolder,
         {{"a"}},
         Start::PlayAll,
         {},
         {1, 0, 0},
         {{kAll, kEnd}},
         {"PlayAll:a", "ListEnded"}},
        {"Play All skips unknown and unplayable entries",
         kFolder,
         {{"a", 0, MediaEntry::kUrl | MediaEntry::kUnknownOrMissing}, {"b", 0, 0}, {"c"}},
         Start::PlayAll,
         {},
         {1, 1, 0},
         {{kAll, kEnd}},
         {"PlayAll:c", "ListEnded", "show"}},
        {"loop 3 plays the entry three times in a row",
         kFolder,
         {{"a", 3}, {"b"}},
         Start::PlayAll,
         {},
         {1, 1, 0},
         {{kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}},
         {"PlayAll:a", "PlayAll:a", "PlayAll:a", "PlayAll:b", "ListEnded", "show"}},
        {"loop counter starts over on the next pass",
         kFolder,
         {{"a", 2}},
         Start::PlayAll,
         {},
         {2, 1, 0},
         {{kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}, {kAll, kEnd}},
         {"PlayAll:a", "PlayAll:a", "ListEnded", "PlayAll:a", "PlayAll:a", "ListEnded", "show"}},
        {"stop during Play All with StayOnStop",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {1, 1, 1},
         {{kAll, kStop}},
         {"PlayAll:a", "show"}},
        {"stop during Play All without StayOnStop",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {1, 1, 0},
         {{kAll, kStop}},
         {"PlayAll:a"}},
        {"failure during Play All ends the pass",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {1, 1, 1},
         {{kAll, kFail}},
         {"PlayAll:a", "ListEnded"}},
        {"next and previous in a folder list both move on",
         kFolder,
         {{"a"}, {"b"}, {"c"}},
         Start::PlayAll,
         {},
         {1, 1, 0},
         {{kAll, kNext}, {kAll, kPrev}, {kAll, kEnd}},
         {"PlayAll:a", "PlayAll:b", "PlayAll:c", "ListEnded", "show"}},
        {"stop in a selection moves to the next selected entry",
         kFolder,
         {{"a"}, {"b"}, {"c"}},
         Start::PlaySelection,
         {2, 0},
         {1, 1, 1},
         {{kOne, kStop}, {kOne, kEnd}},
         {"OneEntry:a", "OneEntry:c", "show"}},
        {"one played entry ends",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayEntry,
         {1},
         {1, 1, 0},
         {{kOne, kEnd}},
         {"OneEntry:b", "show"}},
        {"a failed entry ends a selection quietly",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlaySelection,
         {0, 1},
         {1, 1, 1},
         {{kOne, kFail}},
         {"OneEntry:a"}},
        {"notices of mode 0 and 3 are ignored",
         kFolder,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {1, 1, 0},
         {{kDirect, kEnd}, {kEnded, kEnd}, {kAll, kEnd}},
         {"PlayAll:a", "PlayAll:b"}},
        {"playlist: play entry queues the whole list from there",
         kPlaylist,
         {{"a"}, {"b"}, {"c"}},
         Start::PlayEntry,
         {1},
         {1, 1, 0},
         {{kOne, kEnd}, {kOne, kEnd}},
         {"OneEntry:b", "OneEntry:c", "show"}},
        {"playlist: previous on the first entry replays it",
         kPlaylist,
         {{"a"}, {"b"}},
         Start::PlayEntry,
         {0},
         {1, 1, 0},
         {{kOne, kPrev}, {kOne, kNext}, {kOne, kPrev}},
         {"OneEntry:a", "OneEntry:a", "OneEntry:b", "OneEntry:a"}},
        {"playlist: next ignores the loop count",
         kPlaylist,
         {{"a", 3}, {"b"}},
         Start::PlayEntry,
         {0},
         {1, 1, 0},
         {{kOne, kNext}, {kOne, kEnd}},
         {"OneEntry:a", "OneEntry:b", "show"}},
        {"playlist: stop in mode 1 finishes",
         kPlaylist,
         {{"a"}, {"b"}},
         Start::PlayEntry,
         {0},
         {1, 0, 1},
         {{kOne, kStop}},
         {"OneEntry:a", "show"}},
        {"playlist: a failure ends Play All's pass",
         kPlaylist,
         {{"a"}, {"b"}},
         Start::PlayAll,
         {},
         {2, 1, 0},
         {{kAll, kFail}, {kAll, kEnd}, {kAll, kEnd}},
         {"PlayAll:a", "ListEnded", "PlayAll:a", "PlayAll:b", "ListEnded", "show"}},
        {"playlist: next at the end finishes",
         kPlaylist,
         {{"a"}},
         Start::PlayEntry,
         {0},
         {1, 1, 0},
         {{kOne, kNext}},
         {"OneEntry:a"}},
    };
    // Each row gets fresh entries, host and queue, so marks, counters and the log start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = makeEntries(c.entries);
        std::vector<MediaEntry*> list;
        for (auto& e : owned) list.push_back(e.get());
        RecordingLink host;
        host.opts = c.opts;
        PlayQueue queue(c.style, host);
        switch (c.start) {
        case Start::PlayAll: queue.playAll(list); break;
        case Start::PlayEntry: queue.playEntry(list, c.indices.front()); break;
        case Start::PlaySelection: queue.playSelection(list, c.indices); break;
        }
        // Each notice names host.current, the entry last sent. In Folder style Previous advances
        // like Next, while in Playlist style it steps back (replaying the first entry) and Next
        // skips any remaining loops. Notices whose mode is Direct or ListEnded change nothing.
        for (const auto& [mode, event] : c.notices) queue.notice(notice(mode, event), host.current);
        EXPECT_EQ(host.log, c.expected);
    }
}

// A first option of 0 sets repeat() to INT_MAX. Each pass over two entries takes two end notices,
// so 200 notices finish 100 passes, each sending ListEnded and then restarting at a.
TEST(PlayQueue, ContinuousPlayAllKeepsRepeating) {
    auto owned = makeEntries({{"a"}, {"b"}});
    std::vector<MediaEntry*> list{owned[0].get(), owned[1].get()};
    RecordingLink host;
    host.opts = {0, 1, 0};
    PlayQueue queue(kFolder, host);
    queue.playAll(list);
    EXPECT_EQ(queue.repeat(), INT_MAX);
    for (int i = 0; i < 200; ++i) queue.notice(notice(kAll, kEnd), host.current);
    EXPECT_EQ(queue.mode(), PlayMode::PlayAll);
    EXPECT_EQ(host.log.back(), "PlayAll:a");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "ListEnded"), 100);
}

// playAll records the main window rectangle once. It also gives the entry it sends the host's
// selected folder as queuedFrom, its loop count as loopCounter, and a playing mark.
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
    // This end is the first of a's two plays: it counts a play and, with the queued-from folder
    // selected, redraws the list.
    queue.notice(notice(kAll, kEnd), list[0]);
    EXPECT_EQ(list[0]->playCount, 1);
    EXPECT_GT(host.redraws, redraws);
    host.selected = &other;
    // The second end uses up a's loops, so the playing mark moves on to b.
    queue.notice(notice(kAll, kEnd), list[0]);
    EXPECT_EQ(list[0]->playCount, 2);
    EXPECT_EQ(list[0]->playing, 0);
    EXPECT_EQ(list[1]->playing, 1);
    EXPECT_EQ(list[0]->loopCounter, 2);  // reset for its next turn
    // Next does not count a play.
    queue.notice(notice(kAll, kNext), list[1]);
    EXPECT_EQ(list[1]->playCount, 0);

    // A new command clears every mark.
    queue.playEntry(list, 0);
    // The marks left by Play All are cleared (c was playing after the Next), and the mode becomes
    // OneEntry.
    EXPECT_EQ(list[2]->playing, 0);
    EXPECT_EQ(list[0]->playing, 1);
    EXPECT_EQ(queue.mode(), PlayMode::OneEntry);

    // A notice for an entry the list does not hold is still counted.
    MediaEntry stranger;
    queue.notice(notice(kOne, kEnd), &stranger);
    EXPECT_EQ(stranger.playCount, 1);
}

TEST(PlayQueue, UnplayableEntriesAndClearing) {
    auto owned = makeEntries({{"gone", 0, MediaEntry::kUnknownOrMissing}, {"b"}});
    std::vector<MediaEntry*> list{owned[0].get(), owned[1].get()};
    RecordingLink host;
    PlayQueue folder(kFolder, host);
    // No request is sent for an entry flagged unknown or missing. AskRemove pairs with
    // notFoundQuestion, whose text names the entry by its title.
    EXPECT_EQ(folder.playEntry(list, 0), PlayQueue::PlayResult::AskRemove);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(PlayQueue::notFoundQuestion(*list[0]),
              "The file gone was not found. Would you like to remove it from the list?");
    // Nothing starts for an empty selection, an empty list, or a list whose only entry is
    // unplayable.
    EXPECT_EQ(folder.playSelection(list, {}), PlayQueue::PlayResult::Nothing);
    EXPECT_EQ(folder.playAll({}), PlayQueue::PlayResult::Nothing);
    EXPECT_EQ(folder.playAll({list[0]}), PlayQueue::PlayResult::Nothing);

    // A file opened outside the library empties the queue: an end then finishes.
    folder.playAll(list);
    // clear empties the queue, so the next end has nothing to play and only shows the library.
    folder.clear();
    EXPECT_TRUE(folder.queue().empty());
    host.log.clear();
    folder.notice(notice(kOne, kEnd), list[1]);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show"}));

    // An entry freed while queued leaves the queue; the rest plays on.
    auto more = makeEntries({{"x"}, {"y"}, {"z"}});
    std::vector<MediaEntry*> three{more[0].get(), more[1].get(), more[2].get()};
    PlayQueue pl(kPlaylist, host);
    pl.playEntry(three, 1);
    // forget drops x from the queue and leaves position at 0; the end of y then plays z.
    pl.forget(three[0]);
    EXPECT_EQ(pl.position(), 0);
    host.log.clear();
    pl.notice(notice(kOne, kEnd), three[1]);
    EXPECT_EQ(host.log, (std::vector<std::string>{"OneEntry:z"}));
}

/*
 * Tests the audio CD folder of the media library pane: showing the folder reads the disc through a
 * fake CD service into track entries, a disc lookup may rename those entries, and playing,
 * dragging, menus and playlists act on them. Each test builds a new pane over its own temporary
 * folder. Dialogs and message boxes are stubbed to return 0. The fake service reports five audio
 * tracks of 3, 65, 4, 5 and 6 seconds from one device path. Tests drive the pane mainly by
 * selecting tree nodes, which is what triggers each disc read, and watch playRequested through a
 * QSignalSpy.
 */
#include "library/audio_cd_list_view.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <unistd.h>

#include <filesystem>

#include "cd/disc_lookup_service.h"
#include "library/library_tree_view.h"
#include "library/media_library_pane.h"
#include "skin/skin_manager.h"
#include "skin/skin_reader.h"
#include "support/fake_cd_service.h"

using namespace myravia;
using myravia::test::FakeCdService;

namespace fs = std::filesystem;

namespace {

// A disc lookup that keeps the question and answers when the test says.
class HeldLookup : public DiscLookupService {
public:
    // Returned by prepare; every test here leaves it true.
    bool usable = true;
    int moreInfo = 0, edits = 0;
    // Each table of contents handed to lookUpDisc is appended here, so the count shows how many
    // reads asked for a lookup.
    std::vector<DiscToc> asked;
    // Holds only the latest completion callback. A second read overwrites it, so a test that wants
    // an earlier answer must copy it out first.
    std::function<void(std::vector<TrackRecord>)> answer;
    bool prepare() override { return usable; }
    // The callback is stored and never called here. The test calls it later, which lets it decide
    // when, and for which read, an answer arrives.
    void lookUpDisc(const DiscToc& toc, int, std::function<void(std::vector<TrackRecord>)> done) override {
        asked.push_back(toc);
        answer = std::move(done);
    }
    void showMoreInfo() override { ++moreInfo; }
    void editDisc() override { ++edits; }
};

class AudioCdListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a per-process counter gives every test its own folder, so no two
        // tests share a settings file or a Tree.lst store.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("myravia_cdlist_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
        const std::string ini = (dir / "settings.ini").string();
        manager =
            std::make_unique<SkinManager>(std::make_unique<SkinReader>(SettingsStore(ini), dir.string()));
        pane = std::make_unique<MediaLibraryPane>(SettingsStore(ini), (dir / "Tree.lst").string(), nullptr,
                                                  manager.get());
        // Both stubs return 0 at once, so no modal dialog or message box waits for input during a
        // test.
        pane->execDialog = [](QDialog&) { return 0; };
        pane->messageBox = [](const QString&, const QString&, int) { return 0; };
        pane->resize(600, 400);
        // Loads the library tree, so audioCd() and recentFiles() return nodes that the tests can
        // select.
        pane->ensureLoaded();
        // The second track lasts 65 seconds, which the Length column shows as "01:05"; the other
        // four tracks are under ten seconds.
        auto service = std::make_unique<FakeCdService>(FakeCdService::WithSeconds({3, 65, 4, 5, 6}));
        // A raw pointer kept before ownership moves into the view, so tests can still change the
        // fake's disc and read its call log. It points at nothing once the pane is reset.
        cd = service.get();
        // The lambda supplies the device path. It comes back in the fake's log as
        // "open:/discs/a.cue" and as devicePath in each lookup request.
        view()->setCdService(std::move(service), [] { return std::string("/discs/a.cue"); });
    }
    void TearDown() override {
        // The pane owns the view and, through it, the fake service, so it is destroyed before the
        // folder holding its settings and store is removed.
        pane.reset();
        fs::remove_all(dir);
    }
    AudioCdListView* view() const { return pane->cdTrackView(); }
    LibraryTree::Node* audioCd() const { return pane->tree().audioCd(); }
    QString cell(int row, int column) const {
        return view()->model().data(view()->model().index(row, column), Qt::DisplayRole).toString();
    }
    // Counts only entries flagged kCdTrack, leaving out the playlist entry that the folder also
    // holds. After a read of the default disc the count is 5.
    int trackEntries() const {
        int n = 0;
        for (const MediaEntry* e : audioCd()->folder.entries())
            n += (e->flags & MediaEntry::kCdTrack) ? 1 : 0;
        return n;
    }

    fs::path dir;
    std::unique_ptr<SkinManager> manager;
    std::unique_ptr<MediaLibraryPane> pane;
    FakeCdService* cd = nullptr;
};

}  // namespace

TEST_F(AudioCdListTest, ShowingTheFolderReadsTheDisc) {
    pane->selectNode(audioCd());
    ASSERT_EQ(pane->shownList(), view());
    const auto& model = view()->model();
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Title");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Artist");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Length");
    EXPECT_EQ(trackEntries(), 5);
    // The folder's playlist entry stays beside the tracks.
    int row = -1;
    // Rows are searched by title because the playlist entry shares the list with the tracks, so a
    // row number is not a track number.
    for (int r = 0; r < model.rowCount(); ++r)
        if (cell(r, 0) == "Track02") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(row, 1), "Unknown");
    EXPECT_EQ(cell(row, 2), "01:05");
    // The first call the fake logged is the open of the path given in SetUp.
    EXPECT_EQ(cd->calls.front(), "open:/discs/a.cue");
    EXPECT_TRUE(view()->noDiscReason().isEmpty());
    // Shown again: read again, the old tracks replaced, not added to.
    pane->selectNode(pane->tree().recentFiles());
    pane->selectNode(audioCd());
    EXPECT_EQ(trackEntries(), 5);
    EXPECT_EQ(cd->opens, 2);
}

TEST_F(AudioCdListTest, DrivesWithNothingToPlaySayWhy) {
    struct Case {
        const char* what;
        bool hasDisc;
        std::vector<FakeCdService::Track> tracks;
        const char* reason;
    };
    const Case cases[] = {
        {"empty drive", false, {}, "There is no disc in the drive."},
        {"data disc", true, {{750, false}}, "The disc in the drive holds no audio tracks."}};
    // Each case starts from the five default tracks, swaps the fake's disc, re-reads by leaving
    // and re-selecting, checks the reason, and then restores the default disc and leaves the
    // folder, so the next case starts from the same state.
    for (const Case& c : cases) {
        pane->selectNode(audioCd());
        ASSERT_EQ(trackEntries(), 5) << c.what;
        cd->hasDisc = c.hasDisc;
        cd->disc = c.tracks;
        pane->selectNode(pane->tree().recentFiles());
        pane->selectNode(audioCd());
        EXPECT_EQ(trackEntries(), 0) << c.what;
        EXPECT_FALSE(view()->hasTracks()) << c.what;
        EXPECT_EQ(view()->noDiscReason(), c.reason) << c.what;
        cd->hasDisc = true;
        cd->disc = FakeCdService::WithSeconds({3, 65, 4, 5, 6}).disc;
        pane->selectNode(pane->tree().recentFiles());
    }
}

TEST_F(AudioCdListTest, LookupAnswerNamesTheTracksAndALateAnswerIsDropped) {
    HeldLookup lookup;
    view()->setDiscLookup(&lookup);
    pane->selectNode(audioCd());
    ASSERT_EQ(lookup.asked.size(), 1u);
    EXPECT_EQ(lookup.asked[0].trackOffsets.front(), 150);
    EXPECT_EQ(lookup.asked[0].devicePath, "/discs/a.cue");
    // A copy of the first read's callback, taken before the second read overwrites lookup.answer.
    auto first = lookup.answer;
    // Read again before the first answer came: that answer is for an old read.
    pane->selectNode(pane->tree().recentFiles());
    pane->selectNode(audioCd());
    ASSERT_EQ(lookup.asked.size(), 2u);
    // The answer meant for the superseded read is ignored: the disc stays unrecognised and "Stale"
    // never becomes a title.
    first({{"Old", "", "Stale", "Nobody"}});
    EXPECT_FALSE(view()->discRecognised());
    lookup.answer({{"Album", "Pop", "Opening", "Ann"}, {"Album", "Pop", "Second", "Ann"}});
    EXPECT_TRUE(view()->discRecognised());
    QStringList titles;
    for (int r = 0; r < view()->model().rowCount(); ++r) titles << cell(r, 0);
    EXPECT_TRUE(titles.contains("Opening"));
    EXPECT_TRUE(titles.contains("Second"));
    EXPECT_TRUE(titles.contains("Track03"));
    EXPECT_FALSE(titles.contains("Stale"));
    // Looked up by file name, which keeps ".cda" even after the shown title changes to "Opening".
    const MediaEntry* named = LibraryTree::findEntry(audioCd()->folder, "Track01.cda");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->author, "Ann");
    EXPECT_EQ(named->copyright, "Album");
}

TEST_F(AudioCdListTest, MoreInfoAndEditNeedARecognisedDisc) {
    // Builds a new context menu for the audio CD node and maps each action's text to its enabled
    // state; two actions with the same text would collapse into one map key.
    auto items = [this] {
        QMenu menu;
        pane->treeView()->fillContextMenu(menu, audioCd());
        std::map<QString, bool> enabled;
        for (QAction* a : menu.actions()) enabled[a->text()] = a->isEnabled();
        return enabled;
    };
    pane->selectNode(audioCd());
    // No lookup is attached yet, so the two disc items are present but disabled.
    auto without = items();
    ASSERT_TRUE(without.count("More Info"));
    EXPECT_FALSE(without["More Info"]);
    EXPECT_FALSE(without["Edit/View CD"]);
    HeldLookup lookup;
    view()->setDiscLookup(&lookup);
    pane->selectNode(pane->tree().recentFiles());
    pane->selectNode(audioCd());
    lookup.answer({{"Album", "Pop", "Opening", "Ann"}});
    auto with = items();
    EXPECT_TRUE(with["More Info"]);
    EXPECT_TRUE(with["Edit/View CD"]);
    // Both calls reach the lookup once each, and only now that the disc is recognised.
    view()->showMoreInfo();
    view()->editDisc();
    EXPECT_EQ(lookup.moreInfo, 1);
    EXPECT_EQ(lookup.edits, 1);
    // The other folders have neither.
    QMenu other;
    pane->treeView()->fillContextMenu(other, pane->tree().recentFiles());
    for (QAction* a : other.actions()) EXPECT_NE(a->text(), "More Info");
}

TEST_F(AudioCdListTest, DraggingTracksOffersTheirIndexesEndedByMinusOne) {
    pane->selectNode(audioCd());
    auto& model = view()->model();
    // Rows 1 and 4 are picked. The custom format carries those row numbers as 32-bit values, ended
    // by -1, and nothing in the file or URL formats.
    const QModelIndexList picked{model.index(1, 0), model.index(4, 0)};
    std::unique_ptr<QMimeData> mime(model.mimeData(picked));
    ASSERT_TRUE(mime->hasFormat(MediaListModel::kAudioCdMime));
    EXPECT_FALSE(mime->hasFormat(MediaListModel::kMediaFileMime));
    EXPECT_FALSE(mime->hasUrls());
    QDataStream in(mime->data(MediaListModel::kAudioCdMime));
    // The reader must use little-endian order to match the writer; QDataStream defaults to
    // big-endian and would read different values.
    in.setByteOrder(QDataStream::LittleEndian);
    std::vector<qint32> ints;
    while (!in.atEnd()) {
        qint32 v = 0;
        in >> v;
        ints.push_back(v);
    }
    EXPECT_EQ(ints, (std::vector<qint32>{1, 4, -1}));
}

TEST_F(AudioCdListTest, StartingTheDiscPlaysTheNamedTrackOrAll) {
    QSignalSpy played(pane.get(), &MediaLibraryPane::playRequested);
    struct Case {
        const char* name;
        PlayMode mode;
        const char* file;
    };
    // An empty name plays everything from Track01. "Track03" matches a file exactly. "Track 4",
    // with a space and no leading zero, still starts Track04.
    const Case cases[] = {{"", PlayMode::PlayAll, "Track01"},
                          {"Track03", PlayMode::OneEntry, "Track03"},
                          {"Track 4", PlayMode::OneEntry, "Track04"}};
    for (const Case& c : cases) {
        played.clear();
        // The queue is cleared before each case, so an earlier start cannot change what the next
        // one plays.
        view()->queue().clear();
        view()->startDisc(QString::fromUtf8(c.name));
        ASSERT_EQ(played.count(), 1) << c.name;
        EXPECT_EQ(played.at(0).at(0).value<PlayMode>(), c.mode) << c.name;
        EXPECT_EQ(played.at(0).at(1).value<MediaEntry*>()->file, c.file) << c.name;
    }
    played.clear();
    view()->queue().clear();
    // The disc has five tracks, so a name for track 42 matches nothing and sends no play request.
    view()->startDisc(QStringLiteral("Track42"));
    EXPECT_EQ(played.count(), 0);
}

TEST_F(AudioCdListTest, PlayAllGoesFromTrackToTrackAsEachPlaysOut) {
    pane->selectNode(audioCd());
    QSignalSpy played(pane.get(), &MediaLibraryPane::playRequested);
    pane->onCommandForTest(LibraryCommand::PlayAll);
    ASSERT_EQ(played.count(), 1);
    auto* entry = played.at(0).at(1).value<MediaEntry*>();
    std::vector<std::string> files{entry->file};
    // At most six notices are sent, so a view that never stops still ends the loop. After Track05
    // no PlayAll request follows, entry becomes null, and the loop ends with five files.
    for (int i = 0; i < 6 && entry; ++i) {
        played.clear();
        pane->onPlaybackNotice(PlaybackNotice{PlayMode::PlayAll, PlaybackEvent::Next}, entry);
        entry = nullptr;
        for (const auto& args : played) {
            // Only PlayAll requests are taken as the next track; any other request during the
            // notice is ignored.
            if (args.at(0).value<PlayMode>() == PlayMode::PlayAll) entry = args.at(1).value<MediaEntry*>();
        }
        if (entry) files.push_back(entry->file);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"Track01", "Track02", "Track03", "Track04", "Track05"}));
}

TEST_F(AudioCdListTest, TheOpenedTrackNameStartsTheDiscThere) {
    QSignalSpy played(pane.get(), &MediaLibraryPane::playRequested);
    // The pane is handed a track name with no folder selected first, and still plays that track.
    pane->onAudioCdOpened(QStringLiteral("Track02"));
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played.at(0).at(1).value<MediaEntry*>()->file, "Track02");
}

TEST_F(AudioCdListTest, ADeviceFailureReadsTheFolderAgain) {
    pane->selectNode(audioCd());
    QSignalSpy played(pane.get(), &MediaLibraryPane::playRequested);
    pane->onCommandForTest(LibraryCommand::PlayAll);
    ASSERT_EQ(played.count(), 1);
    // The open count is taken before the failure, so "+1" shows exactly one re-read.
    const int opens = cd->opens;
    // The drive is emptied first, so the re-read finds no disc and the folder ends with no tracks.
    cd->hasDisc = false;
    pane->onPlaybackNotice(PlaybackNotice{PlayMode::PlayAll, PlaybackEvent::CdDeviceFailure},
                           played.at(0).at(1).value<MediaEntry*>());
    EXPECT_EQ(cd->opens, opens + 1);
    EXPECT_EQ(trackEntries(), 0);
}

TEST_F(AudioCdListTest, TrackMenuOffersAddingToAndSavingAsPlaylists) {
    pane->selectNode(audioCd());
    int row = -1;
    for (int r = 0; r < view()->model().rowCount(); ++r)
        if (cell(r, 0) == "Track03") row = r;
    ASSERT_GE(row, 0);
    QMenu menu;
    view()->fillContextMenu(menu, row);
    std::map<QString, bool> enabled;
    for (QAction* a : menu.actions()) enabled[a->text()] = a->isEnabled();
    // All three playlist actions must exist and be enabled for a track row.
    for (const char* text : {"Add to Playlist...", "Save", "Save As New Playlist..."}) {
        ASSERT_TRUE(enabled.count(text)) << text;
        EXPECT_TRUE(enabled[text]) << text;
    }
    // A double click plays the track (and the ones after it).
    QSignalSpy played(pane.get(), &MediaLibraryPane::playRequested);
    // Playing a row starts at that row's track, here Track03.
    view()->playRow(row);
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played.at(0).at(1).value<MediaEntry*>()->file, "Track03");
}

TEST_F(AudioCdListTest, TracksGoIntoPlaylistsOfMyFavorites) {
    pane->selectNode(audioCd());
    std::vector<const MediaEntry*> tracks;
    for (const MediaEntry* e : audioCd()->folder.entries())
        if (e->flags & MediaEntry::kCdTrack) tracks.push_back(e);
    ASSERT_EQ(tracks.size(), 5u);
    LibraryTree& tree = pane->tree();
    // The new playlist keeps the order given, so its second entry is the third track.
    LibraryTree::Node* saved = tree.saveAsPlaylist("Disc", {tracks[0], tracks[2]});
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->folder.size(), 2u);
    EXPECT_EQ(saved->folder.at(1)->file, "Track03");
    // A single track added to "Mix" is that playlist's only entry.
    LibraryTree::Node* added = tree.addToPlaylist("Mix", {tracks[4]});
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->folder.size(), 1u);
    EXPECT_EQ(added->folder.at(0)->file, "Track05");
}

/*
 * Tests the list of recently used addresses, kept under the "MRU" section of a settings file with
 * numbered keys, and the Open dialog built on that list. Each test gets its own temporary folder
 * holding an mru.ini, a SettingsStore over that file and an OpenLocationHistory bound to the
 * store. The tests write numbered keys directly, then check what Load, Save and Count make of
 * them. The dialog tests build an OpenLocationDialog on the same store, so its combo shows those
 * keys and accepting writes back through them. The Browse test answers the modal file dialog
 * through a ModalAnswer callback.
 */
#include "browser/open_location_dialog.h"
#include "browser/open_location_history.h"
#include "base/settings_store.h"

#include "support/modal_answer.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace myravia;

namespace {

class HistoryFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, and the order matters: the store's path uses
    // dir.path(), and the history holds the store.
    QTemporaryDir dir;
    SettingsStore store{QDir(dir.path()).filePath("mru.ini").toStdString()};
    OpenLocationHistory history{store};

    // Reads slot i as text, so a slot never written reads back as an empty string.
    std::string key(int i) { return store.readString("MRU", std::to_string(i)); }
};

}  // namespace

// Load puts the highest-numbered key first and drops later repeats. Keys 1, 2, 3 and 5 give "after
// a gap" (key 5), then "a.mp3" (key 3), then the address in key 2; key 1 repeats "a.mp3" and is
// dropped.
TEST_F(HistoryFixture, NewestOnTopAndEachAddressOnce) {
    store.writeString("MRU", "1", "a.mp3");
    store.writeString("MRU", "2", "http://x.test/b.asf");
    store.writeString("MRU", "3", "a.mp3");
    store.writeString("MRU", "5", "after a gap");  // an empty key ends nothing on load
    EXPECT_EQ(history.Load(), (std::vector<std::string>{"after a gap", "a.mp3", "http://x.test/b.asf"}));
}

// Save returns true when it writes the address into the next free slot, and false when the address
// equals the newest entry. Slot 3 stays empty after the refused third call.
TEST_F(HistoryFixture, SavingAppendsAndTheNewestAgainAddsNothing) {
    EXPECT_TRUE(history.Save("one.wav"));
    EXPECT_TRUE(history.Save("two.wav"));
    EXPECT_FALSE(history.Save("TWO.WAV"));  // compared without regard to case
    EXPECT_EQ(key(1), "one.wav");
    EXPECT_EQ(key(2), "two.wav");
    EXPECT_EQ(key(3), "");
}

// With all twenty slots full, Save moves every entry down one slot: clip1 falls off, clip2 lands
// in key 1 and the new address takes key 20. Load still returns twenty entries.
TEST_F(HistoryFixture, AFullHistoryDropsTheOldest) {
    for (int i = 1; i <= 20; ++i) store.writeString("MRU", std::to_string(i), "clip" + std::to_string(i));
    EXPECT_TRUE(history.Save("new.mp3"));
    EXPECT_EQ(key(1), "clip2");
    EXPECT_EQ(key(19), "clip20");
    EXPECT_EQ(key(20), "new.mp3");
    EXPECT_EQ(history.Load().front(), "new.mp3");
    EXPECT_EQ(history.Load().size(), 20u);

    store.writeInt("MRU", "HistoryCount", 0);  // nonsense counts stay within range
    // A stored count of 0 reads back as 1, the low end of the range.
    EXPECT_EQ(history.Count(), 1);
}

// Item 0 is key 2, the highest-numbered key, and it is also the starting edit text. Accepting
// appends the typed address after the two stored ones, into key 3.
TEST_F(HistoryFixture, DialogShowsTheHistoryAndSavesTheChoice) {
    store.writeString("MRU", "1", "old.avi");
    store.writeString("MRU", "2", "newer.avi");
    OpenLocationDialog dialog(store);
    EXPECT_EQ(dialog.windowTitle(), "Open");
    ASSERT_EQ(dialog.Combo()->count(), 2);
    EXPECT_EQ(dialog.Combo()->itemText(0), "newer.avi");
    EXPECT_EQ(dialog.Address(), "newer.avi");
    dialog.show();
    dialog.Combo()->setFocus();
    dialog.Combo()->setEditText("http://example.test/live.asf");
    dialog.accept();
    EXPECT_EQ(key(3), "http://example.test/live.asf");
}

TEST_F(HistoryFixture, BrowseOffersAllMediaFirstAndPicksAFile) {
    QTemporaryDir clips;
    ASSERT_TRUE(clips.isValid());
    const QString clip = clips.filePath(QStringLiteral("clip.mkv"));
    // Creates an empty file, so the file dialog has an existing file to select.
    QFile(clip).open(QIODevice::WriteOnly);
    OpenLocationDialog dialog(store);
    QStringList filters;
    QString selected;
    // The callback runs on the modal widget that Browse opens. It records the filters and the
    // preselected filter, picks the clip and accepts the dialog.
    myravia::test::ModalAnswer answer([&](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        selected = files->selectedNameFilter();
        files->selectFile(clip);
        // Accept is called by name as a slot, so the dialog leaves its event loop and Browse
        // returns.
        QMetaObject::invokeMethod(files, "accept");
    });
    dialog.Browse();
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(dialog.Address(), clip.toStdString());
    ASSERT_GE(filters.size(), 10);
    EXPECT_TRUE(filters.front().startsWith(QStringLiteral("All media files (")));
    EXPECT_EQ(selected, filters.front());
    EXPECT_EQ(filters.back(), QStringLiteral("All Files (*)"));
    // Each extension must appear in the first, all-media filter and in exactly one of the filters
    // between the first and the last.
    for (const char* ext : {"*.mp4", "*.m4v", "*.m4a", "*.aac", "*.mkv", "*.mka", "*.webm", "*.ogg", "*.oga",
                            "*.ogv", "*.opus", "*.flac", "*.3gp", "*.ts", "*.m2ts", "*.mov", "*.mp3"}) {
        EXPECT_TRUE(filters.front().contains(QLatin1String(ext))) << ext;
        // ... and one filter of its own kind.
        int kinds = 0;
        const QString pattern = QString::fromLatin1(ext);
        // The loop skips the first and last filters. A pattern counts only when a space or ')'
        // follows it, so it must be a whole entry and not the start of a longer one.
        for (int i = 1; i + 1 < filters.size(); ++i)
            kinds += filters[i].contains(pattern + QLatin1Char(' ')) ||
                     filters[i].contains(pattern + QLatin1Char(')'));
        EXPECT_EQ(kinds, 1) << ext;
    }
    EXPECT_TRUE(filters.contains(QStringLiteral("Quicktime (*.mov *.qt)")));
    // No label spells its patterns before the dialog's own list of them.
    for (const QString& f : filters) EXPECT_EQ(f.count(QLatin1Char('(')), 1) << f.toStdString();
}

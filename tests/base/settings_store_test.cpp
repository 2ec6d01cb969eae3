/*
 * Tests the settings store, an INI file whose section names may nest with backslashes. Reads
 * return defaults until a value is written, and a value written by one store is seen by any store
 * on the same file. Files the store creates are 0600, while a rewritten file keeps its mode.
 * Startup defaults are written back only where the user has not set a value. Values passed
 * together to `writeInts` appear in the file at once.
 */
#include "base/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using myravia::SettingsStore;

TEST(SettingsStore, ReadsDefaultsUntilWrittenAndNestsSections) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("tree.ini").toStdString());
    EXPECT_EQ(store.readInt("Options", "StayOnEnd", 1), 1);
    EXPECT_EQ(store.readString("Settings", "SkinFolder", ""), "");
    // With no default given, a missing string reads as empty.
    EXPECT_EQ(store.readString("Settings", "SkinFolder"), "");

    EXPECT_TRUE(store.writeInt("Player", "Volume", -3));
    EXPECT_TRUE(store.writeString("Player\\WMP", "Version", "6,4,9"));
    EXPECT_TRUE(store.writeString("Settings", "SkinFolder", "@home/skins"));
    EXPECT_TRUE(store.writeString("Settings", "Number", "12"));

    SettingsStore again(dir.filePath("tree.ini").toStdString());
    EXPECT_EQ(again.readInt("Player", "Volume", 9), -3);
    EXPECT_EQ(again.readString("Player\\WMP", "Version"), "6,4,9");
    EXPECT_EQ(again.readString("Settings", "SkinFolder"), "@home/skins");
    EXPECT_EQ(again.readString("Settings", "Number"), "12");
    // A value that is not a number reads as the default.
    EXPECT_EQ(again.readInt("Settings", "SkinFolder", 5), 5);

    // A removed value reads as the default again; its neighbours stay.
    EXPECT_TRUE(again.removeValue("Settings", "SkinFolder"));
    // Removing a value that was never written still reports success.
    EXPECT_TRUE(again.removeValue("Settings", "NeverWritten"));
    // `store` sees the removal made through `again`, so its reads are not served from a copy taken
    // when it was built.
    EXPECT_EQ(store.readString("Settings", "SkinFolder", "gone"), "gone");
    EXPECT_EQ(store.readString("Settings", "Number"), "12");
}

// A new settings file is the user's alone; one the user has opened to a
// group stays so after a write.
TEST(SettingsStore, ANewFileIsPrivateAndAnOldOneKeepsItsMode) {
    QTemporaryDir dir;
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // The `new` folder does not exist yet; the write creates it along with the file.
    const QString fresh = dir.filePath("new/tree.ini");
    const QString shared = dir.filePath("shared.ini");
    std::ofstream(shared.toStdString()) << "[Options]\nOpenNewWindow=1\n";
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    // Under umask 022 a plain new file would get 0644. A fresh file at 0600 and the shared file at
    // 0640 show that the store sets the mode itself.
    const mode_t old = ::umask(022);
    const bool wroteFresh = SettingsStore(fresh.toStdString()).writeInt("Options", "OpenNewWindow", 0);
    const bool wroteShared = SettingsStore(shared.toStdString()).writeString("Options", "SkinFolder", "x");
    ::umask(old);
    ASSERT_TRUE(wroteFresh);
    ASSERT_TRUE(wroteShared);
    EXPECT_EQ(modeOf(fresh), 0600u);
    EXPECT_EQ(modeOf(shared), 0640u);
    // The write to `SkinFolder` kept the file's earlier key.
    EXPECT_EQ(SettingsStore(shared.toStdString()).readInt("Options", "OpenNewWindow", 0), 1);
    EXPECT_EQ(SettingsStore(fresh.toStdString()).readInt("Options", "OpenNewWindow", 1), 0);
}

TEST(SettingsStore, StartupDefaultsAreWrittenBackButUserChoicesStay) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("tree.ini").toStdString());
    // On an empty file this writes ShowMoreInfo=1 and OpenNewWindow=0 but leaves AlwaysOnTop
    // absent. `writeBackAlwaysOnTop` writes that value on its own and returns it.
    store.writeBackStartupDefaults();
    EXPECT_EQ(store.readInt("Options", "ShowMoreInfo", -1), 1);
    EXPECT_EQ(store.readInt("Options", "OpenNewWindow", -1), 0);
    EXPECT_EQ(store.readInt("Options", "AlwaysOnTop", -1), -1);
    EXPECT_EQ(store.writeBackAlwaysOnTop(), 1);
    EXPECT_EQ(store.readInt("Options", "AlwaysOnTop", -1), 1);

    store.writeInt("Options", "ShowMoreInfo", 0);
    store.writeInt("Options", "OpenNewWindow", 1);
    store.writeInt("Options", "AlwaysOnTop", 0);
    // Values already in the file, 0, 1 and 0, survive a second write-back unchanged.
    store.writeBackStartupDefaults();
    EXPECT_EQ(store.readInt("Options", "ShowMoreInfo", -1), 0);
    EXPECT_EQ(store.readInt("Options", "OpenNewWindow", -1), 1);
    EXPECT_EQ(store.writeBackAlwaysOnTop(), 0);
    EXPECT_EQ(store.readInt("Options", "AlwaysOnTop", -1), 0);
}

TEST(SettingsStore, UserTreeLivesUnderTheCompanyAndApplicationNames) {
    QTemporaryDir dir;
    // Points the user's configuration folder at the temporary folder, so the default constructor
    // writes there. The variable is not restored after the test.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SettingsStore store;
    store.writeInt("Options", "ShowMoreInfo", 1);
    // The file sits in a folder named after the organization, under the configuration home, and
    // takes the application name with `.ini` added.
    EXPECT_EQ(store.fileName(), dir.filePath("Vantrel Corporation/Myravia Player.ini").toStdString());
}

// The main window's rectangle is stored as one change: a reader (or a crash)
// in the middle of the save finds the old rectangle or the new one, never
// the new left edge with the old right one.
TEST(SettingsStore, ValuesWrittenTogetherAreSeenTogether) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("tree.ini").toStdString();
    const std::string snapshot = dir.filePath("snapshot.ini").toStdString();
    struct Rect {
        int left, top, right, bottom;
    };
    const Rect versions[] = {{10, 20, 650, 500}, {110, 120, 900, 800}};
    auto write = [&path](const Rect& r) {
        return SettingsStore(path).writeInts(
            "Settings", {{"Left", r.left}, {"Top", r.top}, {"Right", r.right}, {"Bottom", r.bottom}});
    };
    SettingsStore(path).writeString("Player\\WMP", "Version", "6,4,9");
    ASSERT_TRUE(write(versions[0]));

    // The child writes the two rectangles in turn until killed. It exits with status 1 if a write
    // fails.
    const pid_t writer = ::fork();
    if (writer == 0) {
        for (unsigned i = 1;; ++i)
            if (!write(versions[i % 2])) ::_exit(1);
    }
    // An `ASSERT` returns early from the test, so the child is killed in a destructor rather than
    // at the end.
    struct Reaper {  // ends the writer however the test ends
        pid_t pid;
        ~Reaper() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{writer};
    int changes = 0;
    int last = 0;
    // Reading stops once the file has switched versions ten times, or after 20000 reads if the
    // writer is slow.
    for (int i = 0; i < 20000 && changes < 10; ++i) {
        // The bytes read through one descriptor are one moment of the file;
        // the store then reads them from a copy.
        {
            std::ifstream in(path, std::ios::binary);
            std::ofstream(snapshot, std::ios::binary | std::ios::trunc) << in.rdbuf();
        }
        const SettingsStore seen(snapshot);
        const Rect r{seen.readInt("Settings", "Left", -1), seen.readInt("Settings", "Top", -1),
                     seen.readInt("Settings", "Right", -1), seen.readInt("Settings", "Bottom", -1)};
        int which = -1;
        for (int v = 0; v < 2; ++v)
            if (r.left == versions[v].left && r.top == versions[v].top && r.right == versions[v].right &&
                r.bottom == versions[v].bottom)
                which = v;
        // A rectangle that matches neither version means a reader saw part of one save and part of
        // another.
        ASSERT_NE(which, -1) << "a rectangle of both versions: " << r.left << "," << r.top << "," << r.right
                             << "," << r.bottom;
        // `writeInts` rewrites only its own section, so the value written once before the child
        // started must never vanish.
        ASSERT_EQ(seen.readString("Player\\WMP", "Version"), "6,4,9");
        if (which != last) ++changes;
        last = which;
    }
    EXPECT_GT(changes, 0);
}

// The uninstall helper starts the player from the install folder (or the
// search path) without a shell, waits for it, and only then deletes the store.
#include "options/uninstall_sweep.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

using myravia::SettingsStore;
using myravia::UninstallSweep;

namespace {

// A stand-in player that notes its arguments and whether the store was
// still there while it ran.
const char* const kFakePlayer =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "printf '%s|' \"$@\" > \"$dir/args\"\n"
    "if [ -e \"$STORE\" ]; then echo present >> \"$dir/args\"; fi\n";

// Each test gets a fresh temporary home with a non-empty store file in it. The STORE variable
// points the fake player at that file, so the script can report whether the store still existed
// while it ran.
class UninstallSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        store = home.filePath("data/Tree.lst");
        QDir().mkpath(home.filePath("data"));
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("library");
        f.close();
        // The fake player reads STORE from its environment. Without it the script could not append
        // "present", and the test could not show that the store was deleted only after the player
        // finished.
        qputenv("STORE", store.toLocal8Bit());
    }
    // The owner-execute bit lets the helper start the script directly, with no shell involved. The
    // script's first line then hands it to /bin/sh.
    QString installPlayer(const QString& folder) {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("mvplayer");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFakePlayer);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // "<missing>" keeps an absent file apart from an empty one when comparing results.
    static std::string read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // An empty directory leaves Install/Directory unwritten. That is the case the search-path test
    // depends on.
    UninstallSweep sweep(const std::string& directory) const {
        const SettingsStore settings(home.filePath("settings.ini").toStdString());
        if (!directory.empty()) settings.writeString("Install", "Directory", directory);
        return UninstallSweep(settings, store.toStdString());
    }

    QTemporaryDir home;
    QString store;
};

}  // namespace

TEST_F(UninstallSweepTest, ThePlayerRunsFromTheInstallFolderThenTheStoreGoes) {
    // Blanks, quotes and a shell's special characters in the folder name.
    const QString folder = home.filePath("Program Files/it's \"my\" $player; echo x");
    installPlayer(folder);
    UninstallSweep s = sweep(folder.toStdString());
    // The program is the plain path into the configured folder, with its blanks, quotes and
    // special characters kept as they are.
    EXPECT_EQ(s.playerProgram(), QDir(folder).filePath("mvplayer").toStdString());
    EXPECT_TRUE(s.run());
    // printf repeats its '%s|' format for each argument, so the one argument "/uninstall" gives
    // "/uninstall|". The line "present\n" is added only if the store still existed while the
    // player ran.
    EXPECT_EQ(read(QDir(folder).filePath("args")), "/uninstall|present\n") << "asked, then the store went";
    EXPECT_FALSE(QFile::exists(store));
}

TEST_F(UninstallSweepTest, WithoutAFolderThePlayerIsFoundOnTheSearchPath) {
    const QString folder = home.filePath("bin");
    installPlayer(folder);
    const QByteArray oldPath = qgetenv("PATH");
    // The bin folder goes first on PATH, so this fake mvplayer is found before any other.
    qputenv("PATH", folder.toLocal8Bit() + ":" + oldPath);
    UninstallSweep s = sweep("");
    // With no folder configured, the program is the bare name, which is then looked up on the
    // search path.
    EXPECT_EQ(s.playerProgram(), "mvplayer");
    const bool ran = s.run();
    // PATH is put back right after run() and before any expectation, so later tests see the
    // original search path.
    qputenv("PATH", oldPath);
    EXPECT_TRUE(ran);
    EXPECT_EQ(read(QDir(folder).filePath("args")), "/uninstall|present\n");
    EXPECT_FALSE(QFile::exists(store));
}

TEST_F(UninstallSweepTest, NoPlayerStartedNothingDeleted) {
    // There are three failing folders: an absolute one that does not exist, a relative one, and an
    // existing folder without the player. Each must fail, keep the store, and name the folder in
    // the error.
    const std::string folders[] = {
        home.filePath("no such folder").toStdString(), "relative/folder",
        home.filePath("data").toStdString(),  // a folder without the player
    };
    for (const std::string& folder : folders) {
        UninstallSweep s = sweep(folder);
        EXPECT_FALSE(s.run()) << folder;
        EXPECT_TRUE(QFile::exists(store)) << folder;
        // Said, naming what went wrong.
        EXPECT_NE(s.lastError().find(folder), std::string::npos) << s.lastError();
    }
}

// Only the store is removed. Starting the player while there is nothing left to delete still
// counts as success.
TEST_F(UninstallSweepTest, AMissingStoreIsNoError) {
    const QString folder = home.filePath("bin");
    installPlayer(folder);
    QFile::remove(store);
    EXPECT_TRUE(sweep(folder.toStdString()).run());
}

// The associations on a desktop's own files, in a scratch home: the desktop
// entry, mimeapps.list, the backups in the settings, and the user's bytes.
#include "options/xdg_associations.h"

#include "media/file_type_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <string>

#include <sys/stat.h>

using myravia::FileTypeTable;
using myravia::SettingsStore;
using myravia::XdgAssociations;
using namespace std::string_literals;

namespace {

// Returns true when s occurs anywhere in v, by a linear search.
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Every XDG location points into a temporary home, so the user's real desktop files are never
// touched. The program path contains a blank so that the quoting in Exec is tested. An icon source
// is created, so registration has an icon to install.
class XdgAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        locations.dataHome = home.filePath("data").toStdString();
        locations.configHome = home.filePath("config").toStdString();
        locations.program = "/opt/My Apps/mvplayer";
        locations.iconSource = home.filePath("myravia.svg").toStdString();
        write(home.filePath("myravia.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    }
    // Parent folders are made first, and the file is truncated, so a test can overwrite a file it
    // wrote earlier. An ASSERT failure here ends only this helper, not the calling test.
    static void write(const QString& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    QString mimeApps() const { return home.filePath("config/mimeapps.list"); }
    // Only the permission bits, including setuid, setgid and sticky, are kept. A failed stat gives
    // 0, so a missing file never matches an expected mode.
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    SettingsStore settings() const { return SettingsStore(home.filePath("settings.ini").toStdString()); }
    // The current locations are read when this is called. A test can therefore change a folder and
    // get a second service, while services made earlier keep the old folders.
    XdgAssociations service() const { return XdgAssociations(locations, settings()); }

    QTemporaryDir home;
    XdgAssociations::Locations locations;
};

}  // namespace

// Audio, video and the listed application and x-content types are accepted. An empty subtype, a
// parameter after ';', a blank-disc x-content type and non-media types are all refused.
TEST(XdgAssociationsTypes, OnlyMediaTypesAreClaimed) {
    for (const char* yes : {"audio/mpeg", "video/quicktime", "application/vnd.rn-realmedia",
                            "application/ram", "application/vnd.ms-asf", "x-content/audio-cdda"})
        EXPECT_TRUE(XdgAssociations::isMediaType(yes)) << yes;
    for (const char* no : {"application/x-rpm", "application/octet-stream", "text/plain", "audio/",
                           "audio/a;b", "x-content/blank-cd", "inode/directory"})
        EXPECT_FALSE(XdgAssociations::isMediaType(no)) << no;
}

// Descriptions come from FileTypeTable. An unknown description maps to an empty list rather than
// an error.
TEST(XdgAssociationsTypes, TableTypesBecomeMimeTypes) {
    const auto real = XdgAssociations::mimeTypesOf("Real Media file");
    EXPECT_TRUE(contains(real, "application/vnd.rn-realmedia"));
    EXPECT_FALSE(contains(real, "application/x-rpm")) << "a .rpm is a package, never ours";
    EXPECT_TRUE(contains(XdgAssociations::mimeTypesOf("MP3 Format Sound"), "audio/mpeg"));
    EXPECT_EQ(XdgAssociations::mimeTypesOf("Audio CD"), std::vector<std::string>{"x-content/audio-cdda"});
    EXPECT_TRUE(XdgAssociations::mimeTypesOf("No such type").empty());
    // Today's formats claim the types the desktop gives their files.
    const std::pair<const char*, const char*> modern[] = {
        {"MPEG-4 video file", "video/mp4"},
        {"MPEG-4 audio file", "audio/mp4"},
        {"AAC audio file", "audio/aac"},
        {"Matroska video file", "video/x-matroska"},
        {"Matroska audio file", "audio/x-matroska"},
        {"WebM video file", "video/webm"},
        {"Ogg audio file", "audio/ogg"},
        {"Ogg video file", "video/ogg"},
        {"FLAC audio file", "audio/flac"},
        {"3GPP video file", "video/3gpp"},
        {"MPEG transport stream file", "video/mp2t"},
    };
    for (const auto& [type, mime] : modern)
        EXPECT_TRUE(contains(XdgAssociations::mimeTypesOf(type), mime)) << type;
    EXPECT_FALSE(XdgAssociations::mimeTypesOf("Opus audio file").empty());
    // ".ts" is also a translation file: never ours.
    EXPECT_FALSE(
        contains(XdgAssociations::mimeTypesOf("MPEG transport stream file"), "text/vnd.trolltech.linguist"));
    // Every MIME type produced for every table entry must pass isMediaType. A new table row
    // therefore can never claim a type such as a package or translation file.
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        for (const std::string& m : XdgAssociations::mimeTypesOf(t.description))
            EXPECT_TRUE(XdgAssociations::isMediaType(m)) << m;
}

TEST_F(XdgAssociationsTest, RegisterWritesTheEntryAndPutsTheIconInTheTheme) {
    XdgAssociations s = service();
    s.registerHandler();
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
    const std::string entry = read(QString::fromStdString(s.desktopEntryPath()));
    EXPECT_EQ(s.desktopEntryPath(), home.filePath("data/applications/myravia.desktop").toStdString());
    // The program path is quoted because it contains a blank, and "%f" passes a single file after
    // /Play.
    EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/mvplayer\" /Play %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=myravia\n"), std::string::npos) << entry;
    // The icon is copied byte for byte into the hicolor scalable apps folder, under the same name
    // that Icon= gives.
    EXPECT_EQ(read(home.filePath("data/icons/hicolor/scalable/apps/myravia.svg")),
              read(home.filePath("myravia.svg")));
    EXPECT_NE(entry.find("audio/mpeg;"), std::string::npos) << entry;
    EXPECT_NE(entry.find("x-content/audio-cdda;"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("application/x-rpm"), std::string::npos) << entry;

    // Without our icon the entry names none rather than a missing file.
    locations.iconSource = home.filePath("nowhere.svg").toStdString();
    XdgAssociations bare = service();
    bare.registerHandler();
    // With no icon source, the entry leaves out Icon= entirely.
    EXPECT_EQ(read(QString::fromStdString(bare.desktopEntryPath())).find("Icon="), std::string::npos);
}

TEST_F(XdgAssociationsTest, AssociateAllThenRemoveAllGivesTheUsersFileBackByteForByte) {
    // Comments, other sections, CRLF, bytes that are not UTF-8, a default
    // naming an entry that is not installed, no line end at the end.
    const std::string original =
        "# my own settings\r\n[Added Associations]\r\naudio/mpeg=mpv.desktop;\r\n\r\n"
        "[Default Applications]\r\naudio/mpeg=vlc.desktop;\r\ntext/plain=gedit.desktop\r\n"
        "video/quicktime=gone-long-ago.desktop;\r\nx-weird=\xff\xfe"
        "\x01"
        "\r\n\r\n"
        "[Removed Associations]\r\nvideo/mpeg=totem.desktop"s;
    write(mimeApps(), original);
    XdgAssociations s = service();
    s.registerHandler();
    // Registering only installs the entry; it does not make the player the default.
    EXPECT_FALSE(s.isDefaultPlayer());
    s.makeDefaultPlayer();
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
    EXPECT_TRUE(s.isDefaultPlayer());
    // A type with no media type on this machine (".ivf" is unknown to some
    // MIME databases) is never shown as ours, and does not keep the player
    // from being the default.
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        EXPECT_EQ(s.isTypeAssociated(t.description), !XdgAssociations::mimeTypesOf(t.description).empty())
            << t.description;
    // Our line replaces vlc's in Default Applications and keeps the CRLF ending. Unrelated lines
    // such as text/plain stay as they were.
    const std::string taken = read(mimeApps());
    EXPECT_NE(taken.find("\r\naudio/mpeg=myravia.desktop;\r\n"), std::string::npos);
    EXPECT_NE(taken.find("\r\nx-content/audio-cdda=myravia.desktop;\r\n"), std::string::npos);
    EXPECT_NE(taken.find("text/plain=gedit.desktop"), std::string::npos);
    EXPECT_EQ(taken.find("application/x-rpm"), std::string::npos);
    // The backup is stored under the MIME type and holds the whole former Default Applications
    // line, semicolon included. It is not the Added Associations line for the same type.
    EXPECT_EQ(settings().readString("Associations", "audio/mpeg", "none"), "audio/mpeg=vlc.desktop;");

    // A second time keeps the first backups.
    s.makeDefaultPlayer();
    // Calling makeDefaultPlayer again rewrites nothing. The backup still holds vlc and is not
    // replaced by our own line.
    EXPECT_EQ(read(mimeApps()), taken);
    EXPECT_EQ(settings().readString("Associations", "audio/mpeg", "none"), "audio/mpeg=vlc.desktop;");

    s.undoAllRegistrations();
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
    // The restored file must equal the original exactly: CRLF endings, non-UTF-8 bytes, the
    // uninstalled default and the missing final line end included.
    EXPECT_EQ(read(mimeApps()), original);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(s.desktopEntryPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(s.installedIconPath())));
    // Undoing everything also clears the backups from the settings, including the AddedSection
    // key.
    EXPECT_EQ(settings().readString("Associations", "audio/mpeg", "none"), "none");
    EXPECT_EQ(settings().readString("Associations", "AddedSection", "none"), "none");
}

// The user's own list keeps the mode they gave it; what the desktop reads
// is made for everyone; the backups in the settings are the user's alone.
TEST_F(XdgAssociationsTest, AListKeepsItsModeAndNewFilesGetTheirOwn) {
    write(mimeApps(), "[Default Applications]\ntext/plain=gedit.desktop\naudio/mpeg=vlc.desktop\n");
    ASSERT_EQ(::chmod(QFile::encodeName(mimeApps()).constData(), 0600), 0);
    // A umask of 022 makes newly created files at most 0644. The existing list must still keep the
    // 0600 it was given.
    const mode_t oldMask = ::umask(022);
    XdgAssociations s = service();
    s.registerHandler();
    s.makeDefaultPlayer();
    // A second service with an empty config home has to create mimeapps.list from nothing.
    locations.configHome = home.filePath("fresh-config").toStdString();
    XdgAssociations fresh = service();
    fresh.makeDefaultPlayer();
    ::umask(oldMask);
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
    EXPECT_TRUE(fresh.lastError().empty()) << fresh.lastError();
    EXPECT_NE(read(mimeApps()).find("audio/mpeg=myravia.desktop;"), std::string::npos) << read(mimeApps());

    struct Case {
        QString path;
        mode_t mode;
    };
    // Expected modes: the existing list keeps its own mode, files the desktop reads are 0644, and
    // the settings file holding the backups is 0600.
    const Case cases[] = {
        {mimeApps(), 0600},
        {home.filePath("fresh-config/mimeapps.list"), 0644},
        {QString::fromStdString(s.desktopEntryPath()), 0644},
        {QString::fromStdString(s.installedIconPath()), 0644},
        {home.filePath("settings.ini"), 0600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString() << ": 0" << std::oct << modeOf(c.path);
}

TEST_F(XdgAssociationsTest, WithoutAListBeforeThereIsNoneAfter) {
    XdgAssociations s = service();
    s.registerHandler();
    s.makeDefaultPlayer();
    ASSERT_TRUE(QFile::exists(mimeApps()));
    // rfind at position 0 is a starts-with check, so a newly created list begins with the Default
    // Applications header.
    EXPECT_EQ(read(mimeApps()).rfind("[Default Applications]\n", 0), 0u);
    s.undoAllRegistrations();
    // A list that the service created is deleted on undo, rather than left behind as an empty
    // section.
    EXPECT_FALSE(QFile::exists(mimeApps())) << read(mimeApps());
}

TEST_F(XdgAssociationsTest, TypesOneByOne) {
    const std::string original = "[Default Applications]\naudio/mpeg=vlc.desktop\n";
    write(mimeApps(), original);
    XdgAssociations s = service();
    s.registerHandler();
    s.associateType("MP3 Format Sound");
    EXPECT_TRUE(s.isTypeAssociated("MP3 Format Sound"));
    EXPECT_FALSE(s.isTypeAssociated("Video file"));
    EXPECT_FALSE(s.isDefaultPlayer());

    // Another program takes one of the type's MIME types: the type is no
    // longer ours, and restoring it leaves that program's line alone.
    std::string now = read(mimeApps());
    const std::string ours = "audio/mpeg=myravia.desktop;";
    // Overwriting our value with mpv's stands in for another program taking this MIME type.
    now.replace(now.find(ours), ours.size(), "audio/mpeg=mpv.desktop;");
    write(mimeApps(), now);
    EXPECT_FALSE(s.isTypeAssociated("MP3 Format Sound"));
    // With false, the backup is kept. The other program's line is left alone, and our remaining
    // MIME types for this description are restored, so myravia.desktop appears nowhere.
    s.restoreType("MP3 Format Sound", false);
    EXPECT_NE(read(mimeApps()).find("audio/mpeg=mpv.desktop;"), std::string::npos);
    EXPECT_EQ(read(mimeApps()).find("myravia.desktop"), std::string::npos) << "the playlist type went back";
    // The original line had no semicolon, and the backup keeps that line exactly as it was.
    EXPECT_EQ(settings().readString("Associations", "audio/mpeg", "none"), "audio/mpeg=vlc.desktop")
        << "kept: not told to forget";

    // Unknown descriptions do nothing.
    s.associateType("No such type");
    EXPECT_FALSE(s.isTypeAssociated("No such type"));
}

// A regular file where the applications folder should be makes the desktop entry impossible to
// write. After that, makeDefaultPlayer and associateType must both leave the list untouched.
TEST_F(XdgAssociationsTest, AnUnwritableApplicationsFolderTakesNoType) {
    // A file where the folder should be: not even root can write into it.
    write(home.filePath("data/applications"), "not a folder");
    const std::string original = "[Default Applications]\naudio/mpeg=vlc.desktop\n";
    write(mimeApps(), original);
    XdgAssociations s = service();
    s.registerHandler();
    EXPECT_NE(s.lastError().find("desktop entry"), std::string::npos) << s.lastError();
    s.makeDefaultPlayer();
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(read(mimeApps()), original) << "no type may point at an entry that is not there";
    s.associateType("Audio file");
    EXPECT_EQ(read(mimeApps()), original);
}

TEST_F(XdgAssociationsTest, AHugeListIsLeftAlone) {
    std::string huge = "[Default Applications]\naudio/mpeg=vlc.desktop\n# ";
    // The comment marker followed by kMaxListBytes 'x' bytes guarantees the file exceeds the
    // limit, whatever the header's length.
    huge.append(XdgAssociations::kMaxListBytes, 'x');
    write(mimeApps(), huge);
    XdgAssociations s = service();
    s.registerHandler();
    s.makeDefaultPlayer();
    EXPECT_NE(s.lastError().find("larger than"), std::string::npos) << s.lastError();
    EXPECT_FALSE(s.isDefaultPlayer());
    s.undoAllRegistrations();
    // A list over the limit is never rewritten, not even by undo.
    EXPECT_EQ(read(mimeApps()), huge);
}

TEST_F(XdgAssociationsTest, ALinkedListStaysALink) {
    const std::string original = "[Default Applications]\naudio/mpeg=vlc.desktop\n";
    write(home.filePath("dotfiles/mimeapps.list"), original);
    QDir().mkpath(home.filePath("config"));
    // The list is a symlink into a dotfiles folder. Writes must go through to the target and leave
    // the link itself in place.
    ASSERT_TRUE(QFile::link(home.filePath("dotfiles/mimeapps.list"), mimeApps()));
    XdgAssociations s = service();
    s.registerHandler();
    s.makeDefaultPlayer();
    EXPECT_TRUE(QFileInfo(mimeApps()).isSymLink());
    EXPECT_NE(read(home.filePath("dotfiles/mimeapps.list")).find("audio/mpeg=myravia.desktop;"),
              std::string::npos);
    s.undoAllRegistrations();
    EXPECT_TRUE(QFileInfo(mimeApps()).isSymLink());
    EXPECT_EQ(read(home.filePath("dotfiles/mimeapps.list")), original);
}

TEST_F(XdgAssociationsTest, ABrokenBackupGivesBackNoDefaultAndNothingElse) {
    write(mimeApps(), "[Default Applications]\n");
    XdgAssociations s = service();
    s.registerHandler();
    s.associateType("MP3 Format Sound");
    // The backup is replaced with a value carrying encoded line breaks and a section header. A
    // restore must not write lines taken from such a value.
    settings().writeString("Associations", "audio/mpeg", "audio/mpeg=x%0A[Desktop Entry]%0AExec=rm");
    // With true, the backup is dropped, and the type ends with no default line at all rather than
    // the broken one.
    s.restoreType("MP3 Format Sound", true);
    const std::string after = read(mimeApps());
    EXPECT_EQ(after.find("audio/mpeg"), std::string::npos) << after;
    EXPECT_EQ(after.find("Exec"), std::string::npos) << after;
}

TEST_F(XdgAssociationsTest, WithoutASettingsFileToKeepBackupsNoTypeIsTaken) {
    const std::string original = "[Default Applications]\naudio/mpeg=vlc.desktop\n";
    write(mimeApps(), original);
    // The settings would go under a file, where no folder can be made.
    write(home.filePath("blocked"), "a file");
    // The settings path lies below a regular file, so no folder can be made for it. Without a
    // place for backups, no default may be taken.
    XdgAssociations s(locations, SettingsStore(home.filePath("blocked/settings.ini").toStdString()));
    s.registerHandler();
    s.makeDefaultPlayer();
    EXPECT_NE(s.lastError().find("cannot keep the previous defaults"), std::string::npos) << s.lastError();
    EXPECT_EQ(read(mimeApps()), original);
}

TEST_F(XdgAssociationsTest, TheDesktopDatabaseToolIsToldAboutTheApplicationsFolder) {
    // A stand-in for the tool on the search path notes what it was given.
    const QString bin = home.filePath("bin");
    write(QDir(bin).filePath("update-desktop-database"),
          "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$(dirname \"$0\")/calls\"\n");
    QFile::setPermissions(QDir(bin).filePath("update-desktop-database"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
    XdgAssociations s = service();
    s.registerHandler();
    qputenv("PATH", oldPath);
    const QString calls = QDir(bin).filePath("calls");
    // The test does not assume the tool has finished when registerHandler returns. It polls up to
    // 100 times 50 ms, five seconds in all, for the calls file to appear.
    for (int i = 0; i < 100 && read(calls) == "<missing>"; ++i) QThread::msleep(50);
    // Exactly one call is expected, with the applications folder as its only argument.
    EXPECT_EQ(read(calls), home.filePath("data/applications").toStdString() + "|");
}

TEST_F(XdgAssociationsTest, WithoutKnownFoldersNothingIsWrittenAnywhere) {
    const QString cwd = QDir::currentPath();
    // The working folder moves to the temporary home, so any write made through a relative or
    // empty path would land where the checks below look.
    QDir::setCurrent(home.path());
    locations.dataHome.clear();
    // An empty data home and a relative config home are both treated as unknown. Registering,
    // defaulting and undoing must then create nothing.
    locations.configHome = "relative/config";
    XdgAssociations s = service();
    s.registerHandler();
    s.makeDefaultPlayer();
    s.undoAllRegistrations();
    QDir::setCurrent(cwd);
    EXPECT_NE(s.lastError().find("unknown"), std::string::npos) << s.lastError();
    EXPECT_FALSE(QFile::exists(home.filePath("applications")));
    EXPECT_FALSE(QFile::exists(home.filePath("relative")));
}

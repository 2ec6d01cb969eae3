/*
 * Checks MediaList's static helpers, which turn a MediaEntry into column text, a full path and a
 * heading. It then checks the list after fill copies a MediaFolder's entries: sorting by column,
 * and moving or removing rows. The sort steps run in sequence on one list, because the direction
 * alternates from call to call. Only the list's order changes, never the folder's, and a refill
 * clears the resorted flag.
 */
#include "library/media_folder.h"
#include "library/media_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::MediaEntry;
using myravia::MediaFolder;
using myravia::MediaList;

namespace {

// Builds a file entry through MediaEntry::Create; the loop count goes through SetLoopCount rather
// than a field.
std::unique_ptr<MediaEntry> entry(const std::string& file, int length, int bitrate, int plays, int loops) {
    auto e = MediaEntry::Create(file);
    e->length = length;
    e->bitrate = bitrate;
    e->playCount = plays;
    e->SetLoopCount(loops);
    return e;
}

// Folder entries are built by hand: the kFolderEntry flag marks them, the title is the shown name
// and the extension is "***".
std::unique_ptr<MediaEntry> folderEntry(const std::string& name) {
    auto e = std::make_unique<MediaEntry>();
    e->flags = MediaEntry::kFolderEntry;
    e->title = name;
    e->extension = "***";
    return e;
}

// Titles in the list's current order, which is what the sort and move checks compare.
std::vector<std::string> titles(const MediaList& list) {
    std::vector<std::string> out;
    for (auto* e : list.entries()) out.push_back(e->title);
    return out;
}

}  // namespace

TEST(MediaList, ColumnTexts) {
    const auto dir = std::filesystem::temp_directory_path() / ("myravia_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto song = dir / "song.mp3";
    // 5000 bytes show as "4KB": 5000 / 1024 is 4 with the remainder dropped.
    std::ofstream(song) << std::string(5000, 'x');
    // 3725 seconds are 62 minutes 5 seconds, shown "62:05": minutes are not folded into hours.
    auto local = entry(song.string(), 3725, 128, 7, 3);
    auto url = entry("http://media.test/clips/show.wmv", 59, 0, 0, 0);
    // A zero length gives an empty Length column, and since the file does not exist its size reads
    // "0KB".
    auto missing = entry("/nonexistent/gone.avi", 0, 0, 0, 0);
    auto sub = folderEntry("Mp3");
    auto tagged = entry("/music/03 track.ogg", 200, 160, 0, 0);
    tagged->tagTitle = "Night Song";
    tagged->author = "Ann Other";
    tagged->album = "Long Ways";

    struct Case {
        const MediaEntry* e;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {local.get(), MediaList::kName, "song.mp3"},
        {local.get(), MediaList::kExt, "mp3"},
        {local.get(), MediaList::kLength, "62:05"},
        {url.get(), MediaList::kLength, "00:59"},
        {missing.get(), MediaList::kLength, ""},
        {local.get(), MediaList::kBitrate, "128Kbps"},
        {url.get(), MediaList::kBitrate, ""},
        {local.get(), MediaList::kSize, "4KB"},
        {url.get(), MediaList::kSize, "Unknown"},
        {sub.get(), MediaList::kSize, "Folder"},
        {missing.get(), MediaList::kSize, "0KB"},
        {local.get(), MediaList::kPlayCount, "7"},
        {local.get(), MediaList::kLoop, "3"},
        {url.get(), MediaList::kLocation, "http://media.test/clips"},
        // The file's tags name it when it has them.
        {tagged.get(), MediaList::kName, "Night Song"},
        {tagged.get(), MediaList::kAuthor, "Ann Other"},
        {tagged.get(), MediaList::kAlbum, "Long Ways"},
        {local.get(), MediaList::kAlbum, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MediaList::heading(c.column));
        EXPECT_EQ(MediaList::columnText(*c.e, c.column), c.text);
    }
    // A file removed since it was listed shows 0KB.
    std::filesystem::remove_all(dir);
    // The size is read from disk on each call, so removing the file after listing turns "4KB" into
    // "0KB".
    EXPECT_EQ(MediaList::columnText(*local, MediaList::kSize), "0KB");

    EXPECT_EQ(MediaList::fullPath(*url), "http://media.test/clips/show.wmv");
    // A folder entry's full path is just its title.
    EXPECT_EQ(MediaList::fullPath(*sub), "Mp3");
    // The file itself, whatever name the list shows.
    EXPECT_EQ(MediaList::fullPath(*tagged), "/music/03 track.ogg");
    EXPECT_STREQ(MediaList::heading(MediaList::kPlayCount), "Play Count");
    EXPECT_STREQ(MediaList::heading(MediaList::kAlbum), "Album");
}

TEST(MediaList, SortingKeepsFoldersFirstAndAlternatesDirection) {
    MediaFolder folder;
    // The trailing comments give each length as displayed, since the Length sort compares these
    // strings.
    folder.append(entry("http://m.test/b.mp3", 600, 64, 2, 10));  // "10:00"
    folder.append(folderEntry("Zeta"));
    folder.append(entry("http://m.test/A.mp3", 59, 320, 10, 2));   // "00:59"
    folder.append(entry("http://m.test/c.mp3", 6000, 128, 1, 1));  // "100:00"
    folder.append(folderEntry("alpha"));
    MediaList list;
    list.fill(&folder);
    // fill keeps the folder's order, with the folder entries mixed in among the files.
    EXPECT_EQ(titles(list), (std::vector<std::string>{"b.mp3", "Zeta", "A.mp3", "c.mp3", "alpha"}));

    struct Step {
        int column;
        std::vector<std::string> expected;
    };
    // Folder entries always come before files, and the direction flips on every call, not only on
    // a repeated column: Name ascending, Name descending, Length ascending, Loop descending (10,
    // 2, 1), Bitrate ascending (64, 128, 320), Play Count descending (10, 2, 1). "alpha" precedes
    // "Zeta" on the first step, so case does not decide the Name order. From the second step on,
    // the two folder entries stay as Zeta, alpha.
    const Step steps[] = {
        {MediaList::kName, {"alpha", "Zeta", "A.mp3", "b.mp3", "c.mp3"}},
        {MediaList::kName, {"Zeta", "alpha", "c.mp3", "b.mp3", "A.mp3"}},
        // Length compares as displayed: "00:59" < "100:00" < "10:00".
        {MediaList::kLength, {"Zeta", "alpha", "A.mp3", "c.mp3", "b.mp3"}},
        // Loop by the count, not by its text ("10" < "2").
        {MediaList::kLoop, {"Zeta", "alpha", "b.mp3", "A.mp3", "c.mp3"}},
        {MediaList::kBitrate, {"Zeta", "alpha", "b.mp3", "c.mp3", "A.mp3"}},
        {MediaList::kPlayCount, {"Zeta", "alpha", "A.mp3", "b.mp3", "c.mp3"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(MediaList::heading(s.column));
        list.sort(s.column);
        EXPECT_EQ(titles(list), s.expected);
    }
    EXPECT_TRUE(list.resorted());
    // The folder keeps its own order.
    EXPECT_EQ(folder.at(0)->title, "b.mp3");
    list.fill(&folder);
    EXPECT_FALSE(list.resorted());
}

TEST(MediaList, MoveUpAndDownStopAtEndsAndFolderEntries) {
    MediaFolder folder;
    folder.append(folderEntry("Sub"));
    folder.append(entry("http://m.test/a.mp3", 0, 0, 0, 0));
    folder.append(entry("http://m.test/b.mp3", 0, 0, 0, 0));
    MediaList list;
    list.fill(&folder);
    // moveUp and moveDown return the entry's new index, or -1 when the move would pass the top or
    // bottom or involve a folder entry.
    EXPECT_EQ(list.moveUp(1), -1);    // above is a folder entry
    EXPECT_EQ(list.moveUp(0), -1);    // top
    EXPECT_EQ(list.moveDown(0), -1);  // a folder entry
    EXPECT_EQ(list.moveDown(2), -1);  // bottom
    EXPECT_EQ(list.moveDown(1), 2);
    EXPECT_EQ(titles(list), (std::vector<std::string>{"Sub", "b.mp3", "a.mp3"}));
    EXPECT_EQ(list.moveUp(2), 1);
    EXPECT_EQ(titles(list), (std::vector<std::string>{"Sub", "a.mp3", "b.mp3"}));
    list.remove(list.at(1));
    EXPECT_EQ(titles(list), (std::vector<std::string>{"Sub", "b.mp3"}));
}

/*
 * Checks SearchScope's path rules and how they keep a LocalMediaSearch out of other users' homes
 * and temporary folders. OffLimits builds the list of folders to avoid, and SkippedFor removes
 * from it those containing the chosen search root. The search gets the rest through
 * setSkippedFolders, so an off-limits folder is searched only when the root is that folder or lies
 * inside it.
 */
#include "library/local_media_search.h"
#include "library/search_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::LocalMediaSearch;
using myravia::SearchScope;
namespace fs = std::filesystem;

TEST(SearchScope, PathsInsideFoldersAndNormalForms) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Containment goes by whole path components: "/tmpx" is not inside "/tmp", "/" holds every
    // path, and an empty folder holds none.
    const Case cases[] = {
        {"/tmp", "/tmp", true},
        {"/tmp/a/b", "/tmp", true},
        {"/tmpx", "/tmp", false},
        {"/tm", "/tmp", false},
        {"/anything", "/", true},
        {"/home/ann", "/home/an", false},
        {"/home/ann/x", "/home/ann", true},
        {"/run", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchScope::IsInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    // Normalise drops trailing and doubled slashes and resolves . and .., leaving "/" and ""
    // unchanged.
    EXPECT_EQ(SearchScope::Normalise("/tmp/"), "/tmp");
    EXPECT_EQ(SearchScope::Normalise("/home/./ann/../bob//"), "/home/bob");
    EXPECT_EQ(SearchScope::Normalise("/"), "/");
    EXPECT_EQ(SearchScope::Normalise(""), "");
}

TEST(SearchScope, OffLimitsUnlessChosen) {
    // The fixed folders /proc, /sys, /dev and /run join the given temporary folders and homes,
    // each listed once after normalising; "/" and the empty string are left out.
    const auto off = SearchScope::OffLimits({"/var/tmp/", "/tmp", "/", ""}, {"/home/bob", "/home/bob/"});
    for (const char* f : {"/proc", "/sys", "/dev", "/run", "/tmp", "/var/tmp", "/home/bob"})
        EXPECT_EQ(std::count(off.begin(), off.end(), std::string(f)), 1) << f;
    EXPECT_EQ(std::count(off.begin(), off.end(), std::string("/")), 0)
        << "the whole machine is never off limits";

    struct Case {
        const char* root;
        std::vector<std::string> notSkipped;  // the off-limits folders this root is allowed into
    };
    // A root inside an off-limits folder lifts only that folder, so "/tmp/shows/" keeps /tmp
    // searchable, while "/" and ann's home lift none.
    const Case cases[] = {
        {"/", {}},
        {"/home/ann", {}},
        {"/tmp", {"/tmp"}},
        {"/tmp/shows/", {"/tmp"}},
        {"/home/bob/Music", {"/home/bob"}},
        {"/run/media/ann/USB", {"/run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const auto skipped = SearchScope::SkippedFor(c.root, off);
        EXPECT_EQ(skipped.size(), off.size() - c.notSkipped.size());
        for (const auto& f : c.notSkipped) EXPECT_EQ(std::count(skipped.begin(), skipped.end(), f), 0) << f;
    }
}

TEST(SearchScope, ThisMachineNamesItsTemporaryFoldersAndOtherHomes) {
    // These read the machine running the test and expect /tmp and /var/tmp among its temporary
    // folders.
    const auto temporary = SearchScope::TemporaryFolders();
    EXPECT_NE(std::find(temporary.begin(), temporary.end(), "/tmp"), temporary.end());
    EXPECT_NE(std::find(temporary.begin(), temporary.end(), "/var/tmp"), temporary.end());
    const std::string home = SearchScope::OwnHome();
    ASSERT_FALSE(home.empty());
    const auto others = SearchScope::OtherHomes(home);
    // Never the own home, the folders above it or the whole machine.
    for (const auto& h : others) {
        EXPECT_NE(h, "/");
        EXPECT_FALSE(SearchScope::IsInside(home, h)) << h;
    }
}

// A machine in miniature: the own home, another user's home and a temporary
// folder under one root.
TEST(SearchScope, ASearchOfTheWholeRootStaysOutOfOtherHomesAndTemporaryFolders) {
    const fs::path root = fs::temp_directory_path() / ("myravia_scope_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // One file each in ann's home, bob's home, a temporary folder and a plain folder.
    for (const char* f : {"home/ann/Music/a.mp3", "home/bob/Music/b.mp3", "tmp/c.mp3", "srv/d.mkv"}) {
        fs::create_directories((root / f).parent_path());
        std::ofstream(root / f) << "x";
    }
    const auto off = SearchScope::OffLimits({(root / "tmp").string()}, {(root / "home/bob").string()});
    // Searches from one root, skipping the folders SkippedFor leaves for it, and returns the found
    // file names sorted.
    auto found = [&](const fs::path& from) {
        LocalMediaSearch search;
        search.setSkippedFolders(SearchScope::SkippedFor(from.string(), off));
        EXPECT_TRUE(search.search(from.string()));
        std::vector<std::string> names;
        for (const auto& r : search.results()) names.push_back(fs::path(r.path).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // From the whole root only ann's file and the one under srv are found, because tmp and bob's
    // home are skipped.
    EXPECT_EQ(found(root), (std::vector<std::string>{"a.mp3", "d.mkv"}));
    // Chosen on purpose, they are searched.
    EXPECT_EQ(found(root / "tmp"), std::vector<std::string>{"c.mp3"});
    EXPECT_EQ(found(root / "home/bob"), std::vector<std::string>{"b.mp3"});
    fs::remove_all(root);
}
